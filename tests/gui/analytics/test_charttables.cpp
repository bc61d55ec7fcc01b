/*
 * Checks the chart tables from their bare layout up to whole cards. The geometry tests call
 * layOutChartTable() with plain rows and compare frames, heights and wrapped titles with values
 * worked out by hand or shaped afresh. The row tests turn chart data into texts and colours, and
 * put cards over an AnalyticsMenu, whose set of hidden project ids both drives the rows and is
 * changed by taps on them. The last tests show, scroll and grab whole cards, each size taken from
 * heightForWidth() before the table's geometry is read.
 */
#include "app/analytics/AnalyticsMenu.h"
#include "app/design/Palette.h"
#include "app/model/Localization.h"
#include "app/model/project/Project.h"
#include "app/settings/SessionNotification.h"
#include "gui/analytics/ChartTable.h"
#include "gui/analytics/GenerateRatioString.h"
#include "gui/analytics/IntentionChart.h"
#include "gui/analytics/ProgressChartDistribution.h"
#include "gui/analytics/SmallCheck.h"
#include "gui/design/ViewFixtures.h"
#include "gui/timeline/SmallPill.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/time/Clock.h"
#include "viewtest/ViewTest.h"

#include <QApplication>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <cmath>
#include <limits>

using namespace kairu;
using ui::Appearance;

Q_DECLARE_METATYPE(ui::Appearance)

namespace {

// What a row shows in place of a share or a change when there is none to give, as for a share of 0
// or two equal totals.
const QString dash = QStringLiteral("\u2013");

// The menu the rows filter, over a defaults file of its own.
struct MenuFixture
{
    // The order of the members matters: the defaults take their path from the directory, the menu
    // takes the defaults and the clock. Destruction runs the other way, so the directory goes
    // last, after the menu and this fixture's hold on the defaults.
    QTemporaryDir dir;
    std::shared_ptr<UserDefaults> defaults =
        std::make_shared<UserDefaults>(dir.filePath(QStringLiteral("standard.json")));
    ManualClock clock{QDateTime(QDate(2026, 3, 11), QTime(10, 0))};
    AnalyticsMenu menu{defaults, clock, SessionNotification::shared()};
};

// `last` is the earlier total the change is worked out against: a total of 1500 with a `last` of
// 1000 is a rise by half.
ProgressChart category(const QString& id, const QString& title, double total, double ratio, double last)
{
    return ProgressChart{id, title, total, QColor(0x4a, 0x90, 0xe2), ratio, last};
}

// The id joins the title in lower case with the project, so "alpha" and "Alpha" share one id
// within a project and differ across two: "alpha_p1" and "alpha_p2".
IntentionData intention(const QString& title, double total, int sessions, double ratio,
                        const QString& projectId = u"p1"_qs)
{
    IntentionData data;
    data.id = title.toLower() + u"_"_qs + projectId;
    data.title = title;
    data.totalSecond = total;
    data.sessionCount = sessions;
    data.project.id = projectId;
    data.ratio = ratio;
    return data;
}

// Rows alike in all but their titles, so that differences in height come from the titles alone.
// The three figures match the three figure columns both formats have.
QList<ChartTableRow> titled(const QStringList& titles)
{
    QList<ChartTableRow> rows;
    for (const QString& title : titles)
        rows << ChartTableRow{title, {u"10%"_qs, u"3"_qs, u"1h"_qs}, {}, {}, 0.1, true};
    return rows;
}

// Heights are compared with what the style measures here rather than with fixed numbers, since
// they depend on the font in use.
qreal oneLine(const ui::TextStyle& style)
{
    return ui::TextLayout(u"0"_qs, style).lineHeight();
}

// At 91 characters with spaces between its words it needs several lines in every title column the
// tests use: at least four in a table 300 wide, at least two in one 600 wide.
const QString longTitle = QStringLiteral(
    "Write the quarterly report for the board, with the figures of every team and their comments");

} // namespace

// The class keeps no state: each test builds its own tables, cards and menu, and only what
// initTestCase() sets up for the process is common to them.
class TestChartTables : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Several tests compare displayed texts such as "Category distribution", so the translations
    // have to be in place before the first of them. If this fails, Qt Test runs none of the
    // others.
    void initTestCase()
    {
        initViewTests();
        QVERIFY(installTranslations(*qApp));
    }

    // Geometry.
    void columnFrames_data();
    void columnFrames();
    void rowHeightsFollowTheirTitles_data();
    void rowHeightsFollowTheirTitles();
    void hitAreasIncludeThePadding();
    void newWidthFromTheTitlesAtAnother_data();
    void newWidthFromTheTitlesAtAnother();
    void titlesOfAnyContentWrapInsideTheirColumn_data();
    void titlesOfAnyContentWrapInsideTheirColumn();
    void titlesOfEveryLengthMeasureAsShaped_data();
    void titlesOfEveryLengthMeasureAsShaped();
    void heightsAtSeveralWidthsFollowNewRows();

    // Rows of the category distribution.
    void rowStates_data();
    void rowStates();
    void changeTexts_data();
    void changeTexts();
    void shares_data();
    void shares();
    void tapTogglesTheFilter();
    void filterChangeAfterTheTableWentFirst();
    void pressOnOneRowReleaseOnAnotherTapsNothing();

    // Rows of the intention chart.
    void intentionRows();
    void equalTotalsKeepTheGivenOrder();

    // The cards.
    void emptyCardsShowTitleAndHeaderOnly_data();
    void emptyCardsShowTitleAndHeaderOnly();
    void onlyVisibleRowsArePainted();
    void screenshots_data();
    void screenshots();
};

