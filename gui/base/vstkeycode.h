// VstKeyCode: one key event. `character` is the Unicode code point the key
// typed (0 for keys that type nothing), `virt` a VirtualKey for the keys that
// have one (0 otherwise), `modifier` a combination of ModifierKey bits.
#pragma once

#include <cstdint>

namespace VSTGUI {

enum VirtualKey : uint8_t
{
    VKEY_BACK = 1,
    VKEY_TAB,
    VKEY_CLEAR,
    VKEY_RETURN,
    VKEY_PAUSE,
    VKEY_ESCAPE,
    VKEY_SPACE,
    VKEY_NEXT,
    VKEY_END,
    VKEY_HOME,
    VKEY_LEFT,
    VKEY_UP,
    VKEY_RIGHT,
    VKEY_DOWN,
    VKEY_PAGEUP,
    VKEY_PAGEDOWN,
    VKEY_SELECT,
    VKEY_PRINT,
    VKEY_ENTER,
    VKEY_SNAPSHOT,
    VKEY_INSERT,
    VKEY_DELETE,
    VKEY_HELP,
    VKEY_NUMPAD0,
    VKEY_NUMPAD1,
    VKEY_NUMPAD2,
    VKEY_NUMPAD3,
    VKEY_NUMPAD4,
    VKEY_NUMPAD5,
    VKEY_NUMPAD6,
    VKEY_NUMPAD7,
    VKEY_NUMPAD8,
    VKEY_NUMPAD9,
    VKEY_MULTIPLY,
    VKEY_ADD,
    VKEY_SEPARATOR,
    VKEY_SUBTRACT,
    VKEY_DECIMAL,
    VKEY_DIVIDE,
    VKEY_F1,
    VKEY_F2,
    VKEY_F3,
    VKEY_F4,
    VKEY_F5,
    VKEY_F6,
    VKEY_F7,
    VKEY_F8,
    VKEY_F9,
    VKEY_F10,
    VKEY_F11,
    VKEY_F12,
    VKEY_NUMLOCK,
    VKEY_SCROLL,
    VKEY_SHIFT,
    VKEY_CONTROL,
    VKEY_ALT,
    VKEY_EQUALS,
};

enum ModifierKey : uint8_t
{
    MODIFIER_SHIFT = 1 << 0,
    MODIFIER_ALTERNATE = 1 << 1,
    MODIFIER_COMMAND = 1 << 2,  ///< the "super" key
    MODIFIER_CONTROL = 1 << 3,
};

struct VstKeyCode
{
    int32_t character = 0;
    uint8_t virt = 0;
    uint8_t modifier = 0;
};

/// True for the virtual keys that also type a character into text: the space bar and
/// the number pad's digits, decimal point, separator, operators and equals sign.
inline bool isTextTypingKey(uint8_t virt)
{
    return virt == VKEY_SPACE || (virt >= VKEY_NUMPAD0 && virt <= VKEY_DIVIDE)
           || virt == VKEY_EQUALS;
}

/// The character a text-typing virtual key types when its event carries none (a US
/// layout's: the separator is a comma); 0 for every other key.
inline int32_t defaultCharacterOf(uint8_t virt)
{
    if (virt >= VKEY_NUMPAD0 && virt <= VKEY_NUMPAD9)
        return '0' + (virt - VKEY_NUMPAD0);
    switch (virt)
    {
    case VKEY_SPACE:
        return ' ';
    case VKEY_MULTIPLY:
        return '*';
    case VKEY_ADD:
        return '+';
    case VKEY_SEPARATOR:
        return ',';
    case VKEY_SUBTRACT:
        return '-';
    case VKEY_DECIMAL:
        return '.';
    case VKEY_DIVIDE:
        return '/';
    case VKEY_EQUALS:
        return '=';
    default:
        return 0;
    }
}

} // namespace VSTGUI
