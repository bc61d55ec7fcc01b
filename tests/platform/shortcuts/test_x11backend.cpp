#include "platform/shortcuts/GlobalShortcutBackends.h"
#include "platform/shortcuts/X11ShortcutBackend.h"
#include "xdisplay/XDisplay.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QWindow>
#include <QtTest>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

using namespace kairu;

namespace {

using Availability = GlobalShortcutStatus::Availability;

constexpr auto ctrlAltSuper = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
constexpr xcb_keysym_t controlL = 0xffe3;
constexpr xcb_keysym_t altL = 0xffe9;
constexpr xcb_keysym_t superL = 0xffeb;
constexpr xcb_keysym_t capsLock = 0xffe5;
constexpr xcb_keysym_t numLock = 0xff7f;

// Another client of the same server: presses keys through XTest and grabs keys of its own.
class OtherClient final : public test::XTestClient
{
public:
    using XTestClient::XTestClient;

    // Ctrl, Alt and Super held, in that order, or let go in the other.
    void modifiers(bool down)
    {
        const xcb_keysym_t order[] = {controlL, altL, superL};
        for (int i = 0; i < 3; ++i)
            key(keycode(order[down ? i : 2 - i]), down);
    }

    bool grab(xcb_keycode_t keycode, quint16 modifiers)
    {
        xcb_generic_error_t* error =
            xcb_request_check(connection(), xcb_grab_key_checked(connection(), 1, root(), modifiers, keycode,
                                                                 XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        std::free(error);
        return error == nullptr;
    }
    void ungrab(xcb_keycode_t keycode, quint16 modifiers)
    {
        xcb_ungrab_key(connection(), keycode, root(), modifiers);
        sync();
    }

    // Gives `keysym` (and its upper case) to `keycode`, or nothing with keysym 0.
    void remap(xcb_keycode_t keycode, xcb_keysym_t keysym, xcb_keysym_t shifted)
    {
        const xcb_setup_t* setup = xcb_get_setup(connection());
        auto* mapping = xcb_get_keyboard_mapping_reply(
            connection(), xcb_get_keyboard_mapping(connection(), setup->min_keycode, 1), nullptr);
        const int perKeycode = mapping->keysyms_per_keycode;
        std::free(mapping);
        std::vector<xcb_keysym_t> keysyms(perKeycode, 0);
        keysyms[0] = keysym;
        if (perKeycode > 1)
            keysyms[1] = shifted;
        xcb_change_keyboard_mapping(connection(), 1, keycode, perKeycode, keysyms.data());
        sync();
        reloadKeymap();
    }

    // A keycode that gives nothing.
    xcb_keycode_t freeKeycode() const
    {
        const xcb_setup_t* setup = xcb_get_setup(connection());
        for (int code = setup->max_keycode; code > setup->min_keycode; --code) {
            bool empty = true;
            for (int column = 0; column < 4 && empty; ++column)
                empty = xcb_key_symbols_get_keysym(symbols(), xcb_keycode_t(code), column) == 0;
            if (empty)
                return xcb_keycode_t(code);
        }
        return 0;
    }
};

GlobalShortcut shortcut(const char* name, Qt::Key key)
{
    return {QString::fromLatin1(name), QString::fromLatin1(name), QKeyCombination(ctrlAltSuper, key)};
}

// A window of the app that notes the keys that reach it.
class KeyWindow final : public QWindow
{
public:
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent* event) override { keys << event->key(); }
    void keyReleaseEvent(QKeyEvent* event) override { keys << event->key(); }
};

} // namespace

class TestX11Backend : public QObject
{
    Q_OBJECT

public:
    explicit TestX11Backend(QByteArray display) : m_display(std::move(display)) {}

private Q_SLOTS:
    void initTestCase()
    {
        if (m_display.isEmpty())
            QSKIP("Xvfb is not installed (scripts/install-deps.sh installs it); no X11 key grab tests");
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        QVERIFY(X11ShortcutBackend::runsOnX11());
        m_client = std::make_unique<OtherClient>(m_display);
    }
    void cleanupTestCase() { m_client.reset(); }

