/*
 * Answers what a physical key gives plain and with Shift by looking it up in an xkbcommon keymap.
 * Both factories create a context, compile a keymap in it and hand the pair to the new object, or
 * return null when either step fails. The keymap is read once, at creation, so a layout changed
 * afterwards is seen only by a newly made object.
 */
#include "platform/ui/KeyboardLayout.h"

#include <QChar>
#include <QGuiApplication>
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

namespace kairu::ui {

namespace {

// X11 keeps the layout index in bits 13 and 14 of a key event's state.
constexpr int x11GroupShift = 13;
constexpr quint32 x11GroupMask = 0x3;

// The Qt key of a character keysym: its character, upper-cased as Qt names letter keys; 0 for keysyms that
// give no character.
int qtKeyOf(xkb_keysym_t keysym)
{
    // xkbcommon gives 0 for a keysym without a character, which the range check below drops along
    // with control characters. For letters, 'a' (0x61) becomes 0x41, which is Qt::Key_A.
    const char32_t character = xkb_keysym_to_utf32(keysym);
    if (character < 0x20 || character == 0x7f)
        return 0;
    return int(QChar::toUpper(character));
}

xkb_keymap* keymapForApplication(xkb_context* context)
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 && x11->connection() &&
        xkb_x11_setup_xkb_extension(x11->connection(), XKB_X11_MIN_MAJOR_XKB_VERSION,
                                    XKB_X11_MIN_MINOR_XKB_VERSION, XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS,
                                    nullptr, nullptr, nullptr, nullptr)) {
        const int32_t device = xkb_x11_get_core_keyboard_device_id(x11->connection());
        // Without X11, its XKB extension or a core keyboard, the default names below are used; a
        // keymap that fails to load from the device comes back as null instead.
        if (device >= 0)
            return xkb_x11_keymap_new_from_device(context, x11->connection(), device,
                                                  XKB_KEYMAP_COMPILE_NO_FLAGS);
    }
    return xkb_keymap_new_from_names(context, nullptr, XKB_KEYMAP_COMPILE_NO_FLAGS);
}

} // namespace

// Takes over the caller's reference to both; the destructor releases them.
XkbKeyboardLayout::XkbKeyboardLayout(xkb_context* context, xkb_keymap* keymap)
    : m_context(context), m_keymap(keymap)
{
}

XkbKeyboardLayout::~XkbKeyboardLayout()
{
    xkb_keymap_unref(m_keymap);
    xkb_context_unref(m_context);
}

std::unique_ptr<XkbKeyboardLayout> XkbKeyboardLayout::named(const QString& layout, const QString& variant)
{
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (!context)
        return nullptr;
    const QByteArray layoutName = layout.toUtf8();
    const QByteArray variantName = variant.toUtf8();
    // Holds bare pointers into the two byte arrays, which must outlive the keymap call.
    const xkb_rule_names names{nullptr, nullptr, layoutName.constData(), variantName.constData(), nullptr};
    xkb_keymap* keymap = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!keymap) {
        // No object owns the context yet, so it is released here.
        xkb_context_unref(context);
        return nullptr;
    }
    return std::unique_ptr<XkbKeyboardLayout>(new XkbKeyboardLayout(context, keymap));
}

std::unique_ptr<XkbKeyboardLayout> XkbKeyboardLayout::forApplication()
{
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (!context)
        return nullptr;
    xkb_keymap* keymap = keymapForApplication(context);
    if (!keymap) {
        xkb_context_unref(context);
        return nullptr;
    }
    return std::unique_ptr<XkbKeyboardLayout>(new XkbKeyboardLayout(context, keymap));
}

KeyLevels XkbKeyboardLayout::levels(quint32 nativeScanCode, quint32 nativeModifiers) const
{
    const xkb_keycode_t keycode = nativeScanCode;
    if (nativeScanCode == 0 || keycode < xkb_keymap_min_keycode(m_keymap) ||
        keycode > xkb_keymap_max_keycode(m_keymap))
        return {};
    const xkb_layout_index_t layouts = xkb_keymap_num_layouts_for_key(m_keymap, keycode);
    if (layouts == 0)
        return {};
    // A state of 0x2000 gives index 1, the second layout. A key with fewer layouts than that falls
    // back to its first.
    xkb_layout_index_t layout = (nativeModifiers >> x11GroupShift) & x11GroupMask;
    if (layout >= layouts)
        layout = 0;
    const auto keyAt = [&](xkb_level_index_t level) {
        const xkb_keysym_t* keysyms = nullptr;
        const int count = xkb_keymap_key_get_syms_by_level(m_keymap, keycode, layout, level, &keysyms);
        // A level with no keysym, or with several, counts as unknown.
        return count == 1 ? qtKeyOf(keysyms[0]) : 0;
    };
    return {keyAt(0), keyAt(1)};
}

} // namespace kairu::ui
