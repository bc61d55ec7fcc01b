#include "app/settings/Defaults.h"
#include "app/settings/WindowPlacementRepositories.h"

#include <QTest>

using namespace kairu;

class TestWindowPlacement : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstLaunchReadsStandardAndZeroFrames();
    void framesOfTheTwoFormsAreIndependent();
    void valuesSurviveARestart();
    void unreadableFrameReadsAsZero();
};

void TestWindowPlacement::firstLaunchReadsStandardAndZeroFrames()
{
    QVERIFY(WindowPlacementRepositories::sessionWindowStateRepository()->get() ==
            SessionWindowState::standard);
    QCOMPARE(WindowPlacementRepositories::standardWindowFrameRepository()->get(), CodableFrame{});
    QCOMPARE(WindowPlacementRepositories::minimizedFloatingWindowFrameRepository()->get(), CodableFrame{});
}

void TestWindowPlacement::framesOfTheTwoFormsAreIndependent()
{
    const CodableFrame standard{10, 20, 800, 700};
    const CodableFrame minimized{5, 6, 300, 120};
    WindowPlacementRepositories::standardWindowFrameRepository()->save(standard);
    QCOMPARE(WindowPlacementRepositories::minimizedFloatingWindowFrameRepository()->get(), CodableFrame{});
    WindowPlacementRepositories::minimizedFloatingWindowFrameRepository()->save(minimized);
    QCOMPARE(WindowPlacementRepositories::standardWindowFrameRepository()->get(), standard);
    QCOMPARE(WindowPlacementRepositories::minimizedFloatingWindowFrameRepository()->get(), minimized);
}

void TestWindowPlacement::valuesSurviveARestart()
{
    WindowPlacementRepositories::sessionWindowStateRepository()->save(SessionWindowState::minimized);
    WindowPlacementRepositories::standardWindowFrameRepository()->save(CodableFrame{1.5, 2, 640, 480});
    // A new process: the domain is read again from its file and the repositories are made anew.
    const QString path = Defaults::standard()->filePath();
    Defaults::setStandard(std::make_shared<UserDefaults>(path));
    WindowPlacementRepositories::setSessionWindowStateRepository(
        userDefaultsRepository(UserDefaultPrefKey::sessionWindowState, SessionWindowState::standard));
    WindowPlacementRepositories::setStandardWindowFrameRepository(
        userDefaultsRepository(UserDefaultPrefKey::standardWindowFrame, CodableFrame{}));
    QVERIFY(WindowPlacementRepositories::sessionWindowStateRepository()->get() ==
            SessionWindowState::minimized);
    QCOMPARE(WindowPlacementRepositories::standardWindowFrameRepository()->get(),
             (CodableFrame{1.5, 2, 640, 480}));
}

void TestWindowPlacement::unreadableFrameReadsAsZero()
{
    Defaults::standard()->setData(QStringLiteral("minimizedFloatingWindowFrame"), QByteArray(R"({"x":1})"));
    QCOMPARE(WindowPlacementRepositories::minimizedFloatingWindowFrameRepository()->get(), CodableFrame{});
}

QTEST_GUILESS_MAIN(TestWindowPlacement)
#include "test_windowplacement.moc"
