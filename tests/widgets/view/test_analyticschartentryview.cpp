/*
 * Tests the statistics chart widget at three levels: the free functions behind its figures, bar
 * spacing and link, then the view's texts and geometry with no widget made, then the finished
 * widget through clicks and pixels. Most cases start from entryOf, where the day labels set the
 * length of the series and the series give the total; viewOf and widgetOf turn that entry into a
 * view or a widget. Clicks end up in a RecordingAppChannel owned by the test. The root URL is
 * static state shared by the whole run: initTestCase sets it, and the two tests that change it put
 * it back before their first check.
 */
#include "RecordingAppChannel.h"

#include "app/automation/types/URLSchemeGenerator.h"
#include "app/design/Palette.h"
#include "app/model/project/NamedColors.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/Theme.h"
#include "viewtest/ViewTest.h"
#include "widgets/view/AnalyticsChartEntryFigures.h"
#include "widgets/view/AnalyticsChartWidget.h"
#include "widgets/view/AnalyticsChartWidgetView.h"

#include <QTest>
#include <cmath>
#include <limits>

using namespace kairu;

// These enums travel through QTest::addColumn and QFETCH, which need them known to the meta-type
// system. The macro has to stand outside any namespace, hence the qualified names here in spite of
// the using directive above.
Q_DECLARE_METATYPE(kairu::WidgetFamily)
Q_DECLARE_METATYPE(kairu::StatisticEntryType)
Q_DECLARE_METATYPE(kairu::WidgetRenderingMode)

