/*
 * Tests the strip of selectable periods: cell placement, label wording and shrinking, and how
 * clicks, swipes and window width change it. The simpler tests call the geometry and label
 * functions or one cell directly. The others use a fixture that joins a slide show model, a window
 * observer and the strip on a virtual clock. There, input goes in through the widgets, the fixture
 * settles posted events and animation, and the test then compares the model's selected date with
 * the cells that are lit.
 */
#include "app/analytics/PeriodCellLabel.h"
#include "app/analytics/TimeSlideShowGenerator.h"
#include "app/main/MainWindowObserver.h"
#include "gui/analytics/PeriodStrip.h"
#include "gui/analytics/PeriodStripCell.h"
#include "gui/analytics/ShrinkToFit.h"
#include "gui/design/PagedView.h"
#include "platform/ui/SlotFixture.h"
#include "platform/ui/TextLayout.h"
#include "viewtest/ViewTest.h"

#include <QCursor>
#include <QTest>
#include <algorithm>

using namespace kairu;
using namespace std::chrono_literals;

Q_DECLARE_METATYPE(kairu::AnalyticsDateRange)

namespace {

// Midnight unless an hour is given, so dates built here compare equal to period starts that carry
// no time of day.
QDateTime day(int year, int month, int dayOfMonth, int hour = 0)
{
    return QDateTime(QDate(year, month, dayOfMonth), QTime(hour, 0));
}

// Wednesday 11 March 2026, mid-morning.
const QDateTime now = day(2026, 3, 11, 10);

// A period strip over a pager of its own kind on virtual time, in a window as wide as asked.
struct StripFixture : test::VirtualAnimator
{
    StripFixture(const AnalyticsDateRange& kind, int width) : observer(double(width))
    {
        // Moves the real pointer far from the test window, so that it does not hover a cell by
        // accident.
        QCursor::setPos(QPoint(5000, 5000));
        // The clock must be set before the slide show is built on it, or the periods would be laid
        // out around another day.
        clock.set(now);
        slideShow = std::make_unique<TimeSlideShowGenerator>(kind, clock);
        strip = std::make_unique<PeriodStrip>(animator, *slideShow, observer);
        strip->resize(width, PeriodStrip::stripHeight);
    }
    bool show()
    {
        // Reports success instead of verifying here, because a failed QVERIFY returns only from
        // the function it stands in; the caller verifies and so stops the test.
        strip->show();
        return QTest::qWaitForWindowExposed(strip.get());
    }
    void settle()
    {
        // Delivers what is already queued for the pager, lets two seconds of virtual time finish
        // the animations, then delivers what those queued in turn. Without the last step a test
        // could look at the strip before it has caught up.
        QCoreApplication::sendPostedEvents(strip->pager());
        scheduler.advance(2s);
        QCoreApplication::sendPostedEvents(strip->pager());
    }
    // The cells of the row on show, left to right.
    QList<PeriodStripCell*> row() const
    {
        QList<PeriodStripCell*> cells = strip->rowOnShow();
        // Sorted by position, since the tests take first() and last() to mean the leftmost and
        // rightmost cell.
        std::sort(cells.begin(), cells.end(), [](auto* a, auto* b) { return a->x() < b->x(); });
        return cells;
    }
    QList<QDateTime> highlighted() const
    {
        // Collects all lit cells, not just one, so that comparing with a one-element list also
        // fails when none or two are lit.
        QList<QDateTime> dates;
        for (PeriodStripCell* cell : row())
            if (cell->isSelected())
                dates << cell->date();
        return dates;
    }
    void swipe(int dx)
    {
        PagedView* pager = strip->pager();
        // Kept in global coordinates, because the child under the pointer may slide along with the
        // page; its local position is worked out afresh for every event.
        const QPoint start = pager->mapToGlobal(QPoint(pager->width() / 2, PeriodStrip::stripHeight / 2));
        QWidget* target = pager->childAt(pager->mapFromGlobal(start));
        QVERIFY(target);
        QTest::mousePress(target, Qt::LeftButton, {}, target->mapFromGlobal(start));
        // Splits the drag into four moves 100 ms apart: a dx of 400 goes through 100, 200, 300 and
        // 400, so the pager sees a gradual movement in virtual time. A positive dx turns back, a
        // negative one forward.
        for (int i = 1; i <= 4; ++i) {
            scheduler.advance(100ms);
            QTest::mouseMove(target, target->mapFromGlobal(start + QPoint(dx * i / 4, 0)));
        }
        QTest::mouseRelease(target, Qt::LeftButton, {}, target->mapFromGlobal(start + QPoint(dx, 0)));
        settle();
    }

