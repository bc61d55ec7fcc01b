/*
 * Runs the analytics panes against a real store and checks their layout, figures, reads and
 * pictures. Most tests save seeded sessions through the main context, build a container for a
 * period, and wait until its worker has read the store and the pane shows sessions. The pane's
 * mode comes from the width reported to a shared MainWindowObserver and its filter from the app's
 * AnalyticsMenu, so tests drive both directly. Counting reads shows which changes go back to the
 * store; settle() must run before a count is taken or compared. One test uses its own store, whose
 * reads can be made to fail.
 */
#include "AppFixture.h"
#include "app/analytics/AnalyticsDetailViewContainerViewModel.h"
#include "app/analytics/AnalyticsMenu.h"
#include "app/analytics/AnalyticsOverviewContainerViewModel.h"
#include "app/analytics/CustomAnalyticsContainer.h"
#include "app/analytics/MonthAnalyticsContainer.h"
#include "app/analytics/WeekAnalyticsContainer.h"
#include "app/design/AppTheme.h"
#include "app/design/Palette.h"
#include "app/main/MainWindowObserver.h"
#include "app/model/Localization.h"
#include "app/store/BaseSessionTaskCoreDataRepository.h"
#include "app/store/DataController.h"
#include "app/store/ProjectService.h"
#include "app/store/StoreSchema.h"
#include "gui/analytics/AnalyticsDetailView.h"
#include "gui/analytics/AnalyticsDetailViewContainer.h"
#include "gui/analytics/AnalyticsOverviewContainer.h"
#include "gui/analytics/AnalyticsOverviewDetail.h"
#include "gui/analytics/CenteredActivityLoader.h"
#include "gui/analytics/IntentionChart.h"
#include "gui/analytics/ProgressChartDistribution.h"
#include "gui/analytics/StackedBarChart.h"
#include "gui/design/LLazyVStack.h"
#include "gui/design/PillShell.h"
#include "gui/shell/ViewContext.h"
#include "gui/timeline/GroupedByDateTimelineView.h"
#include "gui/timeline/SmallPill.h"
#include "gui/timeline/TimelineView.h"
#include "gui/timeline/TimelineViewInner.h"
#include "platform/objectstore/FaultInjector.h"
#include "platform/objectstore/StoreWorker.h"
#include "platform/ui/Text.h"
#include "platform/ui/Theme.h"
#include "viewtest/ViewTest.h"

#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>

using namespace kairu;
using namespace kairu::test;

// Lets the type be a column of a test table, for addColumn() and QFETCH. The macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(AnalyticsOverviewPeriod)
Q_DECLARE_METATYPE(kairu::ui::Appearance)

namespace {

// A local time, midnight unless an hour is given.
QDateTime day(int y, int m, int d, int h = 0, int mi = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, mi));
}

const Project kWork{u"W"_qs, u"Work"_qs, 1.0, ProjectStatus::active, ColorHash::two};
const Project kRead{u"R"_qs, u"Reading"_qs, 2.0, ProjectStatus::active, ColorHash::four};

// The name follows the project: the work id gives one title, and any other id, the break's
// REST_KEY included, gives the other. The seeded sessions therefore have just two intentions.
SessionTaskStruct sessionAt(const QString& id, const QDateTime& start, int minutes, const QString& projectId,
                            SessionTaskType type = SessionTaskType::fullFocus)
{
    SessionTaskStruct task;
    task.id = id;
    task.name = projectId == kWork.id ? u"Write the report"_qs : u"Read a paper"_qs;
    task.startDate = start;
    task.endDate = start.addSecs(60 * minutes);
    task.type = type;
    task.projectId = projectId;
    return task;
}

// A focus session every day from 1 February to 4 March 2024 (the fixture's today), a second one and a break
// every third day.
QList<SessionTaskStruct> seededSessions()
{
    // The run covers 33 days, i = 0 to 32, and i divides by 3 on 11 of them, so the list holds 33
    // + 22 = 55 sessions. Nothing is random, so tests can count on exact days.
    QList<SessionTaskStruct> tasks;
    int i = 0;
    for (QDate d(2024, 2, 1); d <= QDate(2024, 3, 4); d = d.addDays(1), ++i) {
        const QString key = d.toString(Qt::ISODate);
        // The length moves between 25 and 94 minutes: i = 0 gives 25, i = 5 gives 25 + 85 % 70 =
        // 40. Even days go to reading and odd ones to work, so hiding one category leaves the
        // other's sessions.
        tasks << sessionAt(key + u"-a"_qs, QDateTime(d, QTime(7, 0)), 25 + (i * 17) % 70,
                           i % 2 ? kWork.id : kRead.id);
        // 2 March is i = 30, so that day has all three sessions; detailPane() counts them.
        if (i % 3 == 0) {
            tasks << sessionAt(key + u"-b"_qs, QDateTime(d, QTime(14, 0)), 40 + (i * 11) % 50, kWork.id,
                               SessionTaskType::partialFocus);
            tasks << sessionAt(key + u"-r"_qs, QDateTime(d, QTime(15, 0)), 10, REST_KEY,
                               SessionTaskType::rest);
        }
    }
    return tasks;
}

