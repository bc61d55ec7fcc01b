/*
 * Feeds user activities to the handler and checks what follows from them. An activity carrying an
 * intent is decoded from its transport form and should end in one timer command and, if that was
 * accepted, one usage event. A pagination activity should instead open a page and become the
 * current activity. The fixture combines a recording timer, navigation and instrumentation with
 * the real activity store and paginator, so publishing is tested for real.
 */
#include "app/automation/URLSchemeFixture.h"

#include "app/automation/UserActivityHandler.h"
#include "app/automation/UserActivityStore.h"
#include "app/automation/types/LegacyIntentTransport.h"
#include "app/automation/types/UserActivityPaginator.h"

#include <QTest>

using namespace kairu;
using namespace kairu::test;
using namespace Qt::StringLiterals;

namespace {

// The activity type that the paginator publishes and the handler must recognise when a page is
// continued; the tests below use it in both directions.
const QString paginationType = u"com.quorvel.kairu.pagination"_s;

// The handler over a recording timer service and navigation, with the real store and paginator.
struct HandlerFixture
{
    explicit HandlerFixture(SessionState state = SessionState::idle) : store(state) {}

    // Wraps the parameters under the key intent, as the transport delivers them, and decodes them
    // with the app's own function. A failure to decode aborts the program, because it means the
    // test's input is wrong and no result could be trusted.
    UserActivity intentActivity(const QString& className, const QVariantMap& parameters = {})
    {
        auto decoded = userActivityFromTransport(className, {{u"intent"_s, parameters}});
        if (!decoded)
            qFatal("%s", qPrintable(decoded.error()));
        return *decoded;
    }

    // Members are built in the order they are declared, and later ones take earlier ones as
    // arguments: the timer needs the store, the paginator needs activities, and the handler needs
    // most of them. Keep that order when adding one.
    MockSessionProvider store;
    RecordingTimerService timer{store};
    RecordingNavigation navigation;
    RecordingInstrumentation instr;
    // Shared with the paginator, so a test can read here what the paginator published.
    std::shared_ptr<UserActivityStore> activities = std::make_shared<UserActivityStore>();
    UserActivityPaginator paginator{activities};
    UserActivityHandler handler{navigation, paginator, timer, instr, store};
};

} // namespace

// Activities handed to the app: each intent's command and usage event, the pages of the main window, and
// the one current activity the app publishes.
class TestUserActivityHandler : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs each slot with the one of the same name plus _data and runs it once per row.
    // Renaming one without the other would leave the test without its rows.
    void intentsRunTheirCommand_data();
    void intentsRunTheirCommand();
    void startParameters_data();
    void startParameters();
    void paginationKeepsOneCurrent();
    void pagesContinued_data();
    void pagesContinued();
};

void TestUserActivityHandler::intentsRunTheirCommand_data()
{
    QTest::addColumn<QString>("className");
    QTest::addColumn<SessionState>("state");
    QTest::addColumn<bool>("refusing");
    QTest::addColumn<QString>("command"); // empty: none
    QTest::addColumn<QString>("event");   // empty: none
    QTest::addColumn<QVariantMap>("properties");
    QTest::addColumn<bool>("handled");

    const QVariantMap source{{u"source"_s, u"AppShortcut"_s}};
    // Copies the common properties before adding enabled, so source stays unchanged for the rows
    // that expect it alone.
    auto with = [&source](bool enabled) {
        QVariantMap properties = source;
        properties.insert(u"enabled"_s, enabled);
        return properties;
    };
    QTest::newRow("start") << u"StartSessionIntent"_s << SessionState::idle << false << u"startSession"_s
                           << u"StartSession"_s << source << true;
    QTest::newRow("abandon") << u"AbandonSessionOrStopBreakIntent"_s << SessionState::session << false
                             << u"abandonSession"_s << u"AbandonSession"_s << source << true;
    QTest::newRow("finish") << u"FinishSessionIntent"_s << SessionState::session << false << u"stopWorking"_s
                            << u"StopWorking"_s << source << true;
    // For this source, enabled says whether the session is being paused: true from session, false
    // from session_paused. Links report the reverse, as the URL scheme tests show.
    QTest::newRow("pause a running session: enabled true")
        << u"ToggleSessionPauseIntent"_s << SessionState::session << false << u"togglePause"_s
        << u"PauseSession"_s << with(true) << true;
    QTest::newRow("resume a paused session: enabled false")
        << u"ToggleSessionPauseIntent"_s << SessionState::session_paused << false << u"togglePause"_s
        << u"PauseSession"_s << with(false) << true;
    QTest::newRow("break") << u"BreakSessionIntent"_s << SessionState::session << false << u"startBreak"_s
                           << u"TakeABreak"_s << source << true;
    // The command is listed although it was refused, because the timer records what it is asked.
    // The event must wait for the timer's answer, and the handler returns false.
    QTest::newRow("finish refused while idle: not carried out, nothing recorded")
        << u"FinishSessionIntent"_s << SessionState::idle << true << u"stopWorking"_s << QString()
        << QVariantMap() << false;
    QTest::newRow("pause refused") << u"ToggleSessionPauseIntent"_s << SessionState::idle << true
                                   << u"togglePause"_s << QString() << QVariantMap() << false;
    // This intent decodes without error but has no command, so the handler must report it as not
    // handled and not treat a successful decode as success.
    QTest::newRow("a configuration intent runs nothing")
        << u"TotalFocusTimeIntent"_s << SessionState::idle << false << QString() << QString() << QVariantMap()
        << false;
    QTest::newRow("an activity of another type carries no intent")
        << QString() << SessionState::idle << false << QString() << QString() << QVariantMap() << false;
}

