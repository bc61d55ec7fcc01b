// A shortcut recorder over the real X11 key grab on an X server of the test's own, with keys and clicks from
// another client through XTest, as a person types them: a new combination is stored and grabbed; keys the
// app itself grabs reach the recorder while it listens and are refused for another name; a combination
// another client holds is refused with the backend's words.
#include "AppFixture.h"
#include "app/engine/machine/SessionMachineService.h"
#include "app/model/Localization.h"
#include "app/settings/Defaults.h"
#include "app/shell/GlobalShortcutSettings.h"
#include "app/shell/MacKeyboardShortcutManager.h"
#include "app/shell/ShortcutRecorderModel.h"
#include "app/shell/types/WindowManagable.h"
#include "gui/settings/ShortcutRecorder.h"
#include "gui/shell/ViewContext.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/shortcuts/X11ShortcutBackend.h"
#include "xdisplay/XDisplay.h"

#include <QKeyEvent>
#include <QVBoxLayout>
#include <QtTest>

using namespace kairu;
using namespace kairu::test;

namespace {

using N = GlobalShortcutName;

constexpr xcb_keysym_t keyS = 0x73;
constexpr xcb_keysym_t keyF7 = 0xffc4;
constexpr xcb_keysym_t keyF8 = 0xffc5;
constexpr quint16 x11Shift = 1;
constexpr quint16 x11Control = 4;

// Another application on the same server: types, clicks, and grabs keys of its own.
class OtherClient final : public XTestClient
{
public:
    using XTestClient::XTestClient;

    // Whether the server lets this client grab the keys; a key the app holds is refused.
    bool grab(xcb_keysym_t keysym, quint16 modifiers)
    {
        xcb_generic_error_t* error = xcb_request_check(
            connection(), xcb_grab_key_checked(connection(), 1, root(), modifiers, keycode(keysym),
                                               XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        std::free(error);
        if (!error) {
            xcb_ungrab_key(connection(), keycode(keysym), root(), modifiers);
            sync();
        }
        return error == nullptr;
    }
    bool hold(xcb_keysym_t keysym, quint16 modifiers)
    {
        xcb_generic_error_t* error = xcb_request_check(
            connection(), xcb_grab_key_checked(connection(), 1, root(), modifiers, keycode(keysym),
                                               XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        std::free(error);
        return error == nullptr;
    }
};

} // namespace

class TestShortcutRecorderX11 : public QObject
{
    Q_OBJECT

public:
    explicit TestShortcutRecorderX11(QByteArray display) : m_display(std::move(display)) {}

private Q_SLOTS:
    void initTestCase()
    {
        if (m_display.isEmpty())
            QSKIP("Xvfb is not installed (scripts/install-deps.sh installs it); no recorder test on X11");
        QVERIFY(X11ShortcutBackend::runsOnX11());
        m_client = std::make_unique<OtherClient>(m_display);
    }
    void cleanupTestCase() { m_client.reset(); }

    void recordsWithTheKeyGrab()
    {
        AppFixture f;
        f.globalShortcutBackend = [] {
            return QtFuture::makeReadyFuture(
                std::shared_ptr<GlobalShortcutBackend>(X11ShortcutBackend::forApplication()));
        };
        App& app = f.start();
        f.settle();
        app.startKeyboardShortcuts(std::make_shared<NullWindowManager>());
        QTRY_VERIFY(app.keyboardShortcutManager());
        const ViewContext& context = app.viewContext();
        GlobalShortcutSettings& settings = context.services().globalShortcutSettings;
        // The defaults are grabbed: another client cannot have Ctrl+Alt+Super+S.
        QVERIFY(settings.status(N::startSession).isAvailable());

        QWidget window;
        auto* recorder = new ShortcutRecorder(new ShortcutRecorderModel(settings, N::pauseSession),
                                              context.animator(), app.appTheme());
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(recorder);
        window.resize(400, 120);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const auto clickField = [&] {
            m_client->click(recorder->mapToGlobal(recorder->fieldRect().center()));
            QTRY_VERIFY(recorder->model().isRecording());
        };

        // A combination the app grabs for another name reaches the recorder, not the shortcut.
        clickField();
        m_client->chord(Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier, keyS);
        QTRY_VERIFY(!recorder->model().isRecording());
        QCOMPARE(recorder->messageText(), u"Ctrl+Alt+Super+S is already set for “Start a session”."_qs);
        QVERIFY(app.sessionMachine().state() == SessionState::idle);
        QCOMPARE(recorder->fieldText(), u"Ctrl+Alt+Super+P"_qs);

        // A free combination is stored and grabbed at once.
        QVERIFY(m_client->grab(keyF8, x11Control | x11Shift));
        clickField();
        m_client->chord(Qt::ControlModifier | Qt::ShiftModifier, keyF8);
        QTRY_VERIFY(!recorder->model().isRecording());
        QCOMPARE(recorder->messageText(), QString());
        QCOMPARE(recorder->fieldText(), u"Ctrl+Shift+F8"_qs);
        QCOMPARE(Defaults::standard()->object(u"pauseSession"_qs).toString(), u"Ctrl+Shift+F8"_qs);
        QVERIFY(!m_client->grab(keyF8, x11Control | x11Shift));

        // One another client holds is refused with the grab's words; the last one stays. That client's grab
        // takes the typed keys themselves, so the press is handed to the recorder as its window would.
        QVERIFY(m_client->hold(keyF7, x11Control | x11Shift));
        clickField();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F7, Qt::ControlModifier | Qt::ShiftModifier);
        QCoreApplication::sendEvent(recorder, &press);
        QVERIFY(!recorder->model().isRecording());
        QCOMPARE(recorder->messageText(), u"Ctrl+Shift+F7 is held by another application."_qs);
        QCOMPARE(Defaults::standard()->object(u"pauseSession"_qs).toString(), u"Ctrl+Shift+F8"_qs);
        QVERIFY(settings.status(N::pauseSession).isAvailable());
    }

private:
    QByteArray m_display;
    std::unique_ptr<OtherClient> m_client;
};

int main(int argc, char** argv)
{
    Xvfb xvfb;
    const bool started = runOnXvfb(xvfb, QSize(640, 480));
    installTranslations(keptGuiApplication(argc, argv));
    TestShortcutRecorderX11 test(started ? xvfb.display() : QByteArray());
    return QTest::qExec(&test, argc, argv);
}

#include "test_shortcutrecorderx11.moc"
