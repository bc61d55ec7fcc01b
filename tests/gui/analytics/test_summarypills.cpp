/*
 * Checks the two summary pills of the analytics screen, their parts and the formatter of change
 * ratios, by building real widgets and reading back their texts, styles, geometry and grabbed
 * pixels. Expected figures start from one change value, which summary() spreads over the cells and
 * generateRatioString() is tested on directly. Counter tests go through an AnalyticsMenu: a tap
 * writes the set of hidden kinds there, and the counters are checked against that set. The default
 * locale has to be chosen before anything formats a percentage, so main() sets it first, and the
 * German figures are tested by starting this same program again with an environment variable set.
 */
#include "app/analytics/AnalyticsMenu.h"
#include "app/design/Palette.h"
#include "app/model/Localization.h"
#include "app/settings/SessionNotification.h"
#include "gui/analytics/DailyReportEmoji.h"
#include "gui/analytics/GenerateRatioString.h"
#include "gui/analytics/OverviewPill.h"
#include "gui/analytics/OverviewPillCell.h"
#include "gui/analytics/SmallCheck.h"
#include "gui/analytics/TotalFocusPill.h"
#include "gui/design/PillShell.h"
#include "gui/design/ViewFixtures.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/time/Clock.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "viewtest/ViewTest.h"

#include <QApplication>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <cmath>
#include <limits>

using namespace kairu;
using ui::Appearance;

// The data tables carry both types as columns, which QTest stores through the metatype system. The
// macro has to stand at global scope, outside the unnamed namespace below.
Q_DECLARE_METATYPE(ui::Appearance)
Q_DECLARE_METATYPE(kairu::RatioDirection)

namespace {

// Set in a child run of this test: the locale the percent formatter is made in.
constexpr char localeVariable[] = "KAIRU_TEST_LOCALE";

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// The arrows bring their own leading space, so an expected text is simply the figure plus an
// arrow, while the bare figure has no trailing space to trim.
const QString up = QStringLiteral(" \u2191");
const QString down = QStringLiteral(" \u2193");
const QString dash = QStringLiteral("\u2013");
const QString infinity = QStringLiteral("\u221E");

// One change value drives three cells: total focus takes it as it is, total break with the sign
// turned, the daily average halved. With 0.256 they come to 26%, -26% and, from 0.128, 13%. The
// other three entries carry 0 and are expected to show no figure.
AnalyticsSummary summary(double change)
{
    AnalyticsSummary s;
    s.totalFocusedNeutralDistracted = {12, 4, 2};
    s.totalFocus = {u"12h 30m"_qs, u"10h"_qs, change};
    s.totalBreak = {u"2h 5m"_qs, u"3h"_qs, -change};
    s.focusBreakRatio = {u"6.0/1"_qs, u"3.3/1"_qs, 0};
    s.averagePerDay = {u"1h 47m"_qs, u"1h 25m"_qs, change / 2};
    // One value is a translation key and the other a plain hyphen, so both the looked-up and the
    // unchanged path of a cell's value are covered.
    s.mostFocusedDOT = {u"$morning"_qs, u"-"_qs, 0};
    s.mostDistractedDOT = {u"-"_qs, u"-"_qs, 0};
    return s;
}

// The colour the cell's change figure is drawn in.
ui::NamedColor metaColor(const OverviewPillCell& cell)
{
    return cell.metaText()->textStyle().color;
}

// The ancestor must really be a parent of the widget, directly or further up, as mapTo() requires.
// The right() and bottom() of the result are the last pixels inside, hence the corrections by 1
// where gaps are measured.
QRect rectIn(const QWidget* widget, const QWidget* ancestor)
{
    return QRect(widget->mapTo(ancestor, QPoint()), widget->size());
}

// The menu the counters write into, over a defaults file of its own.
struct MenuFixture
{
    // Member order matters: the defaults need the directory's path, and the menu needs the
    // defaults and the clock. Destruction runs backwards, so the menu goes first and the directory
    // is removed last.
    QTemporaryDir dir;
    std::shared_ptr<UserDefaults> defaults =
        std::make_shared<UserDefaults>(dir.filePath(QStringLiteral("standard.json")));
    ManualClock clock{QDateTime(QDate(2026, 3, 11), QTime(10, 0))};
    AnalyticsMenu menu{defaults, clock, SessionNotification::shared()};
};

// Clicks near the top left corner on purpose. Without a position QTest clicks the centre, which
// would not show that the edge of a counter reacts too.
void tap(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(3, 3));
}

} // namespace

