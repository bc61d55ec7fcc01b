/*
 * Checks what the timeline screen puts in its column, and how that changes when the window goes
 * from one pane to two and back. Before a test runs, the app is started afresh and given chart and
 * pill builders that note their arguments in a shared list and return flat coloured labels. The
 * tests then construct a TimelineView on fixed sample data and compare the noted calls, the names
 * in the column and the pixels of a grabbed image. The builders must be registered before the view
 * is constructed, because construction calls them.
 */
#include "AppFixture.h"
#include "app/design/Palette.h"
#include "app/main/MainWindowObserver.h"
#include "app/model/Localization.h"
#include "gui/design/LLazyVStack.h"
#include "gui/shell/ViewBuilderArgs.h"
#include "gui/shell/ViewBuilders.h"
#include "gui/shell/ViewContext.h"
#include "gui/timeline/GroupedByDateTimelineView.h"
#include "gui/timeline/TimelineView.h"
#include "gui/timeline/TimelineViewInner.h"
#include "platform/ui/Theme.h"
#include "viewtest/ViewTest.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QtTest>

using namespace kairu;
using namespace kairu::test;

namespace {

// Fill of the recorded blocks. The pixel checks tell pills from background by it, so it has to
// stay clearly different from the light and the dark background.
const QColor kPill(214, 69, 65);

// A 25-minute session (1500 s) in March 2024: sessionOn(2, 14, "c") runs from 14:00 to 14:25 on 2
// March and is titled "Write c".
SessionTaskStruct sessionOn(int day, int hour, const QString& id)
{
    const QDateTime start(QDate(2024, 3, day), QTime(hour, 0));
    return SessionTaskStruct{
        id, u"Write "_qs + id, {}, start, start.addSecs(1500), SessionTaskType::fullFocus, {}, {}};
}

// The values come back in the tests' expectations: {3, 2, 1} as "3/2/1" in the TotalFocusPill
// call, "2h5" in both pill calls, and the chart titles in theirs. Change them together.
SessionStatisticSummary statistic()
{
    SessionStatisticSummary summary;
    summary.analyticsSummary.totalFocusedNeutralDistracted = {3, 2, 1};
    summary.analyticsSummary.totalFocus = OverviewCellData{u"2h5"_qs, u"1h40"_qs, 0.25};
    summary.progressChart = {ProgressChart{u"P1"_qs, u"Writing"_qs, 4500, Qt::blue, 1, 3000}};
    Project project = Project::create(u"Writing"_qs);
    summary.byIntention = {IntentionData{u"write_p1"_qs, u"Writing: Write"_qs, 4500, 3, project, 1}};
    // Two of the three sessions share 2 March, so grouping by date gives two days, the size
    // expected of the list's data.
    summary.filteredSt = {sessionOn(1, 9, u"a"_qs), sessionOn(2, 10, u"b"_qs), sessionOn(2, 14, u"c"_qs)};
    return summary;
}

} // namespace

class TestTimelineView : public QObject
{
    Q_OBJECT

private:
    // Holds the app whose context the views are built on. The views are locals of the test
    // functions, so they are gone by the time cleanup() resets it.
    std::unique_ptr<AppFixture> m_fixture;
    // The builders' calls in the order they were made; emptied before every test, so a comparison
    // covers just that test's view.
    QStringList m_calls;

    const ViewContext& context() { return m_fixture->app->viewContext(); }

