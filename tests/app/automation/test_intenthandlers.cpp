/*
 * Checks the answers that the older intents' handlers give, without a system around them to send
 * the requests. Most tests build a machine with a store and a controlled clock, pass both to
 * IntentHandlerModel together with a category list in memory, and cast the handler they get back
 * to the interface it should adopt. Others construct a handler directly. Answers that need the
 * store or the list come as futures and are polled while the event loop runs; the others are
 * compared at once. Stored entries are placed relative to the machine's clock, so the results do
 * not depend on the real date.
 */
#include "app/engine/MachineFixture.h"

#include "app/automation/CommandIntentHandler.h"
#include "app/automation/IntentHandlerModel.h"
#include "app/automation/LastPeriodIntentHandler.h"
#include "app/automation/SelectProjectIntentHandler.h"
#include "app/automation/StartSessionIntentHandler.h"
#include "app/automation/TotalFocusTimeIntentHandler.h"
#include "app/automation/types/LegacyIntentTransport.h"
#include "app/model/date/DurationText.h"
#include "platform/defaults/InMemoryRepository.h"

#include <QTest>

using namespace kairu;
using namespace kairu::test;
using namespace Qt::StringLiterals;

namespace {

// An intent the handlers do not know, such as a widget's own configuration.
class OtherIntent final : public LegacyIntent
{
public:
    // Matches none of the eight known class names, which sends the request to the fallback
    // handler.
    QString className() const override { return u"ConfigurationIntent"_s; }
};

// Null when the handler does not adopt the interface. The cast is dynamic because it may have to
// cross from the handler base to an interface unrelated to it. The pointer is only borrowed and
// ends with the handler.
template <class Handling> Handling* as(const std::unique_ptr<LegacyIntentHandler>& handler)
{
    return dynamic_cast<Handling*>(handler.get());
}

} // namespace

// The older intents' handlers over a real store and an app-group category list: what each step answers.
class TestIntentHandlers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void eachIntentGetsItsHandler_data();
    void eachIntentGetsItsHandler();
    void startResolvesAndHandsOn_data();
    void startResolvesAndHandsOn();
    void commandsHandOn();
    void totalFocusTime_data();
    void totalFocusTime();
    void totalFocusTimeOutsideThePeriods();
    void categoryOptionsLeaveArchivedOut();
    void selectProjectResolution_data();
    void selectProjectResolution();
    void lastPeriodTakenAsItIs();

private:
    // Each call makes a new repository, so no two tests share a list. Tests that do not care about
    // categories take the empty default.
    std::shared_ptr<InMemoryRepository<QList<Project>>> categories(QList<Project> list = {})
    {
        return std::make_shared<InMemoryRepository<QList<Project>>>(list, QList<Project>());
    }
};

void TestIntentHandlers::eachIntentGetsItsHandler_data()
{
    QTest::addColumn<QString>("className");
    // The number is a position in the adopts list of eachIntentGetsItsHandler(), so the two orders
    // must be changed together.
    QTest::addColumn<int>("adopted"); // index of the one handling interface it adopts, -1: none
    QTest::newRow("start") << u"StartSessionIntent"_s << 0;
    QTest::newRow("total") << u"TotalFocusTimeIntent"_s << 1;
    QTest::newRow("select") << u"SelectProjectIntent"_s << 2;
    QTest::newRow("last period") << u"LastPeriodIntent"_s << 3;
    QTest::newRow("finish") << u"FinishSessionIntent"_s << 4;
    QTest::newRow("abandon") << u"AbandonSessionOrStopBreakIntent"_s << 5;
    QTest::newRow("pause") << u"ToggleSessionPauseIntent"_s << 6;
    QTest::newRow("break") << u"BreakSessionIntent"_s << 7;
    // An empty class name tells the test to use OtherIntent instead of building an intent from
    // transport.
    QTest::newRow("another kind") << QString() << -1;
}

