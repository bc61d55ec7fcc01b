/*
 * Checks the axis labels under the bars of the summary widget: which bars show a day or weekday,
 * and where today's dot stands and in what colour. A test may first write a session snapshot into
 * a temporary settings suite as the app would; it then builds a view, which reads the snapshot
 * once at that moment. Texts and geometry are asked of the view directly. The painting tests run
 * the view's label painter on a row widget and look for colours at the places the geometry gives.
 * Dates are local, in the zone that main() sets before the tests run.
 */
#include "app/design/Palette.h"
#include "app/engine/RunningSessionModelRepository.h"
#include "gui/analytics/StackedBarChart.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/time/Clock.h"
#include "platform/ui/Theme.h"
#include "viewtest/ViewTest.h"
#include "widgets/view/AnalyticsChartEntryView.h"

#include <QApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <cmath>
#include <ctime>

using namespace kairu;
using Variant = AnalyticsChartEntryView::Variant;
using State = RunningSessionModel::State;

Q_DECLARE_METATYPE(kairu::WidgetFamily)
Q_DECLARE_METATYPE(kairu::AnalyticsChartEntryView::Variant)
Q_DECLARE_METATYPE(kairu::RunningSessionModelState)
Q_DECLARE_METATYPE(kairu::StatisticEntryType)
Q_DECLARE_METATYPE(kairu::Project)
Q_DECLARE_METATYPE(kairu::ui::NamedColor)

