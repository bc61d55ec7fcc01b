#pragma once

#include "platform/shortcuts/GlobalShortcutBackend.h"
#include "platform/shortcuts/X11Modifiers.h"

#include <QAbstractNativeEventFilter>
#include <QHash>
#include <memory>

struct xcb_connection_t;
struct _XCBKeySymbols;

namespace kairu {

// System-wide shortcuts on X11: a passive key grab on the root window for each combination, with Caps Lock
// and Num Lock on and off, on Qt's own connection, whose events this reads through a native event filter. The
// app keeps the combinations. A combination another client grabbed first is unavailable; after a keymap
// change every grab is made again; at quit they are released.
class X11ShortcutBackend final : public GlobalShortcutBackend, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    // `connection` must be the application's own, so its events reach the application's event filters.
    explicit X11ShortcutBackend(xcb_connection_t* connection, QObject* parent = nullptr);
    ~X11ShortcutBackend() override;

    // Whether the running application talks to an X server.
    static bool runsOnX11();
    // On the running application's X11 connection; none when it does not run on X11.
    static std::unique_ptr<X11ShortcutBackend> forApplication();

    GlobalShortcutBackendKind kind() const override { return GlobalShortcutBackendKind::x11; }
    void bind(const QList<GlobalShortcut>& shortcuts) override;
    void setSuspended(bool suspended) override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    struct Grab
    {
        QString name;
        quint8 keycode;
        quint16 modifiers; // without the lock bits
        quint16 locks;
    };

    void grabAll();
    void ungrabAll();
    void scheduleRegrab();
    void readKeyboard();
    bool onKeyPress(quint8 keycode, quint16 state);
    bool onKeyRelease(quint8 keycode);
    bool isKeyDown(quint8 keycode) const;
    QList<quint8> keycodesOf(quint32 keysym) const;

    xcb_connection_t* m_connection;
    quint32 m_root = 0;
    _XCBKeySymbols* m_symbols = nullptr;
    X11ModifierMasks m_masks;
    int m_xkbEvent = -1; // the XKB extension's event code, -1 without it
    QList<GlobalShortcut> m_shortcuts;
    QList<Grab> m_grabs;
    QHash<quint8, QString> m_pressed;
    bool m_regrabQueued = false;
    bool m_suspended = false;
};

} // namespace kairu