// The figure columns are placed from the right edge. In the distribution at 600 the last starts at
// 600 - 60 = 540, the one before at 540 - 4 - 60 = 476 and the first at 412. The title may reach
// 412 - 4 - 1 - 4 = 403, with a spacing on either side of the spacer, and starts at 14 + 6 = 20.
void TestChartTables::columnFrames_data()
{
    QTest::addColumn<ChartTableFormat>("format");
    QTest::addColumn<qreal>("width");
    QTest::addColumn<QList<QRectF>>("frames"); // x and width only
    QTest::addColumn<qreal>("titleLeft");
    QTest::addColumn<qreal>("titleRight");

    // Figures spaced 4, a 1-point spacer and the 14-point check with 6 before the title.
    QTest::newRow("distribution 600")
        << ProgressChartDistribution::format() << qreal(600)
        << QList<QRectF>{{412, 0, 60, 0}, {476, 0, 60, 0}, {540, 0, 60, 0}} << qreal(20) << qreal(403);
    QTest::newRow("distribution 300")
        << ProgressChartDistribution::format() << qreal(300)
        << QList<QRectF>{{112, 0, 60, 0}, {176, 0, 60, 0}, {240, 0, 60, 0}} << qreal(20) << qreal(103);
    // Default spacing 8, the session count 40 wide, no check.
    QTest::newRow("intention 600") << IntentionChart::format() << qreal(600)
                                   << QList<QRectF>{{424, 0, 60, 0}, {492, 0, 40, 0}, {540, 0, 60, 0}}
                                   << qreal(0) << qreal(408);
    // The same sum with spacing 8 and a spacer that may shrink to nothing: 300 - 60 = 240, 240 - 8
    // - 40 = 192, 192 - 8 - 60 = 124, and the title ends by 124 - 8 - 8 = 108.
    QTest::newRow("intention 300") << IntentionChart::format() << qreal(300)
                                   << QList<QRectF>{{124, 0, 60, 0}, {192, 0, 40, 0}, {240, 0, 60, 0}}
                                   << qreal(0) << qreal(108);
}

// Header and rows must agree on the figure columns, so both are held against the same expected
// frames.
void TestChartTables::columnFrames()
{
    QFETCH(ChartTableFormat, format);
    QFETCH(qreal, width);
    QFETCH(QList<QRectF>, frames);
    QFETCH(qreal, titleLeft);
    QFETCH(qreal, titleRight);

    // The doubled title makes sure that there are lines enough to come close to the column's edge
    // at the wider widths too.
    const ChartTableGeometry geometry = layOutChartTable(format, titled({longTitle + longTitle}), width);
    QCOMPARE(geometry.headerFrames.size(), frames.size());
    QCOMPARE(geometry.rows[0].figures.size(), frames.size());
    for (qsizetype i = 0; i < frames.size(); ++i) {
        QCOMPARE(geometry.headerFrames[i].left(), frames[i].left());
        QCOMPARE(geometry.headerFrames[i].width(), frames[i].width());
        QCOMPARE(geometry.rows[0].figures[i].left(), frames[i].left());
        QCOMPARE(geometry.rows[0].figures[i].width(), frames[i].width());
    }
    // Where the title ends depends on where its words break, so its right edge is held to a range
    // and not to one value.
    const QRectF title = geometry.rows[0].title;
    QCOMPARE(title.left(), titleLeft);
    QVERIFY2(title.right() <= titleRight, qPrintable(QString::number(title.right())));
    // A long title takes nearly all its column.
    QVERIFY(title.right() > titleRight - 40);
    // The header's title starts at the very left, also in the format whose row titles start at 20
    // behind their checks.
    QCOMPARE(geometry.headerTitle.left(), 0.0);
    // The bar runs under the check and the figures, across the whole table. Its height is checked
    // here, its vertical place in rowHeightsFollowTheirTitles().
    QCOMPARE(geometry.rows[0].bar, QRectF(0, geometry.rows[0].bar.top(), width, 4));
}

// `padding` is what a row adds above its line and again below its bar.
void TestChartTables::rowHeightsFollowTheirTitles_data()
{
    QTest::addColumn<ChartTableFormat>("format");
    QTest::addColumn<qreal>("width");
    QTest::addColumn<qreal>("padding");

    QTest::newRow("distribution 300") << ProgressChartDistribution::format() << qreal(300) << qreal(10);
    QTest::newRow("distribution 600") << ProgressChartDistribution::format() << qreal(600) << qreal(10);
    QTest::newRow("intention 300") << IntentionChart::format() << qreal(300) << qreal(0);
    QTest::newRow("intention 600") << IntentionChart::format() << qreal(600) << qreal(0);
}