    // Each builder notes what it was given and shows a plain block, so the screen's own layout is what the
    // pictures show.
    void recordBuilders()
    {
        ViewBuilders& builders = m_fixture->app->viewBuilders();
        // The object name is what column() and findChild() look for, and the fixed height keeps
        // the layout predictable. A label paints its Window colour only with autoFillBackground
        // set.
        const auto block = [](QWidget* parent, const QString& name, int height) {
            auto* label = new QLabel(name, parent);
            label->setObjectName(name);
            label->setFixedHeight(height);
            label->setAutoFillBackground(true);
            QPalette palette = label->palette();
            palette.setColor(QPalette::Window, kPill);
            label->setPalette(palette);
            return label;
        };
        builders.overviewPill.registerBuilder([this, block](const ViewContext&, QWidget* parent,
                                                            const AnalyticsSummary& summary,
                                                            bool renderMeta) {
            // The bool is formatted as a number, so true reads "meta=1".
            m_calls << u"OverviewPill %1 meta=%2"_qs.arg(summary.totalFocus.current).arg(renderMeta);
            return block(parent, u"OverviewPill"_qs, 120);
        });
        builders.totalFocusPill.registerBuilder(
            [this, block](const ViewContext&, QWidget* parent, const TotalFocusPillArgs& args) {
                // The three strings fill %1 to %3 in one call, then each further arg() takes the
                // lowest marker left, so the chain's order must follow the numbering. Empty
                // previous and meta strings leave "2h5||".
                m_calls << u"TotalFocusPill %1|%2|%3 level=%4 %5/%6/%7"_qs
                               .arg(args.totalFocusString, args.prevFocusString, args.metaString)
                               .arg(args.metaType == RatioDirection::level)
                               .arg(args.totalFocus)
                               .arg(args.totalNeutral)
                               .arg(args.totalDistracted);
                return block(parent, u"TotalFocusPill"_qs, 90);
            });
        builders.progressChartDistribution.registerBuilder(
            [this, block](const ViewContext&, QWidget* parent, const QList<ProgressChart>& rows) {
                // Taking the first row needs a list that is not empty; statistic() supplies one
                // row for this chart and one for the intention chart.
                m_calls << u"ProgressChartDistribution %1"_qs.arg(rows.first().title);
                return block(parent, u"ProgressChartDistribution"_qs, 100);
            });
        builders.intentionChart.registerBuilder(
            [this, block](const ViewContext&, QWidget* parent, const QList<IntentionData>& rows) {
                m_calls << u"IntentionChart %1"_qs.arg(rows.first().title);
                return block(parent, u"IntentionChart"_qs, 100);
            });
    }

    // The column's parts, top to bottom, by name.
    static QStringList column(TimelineView& view)
    {
        QStringList names;
        auto* layout = static_cast<QVBoxLayout*>(view.scrollArea()->widget()->layout());
        for (int i = 0; i < layout->count(); ++i) {
            QWidget* part = layout->itemAt(i)->widget();
            // Spacers and other layout items without a widget are left out of the names.
            if (!part)
                continue;
            if (qobject_cast<TimelineViewInner*>(part))
                names << u"summary"_qs;
            else if (part->findChild<GroupedByDateTimelineView*>())
                names << u"list"_qs;
            else
                names << part->objectName();
        }
        return names;
    }

private Q_SLOTS:
    void initTestCase()
    {
        initViewTests();
        QVERIFY(installTranslations(*QCoreApplication::instance()));
    }
    // Runs before every test function and every data row, so neither builder calls nor app state
    // carry over from one to the next.
    void init()
    {
        m_fixture = std::make_unique<AppFixture>();
        m_fixture->start();
        m_fixture->settle();
        m_calls.clear();
        recordBuilders();
    }
    void cleanup() { m_fixture.reset(); }

    // One pane: the summary, both charts and the period's list; two panes: the list leaves and the rest stays
    // as it was built; one pane again: the list is back. The summary always compares with the previous
    // period.
    void contentFollowsThePaneMode()
    {
        // The observer is given a width: 600 means one pane here, 1000 means two.
        MainWindowObserver observer(600);
        QVERIFY(!observer.isDoublePaneMode());
        TimelineView view(context(), observer, statistic(), QDate(2024, 3, 1).startOfDay(),
                          QDate(2024, 3, 8).startOfDay());
        QCOMPARE(m_calls,
                 (QStringList{u"OverviewPill 2h5 meta=1"_qs, u"TotalFocusPill 2h5|| level=1 3/2/1"_qs,
                              u"ProgressChartDistribution Writing"_qs, u"IntentionChart Writing: Write"_qs}));
        QCOMPARE(column(view), (QStringList{u"summary"_qs, u"ProgressChartDistribution"_qs,
                                            u"IntentionChart"_qs, u"list"_qs}));
        QVERIFY(view.list());
        QCOMPARE(view.list()->data().size(), 2); // two days of the three sessions
        QVERIFY(!view.list()->scrollArea());     // the screen's own scroll area drives it

        // Kept to show that the chart survives the mode change. A rebuilt chart could land at the
        // same address, so the number of builder calls, still four, is checked as well.
        QWidget* chart = view.findChild<QWidget*>(u"ProgressChartDistribution"_qs);
        observer.invalidateIsIphone(1000);
        QVERIFY(observer.isDoublePaneMode());
        QCOMPARE(column(view),
                 (QStringList{u"summary"_qs, u"ProgressChartDistribution"_qs, u"IntentionChart"_qs}));
        QVERIFY(!view.list());
        QCOMPARE(view.findChild<QWidget*>(u"ProgressChartDistribution"_qs), chart);
        QCOMPARE(m_calls.size(), 4);

        observer.invalidateIsIphone(1000); // announced again, same mode: nothing changes
        QVERIFY(!view.list());
        observer.invalidateIsIphone(600);
        QCOMPARE(column(view), (QStringList{u"summary"_qs, u"ProgressChartDistribution"_qs,
                                            u"IntentionChart"_qs, u"list"_qs}));
        QCOMPARE(view.list()->data().size(), 2);
    }

