/*
 * Runs the desktop workspace on a virtual X display, where a fake window manager supplies windows,
 * titles and activations. The display starts in main and its name goes to the test object, whose
 * initTestCase loads a catalogue of desktop entries and creates the manager without starting it.
 * The test noWindowManager has to run first, because it needs that state and then starts the
 * manager for the others. Each test makes its own workspace over the shared display and removes
 * the windows it added.
 */
#include "app/engine/MachineFixture.h"
#include "app/guards/DesktopApplicationWorkspace.h"
#include "platform/desktopapps/DesktopApplicationCatalog.h"
#include "platform/windowlist/X11WindowList.h"
#include "xdisplay/FakeEwmhWindowManager.h"
#include "xdisplay/XDisplay.h"

#include <QFile>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace kairu;
using namespace kairu::test;
using Client = FakeEwmhWindowManager::Client;

Q_DECLARE_METATYPE(Client)

namespace {

// The installed applications of the tests, and the executables of their made-up processes.
const QList<QPair<QString, QByteArray>> installed{
    {"org.gnome.TextEditor.desktop",
     "[Desktop Entry]\nType=Application\nName=Text Editor\nName[de]=Texteditor\nExec=gnome-text-editor\n"},
    {"org.kde.okular.desktop", "[Desktop Entry]\nType=Application\nName=Okular\nExec=okular %U\n"},
    {"firefox-esr.desktop",
     "[Desktop Entry]\nType=Application\nName=Firefox\nExec=/usr/lib/firefox-esr/firefox-esr %u\n"
     "StartupWMClass=Firefox-esr\n"},
    {"chat.desktop", "[Desktop Entry]\nType=Application\nName=Chat\nExec=/opt/chat/chat\n"},
    {"steam.desktop", "[Desktop Entry]\nType=Application\nName=Steam\nExec=/usr/games/steam\nNoDisplay=true\n"},
};

// Replaces a lookup of real processes, as the process ids are made up. 501 runs the program in
// chat's Exec line, 502 one that no entry names, and other ids have no executable, so they cannot
// be matched by it.
QString executableOf(qint64 pid)
{
    switch (pid) {
    case 501: return QStringLiteral("/opt/chat/chat");
    case 502: return QStringLiteral("/usr/bin/unknown");
    default: return {};
    }
}

} // namespace

