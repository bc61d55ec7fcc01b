#include "platform/shortcuts/X11ShortcutBackend.h"

#include "platform/shortcuts/ShortcutKeys.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

namespace kairu {

namespace {

// Keysyms of the modifier keys whose bits move with the keymap.
constexpr xcb_keysym_t keysymAltL = 0xffe9;
constexpr xcb_keysym_t keysymAltR = 0xffea;
constexpr xcb_keysym_t keysymSuperL = 0xffeb;
constexpr xcb_keysym_t keysymSuperR = 0xffec;
constexpr xcb_keysym_t keysymNumLock = 0xff7f;

// XKB's notifications of a new keymap (xkbType, the second byte of its events).
constexpr quint8 xkbNewKeyboardNotify = 0;
constexpr quint8 xkbMapNotify = 1;

// The first modifier row (Mod1 … Mod5) whose keys give one of `keysyms`.
std::optional<quint16> modifierHolding(xcb_key_symbols_t* symbols,
                                       const xcb_get_modifier_mapping_reply_t& map,
                                       std::initializer_list<xcb_keysym_t> keysyms)
{
    const xcb_keycode_t* keycodes = xcb_get_modifier_mapping_keycodes(&map);
    const int perModifier = map.keycodes_per_modifier;
    for (int modifier = 3; modifier < 8; ++modifier) {
        for (int i = 0; i < perModifier; ++i) {
            const xcb_keycode_t keycode = keycodes[modifier * perModifier + i];
            if (keycode == 0)
                continue;
            for (int column = 0; column < 4; ++column) {
                const xcb_keysym_t keysym = xcb_key_symbols_get_keysym(symbols, keycode, column);
                if (std::find(keysyms.begin(), keysyms.end(), keysym) != keysyms.end())
                    return quint16(1 << modifier);
            }
        }
    }
    return std::nullopt;
}

QString grabFailure(const QString& trigger, const xcb_generic_error_t& error)
{
    if (error.error_code == XCB_ACCESS)
        return trigger + QStringLiteral(" is held by another application.");
    return trigger + QStringLiteral(" could not be grabbed (X11 error %1).").arg(error.error_code);
}

xcb_connection_t* applicationConnection()
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

} // namespace

X11ShortcutBackend::X11ShortcutBackend(xcb_connection_t* connection, QObject* parent)
    : GlobalShortcutBackend(parent), m_connection(connection)
{
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    static const char xkbName[] = "XKEYBOARD";
    auto* xkb = xcb_query_extension_reply(
        m_connection, xcb_query_extension(m_connection, std::strlen(xkbName), xkbName), nullptr);
    if (xkb && xkb->present)
        m_xkbEvent = xkb->first_event;
    std::free(xkb);
    readKeyboard();
    QCoreApplication::instance()->installNativeEventFilter(this);
    // The server keeps passive grabs until the connection closes; give them back as soon as the app quits.
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this] {
        ungrabAll();
        m_shortcuts.clear();
    });
}

X11ShortcutBackend::~X11ShortcutBackend()
{
    if (QCoreApplication::instance()) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
        ungrabAll();
    }
    if (m_symbols)
        xcb_key_symbols_free(m_symbols);
}

bool X11ShortcutBackend::runsOnX11()
{
    return applicationConnection() != nullptr;
}

std::unique_ptr<X11ShortcutBackend> X11ShortcutBackend::forApplication()
{
    xcb_connection_t* connection = applicationConnection();
    return connection ? std::make_unique<X11ShortcutBackend>(connection) : nullptr;
}

void X11ShortcutBackend::readKeyboard()
{
    if (m_symbols)
        xcb_key_symbols_free(m_symbols);
    m_symbols = xcb_key_symbols_alloc(m_connection);
    auto* map = xcb_get_modifier_mapping_reply(m_connection, xcb_get_modifier_mapping(m_connection), nullptr);
    X11ModifierMasks masks;
    if (map) {
        masks.alt = modifierHolding(m_symbols, *map, {keysymAltL, keysymAltR}).value_or(masks.alt);
        masks.super = modifierHolding(m_symbols, *map, {keysymSuperL, keysymSuperR}).value_or(masks.super);
        masks.numLock = modifierHolding(m_symbols, *map, {keysymNumLock}).value_or(masks.numLock);
    }
    std::free(map);
    m_masks = masks;
}