namespace {

// With no zone given, QDateTime takes local time, so the result depends on the TZ that main()
// sets.
QDateTime local(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

// One local midnight per day from `first`, as the summary entries label their bars.
QList<QDateTime> days(const QDateTime& first, int count)
{
    // Steps by calendar day instead of adding 24 hours, since a day with a clock change has 23 or
    // 25. startOfDay() also drops the time of first, so a first of 15:30 still gives midnights.
    QList<QDateTime> dates;
    for (int i = 0; i < count; ++i)
        dates.append(first.date().addDays(i).startOfDay());
    return dates;
}

// The pixel a point lies in.
QPoint pixelAt(const QPointF& point)
{
    // Pixel 10 covers 10.0 up to 11.0, so the coordinate is floored. QPointF::toPoint() would
    // round 10.7 to 11 and name the neighbour.
    return QPoint(int(std::floor(point.x())), int(std::floor(point.y())));
}

// An entry of the kind over `count` days from `first`, labelled as the providers label them.
DateStatisticEntry entryOf(StatisticEntryType type, const QDateTime& first, int count)
{
    // Only the type and the dates are set, as the labels tested here need no bar values; the rest
    // keeps its defaults.
    DateStatisticEntry entry;
    entry.type = type;
    entry.labels = days(first, count);
    return entry;
}

// Expects a Monday, such as 6 May 2024. It doesn't move another day to one, and the expected
// weekday lists begin with MON.
DateStatisticEntry weekOf(const QDateTime& monday)
{
    return entryOf(StatisticEntryType::weekly, monday, 7);
}

// Names every family but the small one medium, which is enough for the two that the screenshots
// use.
QString familyName(WidgetFamily family)
{
    return family == WidgetFamily::systemSmall ? QStringLiteral("small") : QStringLiteral("medium");
}

// The tests vary the id and the colour. The id matters on its own, since REST_KEY makes the dot
// grey whatever colour is given.
Project category(const QString& id, ColorHash color)
{
    return Project{id, QStringLiteral("Work"), std::nullopt, ProjectStatus::active, color};
}

// Counts the reads of the suite's snapshot, which it passes on.
class CountedSnapshots final : public Repository<RunningSessionModel>
{
public:
    explicit CountedSnapshots(std::shared_ptr<Repository<RunningSessionModel>> inner)
        : m_inner(std::move(inner))
    {
    }
    RunningSessionModel get() const override
    {
        ++reads;
        return m_inner->get();
    }
    SaveResult save(const RunningSessionModel& value) override { return m_inner->save(value); }
    RunningSessionModel defaultValue() const override { return m_inner->defaultValue(); }
    // Mutable because get() is const. Only get() adds to it; save() and defaultValue() pass
    // through uncounted.
    mutable int reads = 0;

private:
    std::shared_ptr<Repository<RunningSessionModel>> m_inner;
};

// The app writes the snapshot into the group's suite; the widget reads it through the read-only one.
struct Container
{
    // Members are built in this order and destroyed in reverse. The directory exists before the
    // suites that use its path and is removed after them, and the repository comes last because it
    // takes the clock and the read-only suite.
    QTemporaryDir dir;
    // Wednesday afternoon, 8 May 2024: bar 2 of the week from 6 May and bar 7 of the month from 1
    // May. Tests that don't set the clock rely on this day as today.
    ManualClock clock{local(2024, 5, 8, 15, 30)};
    std::shared_ptr<UserDefaults> appSuite = UserDefaults::suite(QStringLiteral("group"), dir.path());
    std::shared_ptr<UserDefaults> widgetSuite =
        UserDefaults::readOnlySuite(QStringLiteral("group"), dir.path());
    std::shared_ptr<Repository<RunningSessionModel>> snapshots =
        runningSessionModelRepository(clock, widgetSuite);

    // Saves through a repository on the writing suite. The flush matters because the widget's
    // suite is a separate object on the same directory and has to find the value there. A failed
    // QVERIFY marks the test as failed but leaves only this function, so the caller goes on.
    void write(const RunningSessionModel& model)
    {
        QVERIFY(runningSessionModelRepository(clock, appSuite)->save(model));
        QVERIFY(appSuite->flush());
    }

    // The snapshot is read in this call, not when a label is made, so a write() meant for the view
    // has to come first. The tests set the clock before it as well.
    AnalyticsChartEntryView view(WidgetFamily family, DateStatisticEntry entry) const
    {
        return AnalyticsChartEntryView(std::move(entry), family,
                                       SummaryLabelContext::read(*snapshots, clock));
    }
};

// Started half an hour before the container's clock, with no pause: the pause time equals the
// start and the buffer is 0.
RunningSessionModel snapshotOf(const Project& project, State state)
{
    const QDateTime start = local(2024, 5, 8, 15);
    return RunningSessionModel{project, state, QStringLiteral("Write"), start, start, 0, 1500};
}

// A strip of bar slots as the chart lays out its label row, painting each label through the chart's callback.
class LabelRow final : public QWidget
{
public:
    // The strip starts 4 pixels down, so the tests make the widget rowHeight + 8 = 32 high, which
    // leaves 4 pixels free above and below.
    static constexpr int rowHeight = 24;

    LabelRow(const AnalyticsChartEntryView& view, const WidgetRenderContext& render, double spacing)
        : m_dates(view.xLabels()), m_painter(view.xLabelPainter(render)), m_spacing(spacing)
    {
    }

    // Both paintEvent() and the tests take their places from here, so an expected place and a
    // painted one can't drift apart. The strip keeps 8 pixels free at each side: a width of 200
    // leaves 184. As it depends on width(), call resize() first.
    QRectF slot(int index) const
    {
        return stackedBarChartSlot(QRectF(8, 4, width() - 16, rowHeight), index, int(m_dates.size()),
                                   m_spacing);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), ui::color(DSWhite(), this));
        for (int i = 0; i < int(m_dates.size()); ++i) {
            // Hands each label the painter in the same state; a pen, font or clip set for one
            // label would otherwise carry over to the next.
            painter.save();
            m_painter(painter, i, m_dates.at(i), slot(i));
            painter.restore();
        }
    }

private:
    QVariantList m_dates;
    XLabelPainter m_painter;
    double m_spacing;
};

} // namespace