// QTest pairs each test with its data by name: a slot called x takes its rows from x_data.
// Renaming one of the two without the other leaves the test without its rows.
class TestSummaryPills : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before all other slots, data functions included. cellLooks_data() already looks up a
    // translation while it builds its rows, so the translations must be installed by then. A
    // failure here keeps the remaining tests from running.
    void initTestCase()
    {
        initViewTests();
        QVERIFY(installTranslations(*qApp));
    }

    void ratioString_data();
    void ratioString();
    void ratioStringInAnotherLocale();
    void cellLooks_data();
    void cellLooks();
    void overviewPillCells_data();
    void overviewPillCells();
    void counterTapTogglesOnlyItsKind();
    void filterChangeAfterACounterWentFirst();
    void counts_data();
    void counts();
    void inactiveCounterDimmedAsAWhole();
    void longCaptionCutToOneLine();
    void pillShellSpansTheWidthAndAddsNothing();
    void smallCheckKeepsItsRectangle_data();
    void smallCheckKeepsItsRectangle();
    void screenshots_data();
    void screenshots();
};

void TestSummaryPills::ratioString_data()
{
    QTest::addColumn<double>("ratio");
    QTest::addColumn<QString>("text");
    QTest::addColumn<RatioDirection>("direction");
    QTest::addColumn<QString>("figure");

    // The figures in the locale of this run: English unless a parent run chose another.
    const bool german = qgetenv(localeVariable) == "de_DE";
    // German puts a no-break space before the percent sign and groups with a dot, so both
    // spellings are written out instead of being derived from a QLocale, which would repeat the
    // work under test.
    const auto percent = [german](const char* english, const char* inGerman) {
        return QString::fromUtf8(german ? inGerman : english);
    };
    const QString inf_ = infinity;
    // No change and no meaningful ratio look the same: a dash without an arrow.
    QTest::newRow("zero") << 0.0 << dash << RatioDirection::level << dash;
    QTest::newRow("not a number") << notANumber << dash << RatioDirection::level << dash;
    QTest::newRow("infinity") << inf << inf_ + up << RatioDirection::increased << inf_;
    // An infinite ratio counts as a rise whatever its sign. The "nothing before" row of
    // overviewPillCells depends on this for the break cell, which gets the negated change.
    QTest::newRow("minus infinity") << -inf << inf_ + up << RatioDirection::increased << inf_;
    // The cut-off lies at 1000: from there the infinity sign is expected, while 999.9 just below
    // is still spelled out as 99,990%.
    QTest::newRow("1000") << 1000.0 << inf_ + up << RatioDirection::increased << inf_;
    QTest::newRow("999.9") << 999.9 << percent("99,990%", "99.990\u00A0%") + up << RatioDirection::increased
                           << percent("99,990%", "99.990\u00A0%");
    // Direction follows the ratio itself and not the rounded figure: 0.004 is 0.4%, rounds to 0%
    // and still points up.
    QTest::newRow("0.004, a rise of 0 %")
        << 0.004 << percent("0%", "0\u00A0%") + up << RatioDirection::increased << percent("0%", "0\u00A0%");
    QTest::newRow("0.256") << 0.256 << percent("26%", "26\u00A0%") + up << RatioDirection::increased
                           << percent("26%", "26\u00A0%");
    QTest::newRow("-0.5") << -0.5 << percent("-50%", "-50\u00A0%") + down << RatioDirection::decreased
                          << percent("-50%", "-50\u00A0%");
    // The mirrored case: -0.4% rounds to zero but keeps its minus sign and its downward arrow.
    QTest::newRow("-0.004") << -0.004 << percent("-0%", "-0\u00A0%") + down << RatioDirection::decreased
                            << percent("-0%", "-0\u00A0%");
}