QList<quint8> X11ShortcutBackend::keycodesOf(quint32 keysym) const
{
    QList<quint8> keycodes;
    xcb_keycode_t* found = xcb_key_symbols_get_keycode(m_symbols, keysym);
    for (xcb_keycode_t* k = found; k && *k != XCB_NO_SYMBOL; ++k)
        keycodes.append(*k);
    std::free(found);
    return keycodes;
}

void X11ShortcutBackend::bind(const QList<GlobalShortcut>& shortcuts)
{
    ungrabAll();
    m_pressed.clear();
    m_shortcuts = shortcuts;
    keepStatusesOf(shortcuts);
    grabAll();
}

void X11ShortcutBackend::setSuspended(bool suspended)
{
    if (suspended == m_suspended)
        return;
    m_suspended = suspended;
    // A grabbed key goes to the grab's window, the root, where no window of the app sees it: while the
    // recorder listens nothing is grabbed.
    if (suspended) {
        ungrabAll();
        m_pressed.clear();
    } else {
        grabAll();
    }
}

void X11ShortcutBackend::grabAll()
{
    if (m_suspended)
        return;
    struct Pending
    {
        const GlobalShortcut* shortcut;
        QString trigger;
        QList<Grab> grabs;
        QList<xcb_void_cookie_t> cookies;
    };
    QList<Pending> pending;
    QHash<QPair<quint8, quint16>, QString> taken; // keycode and modifiers → the description holding them
    // A copy: a status change may reach code that binds again.
    const QList<GlobalShortcut> shortcuts = m_shortcuts;
    for (const GlobalShortcut& shortcut : shortcuts) {
        if (!shortcut.trigger) {
            setUnavailable(shortcut.name, noCombinationMessage());
            continue;
        }
        const QString trigger = globalShortcutText(*shortcut.trigger);
        const auto symbol = keySymbol(shortcut.trigger->key());
        const QList<quint8> keycodes = symbol ? keycodesOf(symbol->keysym) : QList<quint8>();
        if (keycodes.isEmpty()) {
            setUnavailable(shortcut.name, trigger + QStringLiteral(" has a key this keyboard does not have."),
                           trigger);
            continue;
        }
        const quint16 modifiers = x11Modifiers(shortcut.trigger->keyboardModifiers(), m_masks);
        if (const QString holder = taken.value({keycodes.first(), modifiers}); !holder.isEmpty()) {
            setUnavailable(shortcut.name,
                           trigger + QStringLiteral(" is already set for “") + holder + QStringLiteral("”."),
                           trigger);
            continue;
        }
        Pending grabbing{&shortcut, trigger, {}, {}};
        for (quint8 keycode : keycodes) {
            taken.insert({keycode, modifiers}, shortcut.description);
            for (quint16 locks : lockVariants(m_masks)) {
                grabbing.grabs.append({shortcut.name, keycode, modifiers, locks});
                grabbing.cookies.append(xcb_grab_key_checked(m_connection, 1, m_root, modifiers | locks,
                                                             keycode, XCB_GRAB_MODE_ASYNC,
                                                             XCB_GRAB_MODE_ASYNC));
            }
        }
        pending.append(grabbing);
    }
    // Every grab went out before the first answer is awaited: one round trip for all of them.
    for (const Pending& grabbing : std::as_const(pending)) {
        QString failure;
        QList<Grab> held;
        for (qsizetype i = 0; i < grabbing.cookies.size(); ++i) {
            if (xcb_generic_error_t* error = xcb_request_check(m_connection, grabbing.cookies.at(i))) {
                if (failure.isEmpty())
                    failure = grabFailure(grabbing.trigger, *error);
                std::free(error);
            } else {
                held.append(grabbing.grabs.at(i));
            }
        }
        if (!failure.isEmpty()) {
            // Half a shortcut (working only with Caps Lock on, say) would puzzle; give back what was had.
            for (const Grab& grab : std::as_const(held))
                xcb_ungrab_key(m_connection, grab.keycode, m_root, grab.modifiers | grab.locks);
            setUnavailable(grabbing.shortcut->name, failure, grabbing.trigger);
            continue;
        }
        m_grabs.append(held);
        setStatus(grabbing.shortcut->name,
                  {GlobalShortcutStatus::Availability::available, {}, grabbing.trigger});
    }
    xcb_flush(m_connection);
}