class TestDesktopApplicationWorkspace : public QObject
{
    Q_OBJECT

public:
    explicit TestDesktopApplicationWorkspace(QByteArray display) : m_display(std::move(display)) {}

private Q_SLOTS:
    void initTestCase()
    {
        // A failure here keeps the remaining tests from running, since they all need the display.
        if (m_display.isEmpty())
            QFAIL("Xvfb did not start");
        const QString apps = m_dir.path() + QStringLiteral("/applications");
        QVERIFY(QDir().mkpath(apps));
        for (const auto& [name, content] : installed) {
            QFile file(apps + u'/' + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        // With "de" as the language, the text editor is named by its Name[de], "Texteditor". The
        // other entries have no German name and fall back to Name.
        m_catalog = std::make_shared<DesktopApplicationCatalog>(QStringList{apps}, QStringList{"de"});
        // The spy must exist before start, or a quick reading could finish unseen.
        QSignalSpy loaded(m_catalog.get(), &DesktopApplicationCatalog::loaded);
        m_catalog->start();
        QTRY_VERIFY(!loaded.isEmpty()); // a quick reading may end before the wait begins
        m_wm = std::make_unique<FakeEwmhWindowManager>(m_display);
    }

    // Without a window manager the workspace says why, sees nothing in front and minimises nothing.
    void noWindowManager()
    {
        QVERIFY(!m_wm->isStarted());
        auto workspace = make();
        QVERIFY(!workspace->unavailableReason().isEmpty());
        QVERIFY(!workspace->frontmostApplication());
        workspace->hide(RunningApplication{QStringLiteral("chat"), std::nullopt, 501});
        // The manager stays started for the tests that follow.
        m_wm->start();
    }

    void resolution_data()
    {
        // A window's fields are instance, class, GTK application id, KDE desktop file, title and
        // process id. Process id 0 has no executable, so those rows must resolve by the window's
        // properties alone.
        QTest::addColumn<Client>("window");
        QTest::addColumn<QString>("id"); // empty: none
        QTest::addColumn<QString>("name");

        QTest::newRow("GTK application id")
            << Client{"gnome-text-editor", "Gnome-text-editor", "org.gnome.TextEditor", {}, "a", 0}
            << "org.gnome.TextEditor" << "Texteditor";
        QTest::newRow("KDE desktop file") << Client{"okular", "okular", {}, "org.kde.okular", "b", 0}
                                          << "org.kde.okular" << "Okular";
        // No entry is called org.mozilla.firefox, so the class decides: "firefox-ESR" equals the
        // entry's StartupWMClass "Firefox-esr" apart from case.
        QTest::newRow("GTK id not installed, class on StartupWMClass")
            << Client{"Navigator", "firefox-ESR", "org.mozilla.firefox", {}, "c", 0} << "firefox-esr"
            << "Firefox";
        QTest::newRow("class as id, case ignored") << Client{"CHAT", "CHAT", {}, {}, "d", 0} << "chat" << "Chat";
        // Neither "x" nor "Xyz" names an entry, but process 501 runs /opt/chat/chat, which is
        // chat's Exec.
        QTest::newRow("executable against Exec") << Client{"x", "Xyz", {}, {}, "e", 501} << "chat" << "Chat";
        // Process 502 runs a program no entry lists, so the application has no id and takes the
        // class "Xyz" as its name.
        QTest::newRow("nothing fits: the class as name")
            << Client{"x", "Xyz", {}, {}, "f", 502} << "" << "Xyz";
        QTest::newRow("NoDisplay entry still an application") << Client{"steam", "Steam", {}, {}, "g", 0}
                                                               << "steam" << "Steam";
    }
    void resolution()
    {
        QFETCH(Client, window);
        QFETCH(QString, id);
        QFETCH(QString, name);
        auto workspace = make();
        const auto w = m_wm->addWindow(window);
        std::optional<RunningApplication> seen;
        // Observing begins before the window is activated, so the notice cannot be missed.
        const auto observing =
            workspace->observeDidActivateApplication([&](const RunningApplication& app) { seen = app; });
        m_wm->activate(w);
        // The activation arrives through the event loop, so the test has to wait for it.
        QTRY_VERIFY(seen.has_value());
        QCOMPARE(seen->bundleIdentifier.value_or(QString()), id);
        QCOMPARE(seen->localizedName.value_or(QString()), name);
        QCOMPARE(seen->processId, qint64(window.processId));
        QCOMPARE(workspace->frontmostApplication(), seen);
        // Leaves nothing in front, so the workspace of the next row starts from a known state.
        m_wm->activate(XCB_WINDOW_NONE);
        m_wm->removeWindow(w);
    }

    // A second window of the application in front is no new activation; another application is, and so is
    // coming back after nothing was in front.
    void activationOnlyOnAChangeOfApplication()
    {
        auto workspace = make();
        const auto editor1 = m_wm->addWindow({"e", "E", "org.gnome.TextEditor", {}, "one", 11});
        const auto editor2 = m_wm->addWindow({"e", "E", "org.gnome.TextEditor", {}, "two", 11});
        const auto reader = m_wm->addWindow({"okular", "okular", {}, "org.kde.okular", "doc", 12});
        QStringList seen;
        const auto observing = workspace->observeDidActivateApplication(
            [&](const RunningApplication& app) { seen << *app.bundleIdentifier; });
        // The first editor window is reported, the switches to the second and back are not, then
        // the reader and the return to the editor are: three notices for five activations.
        for (const auto w : {editor1, editor2, editor1, reader, editor2}) {
            m_wm->activate(w);
            // Gives the workspace time to see each activation by itself; in quick succession the
            // ones in between could pass unnoticed.
            QTest::qWait(20);
        }
        QTRY_COMPARE(seen, (QStringList{"org.gnome.TextEditor", "org.kde.okular", "org.gnome.TextEditor"}));
        for (const auto w : {editor1, editor2, reader})
            m_wm->removeWindow(w);
        m_wm->activate(XCB_WINDOW_NONE);
    }

    void titles()
    {
        auto workspace = make();
        const auto w = m_wm->addWindow({"e", "E", "org.gnome.TextEditor", {}, "Draft", 21});
        int changes = 0;
        const auto observing = workspace->observeFrontWindowTitle([&] { ++changes; });
        m_wm->activate(w);
        QTRY_COMPARE(workspace->frontWindowTitle(21), std::optional<QString>(QStringLiteral("Draft")));
        // Process 22 is not in front, so no title is given for it.
        QCOMPARE(workspace->frontWindowTitle(22), std::nullopt);
        m_wm->setTitle(w, QStringLiteral("Budget 2027"));
        // Exactly one change is expected, for the new title; bringing the window to the front does
        // not count as one.
        QTRY_COMPARE(changes, 1);
        QCOMPARE(workspace->frontWindowTitle(21), std::optional<QString>(QStringLiteral("Budget 2027")));
        m_wm->activate(XCB_WINDOW_NONE);
        QTRY_VERIFY(!workspace->frontmostApplication());
        // The window still exists with its title, but a title is given only while its process is
        // in front.
        QCOMPARE(workspace->frontWindowTitle(21), std::nullopt);
        m_wm->removeWindow(w);
    }

    // Hiding minimises every window of the application, by id, and no other window.
    void hideMinimisesEveryWindowOfTheApplication()
    {
        auto workspace = make();
        // The first window is recognised by its class, the second only through the executable of
        // process 501. The editor has another id and another process and must be left alone.
        const auto chat1 = m_wm->addWindow({"chat", "Chat", {}, {}, "1", 501});
        const auto chat2 = m_wm->addWindow({"x", "X", {}, {}, "2", 501});
        const auto editor = m_wm->addWindow({"e", "E", "org.gnome.TextEditor", {}, "3", 31});
        // The manager's requests add up over all tests, so only those after this position are
        // compared.
        const qsizetype before = m_wm->iconifyRequests().size();
        workspace->hide(RunningApplication{QStringLiteral("chat"), QStringLiteral("Chat"), 501});
        QTRY_COMPARE(m_wm->iconifyRequests().mid(before), (QList<xcb_window_t>{chat1, chat2}));
        for (const auto w : {chat1, chat2, editor})
            m_wm->removeWindow(w);
    }

    // The session machine over the desktop: a blocked application in front during a focus is minimised with a
    // notification and a sound; outside a focus it is left alone.
    void engineBlocksOnlyInAFocus_data()
    {
        QTest::addColumn<SessionState>("state");
        QTest::addColumn<bool>("blocked");
        QTest::newRow("focus") << SessionState::session << true;
        QTest::newRow("idle") << SessionState::idle << false;
    }
    void engineBlocksOnlyInAFocus()
    {
        QFETCH(SessionState, state);
        QFETCH(bool, blocked);
        auto workspace = make();
        MachineFixture f;
        // The desktop is set before make so that the machine is built over it. The workspace is
        // declared before the fixture and so outlives it.
        f.desktop = workspace.get();
        f.make();
        Profile profile = SettingModelContainer::DEFAULT_PROFILE();
        profile.setting.enableSessionAppBlocker = true;
        // The id that the window below resolves to, through its class "Chat".
        profile.setting.sessionBundleIdentifiersToBlock = QStringList{QStringLiteral("chat")};
        f.container->setProfiles({profile});
        f.reach(state);
        // Reaching the state may log and play things of its own, so both records are emptied to
        // leave only what the window causes.
        f.log.clear();
        f.sound.played.clear();
        const qsizetype before = m_wm->iconifyRequests().size();
        const auto chat = m_wm->addWindow({"chat", "Chat", {}, {}, "room", 501});
        m_wm->activate(chat);
        if (blocked) {
            QTRY_COMPARE(m_wm->iconifyRequests().mid(before), QList<xcb_window_t>{chat});
            // Checked without waiting: the notification and the sound must already be there when
            // the request to minimise arrives.
            QVERIFY(f.log.side.contains(QStringLiteral("register:appBlock")));
            QCOMPARE(f.sound.played.size(), 1);
        } else {
            // There is no event to wait for when nothing should happen, so a wrong request gets
            // 100 ms to show up.
            QTest::qWait(100);
            QCOMPARE(m_wm->iconifyRequests().size(), before);
            QVERIFY(!f.log.side.contains(QStringLiteral("register:appBlock")));
        }
        m_wm->activate(XCB_WINDOW_NONE);
        m_wm->removeWindow(chat);
    }

private:
    // Each workspace gets its own window list on the display but shares the loaded catalogue.
    std::unique_ptr<DesktopApplicationWorkspace> make()
    {
        return std::make_unique<DesktopApplicationWorkspace>(std::make_unique<X11WindowList>(m_display), m_catalog,
                                                             QStringLiteral("org.kairu.test"), &executableOf);
    }

    QByteArray m_display;
    // Declared before the catalogue, so the folder is deleted only after the catalogue that reads
    // it is gone.
    QTemporaryDir m_dir;
    std::shared_ptr<DesktopApplicationCatalog> m_catalog;
    std::unique_ptr<FakeEwmhWindowManager> m_wm;
};

int main(int argc, char** argv)
{
    // Declared first so that the display is shut down last, after the test object and its window
    // manager.
    Xvfb xvfb;
    const bool started = xvfb.start(QSize(320, 240));
    QGuiApplication app(argc, argv);
    // An empty name carries a failed start into the test object, where it is reported as a test
    // failure.
    TestDesktopApplicationWorkspace test(started ? xvfb.display() : QByteArray());
    return QTest::qExec(&test, argc, argv);
}

#include "test_desktopapplicationworkspace.moc"