void TestChartTables::rowHeightsFollowTheirTitles()
{
    QFETCH(ChartTableFormat, format);
    QFETCH(qreal, width);
    QFETCH(qreal, padding);

    const ChartTableGeometry geometry = layOutChartTable(format, titled({u"Reading"_qs, longTitle}), width);
    const qreal line = oneLine(chartTableTitleStyle());
    // Shaped in the title column's own width, taken from the first figure's frame: in the
    // distribution at 300 that is 112 - 4 - 1 - 4 - 20 = 83, where 20 is the check and the gap
    // after it. The intention chart at 300 has 108 and subtracts nothing for checks.
    const ui::TextLayout wrapped(longTitle, chartTableTitleStyle(),
                                 geometry.headerFrames[0].left() - format.spacing - format.spacerMinimum -
                                     format.spacing - (format.hasChecks ? 20 : 0));
    QCOMPARE(geometry.titles[0].lineCount(), 1);
    QCOMPARE(geometry.titles[1].lineCount(), wrapped.lineCount());
    QVERIFY(wrapped.lineCount() >= (width < 400 ? 4 : 2));
    // Each row: padding, its line (title, figures and check centred on it), 4, the 4-point bar, padding.
    for (int i = 0; i < 2; ++i) {
        // With a title 17 high, a distribution row takes 10 + 17 + 4 + 4 + 10 = 45 and an
        // intention row 25. The check's 14 is the least a line takes, in the format without checks
        // as well.
        const ChartTableRowGeometry& row = geometry.rows[i];
        const qreal content = geometry.titles[size_t(i)].size().height();
        QCOMPARE(row.hit.height(), padding + std::max(content, qreal(14)) + 4 + 4 + padding);
        QCOMPARE(row.bar.bottom() + padding, row.hit.bottom());
        QCOMPARE(row.figures[0].center().y(), row.title.center().y());
    }
    // Holds at all widths, since the long title takes at least one line more than the short one
    // even in the widest column here.
    QVERIFY(geometry.rows[1].hit.height() >= geometry.rows[0].hit.height() + line);
    // The header's one line, 20, then the rows, `rowSpacing` apart.
    QCOMPARE(geometry.rows[0].hit.top(), oneLine(chartTableHeaderStyle()) + 20);
    QCOMPARE(geometry.rows[1].hit.top(), geometry.rows[0].hit.bottom() + format.rowSpacing);
    // The table ends with its last row's hit area: no spacing follows it.
    QCOMPARE(geometry.height, geometry.rows[1].hit.bottom());
}

void TestChartTables::hitAreasIncludeThePadding()
{
    const ChartTableGeometry geometry =
        layOutChartTable(ProgressChartDistribution::format(), titled({u"A"_qs, u"B"_qs}), 400);
    const ChartTableRowGeometry& first = geometry.rows[0];
    // The check and the title start 10 below the row's top, the next row right after the bar's padding.
    QCOMPARE(first.hit.left(), 0.0);
    // The whole width takes taps, the figures and the bar included, not just the check and the
    // title.
    QCOMPARE(first.hit.width(), 400.0);
    QVERIFY(first.title.top() >= first.hit.top() + 10);
    QVERIFY(first.check.top() >= first.hit.top() + 10);
    QCOMPARE(first.check.center().y(), first.title.center().y());
    // The distribution's rows touch: the gap seen between them is their own padding, so no strip
    // between two rows is without an owner.
    QCOMPARE(geometry.rows[1].hit.top(), first.hit.bottom());
    // The points lie one above and one below the edge two rows share, at the far left, the far
    // right and the middle, as the place across must not matter. Outside the rows the answer is
    // -1.
    QCOMPARE(geometry.rowAt(QPointF(5, first.hit.top() + 1)), 0);
    QCOMPARE(geometry.rowAt(QPointF(395, first.hit.bottom() - 1)), 0);
    QCOMPARE(geometry.rowAt(QPointF(200, first.hit.bottom() + 1)), 1);
    QCOMPARE(geometry.rowAt(QPointF(200, 2)), -1); // the header
    QCOMPARE(geometry.rowAt(QPointF(200, geometry.height + 1)), -1);
}

void TestChartTables::newWidthFromTheTitlesAtAnother_data()
{
    QTest::addColumn<ChartTableFormat>("format");
    QTest::addColumn<qreal>("from");
    QTest::addColumn<qreal>("to");
    QTest::newRow("distribution, narrower")
        << ProgressChartDistribution::format() << qreal(600) << qreal(300);
    QTest::newRow("distribution, wider") << ProgressChartDistribution::format() << qreal(300) << qreal(600);
    QTest::newRow("intention, a little wider") << IntentionChart::format() << qreal(600) << qreal(640);
    QTest::newRow("intention, a little narrower") << IntentionChart::format() << qreal(640) << qreal(600);
    // At width 0 the columns run past the left edge: the first figure starts at -176 and the title
    // would have to end at -192. Such a width, with no room for a title, must still give the same
    // layout either way.
    QTest::newRow("intention, narrowest") << IntentionChart::format() << qreal(600) << qreal(0);
}

// Layouts ask the height at one width and the size hint at another, in turns: each answer is the height of
// the rows shown now at that width, also after the rows change.
void TestChartTables::heightsAtSeveralWidthsFollowNewRows()
{
    // One format and fixed lists of rows, so that each answer can be held against a layout made
    // from nothing for the same input.
    const ChartTableFormat format = ProgressChartDistribution::format();
    const QList<ChartTableRow> few = titled({u"Reading"_qs, longTitle});
    const QList<ChartTableRow> more = titled({u"Reading"_qs, longTitle, longTitle, u"one\ntwo"_qs});
    ChartTable table(format, few, false);
    // The widths come back after others were asked in between, and the second round asks for all
    // of them again, so an answer kept for one width must not be given for another.
    const QList<int> widths{600, 300, 600, 300, 450, 320, 700, 600};
    for (int round = 0; round < 2; ++round)
        for (const int width : widths)
            QCOMPARE(table.heightForWidth(width),
                     int(std::ceil(layOutChartTable(format, few, width).height)));
    // The last width asked before was 600, and 600 is the first asked now: a height kept from the
    // old rows would show in the very first comparison.
    table.setRows(more);
    for (const int width : widths)
        QCOMPARE(table.heightForWidth(width), int(std::ceil(layOutChartTable(format, more, width).height)));
    // Makes sure that the heights compared above do depend on the width.
    QVERIFY(table.heightForWidth(300) > table.heightForWidth(600));
}

