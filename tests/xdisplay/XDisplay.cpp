/*
 * Runs an Xvfb server as a child process and sends it synthetic keyboard and pointer input through
 * the XTEST extension. runOnXvfb() starts the server and points Qt at it through the environment,
 * so it has to run before the application object is created. XTestClient turns keysyms into
 * keycodes using a copy of the keymap held in m_symbols, and follows each fake event with a round
 * trip so the server has handled it before the next one.
 */
#include "XDisplay.h"

#include <QList>
#include <QtGlobal>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

namespace kairu::test {

namespace {

constexpr xcb_keysym_t shiftL = 0xffe1;
constexpr xcb_keysym_t controlL = 0xffe3;
constexpr xcb_keysym_t altL = 0xffe9;
constexpr xcb_keysym_t superL = 0xffeb;
constexpr int leftButton = 1;

} // namespace

Xvfb::~Xvfb()
{
    // A failed fork leaves -1 here, and kill(-1) would signal every process the user may signal.
    // Waiting afterwards reaps the child, so the server is gone on return.
    if (m_pid > 0) {
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
}

bool Xvfb::start(QSize size)
{
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    // The pipe is made without close-on-exec, so its write end stays open in Xvfb under this same
    // number.
    const std::string fd = std::to_string(fds[1]);
    const std::string screen =
        std::to_string(size.width()) + 'x' + std::to_string(size.height()) + std::string("x24");
    const char* arguments[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen", "0",
                               screen.c_str(), "-nolisten",  "tcp",      nullptr};
    // Taken before the fork, for the child to compare with.
    const pid_t parent = getpid();
    m_pid = fork();
    if (m_pid == 0) {
        // The server goes with the test, however the test ends, and keeps its chatter to itself: it must not
        // hold the test's output open once the test is gone.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // If the parent died before prctl took effect, no death signal would come; a changed
        // parent id reveals that.
        if (getppid() != parent)
            _exit(1);
        close(fds[0]);
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        execvp("Xvfb", const_cast<char* const*>(arguments));
        // Reached only if exec fails. Exiting closes the last write end, so the parent reads end
        // of file at once instead of waiting for the timeout.
        _exit(127);
    }
    // While the parent held its own write end open, read() could never report end of file.
    close(fds[1]);
    if (m_pid < 0) {
        close(fds[0]);
        return false;
    }
    // The server writes its display number once it accepts connections.
    std::string number;
    pollfd waiting{fds[0], POLLIN, 0};
    char c = 0;
    // Stops at the newline, at end of file, on an error, or after 20 seconds without a byte; the
    // limit applies to each byte, not to the whole number. "99\n" ends as display ":99".
    while (poll(&waiting, 1, 20'000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(fds[0]);
    // On a timeout m_pid stays set, so the destructor still stops the child.
    if (number.empty())
        return false;
    m_display = ":" + QByteArray::fromStdString(number);
    return true;
}

bool runOnXvfb(Xvfb& server, QSize size)
{
    if (!server.start(size))
        return false;
    qputenv("DISPLAY", server.display());
    qputenv("QT_QPA_PLATFORM", "xcb");
    return true;
}

XTestClient::XTestClient(const QByteArray& display) : m_connection(xcb_connect(display.constData(), nullptr))
{
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    m_symbols = xcb_key_symbols_alloc(m_connection);
}

XTestClient::~XTestClient()
{
    xcb_key_symbols_free(m_symbols);
    xcb_disconnect(m_connection);
}

xcb_keycode_t XTestClient::keycode(xcb_keysym_t keysym) const
{
    xcb_keycode_t* codes = xcb_key_symbols_get_keycode(m_symbols, keysym);
    // 0 stands for a keysym the keymap lacks; otherwise the first keycode that carries it is
    // taken.
    const xcb_keycode_t code = codes ? codes[0] : 0;
    std::free(codes);
    return code;
}

void XTestClient::key(xcb_keycode_t keycode, bool down)
{
    xcb_test_fake_input(m_connection, down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, keycode, XCB_CURRENT_TIME,
                        XCB_NONE, 0, 0, 0);
    sync();
}

void XTestClient::tap(xcb_keysym_t keysym)
{
    key(keycode(keysym), true);
    key(keycode(keysym), false);
}

void XTestClient::chord(Qt::KeyboardModifiers modifiers, xcb_keysym_t keysym)
{
    QList<xcb_keysym_t> held;
    if (modifiers & Qt::ControlModifier)
        held << controlL;
    if (modifiers & Qt::ShiftModifier)
        held << shiftL;
    if (modifiers & Qt::AltModifier)
        held << altL;
    if (modifiers & Qt::MetaModifier)
        held << superL;
    // Modifiers go down in the order above and come up in reverse: Ctrl+Shift+X presses Control,
    // Shift, X, then releases X, Shift, Control.
    for (xcb_keysym_t modifier : held)
        key(keycode(modifier), true);
    tap(keysym);
    for (auto it = held.crbegin(); it != held.crend(); ++it)
        key(keycode(*it), false);
}

void XTestClient::type(const QString& text)
{
    for (QChar c : text) {
        // Printable Latin-1 characters are their own keysyms.
        const xcb_keysym_t keysym = c.unicode();
        const xcb_keycode_t code = keycode(keysym);
        Q_ASSERT_X(code, "XTestClient::type", "a character the keymap lacks");
        // Column 0 is the key's symbol without modifiers. For 'A' it holds 'a', so Shift is held
        // around the key; for 'a' it matches and no Shift is sent.
        const bool shifted = xcb_key_symbols_get_keysym(m_symbols, code, 0) != keysym;
        if (shifted)
            key(keycode(shiftL), true);
        key(code, true);
        key(code, false);
        if (shifted)
            key(keycode(shiftL), false);
    }
}

void XTestClient::moveTo(const QPoint& global)
{
    // Detail 0 makes the motion absolute, in coordinates of the root window.
    xcb_test_fake_input(m_connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_root, int16_t(global.x()),
                        int16_t(global.y()), 0);
    sync();
}

void XTestClient::click(const QPoint& global)
{
    // Button events carry no position of their own; they land wherever the pointer is.
    moveTo(global);
    xcb_test_fake_input(m_connection, XCB_BUTTON_PRESS, leftButton, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    sync();
    xcb_test_fake_input(m_connection, XCB_BUTTON_RELEASE, leftButton, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    sync();
}

void XTestClient::reloadKeymap()
{
    // The symbols are a snapshot, so after the server's keymap changes keycode() would keep
    // answering from the old one until this runs.
    xcb_key_symbols_free(m_symbols);
    m_symbols = xcb_key_symbols_alloc(m_connection);
}

void XTestClient::sync()
{
    // The reply itself is of no interest: waiting for it flushes the buffered requests and shows
    // that the server has processed them.
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
}

} // namespace kairu::test