namespace {

// Builds a series that counts as focus time, one value in seconds per day. Pass another title when
// a case needs a second category.
Series focus(QList<double> data, const QString& title = QStringLiteral("Work"))
{
    return Series{std::move(data), title, ui::NamedColor::fixed(QColor(0x3b, 0x82, 0xf6))};
}

// Builds a break series with the same title and colour as the last series of week(). The averages
// must leave such a series out of both the sum and the count of active days.
Series breaks(QList<double> data)
{
    return Series{std::move(data), QStringLiteral("REST_KEY_SESSION"), DSGray()};
}

// A fixed moment, so that no result depends on the day the tests run. The ranges in entryOf are
// chosen around it: it lies inside the week of 9 to 15 March and on the last of the fourteen days
// that begin on 26 February.
const QDateTime kNow(QDate(2026, 3, 11), QTime(10, 0));

// Gives the midnights of `count` consecutive days. addDays steps over month ends, so the fourth
// label from 26 February 2026 is 1 March. A count of zero gives an empty list.
QList<QDateTime> days(QDate first, int count)
{
    QList<QDateTime> labels;
    for (int i = 0; i < count; ++i)
        labels.append(QDateTime(first.addDays(i), QTime(0, 0)));
    return labels;
}

// Three categories and the break series over `count` days, some days without focus.
QList<Series> week(int count)
{
    // All four lists grow by one value per pass, so each series has exactly one value per day
    // label.
    QList<double> work, read, code, rest;
    for (int i = 0; i < count; ++i) {
        // The three conditions overlap on purpose: day 0 stacks Work and Read, day 1 holds Code
        // alone, day 3 Work alone. The first day that meets none of them is index 7, so a week has
        // focus on each day, while the 14 and 31 day entries also get empty days.
        work.append(i % 3 == 0 ? 3600 + 300 * i : 0);
        read.append(i % 2 == 0 ? 1800 : 0);
        code.append(i % 4 == 1 ? 5400 : 0);
        rest.append(0);
    }
    // The break series stays in the list although all its values are zero, so the chart gets the
    // same four series for each entry type.
    return {Series{code, QStringLiteral("Code"), ui::NamedColor::fixed(QColor(0x22, 0xc5, 0x5e))},
            Series{read, QStringLiteral("Read"), ui::NamedColor::fixed(QColor(0xf5, 0x9e, 0x0b))},
            Series{work, QStringLiteral("Work"), ui::NamedColor::fixed(QColor(0x3b, 0x82, 0xf6))},
            Series{rest, QStringLiteral("REST_KEY_SESSION"), DSGray()}};
}

// Adds up all values of all series, breaks included. That equals the focus time for the data of
// week(), whose break values are zero: seven days give 13500 s of Work, 7200 s of Read and 10800 s
// of Code, 31500 s or 8 h 45 min.
double totalOf(const QList<Series>& data)
{
    double total = 0;
    for (const Series& s : data)
        for (const double v : s.data)
            total += v;
    return total;
}

// Builds a complete entry for one type. The order matters: the switch sets the labels, their
// number sizes the series, and the series give the total. A test that replaces the data or the
// title afterwards has to set the total itself if it needs the two to agree.
DateStatisticEntry entryOf(StatisticEntryType type)
{
    DateStatisticEntry entry;
    entry.date = kNow;
    entry.type = type;
    switch (type) {
    case StatisticEntryType::weekly:
        entry.title = LocalizedKey{QStringLiteral("Mar 09 – Mar 15"), {}};
        entry.subtitle = LocalizedKey{QStringLiteral("$week %lld"), {QStringLiteral("11")}};
        entry.labels = days(QDate(2026, 3, 9), 7);
        break;
    case StatisticEntryType::monthly:
        entry.title = LocalizedKey{QStringLiteral("March"), {}};
        entry.subtitle = LocalizedKey{QStringLiteral("2026"), {}};
        entry.labels = days(QDate(2026, 3, 1), 31);
        break;
    // The one type without a subtitle; titles() relies on this to check the layout where the title
    // starts the column.
    case StatisticEntryType::lastNDays:
        entry.title = LocalizedKey{QStringLiteral("$last_fourteen_days"), {}};
        entry.labels = days(QDate(2026, 2, 26), 14);
        break;
    }
    // Sized from the labels rather than by a number per type, so bars and labels cannot drift
    // apart when a range above is changed.
    entry.data = week(int(entry.labels.size()));
    entry.totalFocusSecond = totalOf(entry.data);
    return entry;
}

// Supplies the time and the running project that the view takes besides the entry. The time is the
// entry's own date, so the two agree.
SummaryLabelContext labelContext()
{
    Project project;
    project.id = QStringLiteral("P1");
    project.hexColor = ColorHash::two;
    RunningSessionModel running;
    running.project = project;
    return {kNow, running};
}

// Makes the bare view for checks of texts, figures and geometry, which need no widget and no
// channel. The chart style is the default one, which labelsPerFamily expects to find again in the
// chart data.
AnalyticsChartEntryView viewOf(const DateStatisticEntry& entry, WidgetFamily family)
{
    return AnalyticsChartEntryView(entry, family, StackedBarChartStyle{}, labelContext());
}

// Makes the real widget, owned by the caller. Clicks reach `channel` long after this returns, so
// declare the channel before the widget: locals are destroyed in reverse order, and the widget
// then goes first.
std::unique_ptr<AnalyticsChartWidget> widgetOf(const DateStatisticEntry& entry, WidgetFamily family,
                                               test::RecordingAppChannel& channel,
                                               WidgetRenderingMode mode = WidgetRenderingMode::fullColor)
{
    // The summary widgets' configuration puts them on DSWhite.
    return AnalyticsChartWidgetView(entry).widget(channel, WidgetRenderContext(family, mode), labelContext(),
                                                  DSWhite());
}

// Names test rows and screenshot files. The entries of lastNDays always hold fourteen days here,
// so the name gives that number; changing the range in entryOf means changing it here as well.
QString typeName(StatisticEntryType type)
{
    return type == StatisticEntryType::lastNDays ? QStringLiteral("last14days") : toString(type);
}

} // namespace