// The table laid out at a new width from its titles at another gives what laying it out anew there gives.
void TestChartTables::newWidthFromTheTitlesAtAnother()
{
    QFETCH(ChartTableFormat, format);
    QFETCH(qreal, from);
    QFETCH(qreal, to);
    // Titles that react differently to a new width: one that stays on a line, ones that wrap, one
    // with a break of its own, one that runs right to left and one without any text.
    const QList<ChartTableRow> rows = titled(
        {u"Reading"_qs, longTitle, u"one\ntwo"_qs, u"\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd"_qs,
         u"Prepare the slides and the notes for the review"_qs, QString()});
    // Not const, because its titles are moved into the next layout. They must not be read from
    // here afterwards.
    ChartTableGeometry before = layOutChartTable(format, rows, from);
    // The titles handed over have to stand in the order of the rows: each belongs to the row with
    // its index.
    const ChartTableGeometry changed = layOutChartTable(format, rows, to, std::move(before.titles));
    const ChartTableGeometry fresh = layOutChartTable(format, rows, to);
    QCOMPARE(changed.height, fresh.height);
    QCOMPARE(changed.headerFrames, fresh.headerFrames);
    QCOMPARE(changed.rows.size(), fresh.rows.size());
    for (qsizetype i = 0; i < fresh.rows.size(); ++i) {
        QCOMPARE(changed.rows[i].hit, fresh.rows[i].hit);
        QCOMPARE(changed.rows[i].check, fresh.rows[i].check);
        QCOMPARE(changed.rows[i].title, fresh.rows[i].title);
        QCOMPARE(changed.rows[i].figures, fresh.rows[i].figures);
        QCOMPARE(changed.rows[i].bar, fresh.rows[i].bar);
        // The titles taken over were wrapped for the old width, so their own line counts have to
        // follow the new one, not just the frames around them.
        QCOMPARE(changed.titles[size_t(i)].lineCount(), fresh.titles[size_t(i)].lineCount());
    }
}

// Content that could upset the wrapping or be changed on its way to the table. Each title has to
// arrive there as it was given.
void TestChartTables::titlesOfAnyContentWrapInsideTheirColumn_data()
{
    QTest::addColumn<QString>("title");

    QTest::newRow("markup") << u"<b>bold</b> &amp; <i>not</i>"_qs;
    // Both kinds of line break count as one break each, which makes three lines.
    QTest::newRow("line breaks") << u"first line\nsecond line\r\nthird"_qs;
    QTest::newRow("right to left") << QStringLiteral("\u05DB\u05EA\u05D9\u05D1\u05EA \u05D3\u05D5\u05D7 "
                                                     "\u0643\u062A\u0627\u0628\u0629 report");
    // One word without a place to break: it fits the column only if it is broken between its
    // letters.
    QTest::newRow("10,000 characters") << QString(10000, QLatin1Char('x'));
    // As long as the row before, five characters 2000 times, but with a place to break after every
    // word.
    QTest::newRow("10,000 with spaces") << QString(u"word "_qs).repeated(2000);
}

// Each title goes through both kinds of card at a narrow and a wide width, since the two formats
// leave it columns of different widths.
void TestChartTables::titlesOfAnyContentWrapInsideTheirColumn()
{
    QFETCH(QString, title);

    MenuFixture f;
    for (qreal width : {300.0, 600.0}) {
        ProgressChartDistribution card(f.menu, {category(u"p1"_qs, title, 60, 0.5, 30)});
        IntentionChart chart({intention(title, 60, 2, 0.5)});
        for (ChartTable* table : {card.table(), chart.table()}) {
            // The height has to be asked for the width the table is about to get, as the title's
            // lines depend on it. The geometry read below is the one for this size.
            table->resize(int(width), table->heightForWidth(int(width)));
            QCOMPARE(table->rows()[0].title, title);
            const ChartTableGeometry& geometry = table->geometry();
            // The title may touch the first figure's column but not run into it, whatever its
            // length.
            QVERIFY2(geometry.rows[0].title.right() <= geometry.headerFrames[0].left(),
                     qPrintable(QString::number(geometry.rows[0].title.right())));
            QCOMPARE(geometry.rows[0].figures.last().right(), width);
            // A title is never cut short with an ellipsis: even 10,000 characters make the row
            // higher instead.
            QVERIFY(!geometry.titles[0].isTruncated());
            // An exact count works because each of the three pieces fits on one line, even in the
            // narrowest title column of 83 points.
            if (title.contains(u'\n'))
                QCOMPARE(geometry.titles[0].lineCount(), 3);
            PainterWarnings warnings;
            grabView(*table, Appearance::light);
            QCOMPARE(warnings.take(), QStringList());
        }
    }
}