void TestUserActivityHandler::intentsRunTheirCommand()
{
    QFETCH(QString, className);
    QFETCH(SessionState, state);
    QFETCH(bool, refusing);
    QFETCH(QString, command);
    QFETCH(QString, event);
    QFETCH(QVariantMap, properties);
    QFETCH(bool, handled);
    HandlerFixture f(state);
    f.timer.refusing = refusing;
    // An empty class name selects an activity of an unrelated type, built directly because there
    // is no intent to decode.
    const UserActivity activity =
        className.isEmpty() ? UserActivity(u"com.quorvel.kairu.other"_s, {}) : f.intentActivity(className);
    QCOMPARE(f.handler.handleUserActivityInteraction(activity), handled);
    QCOMPARE(f.timer.commands, command.isEmpty() ? QStringList() : QStringList{command});
    if (event.isEmpty()) {
        QVERIFY(f.instr.events.isEmpty());
    } else {
        QCOMPARE(f.instr.events.size(), 1);
        QCOMPARE(toString(f.instr.events.first().first), event);
        // Compares the whole map, so a property too many fails as surely as a missing one.
        QCOMPARE(f.instr.events.first().second, properties);
    }
    // Intents neither open a page nor publish an activity; those effects belong to pagination.
    QVERIFY(f.navigation.destinations.isEmpty());
    QVERIFY(!f.activities->activeUserActivity());
}

void TestUserActivityHandler::startParameters_data()
{
    QTest::addColumn<QVariantMap>("parameters");
    QTest::addColumn<bool>("starts");
    QTest::addColumn<std::optional<QString>>("title");
    QTest::addColumn<std::optional<QString>>("projectName");
    QTest::addColumn<std::optional<qint64>>("durationSecond");

    const auto none = std::optional<QString>();
    QTest::newRow("25 minutes, an intention, no category")
        << QVariantMap{{u"intention"_s, u"Write"_s}, {u"durationMinute"_s, 25}} << true
        << std::optional(u"Write"_s) << none << std::optional<qint64>(1500);
    QTest::newRow("nothing: no title, the engine's length")
        << QVariantMap() << true << none << none << std::optional<qint64>();
    QTest::newRow("a category by name") << QVariantMap{{u"categoryName"_s, u"Work"_s}} << true << none
                                        << std::optional(u"Work"_s) << std::optional<qint64>();
    // The fraction is cut off, not rounded: 25.9 becomes 25 minutes, then 25 * 60 = 1500 seconds.
    QTest::newRow("a fraction dropped")
        << QVariantMap{{u"durationMinute"_s, 25.9}} << true << none << none << std::optional<qint64>(1500);
    QTest::newRow("a week, the longest")
        << QVariantMap{{u"durationMinute"_s, 10080}} << true << none << none << std::optional<qint64>(604800);
    QTest::newRow("over a week starts nothing")
        << QVariantMap{{u"durationMinute"_s, 10081}} << false << none << none << std::optional<qint64>();
    // The range applies after the fraction is dropped: 0.5 becomes 0, which is below the minimum
    // of one minute.
    QTest::newRow("zero starts nothing")
        << QVariantMap{{u"durationMinute"_s, 0.5}} << false << none << none << std::optional<qint64>();
    QTest::newRow("negative starts nothing")
        << QVariantMap{{u"durationMinute"_s, -5}} << false << none << none << std::optional<qint64>();
    // Converting a double this large to a 64-bit integer is undefined in C++, so the handler has
    // to compare the range before it converts.
    QTest::newRow("beyond 64 bits starts nothing")
        << QVariantMap{{u"durationMinute"_s, 1e300}} << false << none << none << std::optional<qint64>();
}