// A store of its own in a temporary folder whose reads can be made to fail.
struct FaultyStore
{
    // The members are built in the order they are declared, not in the order written here: the
    // folder and the injector must exist before the store is opened with them, and the store
    // before the context and the worker.
    FaultyStore()
        : store(*ObjectStore::open(dir.filePath(u"Kairu.sqlite"_qs), kairuStoreSchema(),
                                   {std::chrono::milliseconds(5000), faults})),
          context(store), worker(store)
    {
    }

    // Declared first so that it is destroyed last: the folder is deleted only after the worker,
    // the context and this holder's share of the store are gone.
    QTemporaryDir dir;
    // Shared with the store, so a test can arm or disarm a fault while the store is open.
    std::shared_ptr<FaultInjector> faults = std::make_shared<FaultInjector>();
    std::shared_ptr<ObjectStore> store;
    Context context;
    StoreWorker worker;
};

} // namespace

class TestAnalyticsPanes : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<AppFixture> m_fixture;
    // Declared after the fixture, and reset before it in cleanup(). Containers hold on to it, so
    // each test keeps its containers in local variables that end first.
    std::unique_ptr<MainWindowObserver> m_observer;

    App& app() { return *m_fixture->app; }
    const ViewContext& context() { return app().viewContext(); }
    // The menu that the containers built on this context follow; a filter set here reaches each
    // open one.
    AnalyticsMenu& menu() { return context().services().analyticsMenu; }
    MainWindowObserver& observer() { return *m_observer; }

    // Writes through the app's main context, the one the containers follow, so a call made while
    // one is open also sets off its update. A QVERIFY that fails in here leaves only this helper;
    // the test goes on and ends as failed.
    void save(const QList<SessionTaskStruct>& tasks)
    {
        Context& main = DataController::shared().context();
        BaseSessionTaskCoreDataRepository repo(main, *m_fixture->clock);
        for (const SessionTaskStruct& task : tasks)
            QVERIFY(repo.add(task, u"1"_qs));
        QVERIFY(main.save());
    }

    // Everything handed to the store's worker so far has run and its answers have arrived.
    static void settle(StoreWorker& worker = DataController::shared().worker())
    {
        // The worker runs its jobs in order, so once this empty one has finished, those before it
        // have too. The default argument is evaluated at each call and so uses the worker in place
        // at that time.
        auto idle = worker.run([] {});
        QTRY_VERIFY(idle.isFinished());
        // The first round delivers the answers; the second takes up events that handling them may
        // have posted.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    // Waits until the window is exposed, so sizes and positions read afterwards come from a real
    // layout.
    static void show(QWidget& view, int width, int height)
    {
        view.resize(width, height);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
    }

    // The figures come first and the period's sessions after them.
    static bool showsSessions(const AnalyticsPeriodContainer& container)
    {
        // The pane is one of two types, or null before the first figures; a cast of null gives
        // null, so that case falls through to false. This makes the helper fit for polling with
        // QTRY_VERIFY.
        if (auto* overview = qobject_cast<AnalyticsOverviewDetail*>(container.pane()))
            return !overview->sessionStatistic().filteredSt.isEmpty();
        if (auto* day = qobject_cast<AnalyticsDetailView*>(container.pane()))
            return !day->sessionStatistic().filteredSt.isEmpty();
        return false;
    }

    // Only valid for a widget inside the ancestor, as mapTo() requires.
    static int topIn(QWidget* widget, QWidget* ancestor) { return widget->mapTo(ancestor, QPoint(0, 0)).y(); }

    // Walks up the parents and counts the widget itself as inside, unlike QWidget::isAncestorOf().
    // A null widget gives false.
    static bool isInside(const QWidget* widget, const QWidget* ancestor)
    {
        for (const QWidget* w = widget; w; w = w->parentWidget())
            if (w == ancestor)
                return true;
        return false;
    }

private Q_SLOTS:
    void initTestCase()
    {
        initViewTests();
        QVERIFY(installTranslations(*QCoreApplication::instance()));
    }
    void init()
    {
        m_fixture = std::make_unique<AppFixture>();
        m_fixture->start();
        m_fixture->settle();
        // The projects are put into the service directly, as the list, the active ones and the map
        // by id. The three must agree, since code may look a project up through any of them.
        app().projectService().setProjects({kWork, kRead});
        app().projectService().setActiveProjects({kWork, kRead});
        app().projectService().setActiveProjectMap({{kWork.id, kWork}, {kRead.id, kRead}});
        // The starting width gives the one-pane mode; tests that need a certain mode report their
        // own with invalidateIsIphone().
        m_observer = std::make_unique<MainWindowObserver>(500.0);
    }
    void cleanup()
    {
        m_observer.reset();
        m_fixture.reset();
    }

    void composition_data()
    {
        QTest::addColumn<AnalyticsOverviewPeriod>("period");
        QTest::addColumn<bool>("doublePane");
        QTest::addColumn<int>("bars");
        QTest::addColumn<double>("barGap");
        const QList<std::pair<QString, AnalyticsOverviewPeriod>> periods{
            {u"week"_qs, WeekAnalyticsContainer{day(2024, 2, 28, 15)}.period()},
            {u"leap February"_qs, MonthAnalyticsContainer{day(2024, 2, 10)}.period()},
            {u"ten custom days"_qs, CustomAnalyticsContainer(day(2024, 2, 20, 15, 30), 10).period()},
            {u"a day"_qs,
             AnalyticsOverviewPeriod{AnalyticsDateRange::daily(), day(2024, 2, 28), day(2024, 2, 29)}},
            // Longer than a month: its chart comes a turn after the card.
            {u"sixty custom days"_qs, CustomAnalyticsContainer(day(2024, 1, 10), 60).period()},
        };
        // Matched to the periods by position, as are the gaps below, so a new period needs an
        // entry in all three lists. Zero bars means that no chart is expected, which is the case
        // for a single day.
        const QList<int> bars{7, 29, 10, 0, 60};
        const QList<double> gaps{12, 2, 2, 2, 2};
        // Five periods in two modes each make ten rows.
        for (qsizetype i = 0; i < periods.size(); ++i)
            for (const bool doublePane : {false, true})
                QTest::addRow("%s, %s", qPrintable(periods[i].first), doublePane ? "two panes" : "one pane")
                    << periods[i].second << doublePane << bars[i] << gaps[i];
    }
    // The chart column holds the summary, the daily card (240 high), the category distribution and the focus
    // by intention in this order; the sessions follow in one pane, or stand in their own column right of a
    // divider.
    void composition()
    {
        QFETCH(AnalyticsOverviewPeriod, period);
        QFETCH(bool, doublePane);
        QFETCH(int, bars);
        QFETCH(double, barGap);
        save(seededSessions());
        // The mode follows the width reported here, not the widget's own, so the same number is
        // used for both.
        observer().invalidateIsIphone(doublePane ? 1000 : 600);
        AnalyticsOverviewContainer container(context(), observer(), period);
        // The window is made tall so that the whole column has room without scrolling; the screen
        // set up in main() is 2600 high for this.
        show(container, doublePane ? 1000 : 600, 2400);
        QTRY_VERIFY(showsSessions(container));
        AnalyticsOverviewDetail& detail = *container.detail();
        QTRY_COMPARE(detail.stack()->builtKeys(), (QStringList{u"summary"_qs, u"dailyDistribution"_qs,
                                                               u"progressChart"_qs, u"intentionChart"_qs}));
        QVERIFY(!container.loader()->isVisible());
        QVERIFY(!container.failureLine()->isVisible());

        QWidget* content = detail.chartScrollArea()->widget();
        // Sorted tops prove the order on screen, where the keys above prove only the order of
        // building.
        QList<int> tops;
        for (const QString& key : detail.stack()->builtKeys())
            tops << topIn(detail.stack()->bodyOf(key), content);
        QVERIFY(std::is_sorted(tops.begin(), tops.end()));
        QCOMPARE(tops.first(), AnalyticsOverviewDetail::verticalPadding);
        QCOMPARE(detail.stack()->mapTo(content, QPoint()).x(), AnalyticsOverviewDetail::horizontalPadding);
        // 12 between the summary block and the card.
        auto* summary = detail.stack()->bodyOf(u"summary"_qs)->findChild<TimelineViewInner*>();
        QVERIFY(summary);
        // Top plus height gives the first row below the summary. With a top of 16 and a height of
        // 100, the card would have to start at 116 plus the spacing.
        QCOMPARE(topIn(detail.card(), content) - (topIn(summary, content) + summary->height()),
                 AnalyticsOverviewDetail::columnSpacing);

        QVERIFY(detail.card());
        QCOMPARE(detail.card()->height(), AnalyticsOverviewDetail::cardHeight);
        QCOMPARE(detail.spacing(), barGap);
        // Compared as a yes or no and polled, because the chart of a long period appears later
        // than the card. The pointer is taken only after that, so it is not read too early.
        QTRY_COMPARE(detail.chart() != nullptr, bars > 0);
        StackedBarChart* chart = detail.chart();
        if (chart) {
            QCOMPARE(chart->spacing(), barGap);
            QCOMPARE(chart->xLabels().size(), bars);
            QCOMPARE(chart->xLabels().first().toDateTime(), period.firstDate);
            QCOMPARE(chart->data().normalizedData().size(), bars);
            // The chart takes the card's height under its title, down to the bottom padding.
            const SmallPill* title = chart->parentWidget()->findChild<SmallPill*>();
            QVERIFY(title);
            // QRect::bottom() is the last row inside the rectangle, one less than top plus height,
            // so the 1 is added to get the edge. A title at 10 with a height of 20 has bottom()
            // 29, and the free space starts at 30.
            QTRY_COMPARE(chart->y(), title->geometry().bottom() + 1 + AnalyticsOverviewDetail::cardSpacing);
            QCOMPARE(chart->geometry().bottom() + 1,
                     chart->parentWidget()->height() - AnalyticsOverviewDetail::cardBottomPadding);
        }

        GroupedByDateTimelineView* list = detail.sessionList();
        QVERIFY(list);
        QCOMPARE(detail.listHasOwnColumn(), doublePane);
        // Only in its own column does the list bring a scroll area; in one pane it lies in the
        // chart column's content and scrolls with it.
        QCOMPARE(list->scrollArea() != nullptr, doublePane);
        QCOMPARE(isInside(list, content), !doublePane);
        QVERIFY(!list->plan().days.isEmpty());
        if (doublePane) {
            // The two columns share the width beside the one-point divider, once the list that came with the
            // sessions is laid out.
            QTRY_VERIFY(std::abs(detail.chartScrollArea()->width() - list->width()) <= 1);
            // The list starts right after the chart column and the divider. At a width of 1000 the
            // divider leaves 999 for two columns, so they come out as 499 and 500, which is why
            // the check above allows a difference of one.
            QTRY_COMPARE(list->x(), detail.chartScrollArea()->width() + 1);
        } else {
            QTRY_COMPARE(topIn(list, content), topIn(detail.stack()->bodyOf(u"intentionChart"_qs), content) +
                                                   detail.stack()->bodyOf(u"intentionChart"_qs)->height() +
                                                   AnalyticsOverviewDetail::columnSpacing);
        }
    }

    // Today's bar carries the dot in the active colour under its label, also when the label is a hidden one.
    void todayDotUnderHiddenLabel()
    {
        // Today (4 March) is the second bar of a run from 3 March: its number is hidden.
        AnalyticsOverviewContainer container(context(), observer(),
                                             CustomAnalyticsContainer(day(2024, 3, 3), 10).period());
        // No sessions are saved in this test, so the wait below is for the chart and not for
        // showsSessions(), which would stay false.
        show(container, 600, 900);
        QTRY_VERIFY(container.detail() && container.detail()->chart());
        StackedBarChart& chart = *container.detail()->chart();
        PillShell& card = *container.detail()->card();
        // The bars' places are worked out from the chart's rect, so that must first have its real
        // width.
        QTRY_VERIFY(chart.width() > 100);
        // The image is of the card alone, so the positions below are in the card's coordinates and
        // the chart's plot is moved by its origin.
        const QImage image = grabView(card, ui::Appearance::light);
        const QColor active = ui::color(app().appTheme().activeColor(), &chart);
        // Under each bar, from the bars' foot to the card's edge.
        const QPoint origin = chart.mapTo(&card, QPoint(0, 0));
        const QRectF plot = stackedBarChartPlot(QRectF(chart.rect()), true, true).translated(origin);
        const auto labelCell = [&](int index) {
            // The 10 is the length of the period and the 2 the gap between its bars; both must
            // match the chart or the cells miss the labels.
            const QRectF slot = stackedBarChartSlot(plot, index, 10, 2);
            // Starts one row under the plot and stops short of the card's last row. With a plot
            // bottom of 200 and a card 240 high it covers rows 201 to 238.
            return QRect(int(slot.left()), int(plot.bottom()) + 1, int(slot.width()),
                         card.height() - int(plot.bottom()) - 2);
        };
        // Index 1 is 4 March. The cells on both sides must lack the colour, so a dot drawn under
        // the wrong bar is found as well.
        QVERIFY(findColor(image, labelCell(1), active, 10));
        QVERIFY(!findColor(image, labelCell(0), active, 10));
        QVERIFY(!findColor(image, labelCell(2), active, 10));
    }

    // A move across the breakpoint moves the list and keeps the pane, its model and its figures: no read.
    void modeSwitchMovesTheListOnly()
    {
        save(seededSessions());
        AnalyticsOverviewContainer container(context(), observer(),
                                             WeekAnalyticsContainer{day(2024, 2, 28)}.period());
        // The window is 1000 wide while the observer still holds its first width of 500. The check
        // below for one pane shows that the mode is not taken from the widget.
        show(container, 1000, 1200);
        QTRY_VERIFY(showsSessions(container));
        // Lets reads still under way finish, or the count taken next could rise without the mode
        // switch being the cause.
        settle();
        AnalyticsOverviewDetail* detail = container.detail();
        StackedBarChart* chart = detail->chart();
        const int reads = container.viewModel().readCount();
        QVERIFY(!detail->listHasOwnColumn());

        // The pane starts in one-pane mode, so each of the three reports is a real switch. The
        // checks follow without a wait, since the move happens within the call.
        for (const bool doublePane : {true, false, true}) {
            observer().invalidateIsIphone(doublePane ? 1000 : 600);
            QCOMPARE(detail->listHasOwnColumn(), doublePane);
            QVERIFY(detail->sessionList());
            QCOMPARE(isInside(detail->sessionList(), detail->chartScrollArea()), !doublePane);
        }
        // Another width report in the same mode builds nothing anew.
        GroupedByDateTimelineView* list = detail->sessionList();
        // 1100 lies on the same side of the breakpoint as the last 1000, so even the list must be
        // the same object.
        observer().invalidateIsIphone(1100);
        QCOMPARE(detail->sessionList(), list);
        settle();
        // The same pane, chart and read count after settling show that the switches replaced
        // nothing and queued no read.
        QCOMPARE(container.detail(), detail);
        QCOMPARE(detail->chart(), chart);
        QCOMPARE(container.viewModel().readCount(), reads);
    }

    // The day's pane: the timeline screen alone in one pane, the list beside it in two, moved live.
    void detailPane()
    {
        save(seededSessions());
        observer().invalidateIsIphone(600);
        // The time of day is dropped: the container's first date is checked below to be midnight
        // of 2 March.
        AnalyticsDetailViewContainer container(context(), observer(), day(2024, 3, 2, 15, 30));
        show(container, 600, 1000);
        QTRY_VERIFY(showsSessions(container));
        AnalyticsDetailView* detail = container.detail();
        QCOMPARE(container.viewModel().firstDate(), day(2024, 3, 2));
        QVERIFY(!detail->sessionList());
        QVERIFY(detail->timeline()->list());
        // The day's three sessions; the previous day's feed only the comparisons.
        QCOMPARE(detail->sessionStatistic().filteredSt.size(), 3);
        // One day in the plan, so the sessions read from the day before did not get into the list.
        QCOMPARE(detail->timeline()->list()->plan().days.size(), 1);
        settle();
        const int reads = container.viewModel().readCount();

        // The list changes place on this report, before any waiting; the resize only gives the two
        // columns room for the width check.
        observer().invalidateIsIphone(1000);
        container.resize(1000, 1000);
        QVERIFY(detail->sessionList());
        QVERIFY(detail->sessionList()->scrollArea());
        QVERIFY(!detail->timeline()->list());
        QTRY_VERIFY(std::abs(detail->timeline()->width() - detail->sessionList()->width()) <= 1);
        // Only the observer hears of 600 here. The container stays 1000 wide and still goes back
        // to one pane.
        observer().invalidateIsIphone(600);
        QVERIFY(!detail->sessionList());
        QVERIFY(detail->timeline()->list());
        settle();
        QCOMPARE(container.detail(), detail);
        QCOMPARE(container.viewModel().readCount(), reads);
    }

    // A hidden category changes the figures without a read of the store.
    void filterChangeNeedsNoRead()
    {
        save(seededSessions());
        AnalyticsOverviewContainer container(context(), observer(),
                                             MonthAnalyticsContainer{day(2024, 2, 10)}.period());
        show(container, 600, 1200);
        QTRY_VERIFY(showsSessions(container));
        settle();
        const int reads = container.viewModel().readCount();
        // The unfiltered count, to which the figures must return once the category is shown again.
        const qsizetype all = container.detail()->sessionStatistic().filteredSt.size();
        // The call is a switch: this one hides the category, and the same call further down shows
        // it again.
        menu().handleSetFilter(kRead.id);
        QTRY_VERIFY(container.detail()->sessionStatistic().filteredSt.size() < all);
        for (const SessionTaskStruct& task : container.detail()->sessionStatistic().filteredSt)
            QVERIFY(task.projectId != kRead.id);
        QCOMPARE(container.viewModel().readCount(), reads);
        menu().handleSetFilter(kRead.id);
        QTRY_COMPARE(container.detail()->sessionStatistic().filteredSt.size(), all);
        QCOMPARE(container.viewModel().readCount(), reads);
    }

    // New figures reach each part of the pane that shows them, in place: a hidden category changes every
    // part, and showing it again brings each back.
    void newFiguresReachEveryPart()
    {
        save(seededSessions());
        observer().invalidateIsIphone(600);
        AnalyticsOverviewContainer container(context(), observer(),
                                             MonthAnalyticsContainer{day(2024, 2, 10)}.period());
        show(container, 600, 2400);
        QTRY_VERIFY(showsSessions(container));
        settle();
        AnalyticsOverviewDetail* detail = container.detail();
        const qsizetype all = detail->sessionStatistic().filteredSt.size();
        // Asks the stack each time, because the body may be replaced; a stored pointer could not
        // show that.
        const auto summaryBody = [detail] { return detail->stack()->bodyOf(u"summary"_qs); };
        // Each part against the figures the pane holds now.
        const auto showsItsFigures = [detail] {
            const SessionStatisticSummary& figures = detail->sessionStatistic();
            LLazyVStack& stack = *detail->stack();
            QCOMPARE(stack.builtKeys().size(), 4);
            // The expected data are built from the pane's own figures, so the check holds for
            // whatever filter is set.
            QCOMPARE(detail->chart()->data().normalizedData(),
                     StackedBarChartData(figures.stackedSeriesData, 0, std::nullopt).normalizedData());
            auto* progress = stack.bodyOf(u"progressChart"_qs)->findChild<ProgressChartDistribution*>();
            QVERIFY(progress);
            QCOMPARE(progress->data().size(), figures.progressChart.size());
            for (qsizetype i = 0; i < figures.progressChart.size(); ++i)
                QCOMPARE(std::pair(progress->data()[i].id, progress->data()[i].totalSecond),
                         std::pair(figures.progressChart[i].id, figures.progressChart[i].totalSecond));
            auto* intentions = stack.bodyOf(u"intentionChart"_qs)->findChild<IntentionChart*>();
            QVERIFY(intentions);
            // The titles come from the chart's own row() function, so a difference means that the
            // table has missing, stale or wrongly ordered rows.
            QStringList titles;
            for (const IntentionData& item : figures.byIntention)
                titles << IntentionChart::row(item).title;
            QStringList shown;
            for (const ChartTableRow& row : intentions->table()->rows())
                shown << row.title;
            QCOMPARE(shown, titles);
            // The list keeps its sessions in groups, so the group sizes are added up before they
            // are compared with the flat list of the figures.
            qsizetype listed = 0;
            for (const QList<SessionTaskStruct>& sessions : detail->sessionList()->data())
                listed += sessions.size();
            QCOMPARE(listed, figures.filteredSt.size());
        };
        showsItsFigures();
        // A failed check inside the lambda ends only the lambda. This line ends the test as well,
        // so that later steps do not run on wrong figures.
        QVERIFY(!QTest::currentTestFailed());
        // A copy, because the pane's own summary changes when the filter does.
        const SessionStatisticSummary before = detail->sessionStatistic();
        // Kept only to be compared with the later body, not to be read through, since the old
        // widget may be deleted by then.
        const QWidget* summaryBefore = summaryBody();

        menu().handleSetFilter(kRead.id);
        QTRY_VERIFY(detail->sessionStatistic().filteredSt.size() < all);
        settle();
        QCOMPARE(container.detail(), detail);
        const SessionStatisticChanges changes =
            SessionStatisticChanges::between(before, detail->sessionStatistic());
        // All five parts must differ between the two sets of figures. Otherwise the next call of
        // showsItsFigures() could pass for a part that had nothing new to show.
        QVERIFY(changes.stackedSeriesData && changes.byIntention && changes.progressChart &&
                changes.analyticsSummary && changes.filteredSt);
        showsItsFigures();
        QVERIFY(!QTest::currentTestFailed());
        // The totals above the card are made again from the new figures.
        QVERIFY(summaryBody() != summaryBefore);

        menu().handleSetFilter(kRead.id);
        QTRY_COMPARE(detail->sessionStatistic().filteredSt.size(), all);
        settle();
        QCOMPARE(container.detail(), detail);
        showsItsFigures();
    }

    // A save shows at once, and the chart column keeps its place; after the removal hook nothing follows.
    void savesFollowUntilRemoved()
    {
        save(seededSessions());
        AnalyticsOverviewContainer container(context(), observer(),
                                             MonthAnalyticsContainer{day(2024, 2, 10)}.period());
        // Only 700 high, so that the column is longer than the window and can be scrolled.
        show(container, 600, 700);
        QTRY_VERIFY(showsSessions(container));
        QScrollBar* bar = container.detail()->chartScrollArea()->verticalScrollBar();
        // The bar is moved only once its range goes beyond 300, as a scroll bar cuts a larger
        // value down to its maximum.
        QTRY_VERIFY(bar->maximum() > 300);
        bar->setValue(300);
        const qsizetype before = container.detail()->sessionStatistic().filteredSt.size();
        // 12 February lies in the month shown, so the count must rise by exactly one.
        save({sessionAt(u"late"_qs, day(2024, 2, 12, 20), 45, kWork.id)});
        QTRY_COMPARE(container.detail()->sessionStatistic().filteredSt.size(), before + 1);
        // The scroll area is asked for again through the container, so the check would also notice
        // a rebuilt pane that starts at the top.
        QTRY_COMPARE(container.detail()->chartScrollArea()->verticalScrollBar()->value(), 300);

        // Called by hand, as the container is not in a slot here. The widget stays alive, so its
        // figures can still be read to show that they no longer change.
        container.onRemove();
        const int reads = container.viewModel().readCount();
        AnalyticsOverviewDetail* detail = container.detail();
        // Both sources of change are tried, a save within the month and a filter. Without the
        // settle() after them, the checks could pass just because an update had not arrived yet.
        save({sessionAt(u"later"_qs, day(2024, 2, 13, 20), 45, kWork.id)});
        menu().handleSetFilter(kRead.id);
        settle();
        QCOMPARE(container.detail(), detail);
        QCOMPARE(detail->sessionStatistic().filteredSt.size(), before + 1);
        QCOMPARE(container.viewModel().readCount(), reads);
    }

    // In a transition slot the same period keeps its container; another one replaces it, and the one leaving
    // stops following the store.
    void slotIdentity()
    {
        ui::TransitionSlot slot(context().animator());
        const AnalyticsOverviewPeriod week = WeekAnalyticsContainer{day(2024, 2, 28)}.period();
        slot.setContent(AnalyticsOverviewContainer::content(context(), observer(), week));
        auto* first = qobject_cast<AnalyticsOverviewContainer*>(slot.currentWidget());
        QVERIFY(first);
        // 26 February is the Monday of the week that holds the 28th, so another date and hour give
        // the same period and the slot keeps its widget.
        slot.setContent(AnalyticsOverviewContainer::content(
            context(), observer(), WeekAnalyticsContainer{day(2024, 2, 26, 1)}.period()));
        QCOMPARE(slot.currentWidget(), first);
        // Turns null when the widget is deleted, so the wait below ends only when the old
        // container is really gone.
        QPointer<AnalyticsOverviewContainer> leaving = first;
        // 6 March lies in the following week, so the key differs and a new container takes over.
        slot.setContent(AnalyticsOverviewContainer::content(
            context(), observer(), WeekAnalyticsContainer{day(2024, 3, 6)}.period()));
        QVERIFY(slot.currentWidget() != first);
        QTRY_VERIFY(!leaving);

        // The removal hook alone stops the model: a later save reads nothing.
        ui::TransitionSlot::Content content =
            AnalyticsOverviewContainer::content(context(), observer(), week);
        // Built without a slot, so the test owns the widget and can run the hook without deleting
        // it. That separates the effect of the hook from that of the destructor.
        const std::unique_ptr<QWidget> built = content.build();
        auto* container = qobject_cast<AnalyticsOverviewContainer*>(built.get());
        QVERIFY(container);
        QTRY_VERIFY(container->periodViewModel().isLoaded());
        settle();
        const int reads = container->viewModel().readCount();
        content.onRemove();
        // The 27th is in the week shown, so a container still following the store would read
        // again.
        save({sessionAt(u"gone"_qs, day(2024, 2, 27, 20), 45, kWork.id)});
        settle();
        QCOMPARE(container->viewModel().readCount(), reads);
        // A day's slot content keys on the day, whatever the time given.
        QCOMPARE(AnalyticsDetailViewContainer::content(context(), observer(), day(2024, 3, 1, 8)).key,
                 AnalyticsDetailViewContainer::content(context(), observer(), day(2024, 3, 1, 15, 30)).key);
    }

    // The loader until the first figures; a failed read shows its line in place of the pane, and above the
    // last good figures once there are some.
    void loaderFiguresAndFailure()
    {
        FaultyStore faulty;
        {
            BaseSessionTaskCoreDataRepository repo(faulty.context, *m_fixture->clock);
            for (const SessionTaskStruct& task : seededSessions())
                QVERIFY(repo.add(task, u"1"_qs));
            QVERIFY(faulty.context.save());
        }
        // The reads go to the faulty store, while the menu, the clock and the projects stay the
        // app's. Given to the container, these stand in for the services it would otherwise take
        // from the context.
        const AnalyticsPeriodServices services{faulty.worker, faulty.context, *m_fixture->clock, menu(),
                                               app().projectService()};
        const FaultInjector::Fault fault{StoreError{StoreError::Kind::failed, u"disk I/O error"_qs}};
        const AnalyticsOverviewPeriod week = WeekAnalyticsContainer{day(2024, 2, 28)}.period();

        // The first read fails.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^Failed to fetch data: "_qs));
        // Each ignoreMessage() covers one warning and fails the test if it does not come. The
        // first failure must therefore log two of these lines, and the later one just one.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^Failed to fetch data: "_qs));
        QSemaphore hold;
        // Blocks the worker, so the container's first read has to queue behind this job. That
        // holds the loader on screen long enough to be checked and gives time to arm the fault
        // before the read starts.
        faulty.worker.run([&hold] { hold.acquire(); });
        AnalyticsOverviewContainer failing(context(), observer(), week, services);
        show(failing, 600, 800);
        QVERIFY(failing.loader()->isVisible());
        QVERIFY(!failing.pane());
        faulty.faults->failAt(1, fault, FaultInjector::Mode::fromThenOn);
        hold.release();
        QTRY_VERIFY(failing.failureLine()->isVisible());
        // The fault stays armed until the worker has run out of jobs. Disarmed sooner, a read
        // still in the queue could succeed and take the failure line away.
        settle(faulty.worker);
        faulty.faults->disarm();
        QVERIFY(failing.failureLine()->text().contains(u"disk I/O error"_qs));
        QVERIFY(!failing.loader()->isVisible());
        QVERIFY(!failing.pane());
        saveScreenshot(failing, u"failed-first-read"_qs);

        // A good read shows the figures and the line goes.
        BaseSessionTaskCoreDataRepository repo(faulty.context, *m_fixture->clock);
        // The save both brings a session into the week and makes the container read again; nothing
        // else asks it to retry.
        QVERIFY(repo.add(sessionAt(u"new"_qs, day(2024, 2, 27, 20), 30, kWork.id), u"1"_qs));
        QVERIFY(faulty.context.save());
        QTRY_VERIFY(showsSessions(failing));
        QTRY_VERIFY(!failing.failureLine()->isVisible());
        const SessionStatisticSummary good = failing.detail()->sessionStatistic();
        QVERIFY(!good.filteredSt.isEmpty());

        // A later failure keeps the last good figures under its line.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^Failed to fetch data: "_qs));
        // Blocked again before the save: the read that the save sets off must wait until the fault
        // is armed. The fault comes after the save because the save uses the same store and has to
        // succeed.
        faulty.worker.run([&hold] { hold.acquire(); });
        QVERIFY(repo.add(sessionAt(u"newer"_qs, day(2024, 2, 28, 20), 30, kWork.id), u"1"_qs));
        QVERIFY(faulty.context.save());
        faulty.faults->failAt(1, fault, FaultInjector::Mode::fromThenOn);
        hold.release();
        QTRY_VERIFY(failing.failureLine()->isVisible());
        settle(faulty.worker);
        faulty.faults->disarm();
        QVERIFY(failing.detail());
        // Compares the whole summary, so a session from the failed read would show: "newer" is in
        // the store but must not be in the figures.
        QVERIFY(failing.detail()->sessionStatistic() == good);
        // The failure line is placed above the pane and does not cover or replace it.
        QVERIFY(topIn(failing.failureLine(), &failing) < topIn(failing.detail(), &failing));
        saveScreenshot(failing, u"failed-later-read"_qs);
    }

    void screenshots_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("doublePane");
        QTest::addColumn<bool>("empty");
        QTest::addColumn<ui::Appearance>("appearance");
        // Four kinds, two modes and two appearances make 16 rows; the two empty ones below bring
        // them to 18.
        for (const QString& kind : {u"week"_qs, u"month"_qs, u"custom"_qs, u"day"_qs})
            for (const bool doublePane : {false, true})
                for (const ui::Appearance appearance : {ui::Appearance::light, ui::Appearance::dark})
                    QTest::addRow("%s %s %s", qPrintable(kind), doublePane ? "double" : "single",
                                  appearance == ui::Appearance::dark ? "dark" : "light")
                        << kind << doublePane << false << appearance;
        QTest::newRow("empty week light") << u"week"_qs << true << true << ui::Appearance::light;
        QTest::newRow("empty day dark") << u"day"_qs << false << true << ui::Appearance::dark;
    }
    void screenshots()
    {
        QFETCH(QString, kind);
        QFETCH(bool, doublePane);
        QFETCH(bool, empty);
        QFETCH(ui::Appearance, appearance);
        if (!empty)
            save(seededSessions());
        // Today, 4 March, lies in the week and the month shown, so its dot shows.
        app().appTheme().setCurrentTheme(appearance == ui::Appearance::dark ? KairuTheme::dark
                                                                            : KairuTheme::light);
        observer().invalidateIsIphone(doublePane ? 1000 : 600);
        std::unique_ptr<AnalyticsPeriodContainer> container;
        if (kind == u"day")
            container =
                std::make_unique<AnalyticsDetailViewContainer>(context(), observer(), day(2024, 3, 2));
        else if (kind == u"week")
            container = std::make_unique<AnalyticsOverviewContainer>(
                context(), observer(), WeekAnalyticsContainer{day(2024, 3, 4)}.period());
        else if (kind == u"month")
            container = std::make_unique<AnalyticsOverviewContainer>(
                context(), observer(), MonthAnalyticsContainer{day(2024, 3, 4)}.period());
        else
            container = std::make_unique<AnalyticsOverviewContainer>(
                context(), observer(), CustomAnalyticsContainer(day(2024, 2, 15), 14).period());
        // Made before the first showing, so warnings from that painting are caught along with
        // those of the grab.
        PainterWarnings warnings;
        show(*container, doublePane ? 1000 : 600, 900);
        // With no sessions showsSessions() would stay false until the wait ran out, so an empty
        // store is waited for by the pane and the loaded state.
        if (empty)
            QTRY_VERIFY(container->pane() && container->periodViewModel().isLoaded());
        else
            QTRY_VERIFY(showsSessions(*container));
        // Lets late updates arrive before the grab, so the picture does not catch a half-filled
        // pane.
        settle();
        const QImage image = grabView(*container, appearance);
        saveScreenshot(*container, kind + (doublePane ? u"-double"_qs : u"-single"_qs) +
                                       (empty ? u"-empty"_qs : QString()));
        // An empty picture fails here, before the colour of a single pixel is looked at.
        QVERIFY(coveredPixels(image) > 0);
        // The page's background is the app's, in either appearance.
        QVERIFY(colorsMatch(image.pixelColor(2, image.height() - 2),
                            ui::color(DSBackground(), container.get()), 6));
        QCOMPARE(warnings.take(), QStringList());
    }
};

int main(int argc, char** argv)
{
    // Higher than the 2400 of the tallest window in composition(). It has to come before the
    // application is made, since Qt sets up its screens then.
    useOffscreenScreens({QRect(0, 0, 1440, 2600)});
    keptGuiApplication(argc, argv);
    TestAnalyticsPanes test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_analyticspanes.moc"