void TestChartTables::titlesOfEveryLengthMeasureAsShaped_data()
{
    QTest::addColumn<ChartTableFormat>("format");
    QTest::addColumn<qreal>("width");
    QTest::newRow("distribution 300") << ProgressChartDistribution::format() << qreal(300);
    QTest::newRow("intention 600") << IntentionChart::format() << qreal(600);
    QTest::newRow("intention 640") << IntentionChart::format() << qreal(640);
}

// Titles short enough to stand on one line are measured without being shaped; at every length, up to and
// past their column, rows come out as high as the titles shaped at once are.
void TestChartTables::titlesOfEveryLengthMeasureAsShaped()
{
    // The widths give title columns of different sizes, so the step from one line to two falls at
    // another length in each.
    QFETCH(ChartTableFormat, format);
    QFETCH(qreal, width);
    QStringList titles;
    // 91 titles, each one character longer than the one before, so that some end just short of the
    // column's edge and some just past it. Titles that end in a space are among them.
    for (qsizetype length = 1; length <= longTitle.size(); ++length)
        titles << longTitle.left(length);
    const ChartTableGeometry geometry = layOutChartTable(format, titled(titles), width);
    const qreal padding = format.rowPadding;
    for (qsizetype i = 0; i < titles.size(); ++i) {
        const ChartTableRowGeometry& row = geometry.rows[i];
        // Shaped in the width of the title's own frame, not of its column: the frame has to be
        // wide enough for the text to break there just as it did in the table.
        const ui::TextLayout shaped(titles[i], chartTableTitleStyle(), row.title.width());
        QCOMPARE(geometry.titles[size_t(i)].lineCount(), shaped.lineCount());
        QCOMPARE(row.title.height(), shaped.size().height());
        QCOMPARE(row.hit.height(), padding + std::max(shaped.size().height(), qreal(14)) + 4 + 4 + padding);
        QCOMPARE(geometry.titles[size_t(i)].size(), shaped.size());
    }
    // Shows that the lengths did go past the column. Otherwise only titles of one line would have
    // been compared.
    QVERIFY(geometry.titles.back().lineCount() > 1);
}

// A row depends on its own id alone: hiding p2 leaves p1 ticked, and hiding both gives the same as
// hiding p1.
void TestChartTables::rowStates_data()
{
    QTest::addColumn<QSet<QString>>("hidden");
    QTest::addColumn<bool>("active");

    QTest::newRow("no category hidden") << QSet<QString>{} << true;
    QTest::newRow("this one hidden") << QSet<QString>{u"p1"_qs} << false;
    QTest::newRow("another hidden") << QSet<QString>{u"p2"_qs} << true;
    QTest::newRow("this and another hidden") << QSet<QString>{u"p1"_qs, u"p2"_qs} << false;
}

void TestChartTables::rowStates()
{
    QFETCH(QSet<QString>, hidden);
    QFETCH(bool, active);

    MenuFixture f;
    // Hidden before the card exists, so this covers the state a card starts with.
    // tapTogglesTheFilter() covers changes made while it is shown.
    f.menu.setProjectIdsToHide(hidden);
    // A hidden category's figures come as zeros.
    const ProgressChart item =
        active ? category(u"p1"_qs, u"Work"_qs, 3600, 0.5, 1800) : category(u"p1"_qs, u"Work"_qs, 0, 0, 0);
    ProgressChartDistribution card(f.menu, {item});
    const ChartTableRow row = card.table()->rows()[0];
    QCOMPARE(row.active, active);
    // While active, the share of 0.5 and the rise from 1800 to 3600 both have a text of their own,
    // so a dash there can only come from the hidden state.
    QCOMPARE(row.figures[0] == dash, !active);
    QCOMPARE(row.figures[1] == dash, !active);

    // Drawn: unticked and at 0.6 while hidden, ticked and whole otherwise.
    card.resize(400, card.heightForWidth(400));
    // The table is grabbed, not the card, so that the check's frame, which is in the table's
    // coordinates, can be used on the image as it is.
    const QImage image = grabView(*card.table(), Appearance::light);
    const QRectF check = card.table()->geometry().rows[0].check;
    // The mark is the darkest thing in the check's middle; the disc under it is white.
    int darkest = 255;
    // A square of 6 by 6 around the centre stays well inside the 14-point check, clear of its rim
    // and of the row behind it.
    const QRect middle = QRectF(check.center() - QPointF(3, 3), QSizeF(6, 6)).toRect();
    for (int y = middle.top(); y <= middle.bottom(); ++y)
        for (int x = middle.left(); x <= middle.right(); ++x)
            darkest = std::min(darkest, qGray(image.pixel(x, y)));
    const bool markShown = darkest < 220;
    QCOMPARE(markShown, active);
}