void TestUserActivityHandler::startParameters()
{
    QFETCH(QVariantMap, parameters);
    QFETCH(bool, starts);
    QFETCH(std::optional<QString>, title);
    QFETCH(std::optional<QString>, projectName);
    QFETCH(std::optional<qint64>, durationSecond);
    HandlerFixture f;
    QCOMPARE(f.handler.handleUserActivityInteraction(f.intentActivity(u"StartSessionIntent"_s, parameters)),
             starts);
    // A length out of range is not replaced by the default. The timer is not even asked, unlike a
    // refused command, which would be recorded.
    if (!starts) {
        QVERIFY(f.timer.commands.isEmpty());
        QVERIFY(f.instr.events.isEmpty());
        return;
    }
    QVERIFY(f.timer.lastStart);
    const StartSessionParams& start = *f.timer.lastStart;
    QCOMPARE(int(start.variant), int(StartSessionParams::Variant::free));
    QCOMPARE(start.title, title);
    QCOMPARE(start.projectName, projectName);
    // An intent supplies a category by name alone, so the id stays unset even in the row that has
    // a name.
    QVERIFY(!start.projectId);
    QVERIFY(!start.notes);
    QCOMPARE(start.durationSecond, durationSecond);
    QVERIFY(!start.skipBreathe);
    QCOMPARE(f.instr.events.size(), 1);
}

void TestUserActivityHandler::paginationKeepsOneCurrent()
{
    HandlerFixture f;
    f.paginator.setPagination(MainMenuSelector::Calendar());
    // Held on to past the next page change, so that the test can see this same activity lose its
    // current state.
    const auto first = f.activities->activeUserActivity();
    QVERIFY(first && first->isCurrent());
    QCOMPARE(first->activityType, paginationType);
    QCOMPARE(first->title, u"Pagination"_s);
    QCOMPARE(first->userInfo, (QVariantMap{{u"page"_s, u"Calendar"_s}}));
    QVERIFY(first->isEligibleForHandoff);
    QVERIFY(first->needsSave);

    f.paginator.setPagination(MainMenuSelector::Settings(PreferenceMenu::Window));
    const auto second = f.activities->activeUserActivity();
    // Each page change publishes a new activity and retires the old one. Changing the first in
    // place would pass the userInfo check below but fail here.
    QVERIFY(second != first);
    QVERIFY(second->isCurrent());
    QVERIFY(!first->isCurrent());
    QCOMPARE(second->userInfo, (QVariantMap{{u"page"_s, u"Settings:Window"_s}}));
}

void TestUserActivityHandler::pagesContinued_data()
{
    QTest::addColumn<QVariantMap>("userInfo");
    QTest::addColumn<bool>("handled");
    QTest::addColumn<QString>("destination"); // raw value the page is opened with

    QTest::newRow("a settings page") << QVariantMap{{u"page"_s, u"Settings:SlackBlocker"_s}} << true
                                     << u"Settings:SlackBlocker"_s;
    QTest::newRow("analytics without a period")
        << QVariantMap{{u"page"_s, u"Analytics"_s}} << true << u"Analytics"_s;
    // An unknown name still counts as handled and falls back to Main, so a page name this build
    // lacks leads somewhere useful.
    QTest::newRow("a page that names nothing: the main screen")
        << QVariantMap{{u"page"_s, u"Elsewhere"_s}} << true << u"Main"_s;
    // The page must be a string. QVariant would readily convert 3 to "3", and the fallback would
    // then open Main, so the type has to be checked before converting.
    QTest::newRow("a number") << QVariantMap{{u"page"_s, 3}} << false << QString();
    QTest::newRow("no user information") << QVariantMap() << false << QString();
}

void TestUserActivityHandler::pagesContinued()
{
    QFETCH(QVariantMap, userInfo);
    QFETCH(bool, handled);
    QFETCH(QString, destination);
    HandlerFixture f;
    QCOMPARE(f.handler.handleUserActivityInteraction(UserActivity(paginationType, userInfo)), handled);
    QVERIFY(f.timer.commands.isEmpty());
    QVERIFY(f.instr.events.isEmpty());
    // A rejected activity must leave no trace: no page is opened and nothing is published as
    // current.
    if (!handled) {
        QVERIFY(f.navigation.destinations.isEmpty());
        QVERIFY(!f.activities->activeUserActivity());
        return;
    }
    QCOMPARE(f.navigation.destinations.size(), 1);
    QCOMPARE(f.navigation.destinations.first().rawValue(), destination);
    // Equal raw values do not prove equal selectors, so one row is also compared with the selector
    // built in code.
    if (destination == u"Settings:SlackBlocker")
        QVERIFY(f.navigation.destinations.first() ==
                MainMenuSelector::Settings(PreferenceMenu::SlackBlocker));
    // The page continued becomes the app's current activity.
    QCOMPARE(f.activities->activeUserActivity()->userInfo.value(u"page"_s).toString(), destination);
    QVERIFY(f.activities->activeUserActivity()->isCurrent());
}

QTEST_MAIN(TestUserActivityHandler)
#include "test_useractivityhandler.moc"
