/*
 * Builds the day, month and generic rows of the analytics list from fixed sample data and checks
 * their texts, sizes, chart values, pointer tint and painted pixels. Sample cached rows pass
 * through a container step or container view that turns raw counts, seconds and joined strings
 * into what the row shows, and the tests read the result back from the row or from a grabbed
 * image. Animation runs on virtual time, so a fade moves only when a test advances the scheduler.
 * The expected strings are English, which is why the program sets its locale and installs
 * translations before the tests run.
 */
#include "app/analytics/AnalyticsDayContainer.h"
#include "app/design/Palette.h"
#include "app/model/FixedProjectService.h"
#include "app/model/Localization.h"
#include "app/store/CachedDayRow.h"
#include "app/store/CachedMonthRow.h"
#include "gui/analytics/AnalyticsDay.h"
#include "gui/analytics/ItemShell.h"
#include "gui/analytics/MonthRowContainerView.h"
#include "gui/analytics/MonthRowView.h"
#include "gui/design/ViewFixtures.h"
#include "platform/ui/SlotFixture.h"
#include "platform/ui/Text.h"
#include "platform/ui/Theme.h"
#include "viewtest/ViewTest.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

using namespace kairu;
using namespace std::chrono_literals;
using ui::Appearance;

// Lets QFETCH carry the enum through a test data table; the macro has to stand at global scope,
// outside the anonymous namespace below.
Q_DECLARE_METATYPE(ui::Appearance)

namespace {

// Starts from the default project, so fields not set here keep valid defaults; the id doubles as
// the title, which leaves one string to match on.
Project category(const QString& id, ColorHash color)
{
    Project p = Project::makeDefault();
    p.id = id;
    p.title = id;
    p.hexColor = color;
    return p;
}

const Project work = category(QStringLiteral("work"), ColorHash::one);
const Project reading = category(QStringLiteral("read"), ColorHash::four);
const Project rest = category(REST_KEY, ColorHash::two);

// Returned by value, so a test owns its own copy. Tests declare it ahead of the views that take
// it, and it is therefore destroyed after them.
testing::FixedProjectService projects()
{
    return testing::FixedProjectService({work, reading, rest}, work);
}

// One key per hour, joined with '|', where "0" marks an hour without a category. Hours 8, 9, 10,
// 14 and 15 are work, 11 and 20 reading, 12 rest: three distinct categories, the number behind the
// dot width in dayTexts. The focus time is 18600 seconds, shown as 5H 10MIN.
CachedDayRow sampleDay()
{
    QStringList hours(24, QStringLiteral("0"));
    for (int h : {8, 9, 10, 14, 15})
        hours[h] = QStringLiteral("work");
    for (int h : {11, 20})
        hours[h] = QStringLiteral("read");
    hours[12] = REST_KEY;
    CachedDayRow row;
    row.id = QStringLiteral("2024/03/05");
    row.rowHighlight = hours.join(QLatin1Char('|'));
    // The two task names are separated by "}|{", which the row is expected to show as a comma and
    // a space.
    row.tasksName = QStringLiteral("Write the report}|{Read two chapters");
    row.totalFocused = 3;
    row.totalNeutral = 1;
    row.totalFocusSecond = 5 * 3600 + 600;
    return row;
}

// The daily seconds are chosen to hit the chart's low, middle and high points: 3600, 0 and 7200
// are expected as 0.5, 0.1 and 0.9, so a day without focus still gets a visible height. The total
// of 61 hours shows that hours do not roll over into days.
CachedMonthRow sampleMonth()
{
    CachedMonthRow row;
    row.id = QStringLiteral("2024/02");
    row.totalFocused = 42;
    row.totalNeutral = 7;
    row.totalDistracted = 3;
    row.totalFocusSecond = 61 * 3600;
    row.totalSessionSecondDaily = QStringLiteral("3600|0|7200");
    return row;
}

// The row's tint as painted over white, at a point clear of text and shapes.
QColor tintAt(ItemShell& row)
{
    return grabView(row, Appearance::light).pixelColor(row.width() / 2, 4);
}

} // namespace