// The change is the difference over the earlier total: 1500 after 1000 gives 0.5, 500 after 1000
// gives -0.5, and 0 after 1000 gives -1. After 0 there is nothing to divide by, hence the infinity
// sign with an arrow, or a dash when both are 0. Where the expected text comes from
// generateRatioString(), the row is tested for the ratio it passes on, not for the wording.
void TestChartTables::changeTexts_data()
{
    QTest::addColumn<double>("total");
    QTest::addColumn<double>("previous");
    QTest::addColumn<QString>("text");
    QTest::addColumn<ui::NamedColor>("color");

    QTest::newRow("nothing either time") << 0.0 << 0.0 << dash << DSGray();
    QTest::newRow("something after nothing") << 600.0 << 0.0 << u"\u221E \u2191"_qs << DSGreen();
    QTest::newRow("a rise") << 1500.0 << 1000.0 << generateRatioString(0.5).text << DSGreen();
    QTest::newRow("a fall is grey") << 500.0 << 1000.0 << generateRatioString(-0.5).text << DSGray();
    QTest::newRow("nothing after something") << 0.0 << 1000.0 << generateRatioString(-1).text << DSGray();
    QTest::newRow("the same") << 1000.0 << 1000.0 << dash << DSGray();
}

void TestChartTables::changeTexts()
{
    QFETCH(double, total);
    QFETCH(double, previous);
    QFETCH(QString, text);
    QFETCH(ui::NamedColor, color);

    // No id is passed as hidden, so the row is an active one and its colours are those of the
    // change alone.
    const ChartTableRow row =
        ProgressChartDistribution::row(category(u"p1"_qs, u"Work"_qs, total, 0.5, previous), {});
    QCOMPARE(row.figures[1], text);
    QCOMPARE(row.figureColors[1], color);
    // Keeps the comparison above from passing with two empty texts.
    QVERIFY(!text.isEmpty());
    // Share and time keep their colours whatever the change.
    QCOMPARE(row.figureColors[0], DSGray());
    QCOMPARE(row.figureColors[2], DSBlack());
}

// A share worked out from a total of 0 can be no number at all. It has to read like a share of 0,
// though it does not compare equal to 0.
void TestChartTables::shares_data()
{
    QTest::addColumn<double>("ratio");
    QTest::addColumn<QString>("share");

    QTest::newRow("0") << 0.0 << dash;
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << dash;
    QTest::newRow("all of it") << 1.0 << u"100%"_qs;
    QTest::newRow("a quarter") << 0.25 << u"25%"_qs;
}

void TestChartTables::shares()
{
    QFETCH(double, ratio);
    QFETCH(QString, share);

    // Both charts are asked for the same ratio, so that they cannot come to write shares
    // differently.
    QCOMPARE(IntentionChart::row(intention(u"Write"_qs, 60, 1, ratio)).figures[0], share);
    QCOMPARE(ProgressChartDistribution::row(category(u"p1"_qs, u"Work"_qs, 60, ratio, 60), {}).figures[0],
             share);
}

// A stack that drops a card spreads its deletion over several turns, children first: the filter may change
// while the card is left without its table.
void TestChartTables::filterChangeAfterTheTableWentFirst()
{
    MenuFixture f;
    ProgressChartDistribution card(
        f.menu, {category(u"p1"_qs, u"Work"_qs, 3600, 0.6, 0), category(u"p2"_qs, u"Read"_qs, 1800, 0.4, 0)});
    // Deleting a child takes it out of its parent, so the card does not delete the table again
    // when it goes itself.
    delete card.table();
    // The card still follows the menu at this point and has to get through the change without a
    // table to update.
    f.menu.handleSetFilter(u"p2"_qs);
    QCOMPARE(f.menu.projectIdsToHide(), (QSet<QString>{u"p2"_qs}));
}

void TestChartTables::tapTogglesTheFilter()
{
    MenuFixture f;
    // Two rows of unknown categories share an id: each tap still goes to the row under the pointer.
    ProgressChartDistribution card(f.menu, {category(u"p1"_qs, u"Work"_qs, 3600, 0.6, 0),
                                            category(u"p2"_qs, u"Read"_qs, 1800, 0.3, 0),
                                            category(u"p2"_qs, u"Read again"_qs, 600, 0.1, 0)});
    // A click on the card must not take the keyboard focus from where it was.
    QCOMPARE(card.focusPolicy(), Qt::NoFocus);
    QCOMPARE(card.table()->focusPolicy(), Qt::NoFocus);
    card.resize(500, card.heightForWidth(500));
    card.show();
    // The clicks go to points taken from the table's geometry, so the window has to be up and laid
    // out first.
    QVERIFY(QTest::qWaitForWindowExposed(&card));
    ChartTable* table = card.table();
    // `dy` counts from the top of the row's hit area: 3 falls in its padding of 10, 12 in the line
    // with check and title. The geometry is read at each call, so the point is right after a
    // change as well.
    const auto rowPoint = [table](int index, qreal dy) {
        const QRectF hit = table->geometry().rows[index].hit;
        return QPointF(hit.center().x(), hit.top() + dy).toPoint();
    };

    // A tap on the row's padding, above its check, counts.
    QTest::mouseClick(table, Qt::LeftButton, {}, rowPoint(1, 3));
    // Tapping row 1 hides p2, which unticks row 2 too, as both have that id.
    QCOMPARE(f.menu.projectIdsToHide(), (QSet<QString>{u"p2"_qs}));
    QCOMPARE(table->rows()[0].active, true);
    QCOMPARE(table->rows()[1].active, false);
    QCOMPARE(table->rows()[2].active, false);

    // The tap goes to the other row of the same id and takes back what the first one did: p2 is
    // shown again and both rows are ticked.
    QTest::mouseClick(table, Qt::LeftButton, {}, rowPoint(2, 12));
    QCOMPARE(f.menu.projectIdsToHide(), QSet<QString>());
    QVERIFY(table->rows()[0].active && table->rows()[1].active && table->rows()[2].active);

    // The header answers nothing.
    QTest::mouseClick(table, Qt::LeftButton, {}, QPoint(100, 3));
    QCOMPARE(f.menu.projectIdsToHide(), QSet<QString>());
}