void X11ShortcutBackend::ungrabAll()
{
    if (m_grabs.isEmpty())
        return;
    for (const Grab& grab : std::as_const(m_grabs))
        xcb_ungrab_key(m_connection, grab.keycode, m_root, grab.modifiers | grab.locks);
    xcb_flush(m_connection);
    m_grabs.clear();
}

void X11ShortcutBackend::scheduleRegrab()
{
    if (m_regrabQueued)
        return;
    m_regrabQueued = true;
    // A keymap change comes as a burst of notifications; the grabs are made again once, after it. The server
    // also announces a new keyboard when keys come from another device, often while a shortcut is held: a
    // held key keeps its name, so its release still acts.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_regrabQueued = false;
            ungrabAll();
            readKeyboard();
            grabAll();
        },
        Qt::QueuedConnection);
}

bool X11ShortcutBackend::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const quint8 type = event->response_type & ~0x80;
    switch (type) {
    // The grabs report to their owner: while one of the app's own windows has the keyboard, the server hands
    // the grabbed keys to that window rather than to the root. Whichever window they reach, a grabbed
    // combination is ours.
    case XCB_KEY_PRESS: {
        const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
        return onKeyPress(key->detail, key->state);
    }
    case XCB_KEY_RELEASE: {
        const auto* key = reinterpret_cast<const xcb_key_release_event_t*>(event);
        return onKeyRelease(key->detail);
    }
    case XCB_MAPPING_NOTIFY: {
        const auto* mapping = reinterpret_cast<const xcb_mapping_notify_event_t*>(event);
        if (mapping->request != XCB_MAPPING_POINTER && !m_shortcuts.isEmpty())
            scheduleRegrab();
        return false; // Qt follows the keymap too
    }
    default:
        if (m_xkbEvent >= 0 && type == m_xkbEvent && !m_shortcuts.isEmpty()) {
            const quint8 xkbType = reinterpret_cast<const quint8*>(event)[1];
            if (xkbType == xkbNewKeyboardNotify || xkbType == xkbMapNotify)
                scheduleRegrab();
        }
        return false;
    }
}

bool X11ShortcutBackend::onKeyPress(quint8 keycode, quint16 state)
{
    const quint16 modifiers = combinationState(state, m_masks);
    const auto grab = std::find_if(m_grabs.cbegin(), m_grabs.cend(), [&](const Grab& g) {
        return g.keycode == keycode && g.modifiers == modifiers;
    });
    if (grab == m_grabs.cend())
        return false;
    // A key held down repeats its press; the shortcut went down once.
    if (m_pressed.contains(keycode))
        return true;
    m_pressed.insert(keycode, grab->name);
    // Queued, so the handlers run outside Qt's dispatch of X11 events.
    QMetaObject::invokeMethod(
        this, [this, name = grab->name] { Q_EMIT pressed(name); }, Qt::QueuedConnection);
    return true;
}

bool X11ShortcutBackend::onKeyRelease(quint8 keycode)
{
    const auto it = m_pressed.constFind(keycode);
    if (it == m_pressed.cend())
        return false;
    // Without detectable auto-repeat a held key also sends releases; the key is still down for those.
    if (isKeyDown(keycode))
        return true;
    const QString name = *it;
    m_pressed.erase(it);
    QMetaObject::invokeMethod(
        this, [this, name] { Q_EMIT released(name); }, Qt::QueuedConnection);
    return true;
}

bool X11ShortcutBackend::isKeyDown(quint8 keycode) const
{
    auto* keymap = xcb_query_keymap_reply(m_connection, xcb_query_keymap(m_connection), nullptr);
    if (!keymap)
        return false;
    const bool down = keymap->keys[keycode / 8] & (1 << (keycode % 8));
    std::free(keymap);
    return down;
}

} // namespace kairu