void TestIntentHandlers::eachIntentGetsItsHandler()
{
    QFETCH(QString, className);
    QFETCH(int, adopted);
    MachineFixture machine(true);
    const LegacyIntentServices services{categories(), *machine.dataController, machine.app.clock};
    // The eight known intents are built from an empty parameter map, so each of them has to be
    // constructible with nothing given.
    std::shared_ptr<const LegacyIntent> intent;
    if (className.isEmpty())
        intent = std::make_shared<OtherIntent>();
    else
        intent = *legacyIntentFromTransport(className, {});
    // Held until the end of the test, so the second handler made in the last check cannot reuse
    // this one's address and look the same.
    const auto handler = IntentHandlerModel::handleIntent(*intent, services);
    QVERIFY(handler);
    const QList<bool> adopts{as<StartSessionIntentHandling>(handler) != nullptr,
                             as<TotalFocusTimeIntentHandling>(handler) != nullptr,
                             as<SelectProjectIntentHandling>(handler) != nullptr,
                             as<LastPeriodIntentHandling>(handler) != nullptr,
                             as<FinishSessionIntentHandling>(handler) != nullptr,
                             as<AbandonSessionOrStopBreakIntentHandling>(handler) != nullptr,
                             as<ToggleSessionPauseIntentHandling>(handler) != nullptr,
                             as<BreakSessionIntentHandling>(handler) != nullptr};
    // Every interface is checked, not just the expected one, so a handler that adopts two of them
    // fails. With -1 all eight must be missing.
    for (int i = 0; i < adopts.size(); ++i)
        QCOMPARE(adopts[i], i == adopted);
    if (adopted < 0)
        QVERIFY(as<IntentHandlerModel>(handler));
    // A new handler for every request.
    QVERIFY(IntentHandlerModel::handleIntent(*intent, services).get() != handler.get());
}

void TestIntentHandlers::startResolvesAndHandsOn_data()
{
    QTest::addColumn<QVariantMap>("parameters");
    QTest::addColumn<QString>("intention");
    QTest::addColumn<QString>("categoryName");
    // A missing parameter resolves as a success with an empty text, so the user is not asked for
    // it.
    QTest::newRow("nothing given: empty texts") << QVariantMap() << QString() << QString();
    // The duration is passed along too, but it has no expected column: the test only resolves the
    // two texts.
    QTest::newRow("both given") << QVariantMap{{u"intention"_s, u"Write"_s},
                                               {u"categoryName"_s, u"Work"_s},
                                               {u"durationMinute"_s, 25}}
                                << u"Write"_s << u"Work"_s;
}

void TestIntentHandlers::startResolvesAndHandsOn()
{
    QFETCH(QVariantMap, parameters);
    QFETCH(QString, intention);
    QFETCH(QString, categoryName);
    MachineFixture machine(true);
    const auto intent = legacyIntentFromTransport(u"StartSessionIntent"_s, parameters);
    QVERIFY(intent);
    // The first dereference opens the returned result, the second the pointer inside it. The
    // static cast relies on the class name given above.
    const auto& start = static_cast<const StartSessionIntent&>(**intent);
    const auto handler =
        IntentHandlerModel::handleIntent(start, {categories(), *machine.dataController, machine.app.clock});
    auto* handling = as<StartSessionIntentHandling>(handler);
    QCOMPARE(handling->resolveIntention(start), StringResolutionResult::success(intention));
    QCOMPARE(handling->resolveCategoryName(start), StringResolutionResult::success(categoryName));
    const auto response = handling->handle(start);
    // The handler starts no session itself; its answer only says that the app is to continue.
    QCOMPARE(response.code, IntentResponseCode::continueInApp);
    QVERIFY(!response.userActivity);
    // Confirmation and the default category are optional steps, and both answer with nothing.
    QVERIFY(!handling->confirm(start));
    QVERIFY(!handling->defaultCategoryName(start));
}

void TestIntentHandlers::commandsHandOn()
{
    // These handlers need no services, so temporaries with default intents are enough.
    QCOMPARE(FinishSessionIntentHandler().handle({}).code, IntentResponseCode::continueInApp);
    QCOMPARE(AbandonSessionOrStopBreakIntentHandler().handle({}).code, IntentResponseCode::continueInApp);
    QCOMPARE(ToggleSessionPauseIntentHandler().handle({}).code, IntentResponseCode::continueInApp);
    const auto response = BreakSessionIntentHandler().handle({});
    QCOMPARE(response.code, IntentResponseCode::continueInApp);
    QVERIFY(!response.userActivity);
}

void TestIntentHandlers::totalFocusTime_data()
{
    QTest::addColumn<int>("period");
    // QFETCH needs the column's exact type, hence the explicit qint64 around the plain numbers in
    // the rows.
    QTest::addColumn<qint64>("focusSeconds"); // stored today, ending a minute ago
    QTest::addColumn<double>("minutes");
    // The clock reads Monday 4 March 2024, 09:00: today lies in this week and this month.
    QTest::newRow("none chosen reads as today, echoed as 0") << 0 << qint64(1500) << 25.0;
    QTest::newRow("today") << 1 << qint64(1500) << 25.0;
    // At 09:00 the 5400 seconds run from 07:29 to 08:59, so the entry stays within Monday, and
    // 5400 / 60 gives 90 minutes.
    QTest::newRow("this week, an hour and a half") << 2 << qint64(5400) << 90.0;
    QTest::newRow("this month") << 3 << qint64(600) << 10.0;
    QTest::newRow("nothing stored") << 2 << qint64(0) << 0.0;
}