// A tap needs its press and its release on the same row.
void TestChartTables::pressOnOneRowReleaseOnAnotherTapsNothing()
{
    MenuFixture f;
    ProgressChartDistribution card(
        f.menu, {category(u"p1"_qs, u"Work"_qs, 3600, 0.6, 0), category(u"p2"_qs, u"Read"_qs, 1800, 0.3, 0)});
    card.resize(500, card.heightForWidth(500));
    card.show();
    QVERIFY(QTest::qWaitForWindowExposed(&card));
    ChartTable* table = card.table();
    const QPoint first = table->geometry().rows[0].hit.center().toPoint();
    const QPoint second = table->geometry().rows[1].hit.center().toPoint();
    // Only the press picks the row. The release ends it wherever it comes, so pressedRow() is back
    // at -1 even though no tap was made.
    QTest::mousePress(table, Qt::LeftButton, {}, first);
    QCOMPARE(table->pressedRow(), 0);
    QTest::mouseRelease(table, Qt::LeftButton, {}, second);
    QCOMPARE(table->pressedRow(), -1);
    QCOMPARE(f.menu.projectIdsToHide(), QSet<QString>());
}

void TestChartTables::intentionRows()
{
    // The rest key as project id makes the bar grey. Other intentions take the colour of their
    // project.
    IntentionData rest = intention(u"Stretch"_qs, 300, 1, 0.1, REST_KEY);
    IntentionData work = intention(u"Write"_qs, 5400, 3, 0.9);
    work.project.hexColor = ColorHash(ColorHash::three);
    const ChartTableRow restRow = IntentionChart::row(rest);
    const ChartTableRow workRow = IntentionChart::row(work);
    QCOMPARE(restRow.barColor, DSGray());
    QCOMPARE(workRow.barColor, work.project.hexColor.color());
    // Share, sessions and time, in the order of the columns: 0.9 reads 90%, and 5400 seconds are
    // 1h 30min.
    QCOMPARE(workRow.figures, (QStringList{u"90%"_qs, u"3"_qs, u"1h 30min"_qs}));
    QCOMPARE(workRow.figureColors, (QList<ui::NamedColor>{DSGray(), DSGray(), DSBlack()}));
    QVERIFY(workRow.active);
    QCOMPARE(IntentionChart::format().columns[1].title, u"Session"_qs);
    QCOMPARE(IntentionChart::format().columns[1].width, 40.0);

    // Read only: a click on a row changes nothing.
    IntentionChart chart({work, rest});
    chart.resize(400, chart.heightForWidth(400));
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    // The spy has to be there before the click, since it counts only what is emitted after it was
    // made.
    QSignalSpy taps(chart.table(), &ChartTable::rowTapped);
    QTest::mouseClick(chart.table(), Qt::LeftButton, {},
                      chart.table()->geometry().rows[0].hit.center().toPoint());
    QCOMPARE(taps.count(), 0);
    QCOMPARE(chart.table()->pressedRow(), -1);
}

// With equal totals the order given has to stay. By title, "alpha" would come before "Beta", and
// by project the row of p2 would not stand between two of p1.
void TestChartTables::equalTotalsKeepTheGivenOrder()
{
    IntentionChart chart({intention(u"Beta"_qs, 600, 1, 0.25), intention(u"alpha"_qs, 600, 1, 0.25),
                          intention(u"Alpha"_qs, 600, 1, 0.25, u"p2"_qs),
                          intention(u"Gamma"_qs, 600, 1, 0.25)});
    QStringList titles;
    for (const ChartTableRow& row : chart.table()->rows())
        titles << row.title;
    QCOMPARE(titles, (QStringList{u"Beta"_qs, u"alpha"_qs, u"Alpha"_qs, u"Gamma"_qs}));
}

void TestChartTables::emptyCardsShowTitleAndHeaderOnly_data()
{
    QTest::addColumn<bool>("intentions");
    QTest::addColumn<QString>("title");

    QTest::newRow("distribution") << false << u"Category distribution"_qs;
    QTest::newRow("intention") << true << u"By intention"_qs;
}

// Both cards go through the same checks by way of QWidget, with the table and the title tag looked
// up among their descendants.
void TestChartTables::emptyCardsShowTitleAndHeaderOnly()
{
    QFETCH(bool, intentions);
    QFETCH(QString, title);

    MenuFixture f;
    std::unique_ptr<QWidget> card;
    if (intentions)
        card = std::make_unique<IntentionChart>(QList<IntentionData>{});
    else
        card = std::make_unique<ProgressChartDistribution>(f.menu, QList<ProgressChart>{});
    ChartTable* table = card->findChild<ChartTable*>();
    SmallPill* pill = card->findChild<SmallPill*>();
    // Both are used from here on, so a card without one of them has to end the test at this point.
    QVERIFY(table && pill);
    QCOMPARE(pill->displayedText(), title);
    QVERIFY(!pill->leftIcon());
    // Without rows the 20 points under the header go as well: the table is as high as its header's
    // line, rounded up to whole pixels.
    QCOMPARE(table->heightForWidth(400), int(std::ceil(oneLine(chartTableHeaderStyle()))));
    // 12 above, the title tag, 20, the header, 40 below; the intention card keeps 20 more outside.
    const int expected = 12 + pill->sizeHint().height() + 20 + table->heightForWidth(368) + 40 +
                         (intentions ? IntentionChart::bottomMargin : 0);
    // The table is asked for its height at 368, which is the card's 400 less 16 on either side.
    QCOMPARE(card->heightForWidth(400), expected);
    card->resize(400, expected);
    PainterWarnings warnings;
    grabView(*card, Appearance::light);
    QCOMPARE(warnings.take(), QStringList());
    // Reads what the grab just above painted, so it has to come after it.
    QCOMPARE(table->paintedRowCount(), 0);
    // The title tag sits at the trailing edge, 16 in.
    QCOMPARE(pill->mapTo(card.get(), QPoint(pill->width(), 0)).x(), 400 - 16);
}