    // A key-up runs the handler once, a key-down alone nothing, whichever locks are on.
    void releaseRunsOnce_data()
    {
        QTest::addColumn<QList<uint>>("locks");
        QTest::newRow("no lock") << QList<uint>{};
        QTest::newRow("caps lock") << QList<uint>{capsLock};
        QTest::newRow("num lock") << QList<uint>{numLock};
        QTest::newRow("both") << QList<uint>{capsLock, numLock};
    }

    void releaseRunsOnce()
    {
        QFETCH(QList<uint>, locks);
        auto backend = X11ShortcutBackend::forApplication();
        QVERIFY(backend);
        backend->bind({shortcut("startSession", Qt::Key_S), shortcut("showKairu", Qt::Key_Equal)});
        QCOMPARE(backend->status(QStringLiteral("startSession")),
                 (GlobalShortcutStatus{Availability::available, {}, QStringLiteral("Ctrl+Alt+Super+S")}));
        QSignalSpy pressed(backend.get(), &GlobalShortcutBackend::pressed);
        QSignalSpy released(backend.get(), &GlobalShortcutBackend::released);
        int handled = 0;
        connect(backend.get(), &GlobalShortcutBackend::released, this, [&handled] { ++handled; });

        for (uint lock : locks)
            m_client->tap(lock);
        m_client->modifiers(true);
        m_client->key(m_client->keycode('s'), true);
        QTRY_COMPARE(pressed.count(), 1);
        QCOMPARE(pressed.first().first().toString(), QStringLiteral("startSession"));
        QCOMPARE(handled, 0);
        m_client->key(m_client->keycode('s'), false);
        m_client->modifiers(false);
        for (uint lock : locks)
            m_client->tap(lock);
        QTRY_COMPARE(released.count(), 1);
        QCOMPARE(released.first().first().toString(), QStringLiteral("startSession"));
        // The other shortcut, as a marker: once it arrived, nothing more of the first is on its way.
        m_client->modifiers(true);
        m_client->tap('=');
        m_client->modifiers(false);
        QTRY_COMPARE(released.count(), 2);
        QCOMPARE(handled, 2);
        QCOMPARE(pressed.count(), 2);
    }

    // With one of the app's own windows focused the server hands the grabbed keys to that window, not to the
    // root: the combination acts once all the same, and the window sees none of its keys.
    void actsWhereverTheKeysGo_data()
    {
        QTest::addColumn<bool>("focused");
        QTest::newRow("the app's window focused") << true;
        QTest::newRow("no window of the app focused") << false;
    }

    void actsWhereverTheKeysGo()
    {
        QFETCH(bool, focused);
        KeyWindow window;
        if (focused) {
            window.resize(200, 100);
            window.show();
            window.requestActivate();
            QVERIFY(QTest::qWaitForWindowActive(&window));
        }
        auto backend = X11ShortcutBackend::forApplication();
        backend->bind({shortcut("showKairu", Qt::Key_S), shortcut("startSession", Qt::Key_Equal)});
        QSignalSpy pressed(backend.get(), &GlobalShortcutBackend::pressed);
        QSignalSpy released(backend.get(), &GlobalShortcutBackend::released);

        m_client->modifiers(true);
        m_client->tap('s');
        m_client->modifiers(false);
        QTRY_COMPARE(released.count(), 1);
        QCOMPARE(released.first().first().toString(), QStringLiteral("showKairu"));
        // The other shortcut, as a marker: once it arrived, nothing more of the first is on its way.
        m_client->modifiers(true);
        m_client->tap('=');
        m_client->modifiers(false);
        QTRY_COMPARE(released.count(), 2);
        QCOMPARE(pressed.count(), 2);
        QCOMPARE(released.at(1).first().toString(), QStringLiteral("startSession"));
        // The grabbed keys never reach the window.
        QVERIFY(!window.keys.contains(Qt::Key_S) && !window.keys.contains(Qt::Key_Equal));
    }

    // A combination another client grabbed first is unavailable, saying so; the others are bound.
    void heldByAnotherClient()
    {
        const xcb_keycode_t k = m_client->keycode('k');
        const quint16 ctrlAltSuperBits = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;
        QVERIFY(m_client->grab(k, ctrlAltSuperBits));
        auto backend = X11ShortcutBackend::forApplication();
        backend->bind({shortcut("startLastSession", Qt::Key_K), shortcut("startSession", Qt::Key_S)});
        const GlobalShortcutStatus held = backend->status(QStringLiteral("startLastSession"));
        QCOMPARE(held.availability, Availability::unavailable);
        QCOMPARE(held.message, QStringLiteral("Ctrl+Alt+Super+K is held by another application."));
        QVERIFY(backend->status(QStringLiteral("startSession")).isAvailable());
        m_client->ungrab(k, ctrlAltSuperBits);
    }

