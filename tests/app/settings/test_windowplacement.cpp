/*
 * Checks that window placement persists: the window's state and a frame for each of its two forms
 * go through static repositories into the shared Defaults store and come back unchanged. Some
 * tests save through a repository, others plant raw bytes in the store and read them through the
 * repository, so both directions of the encoding are pinned. Nothing in the class resets the store
 * or the repositories, so the slots, which Qt Test runs in declaration order, see what earlier
 * ones left behind.
 */
#include "app/settings/Defaults.h"
#include "app/settings/WindowPlacementRepositories.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace kairu;

class TestWindowPlacement : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Has to stay first: later slots save to the same repositories, after which the defaults
    // checked here would no longer come back.
    void firstLaunchReadsStandardAndZeroFrames();
    void framesOfTheTwoFormsAreIndependent();
    void valuesSurviveARestart();
    void unreadableFrameReadsAsZero();
    void storedFormsOfTheWindowState_data();
    void storedFormsOfTheWindowState();
    void windowStateIsStoredAsAnObject();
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
    // Read between the two saves: if both forms shared one entry, this would already return 10,
    // 20, 800, 700 instead of zeros.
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
    // The defaults given here differ from the saved values, so a repository that failed to find
    // its entry would return standard and a zero frame and fail the checks below.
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
    // The entry holds only x. The whole frame falls back to zeros, where a field-by-field reading
    // would give x = 1.
    Defaults::standard()->setData(QStringLiteral("minimizedFloatingWindowFrame"), QByteArray(R"({"x":1})"));
    QCOMPARE(WindowPlacementRepositories::minimizedFloatingWindowFrameRepository()->get(), CodableFrame{});
}

void TestWindowPlacement::storedFormsOfTheWindowState_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<bool>("minimized");
    QTest::newRow("standard") << QByteArray(R"({"standard":{}})") << false;
    QTest::newRow("minimized") << QByteArray(R"({"minimized":{}})") << true;
    QTest::newRow("no key") << QByteArray(R"({})") << false;
    // A minimized key is not enough by itself: with a second key beside it the value is rejected
    // and the default, standard, applies.
    QTest::newRow("both keys") << QByteArray(R"({"minimized":{},"standard":{}})") << false;
    QTest::newRow("unknown key") << QByteArray(R"({"fullscreen":{}})") << false;
    QTest::newRow("value not an object") << QByteArray(R"({"minimized":true})") << false;
    QTest::newRow("plain text of an earlier build") << QByteArray(R"("minimized")") << true;
}

void TestWindowPlacement::storedFormsOfTheWindowState()
{
    QFETCH(QByteArray, stored);
    QFETCH(bool, minimized);
    Defaults::standard()->setData(QStringLiteral("sessionWindowState"), stored);
    QCOMPARE(WindowPlacementRepositories::sessionWindowStateRepository()->get() ==
                 SessionWindowState::minimized,
             minimized);
}

void TestWindowPlacement::windowStateIsStoredAsAnObject()
{
    QVERIFY(WindowPlacementRepositories::sessionWindowStateRepository()->save(SessionWindowState::minimized));
    const QByteArray stored =
        Defaults::standard()->dataForKey(QStringLiteral("sessionWindowState")).value_or(QByteArray());
    // Compared as parsed JSON, so spacing in the stored bytes does not matter.
    QCOMPARE(QJsonDocument::fromJson(stored).object(), (QJsonObject{{"minimized", QJsonObject{}}}));

    // The decoder reports an error for the same bytes that the "both keys" row reads as not
    // minimized, so the fallback happens above decoding.
    const auto refused =
        decoder().decode<SessionWindowState>(QByteArray(R"({"minimized":{},"standard":{}})"));
    QVERIFY(!refused);
    QCOMPARE(refused.error().message, QStringLiteral("Invalid number of keys found, expected one."));
}

QTEST_GUILESS_MAIN(TestWindowPlacement)
#include "test_windowplacement.moc"