void TestIntentHandlers::totalFocusTime()
{
    QFETCH(int, period);
    QFETCH(qint64, focusSeconds);
    QFETCH(double, minutes);
    MachineFixture machine(true);
    const QDateTime now = machine.app.clock.now();
    // With zero seconds nothing is stored, and the answer must be a success with 0 minutes, not an
    // error.
    if (focusSeconds > 0) {
        SessionTaskStruct task;
        task.id = u"focus"_s;
        task.name = u"Write"_s;
        task.type = SessionTaskType::fullFocus;
        // For 1500 seconds the focus entry runs from 08:34 to 08:59.
        task.startDate = now.addSecs(-60 - focusSeconds);
        task.endDate = now.addSecs(-60);
        QVERIFY(machine.storeRepo->add(task, u"1"_s).has_value());
        // A break the same day is no focus.
        task.id = u"rest"_s;
        // The break is as long as the focus entry and ends at 07:00, so the two never overlap. If
        // it were counted, the row with 1500 seconds would give 50 minutes instead of 25.
        task.type = SessionTaskType::rest;
        task.startDate = now.addSecs(-7200 - focusSeconds);
        task.endDate = now.addSecs(-7200);
        QVERIFY(machine.storeRepo->add(task, u"1"_s).has_value());
        // Both entries are saved before the handler is asked for a total.
        QVERIFY(machine.dataController->context().save().has_value());
    }
    TotalFocusTimeIntent intent;
    intent.period = *datePeriodFromRaw(period);
    const auto handler =
        IntentHandlerModel::handleIntent(intent, {categories(), *machine.dataController, machine.app.clock});
    auto* handling = as<TotalFocusTimeIntentHandling>(handler);
    QCOMPARE(handling->resolvePeriod(intent), DatePeriodResolutionResult::success(intent.period));
    auto answer = handling->handle(intent);
    // The total is delivered through the event loop, so the future is polled and its result read
    // only once it has finished.
    QTRY_VERIFY(answer.isFinished());
    const auto result = answer.result();
    QVERIFY(result);
    const TotalFocusTimeIntentResponse& response = *result;
    QCOMPARE(response.code, IntentResponseCode::success);
    QVERIFY(!response.userActivity);
    // The period comes back as it was asked: 0 stays 0, although it is counted like today, which
    // is 1.
    QCOMPARE(int(response.period), period);
    QCOMPARE(response.durationMinute, minutes);
    // The expected text comes from the same helper, so this checks which seconds were used and not
    // how the text is worded.
    QCOMPARE(response.durationString, readableString(focusSeconds));
}