    // Two names cannot share a combination: the later one says which holds it.
    void oneCombinationOneName()
    {
        auto backend = X11ShortcutBackend::forApplication();
        backend->bind({shortcut("repeatSession", Qt::Key_E),
                       {QStringLiteral("breakSession"), QStringLiteral("Take a break"),
                        QKeyCombination(ctrlAltSuper, Qt::Key_E)}});
        QVERIFY(backend->status(QStringLiteral("repeatSession")).isAvailable());
        QCOMPARE(backend->status(QStringLiteral("breakSession")).message,
                 QStringLiteral("Ctrl+Alt+Super+E is already set for “repeatSession”."));
    }

    // After a keymap change the grab follows the key to its new place.
    void keymapChangeRegrabs()
    {
        auto backend = X11ShortcutBackend::forApplication();
        backend->bind({shortcut("breakSession", Qt::Key_B), shortcut("showKairu", Qt::Key_Equal)});
        QSignalSpy released(backend.get(), &GlobalShortcutBackend::released);
        const xcb_keycode_t oldPlace = m_client->keycode('b');
        const xcb_keycode_t newPlace = m_client->freeKeycode();
        QVERIFY(oldPlace && newPlace);
        m_client->remap(newPlace, 'b', 'B');
        m_client->remap(oldPlace, 0, 0);
        QTRY_VERIFY(m_client->keycode('b') == newPlace);

        // The grabs are made again once the app has seen the change; until then the key reaches nobody.
        const auto pressNewPlace = [&] {
            m_client->modifiers(true);
            m_client->key(newPlace, true);
            m_client->key(newPlace, false);
            m_client->modifiers(false);
            return QTest::qWaitFor([&] { return !released.isEmpty(); }, 200);
        };
        bool regrabbed = false;
        for (int attempt = 0; attempt < 50 && !regrabbed; ++attempt)
            regrabbed = pressNewPlace();
        QVERIFY(regrabbed);
        QCOMPARE(released.first().first().toString(), QStringLiteral("breakSession"));
        // The old place gives nothing any more; the marker after it shows it has been handled.
        released.clear();
        m_client->modifiers(true);
        m_client->key(oldPlace, true);
        m_client->key(oldPlace, false);
        m_client->tap('=');
        m_client->modifiers(false);
        QTRY_COMPARE(released.count(), 1);
        QCOMPARE(released.first().first().toString(), QStringLiteral("showKairu"));

        m_client->remap(oldPlace, 'b', 'B');
        m_client->remap(newPlace, 0, 0);
    }

    // The grabs end with the backend: another client can take the combination then.
    void grabsReleased()
    {
        const xcb_keycode_t f = m_client->keycode('f');
        const quint16 bits = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;
        {
            auto backend = X11ShortcutBackend::forApplication();
            backend->bind({shortcut("finishSession", Qt::Key_F)});
            QVERIFY(backend->status(QStringLiteral("finishSession")).isAvailable());
            QVERIFY(!m_client->grab(f, bits));
        }
        QVERIFY(m_client->grab(f, bits));
        m_client->ungrab(f, bits);
    }

    // On X11 without a desktop portal the key grab is chosen.
    void chosenWithoutPortal()
    {
        auto backend = makeGlobalShortcutBackend(QDBusConnection(QStringLiteral("no bus")),
                                                 QStringLiteral("org.example.Kairu"));
        QTRY_VERIFY(backend.isFinished());
        QCOMPARE(backend.result()->kind(), GlobalShortcutBackendKind::x11);
    }

private:
    QByteArray m_display;
    std::unique_ptr<OtherClient> m_client;
};

int main(int argc, char** argv)
{
    test::Xvfb xvfb;
    const bool started = test::runOnXvfb(xvfb, QSize(640, 480));
    QGuiApplication app(argc, argv);
    TestX11Backend test(started ? xvfb.display() : QByteArray());
    return QTest::qExec(&test, argc, argv);
}

#include "test_x11backend.moc"
