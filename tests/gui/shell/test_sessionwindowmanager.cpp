/*
 * Checks how a session window moves between its standard and its minimized form: the style and
 * frame it has at launch, after a switch, after a restart and around the settings. Each test
 * builds a MainWindow first and then a SessionWindowManager on it, which has applied the stored
 * form by the time its constructor returns. Four of the tests use in-memory repositories that they
 * can fill beforehand, while the restart test uses the persistent ones, so that two managers in
 * turn share what was stored. Results are read back from the window's flags, title and geometry.
 */
#include "ShellTest.h"
#include "app/settings/WindowPlacementRepositories.h"
#include "gui/shell/MainWindow.h"
#include "gui/shell/SessionWindowManager.h"
#include "gui/shell/WindowManager.h"

#include <QSignalSpy>

using namespace kairu;
using kairu::test::emptyFrameRepository;

namespace {

// Where a window sits as long as no stored frame has been applied to it. It differs from both
// frames stored in the launch test, so comparing with it shows that they were left alone.
const QRect centred(320, 100, 800, 700);

// repositories() copies the shared pointers, not the values, so a test and its manager work on the
// same stored data.
struct Stored
{
    std::shared_ptr<InMemoryRepository<SessionWindowState>> state =
        std::make_shared<InMemoryRepository<SessionWindowState>>(SessionWindowState::standard,
                                                                 SessionWindowState::standard);
    std::shared_ptr<InMemoryRepository<CodableFrame>> standardFrame = emptyFrameRepository();
    std::shared_ptr<InMemoryRepository<CodableFrame>> minimizedFrame = emptyFrameRepository();

    SessionWindowManager::Repositories repositories() const { return {state, standardFrame, minimizedFrame}; }
};

// Managers built from separate calls see the same persisted values, which is how the restart test
// carries state from one to the next.
SessionWindowManager::Repositories storedInDefaults()
{
    return {WindowPlacementRepositories::sessionWindowStateRepository(),
            WindowPlacementRepositories::standardWindowFrameRepository(),
            WindowPlacementRepositories::minimizedFloatingWindowFrameRepository()};
}

bool hasEveryButton(Qt::WindowFlags flags)
{
    return flags.testFlag(Qt::WindowCloseButtonHint) && flags.testFlag(Qt::WindowMinimizeButtonHint) &&
           flags.testFlag(Qt::WindowMaximizeButtonHint);
}

// Qt adds the default title bar buttons unless CustomizeWindowHint is set, so that hint has to
// accompany the absent button flags.
bool hasNoButton(Qt::WindowFlags flags)
{
    return flags.testFlag(Qt::CustomizeWindowHint) && flags.testFlag(Qt::WindowTitleHint) &&
           !flags.testFlag(Qt::WindowCloseButtonHint) && !flags.testFlag(Qt::WindowMinimizeButtonHint) &&
           !flags.testFlag(Qt::WindowMaximizeButtonHint);
}

} // namespace

class TestSessionWindowManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initViewTests(); }

    // The stored form gives the window its style at launch; neither form's stored frame is applied.
    void launchAppliesTheStoredForm_data()
    {
        QTest::addColumn<bool>("minimized");
        QTest::addColumn<QString>("title");
        QTest::newRow("standard") << false << "";
        QTest::newRow("minimized") << true << "Kairu Pomodoro Focus Timer";
    }

    void launchAppliesTheStoredForm()
    {
        QFETCH(bool, minimized);
        QFETCH(QString, title);
        Stored stored;
        stored.state->value = minimized ? SessionWindowState::minimized : SessionWindowState::standard;
        stored.standardFrame->value = {10, 10, 900, 600};
        stored.minimizedFrame->value = {30, 30, 300, 120};
        MainWindow window(emptyFrameRepository());
        // Shown first because changing a QWidget's window flags hides it: the isVisible check at
        // the end fails if the manager does not show it again.
        window.show();
        SessionWindowManager manager(window, stored.repositories());

        const Qt::WindowFlags flags = window.windowFlags();
        QVERIFY(manager.form() == (minimized ? SessionWindowState::minimized : SessionWindowState::standard));
        QVERIFY(minimized ? hasNoButton(flags) : hasEveryButton(flags));
        QCOMPARE(flags.testFlag(Qt::WindowStaysOnTopHint), minimized);
        QCOMPARE(window.isMovableByWindowBackground(), minimized);
        QCOMPARE(window.windowTitle(), title);
        QCOMPARE(window.geometry(), centred);
        QVERIFY(window.isVisible());
    }

    // The standard form leaves the level to the app state's floating settings.
    void standardFormKeepsTheLevel_data()
    {
        QTest::addColumn<bool>("floating");
        QTest::newRow("floating") << true;
        QTest::newRow("normal") << false;
    }

    void standardFormKeepsTheLevel()
    {
        QFETCH(bool, floating);
        Stored stored;
        MainWindow window(emptyFrameRepository());
        WindowManager windowManager(window);
        SessionWindowManager manager(window, stored.repositories());
        // This style brings the stays-on-top flag with it, so the floating row needs no further
        // call, while the normal row takes the flag away. The standard style must then bring the
        // buttons back and leave the flag as it finds it.
        manager.setMinimizedWindowStyle();
        if (!floating)
            windowManager.setWindowLevelToNormal();
        manager.setStandardWindowStyle();
        QCOMPARE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint), floating);
        QVERIFY(hasEveryButton(window.windowFlags()));
    }

    // The mini player's toggle, both ways, then a new launch: each form keeps its own frame in the defaults.
    void eachFormKeepsItsFrameAcrossARestart()
    {
        const QRect small(1000, 60, 320, 120);
        {
            MainWindow window(emptyFrameRepository());
            window.show();
            SessionWindowManager manager(window, storedInDefaults());
            QSignalSpy formChanged(&manager, &SessionWindowManager::formChanged);

            // The standard frame is saved while the window still has it, before the other form's
            // frame is applied. Saved any later, the minimized geometry could end up stored as the
            // standard one.
            const auto enterMinimized = [&] {
                manager.saveSessionWindowState(SessionWindowState::minimized);
                manager.saveStandardWindowFrame();
                manager.setMinimizedWindowStyle();
                manager.setMinimizedWindowFrame();
            };
            // The comparison below relies on the defaults holding no minimized frame when the test
            // begins.
            enterMinimized();
            QCOMPARE(window.geometry(), centred); // nothing stored for this form yet
            window.setGeometry(small);

            // The way back mirrors enterMinimized: the small frame is saved before the window
            // leaves it, then the standard frame stored on the way in is applied.
            manager.saveSessionWindowState(SessionWindowState::standard);
            manager.saveMinimizedWindowFrame();
            manager.setStandardWindowStyle();
            manager.setStandardWindowFrame();
            QCOMPARE(window.geometry(), centred);

            enterMinimized();
            QCOMPARE(window.geometry(), small);
            QCOMPARE(formChanged.size(), 3);
            // The three switches went to minimized, standard and minimized, so index 1 is the
            // return to the standard form.
            QVERIFY(formChanged.at(1).at(0).value<SessionWindowState>() == SessionWindowState::standard);
            manager.setMinimizedWindowStyle();
            QCOMPARE(formChanged.size(), 3); // the same form again is no change
        }
        // The first window and manager are destroyed by now, so the form and both frames come from
        // the defaults. Launch takes up the form but leaves the window centred until a frame is
        // asked for.
        MainWindow restarted(emptyFrameRepository());
        SessionWindowManager manager(restarted, storedInDefaults());
        QVERIFY(manager.form() == SessionWindowState::minimized);
        QCOMPARE(restarted.geometry(), centred);
        manager.setMinimizedWindowFrame();
        QCOMPARE(restarted.geometry(), small);
        manager.setStandardWindowFrame();
        QCOMPARE(restarted.geometry(), centred);
    }

    void settingsWidenTheStoredFrame_data()
    {
        QTest::addColumn<CodableFrame>("stored");
        QTest::addColumn<QRect>("current");
        QTest::addColumn<QRect>("expected");
        // A stored width below 740 is raised to 740 and the frame is applied with its own position
        // and height. As 739.5 would round to 740, the row also shows that the width is compared
        // before rounding. From 740 upwards the stored frame is not applied and the window stays
        // as it was.
        QTest::newRow("stored just below 740")
            << CodableFrame{100, 80, 739.5, 600} << centred << QRect(100, 80, 740, 600);
        QTest::newRow("stored at 740") << CodableFrame{100, 80, 740, 600} << centred << centred;
        QTest::newRow("stored above 740") << CodableFrame{100, 80, 741, 600} << centred << centred;
        // The width grows from 600 to 740 and x comes back from 4000 to 1980, which puts the right
        // edge at 1980 + 740 = 2720.
        QTest::newRow("stored on a screen no longer connected")
            << CodableFrame{4000, 80, 600, 600} << centred << QRect(1980, 80, 740, 600);
        // With nothing stored the window's own width decides: 700 becomes 740 in place, and 800 in
        // the next row is left alone.
        QTest::newRow("nothing stored, window narrower")
            << CodableFrame{} << QRect(320, 100, 700, 700) << QRect(320, 100, 740, 700);
        QTest::newRow("nothing stored, window wider") << CodableFrame{} << centred << centred;
    }

    void settingsWidenTheStoredFrame()
    {
        QFETCH(CodableFrame, stored);
        QFETCH(QRect, current);
        QFETCH(QRect, expected);
        Stored repositories;
        repositories.standardFrame->value = stored;
        MainWindow window(emptyFrameRepository());
        SessionWindowManager manager(window, repositories.repositories());
        window.setGeometry(current);
        manager.setWindowFrameToSetting();
        QCOMPARE(window.geometry(), expected);
    }

    void leavingSettingsRestoresTheStoredFrame_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("key");
        QTest::addColumn<CodableFrame>("stored");
        QTest::addColumn<bool>("restored");
        const CodableFrame frame{200, 100, 700, 650};
        // Restoring takes a width of at most 740, the key window and a stored frame; the last
        // three rows each break one of these. Entering the settings can leave the window exactly
        // 740 wide, so that width still has to count.
        QTest::newRow("just below 740") << 739 << true << frame << true;
        QTest::newRow("at 740") << 740 << true << frame << true;
        QTest::newRow("above 740") << 741 << true << frame << false;
        QTest::newRow("not the key window") << 740 << false << frame << false;
        QTest::newRow("nothing stored") << 740 << true << CodableFrame{} << false;
    }

    void leavingSettingsRestoresTheStoredFrame()
    {
        QFETCH(int, width);
        QFETCH(bool, key);
        QFETCH(CodableFrame, stored);
        QFETCH(bool, restored);
        Stored repositories;
        repositories.standardFrame->value = stored;
        MainWindow window(emptyFrameRepository());
        // A second top-level window to hold the activation in the row where the session window is
        // not the key one.
        QWidget other;
        SessionWindowManager manager(window, repositories.repositories());
        window.show();
        other.show();
        const QRect settingsFrame(320, 100, width, 700);
        window.setGeometry(settingsFrame);
        QApplication::setActiveWindow(key ? static_cast<QWidget*>(&window) : &other);

        manager.setWindowFrameFromSetting();
        QCOMPARE(window.geometry(), restored ? stored.toRect().toRect() : settingsFrame);
    }
};

KAIRU_SHELL_TEST_MAIN(TestSessionWindowManager)
#include "test_sessionwindowmanager.moc"