void TestSummaryPills::ratioString()
{
    QFETCH(double, ratio);
    QFETCH(QString, text);
    QFETCH(RatioDirection, direction);
    QFETCH(QString, figure);
    const RatioString result = generateRatioString(ratio);
    QCOMPARE(result.text, text);
    QCOMPARE(result.direction, direction);
    QCOMPARE(result.figure, figure);
    // Only a rise is coloured. A fall is grey like no change at all, so the arrow and the sign
    // alone tell those two apart.
    QCOMPARE(color(result.direction), direction == RatioDirection::increased ? DSGreen() : DSGray());
}

// The formatter keeps the locale it was first made in: another locale runs in a process of its own.
void TestSummaryPills::ratioStringInAnotherLocale()
{
    // Stops a full run that was itself started with the variable set. The child below is asked for
    // ratioString alone and so does not come through here.
    if (!qEnvironmentVariableIsEmpty(localeVariable))
        QSKIP("the child run itself");
    QProcess child;
    // Starts from a copy of the current environment, so the child keeps settings such as the Qt
    // platform plugin and differs only in the locale variable.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(localeVariable), QStringLiteral("de_DE"));
    child.setProcessEnvironment(environment);
    // Error output is merged into standard output, so the readAll() below puts everything the
    // child printed into the failure message.
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("ratioString")});
    // Also false when the child could not be started; otherwise it is given two minutes.
    QVERIFY(child.waitForFinished(120000));
    QVERIFY2(child.exitCode() == 0, child.readAll().constData());
}

void TestSummaryPills::cellLooks_data()
{
    // The "meta" column is what the cell is given, "shownMeta" what it must display. They differ
    // where the direction overrules the figure and where the figure is a translation key.
    QTest::addColumn<RatioDirection>("direction");
    QTest::addColumn<QString>("meta");
    QTest::addColumn<QString>("shownMeta");
    QTest::addColumn<qreal>("metaSize");
    QTest::addColumn<bool>("green");

    QTest::newRow("increased") << RatioDirection::increased << u"26%"_qs + up << u"26%"_qs + up << 12.0
                               << true;
    QTest::newRow("decreased: grey, not red")
        << RatioDirection::decreased << u"-50%"_qs + down << u"-50%"_qs + down << 12.0 << false;
    QTest::newRow("level") << RatioDirection::level << dash << dash << 12.0 << false;
    QTest::newRow("void: a hyphen whatever the figure")
        << RatioDirection::void_ << u"26%"_qs + up << u"-"_qs << 12.0 << false;
    // The unknown direction is what cells without any comparison use: no text, but a small line
    // that still takes up height.
    QTest::newRow("unknown: an empty 7-point line")
        << RatioDirection::unknown << QString() << QString() << 7.0 << false;
    QTest::newRow("a key as the figure is looked up")
        << RatioDirection::level << u"$today"_qs << localizedString(u"$today"_qs) << 12.0 << false;
}