// Qt Test runs each private slot as a test and feeds it the rows of the slot with the same name
// and the suffix _data. A failed QCOMPARE or QVERIFY returns from the slot at once, so any shared
// state must be restored before the checks, not after them.
class TestAnalyticsChartEntryView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once, before the first test. The root set here is what the links expected in viewLinks
    // begin with.
    void initTestCase()
    {
        initViewTests();
        URLSchemeGenerator::setROOT_URL(QStringLiteral("kairu://"));
    }

    void average_data()
    {
        QTest::addColumn<QList<Series>>("data");
        QTest::addColumn<qint64>("hours");
        QTest::addColumn<qint64>("minutes");
        const double h = 3600;

        // 21600 s over the three days that have focus gives 7200 s, or 2 h; over all seven days it
        // would be about 51 minutes.
        QTest::newRow("three active days of seven: 6 h over 3, not 7")
            << QList<Series>{focus({h, 0, 2 * h, 0, 3 * h, 0, 0})} << qint64(2) << qint64(0);
        // Day 0 holds 7200 s and day 2 holds 1800 s, together 9000 s over two days, or 1 h 15 min.
        // A day active in two categories counts once: dividing by the three non-zero values would
        // give 50 minutes.
        QTest::newRow("active days summed across categories")
            << QList<Series>{focus({h, 0, 0}), focus({h, 0, 1800}, QStringLiteral("Read"))} << qint64(1)
            << qint64(15);
        // With no series, or with zeros only, there is no active day to divide by; the result must
        // be zero.
        QTest::newRow("no series") << QList<Series>{} << qint64(0) << qint64(0);
        QTest::newRow("only zeros") << QList<Series>{focus({0, 0, 0}), breaks({0, 0, 0})} << qint64(0)
                                    << qint64(0);
        // 1.9 s counts 1 s: an average of one second, under a minute.
        QTest::newRow("fractions dropped before summing")
            << QList<Series>{focus({1.9, 0})} << qint64(0) << qint64(0);
        // 30 + 29 = 59 s, under a minute; summed first, 60.8 s would read 1M.
        QTest::newRow("fractions of each series dropped")
            << QList<Series>{focus({30.9, 0}), focus({29.9, 0}, QStringLiteral("Read"))} << qint64(0)
            << qint64(0);
        // With the breaks counted, 11 h over two days would read 5 h 30 min.
        QTest::newRow("a break series never counts")
            << QList<Series>{focus({h, 0}), breaks({5 * h, 5 * h})} << qint64(1) << qint64(0);
        // Were the first day taken as active, the 2 h would be halved to 1 h.
        QTest::newRow("a day of breaks alone is not active")
            << QList<Series>{focus({0, 2 * h}), breaks({h, 0})} << qint64(2) << qint64(0);
        // Hours do not wrap at 24, and the 125 s left over give 2 whole minutes.
        QTest::newRow("long days: hours past a day")
            << QList<Series>{focus({30 * h + 125})} << qint64(30) << qint64(2);
    }

    void average()
    {
        QFETCH(QList<Series>, data);
        QFETCH(qint64, hours);
        QFETCH(qint64, minutes);
        QCOMPARE(averageHourAndMinute(data), HourAndMinute(hours, minutes));
    }

    void total_data()
    {
        QTest::addColumn<double>("total");
        QTest::addColumn<qint64>("hours");
        QTest::addColumn<qint64>("minutes");
        QTest::newRow("six hours") << 6 * 3600.0 << qint64(6) << qint64(0);
        QTest::newRow("zero") << 0.0 << qint64(0) << qint64(0);
        // Rounding to the nearest second first would turn 3599.99 into a full hour.
        QTest::newRow("truncated, not rounded") << 3599.99 << qint64(0) << qint64(59);
        QTest::newRow("minutes past the hour") << 2 * 3600.0 + 30 * 60 + 59 << qint64(2) << qint64(30);
        // The fraction goes first, leaving -3661 s. Division toward zero then gives -1 h and a
        // rest of -61 s, which is -1 min, so both parts carry the sign.
        QTest::newRow("negative toward zero") << -3661.5 << qint64(-1) << qint64(-1);
        // Converting NaN to an integer is undefined in C++, so it has to be caught before the
        // conversion.
        QTest::newRow("not finite") << std::numeric_limits<double>::quiet_NaN() << qint64(0) << qint64(0);
        constexpr qint64 largest = 9223372036854774784; // the largest double below 2^63
        // A double this large does not fit into 64 bits and is held at the limit before it is
        // split. The minutes are what is left of the total minutes after the full hours.
        QTest::newRow("past 64 bits held") << 1e300 << largest / 3600 << (largest / 60) % 60;
    }

    void total()
    {
        QFETCH(double, total);
        QFETCH(qint64, hours);
        QFETCH(qint64, minutes);
        QCOMPARE(hourAndMinute(total), HourAndMinute(hours, minutes));
    }

    // Three steps of bar spacing, with rows on both sides of each change: up to 7 labels, 8 to 15,
    // and from 16 on. The rows from 28 to 31 cover each length of a month, and no labels at all
    // falls into the first step.
    void spacing_data()
    {
        QTest::addColumn<int>("labels");
        QTest::addColumn<double>("small");
        QTest::addColumn<double>("medium");
        QTest::newRow("a week") << 7 << 6.0 << 8.0;
        QTest::newRow("8 labels") << 8 << 2.0 << 4.0;
        QTest::newRow("two weeks") << 14 << 2.0 << 4.0;
        QTest::newRow("15 labels") << 15 << 2.0 << 4.0;
        QTest::newRow("16 labels") << 16 << 1.0 << 1.0;
        QTest::newRow("28 days") << 28 << 1.0 << 1.0;
        QTest::newRow("29 days") << 29 << 1.0 << 1.0;
        QTest::newRow("30 days") << 30 << 1.0 << 1.0;
        QTest::newRow("31 days") << 31 << 1.0 << 1.0;
        QTest::newRow("no labels") << 0 << 6.0 << 8.0;
    }

    void spacing()
    {
        QFETCH(int, labels);
        QFETCH(double, small);
        QFETCH(double, medium);
        QCOMPARE(analyticsChartSpacing(labels, WidgetFamily::systemSmall), small);
        QCOMPARE(analyticsChartSpacing(labels, WidgetFamily::systemMedium), medium);
        // The large family takes the medium spacing here, although the view draws nothing for it.
        QCOMPARE(analyticsChartSpacing(labels, WidgetFamily::systemLarge), medium);
    }

    void link_data()
    {
        QTest::addColumn<QString>("root");
        QTest::addColumn<StatisticEntryType>("type");
        QTest::addColumn<int>("labels");
        QTest::addColumn<QString>("expected"); // empty: no link
        const QString root = QStringLiteral("kairu://");
        QTest::newRow("weekly") << root << StatisticEntryType::weekly << 7
                                << QStringLiteral("kairu:///analytics/week");
        QTest::newRow("monthly") << root << StatisticEntryType::monthly << 31
                                 << QStringLiteral("kairu:///analytics/month");
        // The label count becomes the last part of the path for this type only; week and month
        // links are the same whatever the number of labels.
        QTest::newRow("last 14 days")
            << root << StatisticEntryType::lastNDays << 14 << QStringLiteral("kairu:///analytics/custom/14");
        QTest::newRow("last 30 days")
            << root << StatisticEntryType::lastNDays << 30 << QStringLiteral("kairu:///analytics/custom/30");
        QTest::newRow("another scheme") << QStringLiteral("kairu-dev://") << StatisticEntryType::weekly << 7
                                        << QStringLiteral("kairu-dev:///analytics/week");
        // A space is not allowed in a URL scheme, so no valid link can be made from this root.
        QTest::newRow("a scheme that does not parse")
            << QStringLiteral("kai ru://") << StatisticEntryType::lastNDays << 7 << QString();
    }

    void link()
    {
        QFETCH(QString, root);
        QFETCH(StatisticEntryType, type);
        QFETCH(int, labels);
        QFETCH(QString, expected);
        const QString before = URLSchemeGenerator::ROOT_URL();
        URLSchemeGenerator::setROOT_URL(root);
        const std::optional<QUrl> url = analyticsChartLink(type, labels);
        // Put back before the checks: a failing one returns at once and would leave the row's root
        // to the tests that follow.
        URLSchemeGenerator::setROOT_URL(before);
        if (expected.isEmpty()) {
            QVERIFY(!url.has_value());
            return;
        }
        QVERIFY(url.has_value());
        QCOMPARE(url->toString(), expected);
        // The root ends in two slashes and the path starts with a third, so the host is empty and
        // "analytics" belongs to the path. With one slash less it would be read as the host.
        QVERIFY(url->host().isEmpty());
    }

    void viewFigures()
    {
        DateStatisticEntry entry = entryOf(StatisticEntryType::weekly);
        // The focus days give 21600 s over three days, so the average is 2 h. The breaks lie on an
        // active day and on an idle one: counted, they would change both the sum and the number of
        // days.
        entry.data = {focus({3600, 0, 7200, 0, 10800, 0, 0}), breaks({9000, 0, 0, 0, 0, 0, 9000})};
        // 21659.9 s is 6 h and 59.9 s; the seconds are cut off, and rounding would show a minute.
        entry.totalFocusSecond = 6 * 3600 + 59.9; // taken as it is, not from the series
        const AnalyticsChartEntryView view = viewOf(entry, WidgetFamily::systemMedium);
        QCOMPARE(view.focusHourAndMinute(), HourAndMinute(6, 0));
        QCOMPARE(view.averageHourAndMinute(), HourAndMinute(2, 0));
        QCOMPARE(view.totalSummary().durationHourAndMinute, HourAndMinute(6, 0));
        QCOMPARE(view.totalSummary().title, QStringLiteral("$total_focus"));
        QCOMPARE(view.averageSummary().durationHourAndMinute, HourAndMinute(2, 0));
        QCOMPARE(view.averageSummary().title, QStringLiteral("$avg_focus/day"));
    }

    void titles_data()
    {
        QTest::addColumn<StatisticEntryType>("type");
        QTest::addColumn<WidgetFamily>("family");
        QTest::addColumn<bool>("subtitle");
        QTest::newRow("weekly, small") << StatisticEntryType::weekly << WidgetFamily::systemSmall << true;
        QTest::newRow("weekly, medium") << StatisticEntryType::weekly << WidgetFamily::systemMedium << true;
        QTest::newRow("monthly, medium") << StatisticEntryType::monthly << WidgetFamily::systemMedium << true;
        QTest::newRow("last days, small")
            << StatisticEntryType::lastNDays << WidgetFamily::systemSmall << false;
        QTest::newRow("last days, medium")
            << StatisticEntryType::lastNDays << WidgetFamily::systemMedium << false;
    }

    // The subtitle stands above the title only when its key has text; the title then starts the column.
    void titles()
    {
        QFETCH(StatisticEntryType, type);
        QFETCH(WidgetFamily, family);
        QFETCH(bool, subtitle);
        const AnalyticsChartEntryView view = viewOf(entryOf(type), family);
        const AnalyticsChartEntryGeometry g = view.geometry(widgetSize(family));
        // The upper margin depends on the family, while the left margin is 12 in both.
        const qreal top = family == WidgetFamily::systemSmall ? 12 : 16;
        QCOMPARE(view.subtitleText().has_value(), subtitle);
        QCOMPARE(!g.subtitle.isEmpty(), subtitle);
        QCOMPARE(g.title.top(), subtitle ? g.subtitle.bottom() : top);
        if (subtitle) {
            QCOMPARE(g.subtitle.top(), top);
            QCOMPARE(view.subtitleStyle().size, 7.0);
            QCOMPARE(view.subtitleStyle().color, DSGray());
        }
        QCOMPARE(view.titleStyle().size, family == WidgetFamily::systemSmall ? 10.0 : 12.0);
        QCOMPARE(view.titleStyle().weight, ui::FontWeight::bold);
        QCOMPARE(g.title.left(), 12.0);
        // The title's box must be as high as its text laid out at the box's own width, so the same
        // layout is repeated here for comparison.
        QCOMPARE(g.title.height(),
                 ui::TextLayout(view.titleText(), view.titleStyle(), g.title.width()).size().height());
    }

    void longTitleCutAfterTwoLines_data()
    {
        QTest::addColumn<WidgetFamily>("family");
        QTest::newRow("small") << WidgetFamily::systemSmall;
        QTest::newRow("medium") << WidgetFamily::systemMedium;
    }

    void longTitleCutAfterTwoLines()
    {
        QFETCH(WidgetFamily, family);
        DateStatisticEntry entry = entryOf(StatisticEntryType::lastNDays);
        entry.title = LocalizedKey{
            QStringLiteral("A title far too long for the widget, which goes on and on over several lines"),
            {}};
        const AnalyticsChartEntryView view = viewOf(entry, family);
        const AnalyticsChartEntryGeometry g = view.geometry(widgetSize(family));
        const ui::TextLayout laidOut(view.titleText(), view.titleStyle(), g.title.width());
        QCOMPARE(laidOut.lineCount(), 2);
        QVERIFY(laidOut.isTruncated());
        // Without the limit the text needs more than two lines. This shows that the cut above
        // comes from the line limit and not from a title that happens to fit.
        ui::TextStyle unlimited = view.titleStyle();
        unlimited.lineLimit.reset();
        QVERIFY(ui::TextLayout(view.titleText(), unlimited, g.title.width()).lineCount() > 2);
        QCOMPARE(g.title.height(), laidOut.size().height());
        // The chart starts under the two lines, or beside them in the panel.
        if (family == WidgetFamily::systemSmall)
            QVERIFY(g.chart.top() >= g.title.bottom());
        else
            QVERIFY(g.title.right() <= g.panel.right() - 12);
    }

    void labelsPerFamily_data()
    {
        QTest::addColumn<WidgetFamily>("family");
        QTest::addColumn<bool>("labels");
        QTest::newRow("small: none") << WidgetFamily::systemSmall << false;
        QTest::newRow("medium: y and bar labels") << WidgetFamily::systemMedium << true;
    }

    void labelsPerFamily()
    {
        QFETCH(WidgetFamily, family);
        QFETCH(bool, labels);
        const AnalyticsChartEntryView view = viewOf(entryOf(StatisticEntryType::weekly), family);
        const StackedBarChartData data = view.chartData(WidgetRenderContext(family));
        QCOMPARE(data.renderYLabel(), labels);
        QCOMPARE(data.renderBarLabel(), labels);
        QCOMPARE(data.showsBarTexts(), labels);
        // Guides go together with the labels: the small size has neither.
        QCOMPARE(data.guides().isEmpty(), !labels);
        QCOMPARE(data.minVal(), 0.0);
        QCOMPARE(data.style(), StackedBarChartStyle{});
        // One normalized bar per day of the week, not one per series.
        QCOMPARE(data.normalizedData().size(), 7);
    }

    void labelRendererByEntryType_data()
    {
        QTest::addColumn<StatisticEntryType>("type");
        QTest::addColumn<bool>("weekly");
        QTest::newRow("weekly") << StatisticEntryType::weekly << true;
        QTest::newRow("monthly") << StatisticEntryType::monthly << false;
        QTest::newRow("last days") << StatisticEntryType::lastNDays << false;
    }

    void labelRendererByEntryType()
    {
        QFETCH(StatisticEntryType, type);
        QFETCH(bool, weekly);
        const AnalyticsChartEntryView view = viewOf(entryOf(type), WidgetFamily::systemMedium);
        QVERIFY((view.variant() == AnalyticsChartEntryView::Variant::Weekly) == weekly);
    }

    void viewLinks_data()
    {
        QTest::addColumn<StatisticEntryType>("type");
        QTest::addColumn<QString>("expected");
        // Qt Test stores a plain string literal in a row as a QString, which matches the column's
        // type.
        QTest::newRow("weekly") << StatisticEntryType::weekly << "kairu:///analytics/week";
        QTest::newRow("monthly") << StatisticEntryType::monthly << "kairu:///analytics/month";
        QTest::newRow("last 14 days") << StatisticEntryType::lastNDays << "kairu:///analytics/custom/14";
    }

    // A click anywhere on the widget, on a figure as well, opens the entry's link, in both sizes.
    void viewLinks()
    {
        QFETCH(StatisticEntryType, type);
        QFETCH(QString, expected);
        for (const WidgetFamily family : {WidgetFamily::systemSmall, WidgetFamily::systemMedium}) {
            // A new channel for each size, so the count of three below belongs to this widget
            // alone.
            test::RecordingAppChannel channel;
            auto widget = widgetOf(entryOf(type), family, channel);
            widget->show();
            QTest::mouseClick(widget.get(), Qt::LeftButton, {}, widget->rect().center());
            QTest::mouseClick(widget.get(), Qt::LeftButton, {}, QPoint(2, 2));
            // mouseClick sends the event straight to the widget it is given, so the click below
            // would arrive even if a figure covered that point. childAt skips children that are
            // transparent for mouse events; a null result shows that a real click there reaches
            // the widget too.
            QWidget* figure = widget->childAt(widget->entryGeometry().total.center().toPoint());
            QVERIFY(figure == nullptr); // figures let clicks through to the widget
            QTest::mouseClick(widget.get(), Qt::LeftButton, {},
                              widget->entryGeometry().total.center().toPoint());
            QCOMPARE(channel.openedUrls, QList<QUrl>(3, QUrl(expected)));
        }
    }

    void noLinkForASchemeThatDoesNotParse()
    {
        URLSchemeGenerator::setROOT_URL(QStringLiteral("kai ru://"));
        test::RecordingAppChannel channel;
        auto widget = widgetOf(entryOf(StatisticEntryType::lastNDays), WidgetFamily::systemMedium, channel);
        // The root is valid again before the link is read, so the checks below hold only if the
        // link is settled while the widget is built.
        URLSchemeGenerator::setROOT_URL(QStringLiteral("kairu://"));
        widget->show();
        QVERIFY(!widget->link().has_value());
        QTest::mouseClick(widget.get(), Qt::LeftButton, {}, widget->rect().center());
        QVERIFY(channel.openedUrls.isEmpty());
    }

    // The left panel is a third of the width and the full height whatever it holds; the chart takes the rest,
    // 20 points clear above and below.
    void mediumGeometry_data()
    {
        QTest::addColumn<StatisticEntryType>("type");
        QTest::addColumn<QSizeF>("size");
        QTest::newRow("weekly") << StatisticEntryType::weekly << widgetSize(WidgetFamily::systemMedium);
        QTest::newRow("monthly, a wider host") << StatisticEntryType::monthly << QSizeF(400, 180);
        QTest::newRow("last days") << StatisticEntryType::lastNDays << widgetSize(WidgetFamily::systemMedium);
    }

    // For the 400 by 180 host the panel is 132 wide, and the chart starts at 140 with a width of
    // 260 and a height of 140. This row keeps the geometry tied to the size passed in and not to
    // the family's usual size.
    void mediumGeometry()
    {
        QFETCH(StatisticEntryType, type);
        QFETCH(QSizeF, size);
        const AnalyticsChartEntryGeometry g =
            viewOf(entryOf(type), WidgetFamily::systemMedium).geometry(size);
        QCOMPARE(g.panel, QRectF(0, 0, 0.33 * size.width(), size.height()));
        QCOMPARE(g.chart,
                 QRectF(g.panel.right() + 8, 20, size.width() - g.panel.right() - 8, size.height() - 40));
        // Figures stacked at the bottom of the padded panel, the average last.
        QCOMPARE(g.average.bottom(), size.height() - 16);
        // Stacked from the bottom up: the average's height decides where the total ends.
        QCOMPARE(g.total.bottom(), g.average.top() - 8);
        QCOMPARE(g.total.left(), 12.0);
        QVERIFY(g.total.right() <= g.panel.right() - 12);
    }

    void smallGeometry()
    {
        const QSizeF size = widgetSize(WidgetFamily::systemSmall);
        const AnalyticsChartEntryGeometry g =
            viewOf(entryOf(StatisticEntryType::weekly), WidgetFamily::systemSmall).geometry(size);
        QVERIFY(g.panel.isEmpty());
        QCOMPARE(g.subtitle.topLeft(), QPointF(12, 12));
        QCOMPARE(g.chart.left(), 12.0);
        QCOMPARE(g.chart.width(), size.width() - 24);
        QCOMPARE(g.chart.top(), g.title.bottom() + 4);
        // The figures' row at the bottom: the total at the leading edge, the average at the trailing one.
        QCOMPARE(std::max(g.total.bottom(), g.average.bottom()), size.height() - 12);
        // The two figures may differ in height. The lower bottom edge sits on the margin, and the
        // chart ends 4 points above the higher top edge, so it clears both.
        QCOMPARE(g.chart.bottom(), std::min(g.total.top(), g.average.top()) - 4);
        QCOMPARE(g.total.left(), 12.0);
        QCOMPARE(g.average.right(), size.width() - 12);
        QVERIFY(g.chart.height() > 40);
    }

    void otherFamilyDrawsNothing()
    {
        test::RecordingAppChannel channel;
        const DateStatisticEntry entry = entryOf(StatisticEntryType::weekly);
        auto widget = AnalyticsChartWidgetView(entry).widget(
            channel, WidgetRenderContext(WidgetFamily::systemLarge), labelContext());
        QCOMPARE(widget->entryGeometry().chart, QRectF());
        QCOMPARE(widget->entryGeometry().title, QRectF());
        QVERIFY(widget->findChildren<QWidget*>().isEmpty());
        // One colour throughout: whatever the host puts behind, and nothing of the widget's own.
        const QImage image = grabView(*widget, ui::Appearance::light);
        const QRgb behind = image.pixel(0, 0);
        // Counts all differing pixels instead of stopping at the first, so a failure reports how
        // much was drawn.
        int drawn = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                drawn += image.pixel(x, y) != behind;
        QCOMPARE(drawn, 0);
    }

    // The panel's grey behind the figures, white between it and the chart; the figures inside their boxes.
    void mediumPixels()
    {
        test::RecordingAppChannel channel;
        auto widget = widgetOf(entryOf(StatisticEntryType::weekly), WidgetFamily::systemMedium, channel);
        const QImage image = grabView(*widget, ui::Appearance::light);
        const QColor white = ui::color(DSWhite(), widget.get());
        QColor panel = DSGray().resolved(false);
        // The panel shows the grey at a tenth of its strength over white, so the expected colour
        // is mixed the same way for each channel: 0.5 over 1.0 gives 0.95.
        panel = QColor::fromRgbF(white.redF() * 0.9f + panel.redF() * 0.1f,
                                 white.greenF() * 0.9f + panel.greenF() * 0.1f,
                                 white.blueF() * 0.9f + panel.blueF() * 0.1f);
        // The points are written for a widget 364 wide. The panel ends at 120.12, within a pixel,
        // so the samples keep 3 pixels away from that edge on either side; the chart begins 8
        // points further, which leaves the right-hand sample in the gap.
        const int panelRight = int(0.33 * 364);
        QCOMPARE(checkPixels(image,
                             {{QStringLiteral("panel, top left"), {2, 2}, panel},
                              {QStringLiteral("panel, bottom"), {panelRight - 3, 167}, panel},
                              {QStringLiteral("gap to the chart"), {panelRight + 3, 85}, white},
                              {QStringLiteral("above the chart"), {300, 5}, white}},
                             3),
                 QString());
        // The Work category's blue stands in the chart, not in the panel.
        const QColor blue(0x3b, 0x82, 0xf6);
        // The colour must stay the same as that of the Work series in week(). Searching both areas
        // shows that the bars are drawn and that none of them spills into the panel.
        QVERIFY(findColor(image, widget->entryGeometry().chart.toAlignedRect(), blue, 40).has_value());
        QVERIFY(!findColor(image, QRect(0, 0, panelRight, 170), blue, 40).has_value());
    }

    void screenshots_data()
    {
        QTest::addColumn<StatisticEntryType>("type");
        QTest::addColumn<WidgetRenderingMode>("mode");
        for (const StatisticEntryType type :
             {StatisticEntryType::weekly, StatisticEntryType::monthly, StatisticEntryType::lastNDays}) {
            // Three types in two modes make six rows, and each row draws two sizes in two
            // appearances.
            QTest::addRow("%s, full colour", qPrintable(typeName(type)))
                << type << WidgetRenderingMode::fullColor;
            QTest::addRow("%s, accented", qPrintable(typeName(type)))
                << type << WidgetRenderingMode::accented;
        }
    }

    // Every entry kind in both sizes and appearances: white around the content, every part inside the widget.
    void screenshots()
    {
        QFETCH(StatisticEntryType, type);
        QFETCH(WidgetRenderingMode, mode);
        // Must exist before the first grab so that it covers all four images of the row; they are
        // checked together at the end.
        PainterWarnings warnings;
        for (const WidgetFamily family : {WidgetFamily::systemSmall, WidgetFamily::systemMedium}) {
            for (const ui::Appearance appearance : {ui::Appearance::light, ui::Appearance::dark}) {
                test::RecordingAppChannel channel;
                auto widget = widgetOf(entryOf(type), family, channel, mode);
                const QImage image = grabView(*widget, appearance);
                const QRectF whole(QPointF(0, 0), widgetSize(family));
                const AnalyticsChartEntryGeometry& g = widget->entryGeometry();
                for (const QRectF& part : {g.title, g.chart, g.total, g.average})
                    QVERIFY(whole.contains(part));
                // A correct rectangle alone does not prove that anything was painted in it.
                QVERIFY(coveredPixels(image.copy(g.chart.toAlignedRect())) > 0);
                // Looked up for the widget rather than written as a constant, because the loop
                // also runs in the dark appearance.
                const QColor white = ui::color(DSWhite(), widget.get());
                // The upper trailing corner is free in both sizes: the medium panel takes only the
                // leading third, and the chart starts further down.
                QCOMPARE(checkPixels(image,
                                     {{QStringLiteral("trailing edge"), {int(whole.width()) - 2, 2}, white}}),
                         QString());
                saveScreenshot(
                    *widget, QStringLiteral("%1-%2-%3")
                                 .arg(typeName(type),
                                      family == WidgetFamily::systemSmall ? QStringLiteral("small")
                                                                          : QStringLiteral("medium"),
                                      mode == WidgetRenderingMode::accented ? QStringLiteral("accented")
                                                                            : QStringLiteral("fullcolour")));
            }
        }
        QCOMPARE(warnings.take(), QStringList());
    }
};

// Supplies main() with the application object that widgets need. The generated file has to be
// included after the class, because Q_OBJECT is used in a source file and not in a header.
QTEST_MAIN(TestAnalyticsChartEntryView)
#include "test_analyticschartentryview.moc"
