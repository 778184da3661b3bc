#include "uidesc_fuzz_target.h"

#include "gui/cframe.h"
#include "gui/cknob.h"
#include "gui/ctextlabel.h"
#include "gui/icontroller.h"
#include "gui/uidesc/uidescription.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace corvale::fuzz {
namespace {

using namespace VSTGUI;

// The drawing: the whole frame, scaled down to fit at most this many device pixels.
constexpr double kImageWidth = 160.0;
constexpr double kImageHeight = 120.0;

/// Objects the controller handed out that still exist.
struct Alive
{
    long views = 0;
    long controllers = 0;
};

/// A `Base` that counts itself in `count` while it exists.
template <class Base>
class Counted : public Base
{
public:
    template <class... Args>
    explicit Counted(long& count, Args&&... args) : Base(std::forward<Args>(args)...),
                                                    count_(count)
    {
        ++count_;
    }
    ~Counted() override { --count_; }

private:
    long& count_;
};

/// A sub-controller the view deletes, and one it releases (reference counted).
using SubController = Counted<DelegationController>;
struct SharedDelegationController : DelegationController, CBaseObject
{
    using DelegationController::DelegationController;
};
using SharedSubController = Counted<SharedDelegationController>;

/// Answers each name the same way every time, and differently across names.
size_t choice(const std::string& name, size_t choices)
{
    return std::hash<std::string> {}(name) % choices;
}

/// What a plug-in's editor delegate does: views of its own for entries with a custom
/// view name (plain, a container the builder fills, a control, a text label, or none),
/// and sub-controllers of both kinds of ownership for entries that ask for one.
class FuzzController : public IController
{
public:
    FuzzController(Alive& alive, UIDescriptionFuzzTarget::Reach& reach)
        : alive_(alive),
          reach_(reach)
    {}

    void valueChanged(CControl*) override {}

    CView* createView(const UIAttributes& attributes, const IUIDescription*) override
    {
        const std::string* name = attributes.getAttributeValue("custom-view-name");
        if (name == nullptr || name->empty())
            return nullptr;
        CView* view = nullptr;
        switch (choice(*name, 5))
        {
        case 0:
            view = new Counted<CView>(alive_.views, CRect(0, 0, 10, 10));
            break;
        case 1:
            view = new Counted<CViewContainer>(alive_.views, CRect(0, 0, 40, 40));
            break;
        case 2:
            view = new Counted<CKnob>(alive_.views, CRect(0, 0, 20, 20), this, 1, nullptr, nullptr);
            break;
        case 3:
            view = new Counted<CTextLabel>(alive_.views, CRect(0, 0, 50, 16), "custom");
            break;
        default:
            return nullptr;
        }
        ++reach_.customViews;
        return view;
    }

    IController* createSubController(const char* name, const IUIDescription*) override
    {
        if (name == nullptr || *name == '\0')
            return nullptr; // an entry that names none, as most of a real layout's do
        IController* made = nullptr;
        switch (choice(name, 3))
        {
        case 0:
            made = new SubController(alive_.controllers, this);
            break;
        case 1:
            made = new SharedSubController(alive_.controllers, this);
            break;
        default:
            return nullptr;
        }
        ++reach_.subControllers;
        return made;
    }

private:
    Alive& alive_;
    UIDescriptionFuzzTarget::Reach& reach_;
};

/// Puts `view` (whose reference this takes) in a frame of its size and draws the frame
/// whole into a small image, at one and at two device pixels per pixel.
void drawInFrame(CView* view)
{
    const CRect size = view->getViewSize();
    double width = size.getWidth();
    double height = size.getHeight();
    if (!(width >= 1.0 && width <= 1e6 && height >= 1.0 && height <= 1e6))
        width = height = 100.0;
    const SharedPointer<CFrame> frame = owned(new CFrame(CRect(0, 0, width, height), nullptr));
    frame->addView(view);
    const double fit = std::min({1.0, kImageWidth / width, kImageHeight / height});
    for (const double scale : {1.0, 2.0})
    {
        cairo_surface_t* image = cairo_image_surface_create(
            CAIRO_FORMAT_ARGB32, static_cast<int>(std::ceil(width * fit * scale)),
            static_cast<int>(std::ceil(height * fit * scale)));
        cairo_t* context = cairo_create(image);
        cairo_scale(context, fit * scale, fit * scale);
        frame->setScaleFactor(scale);
        const CRect all(0, 0, width, height);
        cairo_rectangle(context, all.left, all.top, all.getWidth(), all.getHeight());
        cairo_clip(context);
        frame->platformDrawRect(context, all);
        cairo_destroy(context);
        cairo_surface_destroy(image);
    }
}

} // namespace

std::string UIDescriptionFuzzTarget::run(const uint8_t* data, size_t size)
{
    Alive alive;
    {
        UIDescription description("fuzz input",
                                  std::string(reinterpret_cast<const char*>(data), size));
        FuzzController controller(alive, reach_);
        if (!description.parse())
        {
            if (description.getErrors().empty())
                return "a refused description says nothing about why";
            if (CView* view = description.createView("Editor", &controller))
            {
                view->forget();
                return "a refused description built a view";
            }
            return {};
        }
        ++reach_.parsed;
        for (const std::string& name : description.getTemplateNames())
        {
            if (!description.hasTemplate(name.c_str()))
                return "template \"" + name + "\" is listed but cannot be asked for";
            CView* view = description.createView(name.c_str(), &controller);
            if (view == nullptr)
                continue;
            ++reach_.views;
            drawInFrame(view);
        }
    }
    if (alive.views != 0)
        return std::to_string(alive.views) + " custom view(s) outlived their frame";
    if (alive.controllers != 0)
        return std::to_string(alive.controllers) + " sub-controller(s) outlived their views";
    return {};
}

} // namespace corvale::fuzz