void TestSummaryPills::cellLooks()
{
    QFETCH(RatioDirection, direction);
    QFETCH(QString, meta);
    QFETCH(QString, shownMeta);
    QFETCH(qreal, metaSize);
    QFETCH(bool, green);

    OverviewPillCell cell(meta, direction, u"$evening"_qs, u"$most_focused"_qs);
    QCOMPARE(cell.metaText()->text(), shownMeta);
    QCOMPARE(metaColor(cell), green ? DSGreen() : DSGray());
    QCOMPARE(cell.metaText()->textStyle().size, metaSize);
    QCOMPARE(cell.metaText()->textStyle().design, ui::FontDesign::monospaced);
    QCOMPARE(cell.metaText()->textStyle().weight, ui::FontWeight::bold);
    // Part-of-day keys translate; the name is translated, then upper-cased.
    QCOMPARE(cell.titleText()->text(), localizedString(u"$evening"_qs));
    // Guards the comparison above, which would also hold if the key had no translation and came
    // back unchanged.
    QVERIFY(cell.titleText()->text() != u"$evening"_qs);
    QCOMPARE(cell.subtitleText()->text(), localizedString(u"$most_focused"_qs).toUpper());
    // Even an empty figure keeps its line: the value does not move up.
    cell.resize(cell.sizeHint());
    // The cell is never shown, so its layout has to be activated by hand before the heights of its
    // texts mean anything.
    cell.layout()->activate();
    // A text line may have a fractional height while a widget has whole pixels, so the expected
    // height is rounded up.
    const int lineHeight =
        int(std::ceil(ui::TextLayout(QString(), cell.metaText()->textStyle()).lineHeight()));
    QCOMPARE(cell.metaText()->height(), lineHeight);
    for (const ui::Text* text : {cell.metaText(), cell.titleText(), cell.subtitleText()})
        QCOMPARE(text->textStyle().lineLimit, std::optional<int>(1));
}

void TestSummaryPills::overviewPillCells_data()
{
    // The lists follow the order of cells(): total focus, daily average, most focused, then total
    // break, focus to break, most distracted.
    QTest::addColumn<double>("change");
    QTest::addColumn<bool>("renderMeta");
    QTest::addColumn<QStringList>("metas");
    QTest::addColumn<QList<bool>>("green");

    QTest::newRow("with change") << 0.256 << true << QStringList{u"26%"_qs + up,    u"13%"_qs + up, QString(),
                                                                 u"-26%"_qs + down, QString(),      QString()}
                                 << QList<bool>{true, true, false, false, false, false};
    // Without rendered figures, the three cells that have a change turn to grey hyphens, while the
    // three without one stay empty and gain no hyphen.
    QTest::newRow("current period: hyphens whatever the change")
        << 0.256 << false << QStringList{u"-"_qs, u"-"_qs, QString(), u"-"_qs, QString(), QString()}
        << QList<bool>{false, false, false, false, false, false};
    // Half of infinity is still infinity, and minus infinity counts as a rise, so all three
    // figures become the same green sign, the break cell included.
    QTest::newRow("nothing before") << inf << true << QStringList{infinity + up, infinity + up, QString(),
                                                                  infinity + up, QString(),     QString()}
                                    << QList<bool>{true, true, false, true, false, false};
}

void TestSummaryPills::overviewPillCells()
{
    QFETCH(double, change);
    QFETCH(bool, renderMeta);
    QFETCH(QStringList, metas);
    QFETCH(QList<bool>, green);

    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* shown_ = new OverviewPill(summary(change), renderMeta);
    // Adding the pill to the layout makes the host its parent, so the host on the stack deletes
    // it.
    layout->addWidget(shown_);
    host.resize(700, host.sizeHint().height());
    host.show();
    // Activating the layout places the pill, and the posted events then let layouts further inside
    // settle. Measuring earlier could read stale rectangles.
    layout->activate();
    QCoreApplication::sendPostedEvents();
    const OverviewPill& pill = *shown_;
    QCOMPARE(pill.width(), 700);
    const QList<OverviewPillCell*>& cells = pill.cells();
    // Everything below indexes the cells and the expected lists up to six. A failed QCOMPARE
    // leaves the function, so a wrong count cannot lead to an access out of range.
    QCOMPARE(cells.size(), 6);
    QStringList shown;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        shown << cells[i]->metaText()->text();
        QCOMPARE(metaColor(*cells[i]), green[i] ? DSGreen() : DSGray());
    }
    QCOMPARE(shown, metas);
    const QStringList titles{u"12h 30m"_qs, u"1h 47m"_qs, localizedString(u"$morning"_qs),
                             u"2h 5m"_qs,   u"6.0/1"_qs,  u"-"_qs};
    const QStringList names{u"$total_focus"_qs, u"$avg_focus/day"_qs, u"$most_focused"_qs,
                            u"$total_break"_qs, u"$focus/break"_qs,   u"$most_distracted"_qs};
    for (qsizetype i = 0; i < cells.size(); ++i) {
        QCOMPARE(cells[i]->titleText()->text(), titles[i]);
        QCOMPARE(cells[i]->subtitleText()->text(), localizedString(names[i]).toUpper());
    }
    // Three equal shares of each row, inside the padding; the rows 20 apart, standing on their feet.
    const int inner = 700 - 2 * OverviewPill::horizontalPadding;
    // The inner width need not divide by three, so a cell may be one pixel off its share. Only the
    // first cell of a row starts at the padding; the others begin on the pixel right after their
    // neighbour, with no gap between them.
    for (qsizetype i = 0; i < cells.size(); ++i) {
        const QRect r = rectIn(cells[i], &pill);
        QVERIFY2(std::abs(r.width() - inner / 3) <= 1, qPrintable(QString::number(r.width())));
        if (i % 3 == 0)
            QCOMPARE(r.left(), OverviewPill::horizontalPadding);
        else
            QCOMPARE(r.left(), rectIn(cells[i - 1], &pill).right() + 1);
    }
    // Cell 2 has the empty 7-point line and is therefore lower than cell 0 with its 12-point
    // figure. Equal bottoms prove that a row is aligned at its lower edge.
    QCOMPARE(rectIn(cells[0], &pill).bottom(), rectIn(cells[2], &pill).bottom());
    // bottom() is the last pixel inside, so the gap is one less than the difference: a bottom at
    // 59 and a top at 80 leave 20 free rows.
    QCOMPARE(rectIn(cells[3], &pill).top() - rectIn(cells[0], &pill).bottom() - 1, OverviewPill::rowSpacing);
}