void TestIntentHandlers::totalFocusTimeOutsideThePeriods()
{
    MachineFixture machine(true);
    const QDateTime now = machine.app.clock.now();
    // 90.5 seconds today: the minutes are not rounded.
    SessionTaskStruct task;
    task.id = u"short"_s;
    // Partial focus counts towards the total just as full focus does in the test above.
    task.type = SessionTaskType::partialFocus;
    // The entry ends exactly at the clock's present moment, so the end of the period must not cut
    // it off.
    task.startDate = now.addMSecs(-90'500);
    task.endDate = now;
    QVERIFY(machine.storeRepo->add(task, u"1"_s).has_value());
    QVERIFY(machine.dataController->context().save().has_value());
    const LegacyIntentServices services{categories(), *machine.dataController, machine.app.clock};
    TotalFocusTimeIntentHandler handler(services);
    TotalFocusTimeIntent intent;
    auto answer = handler.handle(intent);
    QTRY_VERIFY(answer.isFinished());
    QVERIFY(answer.result());
    // 90.5 / 60 is 1.50833 and so on. Rounded to two decimals it would be 1.51, which the next
    // line rules out.
    QVERIFY(qFuzzyCompare(*answer.result()->durationMinute, 90.5 / 60));
    QVERIFY(*answer.result()->durationMinute != 1.51);

    // A raw period no caller may send is refused, not read as some other period.
    intent.period = DatePeriod(4);
    auto refused = handler.handle(intent);
    // The refusal must be ready when handle() returns, so it is checked without polling, unlike
    // the answer above.
    QVERIFY(refused.isFinished());
    QVERIFY(!refused.result());
    // The message names the accepted range, which tells the caller what to send instead.
    QVERIFY(refused.result().error().contains(u"0 to 3"_s));
}

void TestIntentHandlers::categoryOptionsLeaveArchivedOut()
{
    MachineFixture machine(true);
    // Work has order 1.0 and Admin 0.5, so sorting by order would put Admin first. The expected
    // Work, Admin can only come from the stored order with the archived Reading left out.
    const auto list = categories({Project{u"W"_s, u"Work"_s, 1.0, ProjectStatus::active, ColorHash::two},
                                  Project{u"R"_s, u"Reading"_s, 2.0, ProjectStatus::archived, ColorHash::two},
                                  Project{u"A"_s, u"Admin"_s, 0.5, ProjectStatus::active, ColorHash::two}});
    const LegacyIntentServices services{list, *machine.dataController, machine.app.clock};
    StartSessionIntentHandler start(list);
    auto titles = start.provideCategoryNameOptionsCollection({});
    QTRY_VERIFY(titles.isFinished());
    // Stored order, not the categories' own order.
    QCOMPARE(titles.result(), (QStringList{u"Work"_s, u"Admin"_s}));

    // The same list serves both handlers, so the two pickers have to agree on which categories
    // they leave out and on the order.
    SelectProjectIntentHandler select(list);
    auto models = select.provideProjectOptionsCollection({});
    QTRY_VERIFY(models.isFinished());
    QCOMPARE(models.result().size(), 2);
    // The identifier stays the category's id, while the display text and the title are both its
    // name.
    QCOMPARE(models.result().at(1).identifier, u"A"_s);
    QCOMPARE(models.result().at(1).displayString, u"Admin"_s);
    QCOMPARE(models.result().at(1).title, u"Admin"_s);

    // Read afresh for every request.
    QVERIFY(list->save({}).has_value());
    // The handler is a temporary that is gone after this statement, so the future must be able to
    // finish without it.
    auto none = StartSessionIntentHandler(list).provideCategoryNameOptionsCollection({});
    QTRY_VERIFY(none.isFinished());
    QVERIFY(none.result().isEmpty());
}

void TestIntentHandlers::selectProjectResolution_data()
{
    // The optional keeps two cases apart: no choice made at all, and a choice that was emptied.
    QTest::addColumn<std::optional<QList<ProjectWidgetModel>>>("chosen");
    QTest::addColumn<QList<ProjectWidgetModelResolutionResult>>("expected");
    const ProjectWidgetModel work(u"W"_s, u"Work"_s);
    const ProjectWidgetModel admin(u"A"_s, u"Admin"_s);
    // With no choice there is still one result, a success whose model has an empty id and an empty
    // title.
    QTest::newRow("none chosen: one empty model")
        << std::optional<QList<ProjectWidgetModel>>()
        << QList{ProjectWidgetModelResolutionResult::success(ProjectWidgetModel(u""_s, u""_s))};
    // An emptied list gives no results at all, so the empty model from the row above must not turn
    // up here.
    QTest::newRow("an emptied choice")
        << std::optional(QList<ProjectWidgetModel>()) << QList<ProjectWidgetModelResolutionResult>();
    // One result per chosen model. Admin stands before Work here, the reverse of their order in
    // the categories test, and must stay there.
    QTest::newRow("two, in the given order") << std::optional(QList{admin, work})
                                             << QList{ProjectWidgetModelResolutionResult::success(admin),
                                                      ProjectWidgetModelResolutionResult::success(work)};
}

void TestIntentHandlers::selectProjectResolution()
{
    QFETCH(std::optional<QList<ProjectWidgetModel>>, chosen);
    QFETCH(QList<ProjectWidgetModelResolutionResult>, expected);
    SelectProjectIntent intent;
    intent.project = chosen;
    SelectProjectIntentHandler handler(categories());
    QCOMPARE(handler.resolveProject(intent), expected);
    // Choosing categories only sets up the intent, so handling it gives no response.
    QVERIFY(!handler.handle(intent));
}

void TestIntentHandlers::lastPeriodTakenAsItIs()
{
    LastPeriodIntentHandler handler;
    // Covers the raw values 0 to 3. Each must convert to a period and resolve to that same period,
    // with 0 neither refused nor replaced by another one.
    for (int raw = 0; raw <= 3; ++raw) {
        LastPeriodIntent intent;
        intent.period = *lastPeriodFromRaw(raw);
        QCOMPARE(handler.resolvePeriod(intent), LastPeriodResolutionResult::success(intent.period));
    }
}

QTEST_MAIN(TestIntentHandlers)
#include "test_intenthandlers.moc"
