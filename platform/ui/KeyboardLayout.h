#pragma once

#include <QString>
#include <QtGlobal>
#include <memory>

struct xkb_context;
struct xkb_keymap;

namespace kairu::ui {

// What one physical key gives on the user's layout, as Qt keys (0: nothing known): with no modifier, and
// with Shift.
struct KeyLevels
{
    int base = 0;
    int shifted = 0;

    friend bool operator==(const KeyLevels&, const KeyLevels&) = default;
};

// The user's keyboard layout, which tells a shortcut named by a key printed on the keyboard ("Ctrl+Shift+.")
// from the character the press produced (":" on a German keyboard, where Shift and "." give ":").
class KeyboardLayout
{
public:
    virtual ~KeyboardLayout() = default;
    // The key `nativeScanCode` (an XKB keycode, as Qt's key events carry it on X11 and Wayland) in the layout
    // the event was typed in; `nativeModifiers` carry that layout's index on X11.
    virtual KeyLevels levels(quint32 nativeScanCode, quint32 nativeModifiers) const = 0;
};

// A layout read through xkbcommon: the X server's keymap, or one named by its XKB layout and variant.
class XkbKeyboardLayout final : public KeyboardLayout
{
public:
    ~XkbKeyboardLayout() override;

    // The layout named `layout` ("de", "fr", "gb" ...) with `variant`; none when XKB does not know it.
    static std::unique_ptr<XkbKeyboardLayout> named(const QString& layout, const QString& variant = {});
    // The running application's: the X server's core keyboard on X11; elsewhere the layout the environment
    // names (XKB_DEFAULT_LAYOUT), else XKB's default. None without a keymap.
    static std::unique_ptr<XkbKeyboardLayout> forApplication();

    KeyLevels levels(quint32 nativeScanCode, quint32 nativeModifiers) const override;

private:
    XkbKeyboardLayout(xkb_context* context, xkb_keymap* keymap);

    xkb_context* m_context;
    xkb_keymap* m_keymap;
};

} // namespace kairu::ui