// A stack that drops a pill spreads its deletion over several turns, children first: the filter may change
// while the pill is left with some of its counters.
void TestSummaryPills::filterChangeAfterACounterWentFirst()
{
    MenuFixture f;
    TotalFocusPill pill(f.menu, 3, 2, 1);
    // Fetched before the deletion, so the test does not depend on what happens to the list
    // afterwards.
    DailyReportEmoji* kept = pill.counters()[1];
    delete pill.counters()[0];
    // The change must reach the counter that is left without touching the deleted one. Hiding both
    // kinds makes the effect visible on the survivor.
    f.menu.setSessionTaskTypeToHide({SessionTaskType::fullFocus, SessionTaskType::partialFocus});
    QVERIFY(!kept->isActive());
}

void TestSummaryPills::counterTapTogglesOnlyItsKind()
{
    MenuFixture f;
    // This kind has no counter in the pill. Hidden from the start, it shows that a tap adds to and
    // removes from the set instead of replacing it.
    f.menu.setSessionTaskTypeToHide({SessionTaskType::rest});
    TotalFocusPill pill(f.menu, 3, 2, 1);
    pill.resize(600, pill.sizeHint().height());
    pill.show();
    const QList<DailyReportEmoji*>& counters = pill.counters();
    QCOMPARE(counters.size(), 3);
    const QList<SessionTaskType> kinds{SessionTaskType::fullFocus, SessionTaskType::partialFocus,
                                       SessionTaskType::endEarly};
    // Each round taps twice, to hide and to show again, so the next counter starts from the same
    // set with only the rest kind in it.
    for (qsizetype i = 0; i < counters.size(); ++i) {
        QCOMPARE(counters[i]->focusPolicy(), Qt::NoFocus);
        QCOMPARE(counters[i]->caption()->text(), toLabel(kinds[i], true).text());
        QCOMPARE(counters[i]->emojiText()->text(), toEmoji(kinds[i]));
        tap(counters[i]);
        QCOMPARE(f.menu.sessionTaskTypeToHide(), (QSet<SessionTaskType>{SessionTaskType::rest, kinds[i]}));
        QVERIFY(!counters[i]->isActive());
        QVERIFY(!counters[i]->check()->isActive());
        // A hidden kind keeps its count.
        QCOMPARE(counters[i]->countText()->text(), QString::number(3 - i));
        // The other two counters must stay active. With i at 1, only index 1 may be inactive.
        for (qsizetype j = 0; j < counters.size(); ++j)
            QCOMPARE(counters[j]->isActive(), j != i);
        tap(counters[i]);
        QCOMPARE(f.menu.sessionTaskTypeToHide(), QSet<SessionTaskType>{SessionTaskType::rest});
        QVERIFY(counters[i]->isActive());
    }
    // The far corner of a counter is as tappable as its middle.
    QTest::mouseClick(counters[1], Qt::LeftButton, {},
                      QPoint(counters[1]->width() - 2, counters[1]->height() - 2));
    QCOMPARE(f.menu.sessionTaskTypeToHide(),
             (QSet<SessionTaskType>{SessionTaskType::rest, SessionTaskType::partialFocus}));
}