void TestChartTables::onlyVisibleRowsArePainted()
{
    QList<IntentionData> data;
    for (int i = 0; i < 500; ++i)
        data << intention(u"Intention %1"_qs.arg(i), 600, 1, 0.002);
    QScrollArea area;
    // The chart takes the width of the area this way, and its height follows from its 500 rows,
    // far beyond the 400 points shown.
    area.setWidgetResizable(true);
    auto* chart = new IntentionChart(data);
    area.setWidget(chart);
    area.resize(600, 400);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    ChartTable* table = chart->table();
    // Painting waits for the event loop, so the count is polled instead of read once.
    QTRY_VERIFY(table->paintedRowCount() > 0);
    // A row takes at least 14 + 4 + 4 = 22 points, so about 18 fill a height of 400. Painting all
    // 500 would go far beyond the limit.
    QVERIFY2(table->paintedRowCount() < 20, qPrintable(QString::number(table->paintedRowCount())));

    // Scrolled to the end, the last row is among those painted, and still only a few.
    area.verticalScrollBar()->setValue(area.verticalScrollBar()->maximum());
    const ChartTableGeometry& geometry = table->geometry();
    // The part of the table its scroll area does not cut off, in the table's own coordinates, and
    // so comparable with the rows' frames.
    const QRect visible = table->visibleRegion().boundingRect();
    QVERIFY(visible.bottom() >= int(geometry.rows.last().hit.top()));
    QTRY_VERIFY(table->paintedRowCount() > 0);
    QVERIFY2(table->paintedRowCount() < 20, qPrintable(QString::number(table->paintedRowCount())));
}

void TestChartTables::screenshots_data()
{
    QTest::addColumn<Appearance>("appearance");
    test::addAppearanceRows();
}

void TestChartTables::screenshots()
{
    QFETCH(Appearance, appearance);

    MenuFixture f;
    // Matches the zeros p2 is given below: the menu unticks the row, while its figures come with
    // the data.
    f.menu.setProjectIdsToHide({u"p2"_qs});
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    ProgressChart rest = category(REST_KEY, u"Break"_qs, 1200, 0.1, 1500);
    // A chart's data holds a plain colour, which does not follow the appearance, so the grey is
    // picked here for the one being shown.
    rest.color = DSGray().resolved(appearance == Appearance::dark);
    // One row for each kind of change: 9000 after 4000 is a rise of 1.25, p2 has nothing either
    // time, 1800 after 0 has no ratio, and 1200 after 1500 is a fall of 0.2. The shares fit a
    // total of 12,000 seconds.
    layout->addWidget(new ProgressChartDistribution(
        f.menu, {category(u"p1"_qs, longTitle, 9000, 0.75, 4000), category(u"p2"_qs, u"Reading"_qs, 0, 0, 0),
                 category(u"p3"_qs, u"Exercise"_qs, 1800, 0.15, 0), rest}));
    // The intentions add up to 12,000 seconds too: 7200 is 0.6 of it, 3000 is 0.25 and 1800 is
    // 0.15.
    IntentionData work = intention(longTitle, 7200, 4, 0.6);
    work.project.hexColor = ColorHash(ColorHash::two);
    IntentionData mail = intention(u"Answer mail"_qs, 3000, 2, 0.25, u"p3"_qs);
    mail.project.hexColor = ColorHash(ColorHash::five);
    layout->addWidget(new IntentionChart({work, mail, intention(u"Stretch"_qs, 1800, 3, 0.15, REST_KEY)}));
    test::Backdrop backdrop(column, 16, 560);
    PainterWarnings warnings;
    // The rows' heights follow the width the cards get: the window takes its height once they have it.
    grabView(backdrop, appearance);
    // Delivers the layout requests still waiting after the first grab. Without them adjustSize()
    // could work from heights that belong to another width.
    QCoreApplication::sendPostedEvents();
    backdrop.adjustSize();
    // Grabbed again, so that the layout settles at the new height before the tables are checked
    // and the screenshot is saved.
    grabView(backdrop, appearance);
    // Each table must have just the height its final width asks for: less would cut off rows, more
    // would leave a gap.
    for (ChartTable* table : column->findChildren<ChartTable*>())
        QCOMPARE(table->height(), table->heightForWidth(table->width()));
    saveScreenshot(backdrop, u"hidden-category-long-titles"_qs);
    QCOMPARE(warnings.take(), QStringList());
}

// The main function made here creates the application object before any test runs, and
// initTestCase() relies on it for the translations.
QTEST_MAIN(TestChartTables)
#include "test_charttables.moc"
