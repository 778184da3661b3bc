// FakeUIDescription: a description as far as the custom view factory asks it: the tag
// of a control-tag name, one listener for every name (recording what it hears), and a
// few named colours. Everything else is absent.
#pragma once

#include "gui/icontrollistener.h"
#include "gui/uidesc/iuidescription.h"
#include "gui/uidesc/uiattributes.h"

#include <initializer_list>
#include <map>
#include <string>
#include <utility>

namespace corvale::test {

/// A listener that counts the changes it hears.
struct CountingListener : VSTGUI::IControlListener
{
    void valueChanged(VSTGUI::CControl*) override { ++changes; }
    int changes = 0;
};

class FakeUIDescription : public VSTGUI::IUIDescription
{
public:
    static constexpr VSTGUI::CColor kOrange {255, 128, 0, 255};

    VSTGUI::CBitmap* getBitmap(VSTGUI::UTF8StringPtr) const override { return nullptr; }
    VSTGUI::CFontDesc* getFont(VSTGUI::UTF8StringPtr) const override { return nullptr; }
    bool getColor(VSTGUI::UTF8StringPtr name, VSTGUI::CColor& color) const override
    {
        if (!name || std::string(name) != "Orange")
            return false;
        color = kOrange;
        return true;
    }
    bool getGradient(VSTGUI::UTF8StringPtr, std::vector<VSTGUI::GradientStop>&) const override
    {
        return false;
    }
    int32_t getTagForName(VSTGUI::UTF8StringPtr name) const override
    {
        auto it = tags.find(name ? name : "");
        return it != tags.end() ? it->second : -1;
    }
    VSTGUI::IControlListener* getControlListener(VSTGUI::UTF8StringPtr) const override
    {
        return &listener;
    }
    VSTGUI::IController* getController() const override { return nullptr; }
    bool getVariable(VSTGUI::UTF8StringPtr, std::string&) const override { return false; }
    const VSTGUI::UIAttributes* getCustomAttributes(VSTGUI::UTF8StringPtr) const override
    {
        return nullptr;
    }

    /// The control-tag table: the custom view plug-in's positions, and one beyond them.
    std::map<std::string, int32_t> tags {{"Level", 0},  {"Follow", 1}, {"Gain", 2}, {"Meter", 3},
                                         {"Needle", 4}, {"PadX", 5},   {"PadY", 6}, {"Beyond", 40}};
    mutable CountingListener listener;
};

/// Attributes from name-text pairs.
inline VSTGUI::UIAttributes attributesOf(
    std::initializer_list<std::pair<const char*, const char*>> entries)
{
    VSTGUI::UIAttributes a;
    for (const auto& [name, text] : entries)
        a.setAttribute(name, text);
    return a;
}

/// `a` without the attribute `name`.
inline VSTGUI::UIAttributes without(VSTGUI::UIAttributes a, const char* name)
{
    a.removeAttribute(name);
    return a;
}

} // namespace corvale::test