void TestSummaryPills::counts_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("shown");
    QTest::newRow("zero") << 0 << u"0"_qs;
    QTest::newRow("negative") << -3 << u"-3"_qs;
    QTest::newRow("large, no grouping") << 1'234'567 << u"1234567"_qs;
}

// The counter is built while German is the default locale, which would write the large count as
// 1.234.567. The expected digits without dots show that the count does not go through locale
// grouping.
void TestSummaryPills::counts()
{
    QFETCH(int, count);
    QFETCH(QString, shown);
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    DailyReportEmoji counter(toEmoji(SessionTaskType::fullFocus), count, u"$focused %1"_qs, true);
    // Restored before the first comparison: a failing QCOMPARE returns at once and would leave
    // German as the default for the tests that follow.
    QLocale::setDefault(before);
    QCOMPARE(counter.countText()->text(), shown);
    QCOMPARE(counter.countText()->textStyle().size, 16.0);
    QCOMPARE(counter.countText()->textStyle().weight, ui::FontWeight::medium);
    QCOMPARE(counter.countText()->textStyle().color, DSBlack());
}

void TestSummaryPills::inactiveCounterDimmedAsAWhole()
{
    MenuFixture f;
    TotalFocusPill pill(f.menu, 5, 5, 5);
    pill.resize(600, pill.sizeHint().height());
    pill.show();
    QCoreApplication::sendPostedEvents();
    DailyReportEmoji* counter = pill.counters()[0];
    const QRect emoji = rectIn(counter->emojiText(), &pill);
    // The picture of the active state has to be taken before the tap, since the dimmed one is
    // compared with it pixel by pixel.
    const QImage active = grabView(pill, Appearance::light);
    QCOMPARE(ui::layer(counter)->state().opacity, 1.0);

    tap(counter);
    QCOMPARE(ui::layer(counter)->state().opacity, DailyReportEmoji::inactiveOpacity);
    // Nothing inside carries a dimming of its own: one layer dims it all.
    for (QWidget* child : counter->findChildren<QWidget*>())
        if (auto* layer = qobject_cast<ui::Layer*>(child->graphicsEffect()))
            QCOMPARE(layer->state().opacity, 1.0);
    const QImage dimmed = grabView(pill, Appearance::light);
    const QColor card = DSCard().resolved(false);
    // The emoji's most coloured pixel, then the same pixel dimmed over the card.
    QPoint strongest;
    // Starts below any possible distance, so even a pixel in the exact card colour sets a
    // position.
    int best = -1;
    // Distance is the sum of the differences in red, green and blue. The pixel farthest from the
    // card changes most when dimmed, which gives the comparison below the clearest signal.
    for (int y = emoji.top(); y <= emoji.bottom(); ++y)
        for (int x = emoji.left(); x <= emoji.right(); ++x) {
            const QColor c = active.pixelColor(x, y);
            const int distance = std::abs(c.red() - card.red()) + std::abs(c.green() - card.green()) +
                                 std::abs(c.blue() - card.blue());
            if (distance > best) {
                best = distance;
                strongest = QPoint(x, y);
            }
        }
    // An emoji that was not drawn leaves pixels close to the card colour and would make the
    // dimming check pass without testing anything.
    QVERIFY2(best > 150, "the emoji is drawn");
    const QColor was = active.pixelColor(strongest);
    // Mixes 60% of the old pixel with 40% of the card: a channel at 200 over a card channel at 250
    // gives 120 + 100 = 220. The shares are written out, so they must be changed along with
    // DailyReportEmoji::inactiveOpacity.
    const QColor want(int(std::lround(was.red() * 0.6 + card.red() * 0.4)),
                      int(std::lround(was.green() * 0.6 + card.green() * 0.4)),
                      int(std::lround(was.blue() * 0.6 + card.blue() * 0.4)));
    QVERIFY2(colorsMatch(dimmed.pixelColor(strongest), want, 8),
             qPrintable(dimmed.pixelColor(strongest).name() + u" != "_qs + want.name()));
    // The other counters are untouched.
    const QPoint other = rectIn(pill.counters()[1]->emojiText(), &pill).center();
    QCOMPARE(dimmed.pixelColor(other), active.pixelColor(other));
}