class TestListRowViews : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initViewTests(); }

    void gallery_data() { test::addAppearanceRows(); }
    void gallery()
    {
        QFETCH(Appearance, appearance);
        // Has to exist before the first grab, since the check further down expects that painting
        // the whole column raised no painter warning.
        PainterWarnings warnings;
        test::VirtualAnimator anim;
        const auto service = projects();
        ManualClock clock(QDateTime(QDate(2024, 3, 10), QTime(9, 0)));
        auto* column = new QWidget;
        auto* layout = new QVBoxLayout(column);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* day = new AnalyticsDay(analyticsDayContainer(sampleDay(), service, clock));
        layout->addWidget(day);
        layout->addWidget(
            new MonthRowContainerView(anim.animator, service, clock, sampleMonth(), true, [] {}));
        // The key list mixes repeated ids with "gone", which matches none of the three fixed
        // projects, so painting must cope with an unknown category.
        layout->addWidget(new ItemShell(anim.animator, service, true, QStringLiteral("Week 12"),
                                        QStringLiteral("2024"), QStringLiteral("12 \u2191 \u00b7 2 \u2192"),
                                        {}, {"work", "read", REST_KEY, "gone", "work", "read", "read"},
                                        false));
        test::Backdrop backdrop(column, 12, 620);
        const QImage shot = grabView(backdrop, appearance);
        saveScreenshot(backdrop, QStringLiteral("rows"));
        QCOMPARE(warnings.take(), QStringList());

        // The first lit hour (8 o'clock) shows the category colour; an unlit one only the grey base.
        const QPoint strip = day->strip()->mapTo(&backdrop, QPoint());
        // Hours start 8 pixels apart, so hour 8 begins at x = 64. The added 2 steps inside its
        // bar, and y = 11 is the middle of the 22-pixel strip.
        const QColor lit = shot.pixelColor(strip + QPoint(8 * 8 + 2, 11));
        const QColor work =
            ui::color(service.getProjectFromProjectIdFallbackToActiveIfNotExists("work").color(), day);
        QVERIFY2(colorsMatch(lit, work, 60), qPrintable(lit.name()));
        const QColor unlit = shot.pixelColor(strip + QPoint(0 * 8 + 2, 11));
        QVERIFY2(!colorsMatch(unlit, work, 60), qPrintable(unlit.name()));
        // Searches the full height of hour 1, not a single pixel, so a stray patch of the work
        // colour anywhere in that unlit slot fails.
        QVERIFY(!findColor(shot, QRect(strip + QPoint(8 * 1, 0), QSize(4, 22)), work, 60));
    }

    void dayTexts()
    {
        const auto service = projects();
        ManualClock clock;
        AnalyticsDay day(analyticsDayContainer(sampleDay(), service, clock));
        QCOMPARE(day.nameText()->text(), QStringLiteral("05 TUE"));
        QCOMPARE(day.descriptionText()->text(),
                 QStringLiteral("3 \u2191 \u00b7 1 \u2192 \u00b7 0 \u2193") + "5H 10MIN FOCUS");
        QVERIFY(day.tasksText());
        QCOMPARE(day.tasksText()->text(), QStringLiteral("Write the report, Read two chapters"));
        QCOMPARE(day.tasksText()->textStyle().lineLimit, 2);
        // Three distinct categories give 20 pixels, although eight hours are lit: repeated keys
        // add no dots.
        QCOMPARE(day.dots()->width(), 3 * 6 + 2);
        QCOMPARE(day.strip()->size(), QSize(188, 22));

        // A row with no task names and 24 unlit hours: the task text must be absent altogether,
        // not merely blank, and the dots must take no width.
        CachedDayRow bare;
        bare.rowHighlight = QStringList(24, QStringLiteral("0")).join(QLatin1Char('|'));
        AnalyticsDay empty(analyticsDayContainer(bare, service, clock));
        QVERIFY(!empty.tasksText());
        QCOMPARE(empty.dots()->width(), 0);
    }

    void monthRowWithOneValue_data()
    {
        QTest::addColumn<QList<double>>("chart");
        QTest::addColumn<QList<double>>("handed");
        // A lone value gets 0.1 appended, so {0.5} becomes {0.5, 0.1}. An empty list stays empty
        // and three values pass through unchanged, which limits the padding to exactly one point.
        QTest::newRow("one") << QList<double>{0.5} << QList<double>{0.5, 0.1};
        QTest::newRow("none") << QList<double>{} << QList<double>{};
        QTest::newRow("three") << QList<double>{0.9, 0.1, 0.5} << QList<double>{0.9, 0.1, 0.5};
    }
    void monthRowWithOneValue()
    {
        QFETCH(QList<double>, chart);
        test::VirtualAnimator anim;
        const auto service = projects();
        MonthRowView row(anim.animator, service, "February", "2024", "x", chart, false);
        // QTEST compares against the "handed" column of the current data row itself, so that
        // column needs no QFETCH.
        QTEST(row.chartData(), "handed");
        QCOMPARE(row.hover(), false);
    }

    void tints_data()
    {
        QTest::addColumn<bool>("isActive");
        QTest::addColumn<bool>("initialHover");
        QTest::addColumn<bool>("withAction");
        QTest::addColumn<bool>("pointIn");
        QTest::addColumn<double>("tint");
        // Active wins over hover: the tint stays 0.15 with the pointer inside and is not added to
        // the 0.1 of a hovered row.
        QTest::newRow("active") << true << false << true << false << 0.15;
        QTest::newRow("active and hovered") << true << false << true << true << 0.15;
        QTest::newRow("hovered") << false << false << true << true << 0.1;
        QTest::newRow("idle") << false << false << true << false << 0.0;
        // Without an action the pointer has no say in either direction: it cannot raise the tint
        // here, nor does its absence clear an initial hover in the next row.
        QTest::newRow("no action ignores the pointer") << false << false << false << true << 0.0;
        QTest::newRow("no action keeps its initial hover") << false << true << false << false << 0.1;
    }
    void tints()
    {
        QFETCH(bool, isActive);
        QFETCH(bool, initialHover);
        QFETCH(bool, withAction);
        QFETCH(bool, pointIn);
        QFETCH(double, tint);
        // Passing true turns animation off, so the tint can be read right after the pointer moves,
        // with no time advanced.
        test::VirtualAnimator anim(true);
        const auto service = projects();
        int clicks = 0;
        // Stays empty unless the data row asks for an action; an empty std::function is how a row
        // is told it has none.
        std::function<void()> action;
        if (withAction)
            action = [&] { ++clicks; };
        test::Backdrop backdrop(new ItemShell(anim.animator, service, initialHover, "Title", "Sub", "desc",
                                              {}, {}, isActive, action),
                                12, 424);
        auto* row = backdrop.findChild<ItemShell*>();
        backdrop.show();
        QVERIFY(QTest::qWaitForWindowExposed(&backdrop));
        // Parks the pointer in the 12-pixel margin around the row first, so the later move to
        // (200, 60) really enters it and the other cases start from outside.
        QTest::mouseMove(backdrop.windowHandle(), QPoint(2, 2));
        if (pointIn)
            QTest::mouseMove(backdrop.windowHandle(), QPoint(200, 60));
        QCOMPARE(row->tintOpacity(), tint);
        const QColor gray = ui::color(DSGray(), row);
        const QColor painted = tintAt(*row);
        const QColor back = ui::color(DSBackground(), row);
        // Expects a linear blend from background to gray, on the red channel alone. With a
        // background of 1.0, a gray of 0.5 and a tint of 0.15, that is 1.0 - 0.5 * 0.15 = 0.925;
        // the 0.02 allows for rounding to 8-bit colour.
        QVERIFY2(std::abs(painted.redF() - (back.redF() + (gray.redF() - back.redF()) * tint)) < 0.02,
                 qPrintable(painted.name()));

        // Comes last so that the click cannot disturb the tint measured above. It lands inside the
        // row in every case, even where the pointer was parked outside.
        QTest::mouseClick(backdrop.windowHandle(), Qt::LeftButton, {}, QPoint(200, 60));
        QCOMPARE(clicks, withAction ? 1 : 0);
    }

    void hoverFades_data()
    {
        QTest::addColumn<bool>("disableAnimation");
        QTest::addColumn<double>("atOnce");
        QTest::newRow("animation off: at once") << true << 0.1;
        QTest::newRow("animated: starts from none") << false << 0.0;
    }
    void hoverFades()
    {
        QFETCH(bool, disableAnimation);
        QFETCH(double, atOnce);
        test::VirtualAnimator anim(disableAnimation);
        const auto service = projects();
        test::Backdrop backdrop(
            new ItemShell(anim.animator, service, false, "Title", "Sub", "desc", {}, {}, false, [] {}), 12,
            424);
        auto* row = backdrop.findChild<ItemShell*>();
        backdrop.show();
        QVERIFY(QTest::qWaitForWindowExposed(&backdrop));
        QTest::mouseMove(backdrop.windowHandle(), QPoint(2, 2));
        QTest::mouseMove(backdrop.windowHandle(), QPoint(200, 60));
        // The hover flag flips at once in both cases; only the tint lags behind when animation is
        // on.
        QVERIFY(row->hover());
        QCOMPARE(row->tintOpacity(), atOnce);
        // 200 ms of virtual time is enough to finish the fade, and with animation off it must
        // leave the tint at 0.1.
        anim.scheduler.advance(200ms);
        QCOMPARE(row->tintOpacity(), 0.1);
    }

    void descriptionUpperCasedInOneLine()
    {
        test::VirtualAnimator anim;
        const auto service = projects();
        ManualClock clock;
        MonthRowContainerView row(anim.animator, service, clock, sampleMonth(), false);
        QCOMPARE(row.titleText()->text(), QStringLiteral("February"));
        QCOMPARE(row.subtitleText()->text(), QStringLiteral("2024"));
        QCOMPARE(row.descriptionText()->text(),
                 QStringLiteral("42 \u2191 \u00b7 7 \u2192 \u00b7 3 \u2193") + "61H 0MIN FOCUS");
        QCOMPARE(row.descriptionText()->textStyle().lineLimit, 1);
        QCOMPARE(row.height(), 100);
        QCOMPARE(row.chartData(), (QList<double>{0.5, 0.1, 0.9}));
    }
};

int main(int argc, char** argv)
{
    // Set before any widget or translation is created, so day and month names such as "TUE" and
    // "February" do not depend on the machine's locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QApplication app(argc, argv);
    installTranslations(app);
    TestListRowViews test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_listrowviews.moc"
