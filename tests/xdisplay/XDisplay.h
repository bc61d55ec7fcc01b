#pragma once

#include <QByteArray>
#include <QPoint>
#include <QSize>
#include <QString>
#include <Qt>
#include <sys/types.h>
#include <xcb/xcb.h>

typedef struct _XCBKeySymbols xcb_key_symbols_t;

namespace kairu::test {

// An X server of the test's own, started before the application connects to it and stopped with this object.
class Xvfb
{
public:
    Xvfb() = default;
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;
    ~Xvfb();

    // One screen of `size` at 24 bits, no TCP. False when Xvfb is not installed or names no display in time.
    bool start(QSize size = QSize(640, 480));
    // ":N" once started.
    const QByteArray& display() const { return m_display; }

private:
    pid_t m_pid = -1;
    QByteArray m_display;
};

// Starts `server` and points the application about to be made at it: DISPLAY and the xcb platform. Call in
// main() before the application exists. False, and nothing changed, when no server started.
bool runOnXvfb(Xvfb& server, QSize size);

// Another client of the same server: keys and pointer through XTest, as a person's keyboard and mouse, so
// input reaches whichever window the server gives it to.
class XTestClient
{
public:
    explicit XTestClient(const QByteArray& display);
    XTestClient(const XTestClient&) = delete;
    XTestClient& operator=(const XTestClient&) = delete;
    virtual ~XTestClient();

    xcb_keycode_t keycode(xcb_keysym_t keysym) const;
    void key(xcb_keycode_t keycode, bool down);
    void tap(xcb_keysym_t keysym);
    // `keysym` pressed while Ctrl, Shift, Alt and Super are held as `modifiers` say (Meta is Super).
    void chord(Qt::KeyboardModifiers modifiers, xcb_keysym_t keysym);
    // Printable ASCII, with Shift held for the characters on a key's shifted level.
    void type(const QString& text);
    // The pointer to a point of the screen, then a press and release of the left button there.
    void moveTo(const QPoint& global);
    void click(const QPoint& global);

protected:
    xcb_connection_t* connection() const { return m_connection; }
    xcb_window_t root() const { return m_root; }
    xcb_key_symbols_t* symbols() const { return m_symbols; }
    // Reads the keyboard mapping again after it changed.
    void reloadKeymap();
    // A round trip: everything sent before has been handled by the server.
    void sync();

private:
    xcb_connection_t* m_connection;
    xcb_window_t m_root = 0;
    xcb_key_symbols_t* m_symbols = nullptr;
};

} // namespace kairu::test