void TestSummaryPills::longCaptionCutToOneLine()
{
    const QString caption =
        QStringLiteral("A caption far longer than any counter could ever show on one line");
    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* counter = new DailyReportEmoji(toEmoji(SessionTaskType::endEarly), 7, caption, true);
    layout->addWidget(counter);
    // Far narrower than the caption, so the caption's natural width must not force the counter
    // wider than its host.
    host.resize(120, host.sizeHint().height());
    host.show();
    layout->activate();
    // Cutting is a matter of drawing only; the widget still returns the full text.
    QCOMPARE(counter->caption()->text(), caption);
    QVERIFY(counter->width() <= 120);
    // Lays the caption out once more with the widget's own style and final width, to learn the
    // number of lines and whether the text was cut.
    const ui::TextLayout text(caption, counter->caption()->textStyle(), counter->caption()->width());
    QCOMPARE(text.lineCount(), 1);
    QVERIFY(text.isTruncated());
    QVERIFY(counter->caption()->width() <= 120);
}

void TestSummaryPills::pillShellSpansTheWidthAndAddsNothing()
{
    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget;
    content->setFixedSize(80, 50);
    auto* shell = new PillShell({content});
    layout->addWidget(shell);
    // Takes up the 250 pixels left of the host's height, so the shell keeps the height of its
    // content.
    layout->addStretch();
    host.resize(700, 300);
    host.show();
    layout->activate();
    QCOMPARE(shell->size(), QSize(700, 50));
    // The content is centred: (700 - 80) / 2 = 310. Its top at 0 and the shell's height of 50 show
    // that the shell adds no padding.
    QCOMPARE(rectIn(content, shell), QRect(310, 0, 80, 50));
    // The card look: its fill inside, a 1-point border at its edge.
    const QImage image = grabView(*shell, Appearance::light);
    // The fill is probed well left of the content, the border at a point inside the content's
    // rectangle, since the content starts at the top edge too. An empty text is expected back, so
    // a mismatch appears in the failure output.
    QCOMPARE(checkPixels(image,
                         {{u"fill"_qs, QPoint(20, 25), DSCard().resolved(false)},
                          {u"border"_qs, QPoint(350, 0), DSBorder().resolved(false)}},
                         12),
             QString());
}

void TestSummaryPills::smallCheckKeepsItsRectangle_data()
{
    QTest::addColumn<bool>("isActive");
    QTest::addColumn<Appearance>("appearance");
    QTest::newRow("ticked, light") << true << Appearance::light;
    QTest::newRow("empty, light") << false << Appearance::light;
    QTest::newRow("ticked, dark") << true << Appearance::dark;
}