    // Built in double-pane mode, the list is not there from the start.
    void doublePaneStartsWithoutTheList()
    {
        MainWindowObserver observer(1000);
        TimelineView view(context(), observer, statistic(), QDate(2024, 3, 1).startOfDay(),
                          QDate(2024, 3, 8).startOfDay());
        QVERIFY(!view.list());
        QCOMPARE(column(view),
                 (QStringList{u"summary"_qs, u"ProgressChartDistribution"_qs, u"IntentionChart"_qs}));
    }

    // The screen on its background, with the top and bottom of the column faded.
    void screenshots_data()
    {
        // Two appearances by two pane modes make four rows.
        QTest::addColumn<ui::Appearance>("appearance");
        QTest::addColumn<bool>("doublePane");
        QTest::newRow("single pane, light") << ui::Appearance::light << false;
        QTest::newRow("single pane, dark") << ui::Appearance::dark << false;
        QTest::newRow("double pane, light") << ui::Appearance::light << true;
        QTest::newRow("double pane, dark") << ui::Appearance::dark << true;
    }
    void screenshots()
    {
        QFETCH(ui::Appearance, appearance);
        QFETCH(bool, doublePane);
        MainWindowObserver observer(doublePane ? 1000 : 600);
        TimelineView view(context(), observer, statistic(), QDate(2024, 3, 1).startOfDay(),
                          QDate(2024, 3, 8).startOfDay());
        // The pixel checks below rely on this size: x = 260 is the middle of a 520-wide view.
        view.resize(520, 700);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // In double-pane mode list() is null, so there is nothing to wait for and nothing to
        // dereference.
        if (!doublePane) // the days near the screen are built once the area has laid out
            QTRY_VERIFY(!view.list()->stack()->builtKeys().isEmpty());
        const QImage image = grabView(view, appearance);
        saveScreenshot(view, doublePane ? u"double-pane"_qs : u"single-pane"_qs);

        const QColor background = DSBackground().resolved(appearance == ui::Appearance::dark);
        const QRect area = view.scrollArea()->geometry();
        QCOMPARE(area.top(), TimelineView::verticalPadding);
        // With the area starting at verticalPadding, y = 3 falls in the padding above it and x = 3
        // in the margin beside the pills. The third point, 60 below the area's top, must hit a
        // recorded block. An empty string means that all three matched.
        QCOMPARE(checkPixels(image, {{u"above the column"_qs, QPoint(260, 3), background},
                                     {u"left of the pills"_qs, QPoint(3, area.top() + 60), background},
                                     {u"a pill"_qs, QPoint(260, area.top() + 60), kPill}}),
                 QString());
        // The first rows of the column fade into the background.
        QVERIFY(!colorsMatch(image.pixelColor(260, area.top()), kPill, 20));
    }
};

// The screens are described before the application object exists. The exit code is the number of
// failed tests, as qExec() returns it.
int main(int argc, char** argv)
{
    useOffscreenScreens({QRect(0, 0, 1440, 900)});
    keptGuiApplication(argc, argv);
    TestTimelineView test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_timelineview.moc"