class TestSummaryAxisLabels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initViewTests(); }

    // The expected strings join the lines of a label with a slash, so 06/MON is the day above the
    // weekday. The week starts on 6 May, hence the days 06 to 12.
    void weeklyTexts_data()
    {
        QTest::addColumn<WidgetFamily>("family");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<qreal>("size");
        QTest::newRow("small: the weekday alone, upper case")
            << WidgetFamily::systemSmall << QStringList{"MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN"}
            << 4.0;
        QTest::newRow("medium: the two-digit day over the weekday")
            << WidgetFamily::systemMedium
            << QStringList{"06/MON", "07/TUE", "08/WED", "09/THU", "10/FRI", "11/SAT", "12/SUN"} << 6.0;
        QTest::newRow("large: as medium")
            << WidgetFamily::systemLarge
            << QStringList{"06/MON", "07/TUE", "08/WED", "09/THU", "10/FRI", "11/SAT", "12/SUN"} << 6.0;
    }

    void weeklyTexts()
    {
        QFETCH(WidgetFamily, family);
        QFETCH(QStringList, texts);
        QFETCH(qreal, size);
        Container c;
        const AnalyticsChartEntryView view = c.view(family, weekOf(local(2024, 5, 6)));
        QCOMPARE(view.variant(), Variant::Weekly);
        QStringList shown;
        const QList<QDateTime> week = view.entry.labels;
        for (int i = 0; i < int(week.size()); ++i) {
            const SummaryAxisLabel label = view.weekOrMonthRenderer(view.variant(), i, week.at(i));
            shown.append(label.shownTexts().join(u'/'));
            QCOMPARE(label.textSize, size);
            // A week's label depends on its date alone.
            QCOMPARE(view.weeklyLabelRenderer(i + 5, week.at(i)), label);
        }
        QCOMPARE(shown, texts);
    }

    // Which bars carry their day: every third (every fourth in the small family) by position from the
    // entry's first bar, whatever day it starts on; the others keep an empty row at the same size.
    void numberedBars_data()
    {
        // positions are the bars that show a number, texts those numbers. Both lists are compared
        // in full, so an extra label fails just as a missing one does.
        QTest::addColumn<WidgetFamily>("family");
        QTest::addColumn<StatisticEntryType>("type");
        QTest::addColumn<QDateTime>("first");
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("positions");
        QTest::addColumn<QStringList>("texts");
        const QDateTime may1 = local(2024, 5, 1);
        const QDateTime may12 = local(2024, 5, 12);
        // Both types lead to the month style of label, even with only 7 bars; numberedBars()
        // checks this through the variant.
        const StatisticEntryType lastDays = StatisticEntryType::lastNDays;
        const StatisticEntryType monthly = StatisticEntryType::monthly;
        QTest::newRow("30 days, medium")
            << WidgetFamily::systemMedium << lastDays << may1 << 30
            << QList<int>{0, 3, 6, 9, 12, 15, 18, 21, 24, 27}
            << QStringList{"01", "04", "07", "10", "13", "16", "19", "22", "25", "28"};
        // Every fourth of 30 bars runs 0, 4 and on to 28: eight labels against ten in the medium
        // family.
        QTest::newRow("30 days, small")
            << WidgetFamily::systemSmall << lastDays << may1 << 30 << QList<int>{0, 4, 8, 12, 16, 20, 24, 28}
            << QStringList{"01", "05", "09", "13", "17", "21", "25", "29"};
        QTest::newRow("7 days, medium") << WidgetFamily::systemMedium << lastDays << may1 << 7
                                        << QList<int>{0, 3, 6} << QStringList{"01", "04", "07"};
        QTest::newRow("7 days, small") << WidgetFamily::systemSmall << lastDays << may1 << 7
                                       << QList<int>{0, 4} << QStringList{"01", "05"};
        // With 31 bars the last position, 30, is a multiple of three, so the last bar gets a
        // number too.
        QTest::newRow("a month from the 1st, medium")
            << WidgetFamily::systemMedium << monthly << may1 << 31
            << QList<int>{0, 3, 6, 9, 12, 15, 18, 21, 24, 27, 30}
            << QStringList{"01", "04", "07", "10", "13", "16", "19", "22", "25", "28", "31"};
        // Position 18 is 30 May and position 21 is 2 June, so the count runs on across the month's
        // end. Counting by day of the month, as in 1, 4, 7, 10, 13, would leave the first bar, the
        // 12th, without a number.
        QTest::newRow("last days from the 12th, medium: counted from the first bar")
            << WidgetFamily::systemMedium << lastDays << may12 << 30
            << QList<int>{0, 3, 6, 9, 12, 15, 18, 21, 24, 27}
            << QStringList{"12", "15", "18", "21", "24", "27", "30", "02", "05", "08"};
    }

    void numberedBars()
    {
        QFETCH(WidgetFamily, family);
        QFETCH(StatisticEntryType, type);
        QFETCH(QDateTime, first);
        QFETCH(int, count);
        QFETCH(QList<int>, positions);
        QFETCH(QStringList, texts);
        Container c;
        const AnalyticsChartEntryView view = c.view(family, entryOf(type, first, count));
        QCOMPARE(view.variant(), Variant::Monthly);
        QList<int> numbered;
        QStringList shown;
        const QList<QDateTime>& dates = view.entry.labels;
        for (int i = 0; i < count; ++i) {
            const SummaryAxisLabel label = view.weekOrMonthRenderer(view.variant(), i, dates.at(i));
            QCOMPARE(label.textSize, 6.0);
            QCOMPARE(label.lines.size(), 1);
            // shownTexts() leaves out an empty line, so an unnumbered bar gives an empty list here
            // although it still has its one line.
            if (!label.shownTexts().isEmpty()) {
                numbered.append(i);
                shown.append(label.shownTexts());
            }
        }
        QCOMPARE(numbered, positions);
        QCOMPARE(shown, texts);
    }

    // Exactly one label carries the dot when today is among the bars, none when it is not; "today" is the
    // calendar day of the clock's local time.
    void todayDot_data()
    {
        // dotAt counts bars from 0; -1 means that no bar has the dot.
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<Variant>("variant");
        QTest::addColumn<QDateTime>("first");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("dotAt");
        const QDateTime monday = local(2024, 5, 6);
        QTest::newRow("week, Wednesday afternoon")
            << local(2024, 5, 8, 15, 30) << Variant::Weekly << monday << 7 << 2;
        // This row and the next are the edges of the week: Monday 00:00:00 belongs to bar 0,
        // Sunday 23:59:59 to bar 6.
        QTest::newRow("week, first second of Monday")
            << local(2024, 5, 6) << Variant::Weekly << monday << 7 << 0;
        QTest::newRow("week, last second of Sunday")
            << local(2024, 5, 12, 23, 59, 59) << Variant::Weekly << monday << 7 << 6;
        // 13 May is a Monday and 5 May, in the next row, a Sunday. A match by weekday alone would
        // put the dot on bar 0 or bar 6, so the whole date has to agree.
        QTest::newRow("week, the Monday after") << local(2024, 5, 13) << Variant::Weekly << monday << 7 << -1;
        QTest::newRow("week, the Sunday before")
            << local(2024, 5, 5, 23, 59, 59) << Variant::Weekly << monday << 7 << -1;
        // 8 May is bar 7, a multiple of neither three nor four, so both families leave it
        // unnumbered. The dot must not depend on a number being there.
        QTest::newRow("month, today under an unnumbered bar")
            << local(2024, 5, 8, 9) << Variant::Monthly << local(2024, 5, 1) << 31 << 7;
        // Berlin is two hours ahead of UTC in May, so 00:30 on 8 May is 22:30 on 7 May in UTC.
        // Taking the date without converting it would give bar 6 in place of bar 7.
        QTest::newRow("month, now in UTC, today by local time")
            << local(2024, 5, 8, 0, 30).toUTC() << Variant::Monthly << local(2024, 5, 1) << 31 << 7;
        // 1 June has the same day number as bar 0, so comparing the day of the month alone would
        // put a dot there.
        QTest::newRow("month, another month")
            << local(2024, 6, 1, 9) << Variant::Monthly << local(2024, 5, 1) << 31 << -1;
    }

    void todayDot()
    {
        QFETCH(QDateTime, now);
        QFETCH(Variant, variant);
        QFETCH(QDateTime, first);
        QFETCH(int, count);
        QFETCH(int, dotAt);
        for (const WidgetFamily family : {WidgetFamily::systemSmall, WidgetFamily::systemMedium}) {
            Container c;
            c.clock.set(now);
            const StatisticEntryType type =
                variant == Variant::Weekly ? StatisticEntryType::weekly : StatisticEntryType::monthly;
            const AnalyticsChartEntryView view = c.view(family, entryOf(type, first, count));
            // Collects all dotted bars instead of stopping at the first, so a second dot fails the
            // test.
            QList<int> dotted;
            const QList<QDateTime>& dates = view.entry.labels;
            for (int i = 0; i < count; ++i)
                if (view.weekOrMonthRenderer(view.variant(), i, dates.at(i)).dot)
                    dotted.append(i);
            QCOMPARE(dotted, dotAt < 0 ? QList<int>{} : QList<int>{dotAt});
        }
    }

    // The dot takes the snapshot's category colour whatever the state, grey for the break category, and the
    // empty snapshot's when the app never wrote one.
    void dotColour_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<Project>("project");
        QTest::addColumn<State>("state");
        QTest::addColumn<ui::NamedColor>("colour");
        const Project two = category(QStringLiteral("P2"), ColorHash::two);
        // Has colour two like the ordinary category, so a grey dot can only come from the id.
        const Project breakCategory = category(REST_KEY, ColorHash::two);
        QTest::newRow("break id, break running") << true << breakCategory << State::rest << DSGray();
        QTest::newRow("break id, session state") << true << breakCategory << State::session << DSGray();
        QTest::newRow("two, session") << true << two << State::session << ColorHash(ColorHash::two).color();
        QTest::newRow("two, paused") << true << two << State::pause << ColorHash(ColorHash::two).color();
        QTest::newRow("two, idle") << true << two << State::idle << ColorHash(ColorHash::two).color();
        QTest::newRow("two, break over")
            << true << two << State::rest_end << ColorHash(ColorHash::two).color();
        QTest::newRow("nothing stored: the empty snapshot's")
            << false << Project() << State::idle << ColorHash(ColorHash::one).color();
    }

    void dotColour()
    {
        QFETCH(bool, stored);
        QFETCH(Project, project);
        QFETCH(State, state);
        QFETCH(ui::NamedColor, colour);
        Container c;
        // With nothing stored the view falls back to the empty snapshot. The check ties the colour
        // in the table to that snapshot's project, so a changed default shows up here and not as a
        // wrong dot further down.
        if (stored)
            c.write(snapshotOf(project, state));
        else
            QCOMPARE(colour, RunningSessionModel::empty(c.clock).project.color());
        const AnalyticsChartEntryView view = c.view(WidgetFamily::systemMedium, weekOf(local(2024, 5, 6)));
        // The date asked for is midnight of 8 May while the clock says 15:30: the day is the same,
        // so a dot is due. The result is optional and has to be checked before it is dereferenced.
        for (const Variant variant : {Variant::Weekly, Variant::Monthly}) {
            const std::optional<SummaryTodayDot> dot = view.todayDot(variant, local(2024, 5, 8));
            QVERIFY(dot);
            QCOMPARE(dot->color, colour);
        }

        // Painted: the pixel at the dot's centre is the colour, in either appearance.
        for (const ui::Appearance appearance : {ui::Appearance::light, ui::Appearance::dark}) {
            LabelRow row(view, WidgetRenderContext(WidgetFamily::systemMedium), 8);
            row.resize(200, LabelRow::rowHeight + 8);
            const QImage image = grabView(row, appearance);
            // Bar 2 of this week is 8 May. Working out its geometry again for the slot the row
            // painted into gives the place to look at.
            const QRectF dotBox = view.weeklyLabelRenderer(2, local(2024, 5, 8)).geometry(row.slot(2)).dot;
            const QColor expected = colour.resolved(appearance == ui::Appearance::dark);
            QCOMPARE(checkPixels(image, {{QStringLiteral("dot"), pixelAt(dotBox.center()), expected}}, 8),
                     QString());
        }
    }

    // The size and the downward shift of the dot per family and label kind; its bottom meets the label's
    // bottom at the label's centre before the shift.
    void dotGeometry_data()
    {
        // offset is how far the dot moves down from the label's bottom. In the small month label
        // it is 0, so the dot ends level with the label; in the other rows it hangs 2 to 4 below.
        QTest::addColumn<WidgetFamily>("family");
        QTest::addColumn<Variant>("variant");
        QTest::addColumn<qreal>("size");
        QTest::addColumn<qreal>("offset");
        QTest::newRow("week, small") << WidgetFamily::systemSmall << Variant::Weekly << 3.0 << 3.0;
        QTest::newRow("week, medium") << WidgetFamily::systemMedium << Variant::Weekly << 3.0 << 4.0;
        QTest::newRow("month, small") << WidgetFamily::systemSmall << Variant::Monthly << 3.0 << 0.0;
        QTest::newRow("month, medium") << WidgetFamily::systemMedium << Variant::Monthly << 4.0 << 2.0;
        QTest::newRow("month, large as medium")
            << WidgetFamily::systemLarge << Variant::Monthly << 4.0 << 2.0;
    }

    void dotGeometry()
    {
        QFETCH(WidgetFamily, family);
        QFETCH(Variant, variant);
        QFETCH(qreal, size);
        QFETCH(qreal, offset);
        Container c;
        c.write(snapshotOf(category(QStringLiteral("P3"), ColorHash::three), State::session));
        const StatisticEntryType type =
            variant == Variant::Weekly ? StatisticEntryType::weekly : StatisticEntryType::lastNDays;
        // Both kinds get the same seven days, so bar 2 is 8 May, the container's today, in either.
        const AnalyticsChartEntryView view = c.view(family, entryOf(type, local(2024, 5, 6), 7));
        // Bar 2 is today's, numbered in neither kind of month label: the dot still stands under its row.
        const SummaryAxisLabel label = view.weekOrMonthRenderer(variant, 2, local(2024, 5, 8));
        QVERIFY(label.dot);
        QCOMPARE(label.dot->size, size);
        QCOMPARE(label.dot->offset, offset);
        // The centre is at x = 46. A dot of size 3 centred there would run from 44.5 to 47.5, off
        // the pixel grid, so its centre may end up at 45.5 or 46.5. A dot of size 4 runs from 44
        // to 48 and already fits.
        const QRectF slot(40, 10, 12, 20);
        const SummaryAxisLabelGeometry geometry = label.geometry(slot);
        QCOMPARE(geometry.dot.size(), QSizeF(size, size));
        // Within the half pixel the dot is moved by to stand on whole pixels.
        QVERIFY(qAbs(geometry.dot.center().x() - slot.center().x()) <= 0.5);
        // For a medium month label the offset is 2, so the dot should end 2 pixels under the
        // label's bottom, give or take the half pixel.
        QVERIFY(qAbs(geometry.dot.bottom() - (geometry.label.bottom() + offset)) <= 0.5);
        QVERIFY(geometry.label.height() > 0);

        // Painted in that place and nowhere else in the label's colour.
        LabelRow row(view, WidgetRenderContext(family), 8);
        row.resize(200, LabelRow::rowHeight + 8);
        const QImage image = grabView(row, ui::Appearance::light);
        const QRectF painted =
            view.weekOrMonthRenderer(variant, 2, local(2024, 5, 8)).geometry(row.slot(2)).dot;
        const QColor colour = ColorHash(ColorHash::three).color().light;
        QCOMPARE(checkPixels(image, {{QStringLiteral("dot centre"), pixelAt(painted.center()), colour}}, 8),
                 QString());
        // The dot's colour must not appear from the left edge to the end of slot 1, nor from the
        // start of slot 3 on. That leaves slot 2 and the gaps beside it.
        QVERIFY(!findColor(image, QRect(0, 0, int(row.slot(1).right()), image.height()), colour, 8));
        QVERIFY(
            !findColor(image, QRect(int(row.slot(3).left()), 0, image.width(), image.height()), colour, 8));
    }

    // Tinted by the host, the dot joins the accent group and the texts take the primary tint.
    void accentGroup()
    {
        Container c;
        c.write(snapshotOf(category(QStringLiteral("P3"), ColorHash::three), State::session));
        const AnalyticsChartEntryView view = c.view(WidgetFamily::systemMedium, weekOf(local(2024, 5, 6)));
        // The first colour is the accent, the second the primary tint. They are far apart, so a
        // painted pixel tells which of the two was applied.
        const WidgetRenderContext tinted(WidgetFamily::systemMedium, WidgetRenderingMode::accented,
                                         QColor(255, 0, 128), QColor(0, 128, 255));
        LabelRow row(view, tinted, 8);
        row.resize(200, LabelRow::rowHeight + 8);
        const QImage image = grabView(row, ui::Appearance::light);
        const SummaryAxisLabelGeometry geometry =
            view.weeklyLabelRenderer(2, local(2024, 5, 8)).geometry(row.slot(2));
        QCOMPARE(checkPixels(image,
                             {{QStringLiteral("dot"), pixelAt(geometry.dot.center()), QColor(255, 0, 128)}},
                             8),
                 QString());
        QVERIFY(findColor(image, geometry.lines.at(0).toAlignedRect(), QColor(0, 128, 255), 30));
        QVERIFY(!findColor(image, geometry.lines.at(0).toAlignedRect(), DSBlack().light, 30));
    }

    // The snapshot is read once for a rendering, however many labels it paints: all of them see the same
    // one even when the app writes a new one meanwhile.
    void snapshotReadOncePerRendering()
    {
        Container c;
        c.write(snapshotOf(category(QStringLiteral("P2"), ColorHash::two), State::session));
        CountedSnapshots counted(c.snapshots);
        const DateStatisticEntry month = entryOf(StatisticEntryType::monthly, local(2024, 5, 1), 31);
        // The one read that is counted happens here, while the view is made.
        const AnalyticsChartEntryView view(month, WidgetFamily::systemMedium,
                                           SummaryLabelContext::read(counted, c.clock));
        // Comes after the view is made and before it paints. A label that read the store again
        // would find the break category and paint its dot grey.
        c.write(snapshotOf(category(REST_KEY, ColorHash::two), State::rest));
        LabelRow row(view, WidgetRenderContext(WidgetFamily::systemMedium), 1);
        row.resize(330, LabelRow::rowHeight + 8);
        const QImage image = grabView(row, ui::Appearance::light);
        // 31 labels have been painted by now and the count must still be 1.
        QCOMPARE(counted.reads, 1);
        const QRectF dot = view.monthlyLabelRenderer(7, local(2024, 5, 8)).geometry(row.slot(7)).dot;
        QCOMPARE(
            checkPixels(
                image,
                {{QStringLiteral("dot"), pixelAt(dot.center()), ColorHash(ColorHash::two).color().light}}, 8),
            QString());
        // The next rendering reads the new one.
        QCOMPARE(c.view(WidgetFamily::systemMedium, month).labelContext.runningSession.project.id, REST_KEY);
    }

    // A week's and a month's labels in both families and appearances, with today's dot.
    void screenshots_data()
    {
        QTest::addColumn<StatisticEntryType>("type");
        QTest::addColumn<QDateTime>("first");
        QTest::addColumn<int>("count");
        QTest::newRow("week") << StatisticEntryType::weekly << local(2024, 5, 6) << 7;
        QTest::newRow("month") << StatisticEntryType::monthly << local(2024, 5, 1) << 31;
    }

    void screenshots()
    {
        QFETCH(StatisticEntryType, type);
        QFETCH(QDateTime, first);
        QFETCH(int, count);
        Container c;
        c.write(snapshotOf(category(QStringLiteral("P2"), ColorHash::two), State::session));
        for (const WidgetFamily family : {WidgetFamily::systemSmall, WidgetFamily::systemMedium}) {
            const AnalyticsChartEntryView view = c.view(family, entryOf(type, first, count));
            // A month has 30 gaps between its 31 bars. At 8 pixels each they would take 240, more
            // than the whole medium row of 220, so they are 1 pixel wide.
            const double spacing = count <= 7 ? (family == WidgetFamily::systemSmall ? 6 : 8) : 1;
            for (const ui::Appearance appearance : {ui::Appearance::light, ui::Appearance::dark}) {
                LabelRow row(view, WidgetRenderContext(family), spacing);
                row.resize(family == WidgetFamily::systemSmall ? 146 : 220, LabelRow::rowHeight + 8);
                const QImage image = grabView(row, appearance);
                const QColor text = DSBlack().resolved(appearance == ui::Appearance::dark);
                // The tolerance is wide because letters this small consist largely of blended
                // edges and may hardly reach the full text colour.
                QVERIFY(findColor(image, image.rect(), text, 60));
                saveScreenshot(row, QStringLiteral("%1-%2").arg(QString::fromLatin1(QTest::currentDataTag()),
                                                                familyName(family)));
            }
        }
    }
};

// The order of the steps matters: the zone and the locale have to be in place before the tests
// make or name a date. qExec() returns the number of failed tests, which becomes the exit code.
int main(int argc, char** argv)
{
    // tzset() makes the C library take up the new value. The UTC row of todayDot_data() needs a
    // zone ahead of UTC; in UTC itself it would prove nothing.
    qputenv("TZ", "Europe/Berlin");
    tzset();
    // The tables expect English weekday names, so the default locale isn't left to the machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QApplication app(argc, argv);
    TestSummaryAxisLabels test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_summaryaxislabels.moc"