// Ticked and empty checks must take the same 14 by 14 points, so that toggling one never shifts
// its neighbours.
void TestSummaryPills::smallCheckKeepsItsRectangle()
{
    QFETCH(bool, isActive);
    QFETCH(Appearance, appearance);
    const bool dark = appearance == Appearance::dark;
    // On a host in the card colour, so the ring's outer half shows past the check's edges.
    test::Backdrop host(new SmallCheck(isActive), 10);
    auto* check = host.findChild<SmallCheck*>();
    QCOMPARE(check->sizeHint(), QSize(14, 14));
    const QImage image = grabView(host, appearance);
    QCOMPARE(check->size(), QSize(14, 14));
    const QPoint origin = check->mapTo(&host, QPoint());
    const QColor ring = DSLightGray().resolved(dark);
    // The ring is centred on the widget's edge, so x = 0 and x = -1 must both show it. The corner
    // is farther from the centre than the radius of 7 and belongs to the backdrop.
    QCOMPARE(checkPixels(image,
                         {{u"ring, inner half"_qs, origin + QPoint(0, 7), ring},
                          {u"ring, outer half"_qs, origin + QPoint(-1, 7), ring},
                          {u"disc"_qs, origin + QPoint(3, 7), DSWhite().resolved(dark)},
                          {u"round: the corner shows the backdrop"_qs, origin + QPoint(0, 0),
                           DSBackground().resolved(dark)}},
                         24),
             QString());
    // Counts the pixels in a 9 by 9 square inside the disc that are clearly not its colour. More
    // than four of them mean a tick; the margin allows for a few stray ones.
    int markPixels = 0;
    for (int y = 3; y < 12; ++y)
        for (int x = 3; x < 12; ++x)
            markPixels +=
                colorsMatch(image.pixelColor(origin + QPoint(x, y)), DSWhite().resolved(dark), 40) ? 0 : 1;
    QCOMPARE(markPixels > 4, isActive);
    check->setActive(!isActive);
    QCOMPARE(check->sizeHint(), QSize(14, 14));
    // geometry() is relative to the parent and origin to the host, so the two can be compared only
    // while the check sits at the same offset in both.
    QCOMPARE(check->geometry().topLeft(), origin);
}

void TestSummaryPills::screenshots_data()
{
    QTest::addColumn<Appearance>("appearance");
    QTest::addColumn<bool>("withChange");
    QTest::newRow("with change, light") << Appearance::light << true;
    QTest::newRow("with change, dark") << Appearance::dark << true;
    QTest::newRow("current period, light") << Appearance::light << false;
    QTest::newRow("current period, dark") << Appearance::dark << false;
}

void TestSummaryPills::screenshots()
{
    QFETCH(Appearance, appearance);
    QFETCH(bool, withChange);
    // Created before any widget, so it is already in place while they are built and painted. The
    // comparison at the end is the only assertion here and requires that no warning was collected.
    PainterWarnings warnings;
    // Declared before the backdrop and so destroyed after it; the pill keeps working on this menu
    // while the widgets exist.
    MenuFixture f;
    // One kind is hidden so that the picture shows a dimmed counter next to active ones.
    f.menu.setSessionTaskTypeToHide({SessionTaskType::endEarly});
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(new OverviewPill(summary(0.256), withChange));
    layout->addWidget(new TotalFocusPill(f.menu, 12, 4, 2));
    test::Backdrop backdrop(column, 16, 560);
    // The returned image is not needed, but this is the call that is given the appearance;
    // saveScreenshot() receives only the widget and a name.
    grabView(backdrop, appearance);
    saveScreenshot(backdrop, withChange ? u"with-change"_qs : u"current-period"_qs);
    QCOMPARE(warnings.take(), QStringList{});
}

int main(int argc, char** argv)
{
    // The locale is set before any test can format a percentage, because the formatter keeps the
    // first one it meets. Without the variable it is fixed to US English, so the expected figures
    // do not depend on the machine.
    const QByteArray locale = qgetenv(localeVariable);
    QLocale::setDefault(locale.isEmpty() ? QLocale(QLocale::English, QLocale::UnitedStates)
                                         : QLocale(QString::fromLatin1(locale)));
    QApplication app(argc, argv);
    TestSummaryPills test;
    // The arguments are passed on, which lets the child run name a single test. The result is the
    // number of failures and becomes the exit code the parent run checks for 0.
    return QTest::qExec(&test, argc, argv);
}

#include "test_summarypills.moc"