    // Declaration order matters: members are destroyed in reverse, so the strip goes before the
    // slide show and observer it was built on, and the inherited animator goes last.
    MainWindowObserver observer;
    std::unique_ptr<TimeSlideShowGenerator> slideShow;
    std::unique_ptr<PeriodStrip> strip;
};

const QList<std::pair<const char*, AnalyticsDateRange>> kinds{
    {"week", AnalyticsDateRange::weekly()},
    {"month", AnalyticsDateRange::monthly()},
    {"28 days", AnalyticsDateRange::custom(28)},
};

} // namespace

// The strips of the week, month and custom kinds on their own: where the cells go, what they say and how it
// fits, the highlight, and what a click and a turn select.
class TestPeriodStrip : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initViewTests(); }

    void rowGeometry_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("compact");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("cellWidth");
        QTest::addColumn<int>("gap");
        // Wide rows stop growing at 120 and centre; narrow ones share what is left after the padding.
        QTest::newRow("wide, room to spare") << 900 << false << 134 << 120 << 8;
        // After 24 of padding on both sides and four gaps of 8, 560 leaves 480, or 96 for each of
        // five cells. At 900 the cells stop at 120: the row is 5 * 120 + 4 * 8 = 632 wide and
        // starts at (900 - 632) / 2 = 134.
        QTest::newRow("wide, cells shrink") << 560 << false << 24 << 96 << 8;
        // 400 - 48 - 4 * 4 = 336, which is 67.2 a cell and rounds down to 67. At 250 the share
        // would be 37, so the minimum of 50 applies: the row is 266 wide and starts at (250 - 266)
        // / 2 = -8.
        QTest::newRow("compact") << 400 << true << 24 << 67 << 4;
        // Too narrow even at 50 each: the row stays centred and runs past both edges.
        QTest::newRow("compact, at the least") << 250 << true << -8 << 50 << 4;
    }
    void rowGeometry()
    {
        QFETCH(int, width);
        QFETCH(bool, compact);
        QFETCH(int, left);
        QFETCH(int, cellWidth);
        QFETCH(int, gap);
        const QList<QRect> cells = periodStripRowGeometry(width, 5, compact);
        QCOMPARE(cells.size(), 5);
        QCOMPARE(cells.first().left(), left);
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(cells[i].width(), cellWidth);
            QCOMPARE(cells[i].top(), 1);
            QCOMPARE(cells[i].height(), 50);
            // QRect::right() is left + width - 1, hence the extra 1 to get the true gap.
            if (i > 0)
                QCOMPARE(cells[i].left() - cells[i - 1].right() - 1, gap);
        }
    }

    void labels_data()
    {
        QTest::addColumn<AnalyticsDateRange>("kind");
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<bool>("compact");
        QTest::addColumn<QString>("upper");
        QTest::addColumn<QString>("lower");
        QTest::addColumn<qreal>("size");
        // A range label ends on its last included day: a week from 9 March ends on the 15th, and
        // 28 days from 12 February end on 11 March. The arrow appears only in the wide form.
        const QDateTime monday = day(2026, 3, 9);
        QTest::newRow("week, wide") << AnalyticsDateRange::weekly() << monday << false << u"Mar 09 →"_qs
                                    << u"Mar 15"_qs << 14.0;
        QTest::newRow("week, compact")
            << AnalyticsDateRange::weekly() << monday << true << u"Mar 09"_qs << u"Mar 15"_qs << 11.0;
        QTest::newRow("week over a month's end") << AnalyticsDateRange::weekly() << day(2026, 3, 30) << true
                                                 << u"Mar 30"_qs << u"Apr 05"_qs << 11.0;
        QTest::newRow("1 day shows one date twice") << AnalyticsDateRange::custom(1) << day(2026, 3, 11)
                                                    << true << u"Mar 11"_qs << u"Mar 11"_qs << 11.0;
        QTest::newRow("28 days") << AnalyticsDateRange::custom(28) << day(2026, 2, 12) << false
                                 << u"Feb 12 →"_qs << u"Mar 11"_qs << 14.0;
        QTest::newRow("month, wide") << AnalyticsDateRange::monthly() << day(2026, 9, 1) << false
                                     << u"2026"_qs << u"September"_qs << 14.0;
        QTest::newRow("month, compact")
            << AnalyticsDateRange::monthly() << day(2026, 9, 1) << true << u"2026"_qs << u"Sep"_qs << 14.0;
    }
    void labels()
    {
        QFETCH(AnalyticsDateRange, kind);
        QFETCH(QDateTime, date);
        QFETCH(bool, compact);
        QFETCH(QString, upper);
        QFETCH(QString, lower);
        QFETCH(qreal, size);
        const PeriodCellLabel label = periodCellLabel(kind, date, compact);
        QCOMPARE(label.upper, upper);
        QCOMPARE(label.lower, lower);
        QCOMPARE(label.lowerSize, size);
        // The size column holds the lower text's size. Ranges use it for both texts, whereas a
        // month sets its year at 11 above a name at 14.
        QCOMPARE(label.upperSize, kind == AnalyticsDateRange::monthly() ? 11.0 : size);
        QCOMPARE(label.shrinks, kind != AnalyticsDateRange::monthly());
    }

    // A week label shrinks as its cell narrows, never below 0.6 of its size, and is cut only once that is not
    // enough; a month's name keeps its size at any width.
    void shrinkThenCut_data()
    {
        QTest::addColumn<AnalyticsDateRange>("kind");
        QTest::addColumn<int>("cellWidth");
        QTest::addColumn<bool>("shrunk");
        QTest::addColumn<bool>("atTheLeast");
        QTest::addColumn<bool>("cut");
        QTest::newRow("week, room") << AnalyticsDateRange::weekly() << 120 << false << false << false;
        QTest::newRow("week, shrinks") << AnalyticsDateRange::weekly() << 90 << true << false << false;
        QTest::newRow("week, cut") << AnalyticsDateRange::weekly() << 50 << true << true << true;
        QTest::newRow("month, narrow") << AnalyticsDateRange::monthly() << 50 << false << false << false;
    }
    void shrinkThenCut()
    {
        QFETCH(AnalyticsDateRange, kind);
        QFETCH(int, cellWidth);
        QFETCH(bool, shrunk);
        QFETCH(bool, atTheLeast);
        QFETCH(bool, cut);
        test::VirtualAnimator fixture;
        // Built in the wide form, so a week starts from size 14 and its floor is 14 * 0.6 = 8.4.
        PeriodStripCell cell(fixture.animator, kind, day(2026, 9, 7), false, [] {});
        cell.resize(cellWidth, PeriodStripCell::cellHeight);
        const ui::TextStyle style = cell.upperStyle();
        const qreal natural = cell.label().upperSize;
        QCOMPARE(style.size < natural, shrunk);
        // The small slack absorbs floating-point error when the size sits exactly on the floor.
        QVERIFY(style.size >= natural * PeriodStripCell::minimumScale - 1e-9);
        QCOMPARE(qFuzzyCompare(style.size, natural * PeriodStripCell::minimumScale), atTheLeast);
        QCOMPARE(cell.isUpperCut(), cut);
        if (kind == AnalyticsDateRange::monthly())
            QCOMPARE(cell.lowerStyle().size, 14.0);
        // A label that shrank without being cut must really fit between 16 of padding on both
        // sides: 58 in a cell 90 wide. A cut label is exempt, as it is too wide even at the floor.
        if (shrunk && !cut)
            QVERIFY(ui::measureText(cell.label().upper, style).width() <= cellWidth - 2 * 16);
    }

    // Exactly one cell of the row on show is lit while the selection lies in it; turning back lights the new
    // row's last cell, forward its first, and the selection goes with it.
    void highlightAndTurns_data()
    {
        QTest::addColumn<AnalyticsDateRange>("kind");
        for (const auto& [name, kind] : kinds)
            QTest::newRow(name) << kind;
    }
    void highlightAndTurns()
    {
        QFETCH(AnalyticsDateRange, kind);
        StripFixture f(kind, 800);
        QVERIFY(f.show());
        f.settle();
        QCOMPARE(f.highlighted(), QList<QDateTime>{f.slideShow->selectedDate()});

        f.swipe(400);
        // Items and page index are both read again after the turn, not reused from before, so the
        // expected row is the one the model now shows.
        const QList<QDateTime> back = f.slideShow->convenienceItems()[f.slideShow->conveniencePage().index()];
        QCOMPARE(f.slideShow->selectedDate(), back.last());
        QCOMPARE(f.highlighted(), QList<QDateTime>{back.last()});
        QCOMPARE(f.row().last()->date(), back.last());

        f.swipe(-400);
        const QList<QDateTime> forward =
            f.slideShow->convenienceItems()[f.slideShow->conveniencePage().index()];
        QCOMPARE(f.slideShow->selectedDate(), forward.first());
        QCOMPARE(f.highlighted(), QList<QDateTime>{forward.first()});
    }

    // A click selects its period and lights its cell; the strip's rows and page stay as they were.
    void clickKeepsTheRow_data() { highlightAndTurns_data(); }
    void clickKeepsTheRow()
    {
        QFETCH(AnalyticsDateRange, kind);
        StripFixture f(kind, 800);
        QVERIFY(f.show());
        f.settle();
        // Copied before the click, to be compared with the model afterwards.
        const auto rows = f.slideShow->convenienceItems();
        const int page = f.slideShow->conveniencePage().index();
        PeriodStripCell* target = f.row().first();
        // Guards the premise: if the first cell were already selected, the click would prove
        // nothing.
        QVERIFY(!target->isSelected());
        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
        f.settle();
        QCOMPARE(f.slideShow->selectedDate(), target->date());
        QCOMPARE(f.highlighted(), QList<QDateTime>{target->date()});
        QCOMPARE(f.slideShow->convenienceItems(), rows);
        QCOMPARE(f.slideShow->conveniencePage().index(), page);
        // The pager keeps its own index, so it is checked as well as the model's page.
        QCOMPARE(f.strip->pager()->currentIndex(), page);
    }

    // The window crossing its breakpoint tightens the cells and their texts at once.
    void compactFollowsTheWindow()
    {
        StripFixture f(AnalyticsDateRange::weekly(), 800);
        QVERIFY(f.show());
        f.settle();
        QVERIFY(!f.strip->isCompact());
        QVERIFY(f.row().first()->label().upper.endsWith(u"→"_qs));
        // Only the observer hears of the new width; the strip itself stays 800 wide. Compactness
        // therefore has to come from the observer, with the breakpoint somewhere between 600 and
        // 800.
        f.observer.invalidateIsIphone(600);
        f.settle();
        QVERIFY(f.strip->isCompact());
        // Fetched anew after settling, so the checks do not lean on cell pointers from before the
        // change.
        const QList<PeriodStripCell*> row = f.row();
        QVERIFY(!row.first()->label().upper.endsWith(u"→"_qs));
        QCOMPARE(row.first()->label().upperSize, 11.0);
        // The compact gap of 4, with the same correction for right() as in rowGeometry.
        QCOMPARE(row[1]->x() - row[0]->geometry().right() - 1, 4);
    }
};

QTEST_MAIN(TestPeriodStrip)
#include "test_periodstrip.moc"
