/*
 * Tests the carousel on two levels: the pager as plain index arithmetic, driven by strings of
 * steps, and the widget through mouse events, clicks and passing time. Fixture joins a Carousell
 * to a virtual clock, so springs and the page timer move only when a test advances the scheduler.
 * An action changes the pager's index at once, while the strip offset reaches -600 times the index
 * only after time has been advanced.
 */
#include "app/design/Palette.h"
#include "app/model/Localization.h"
#include "gui/design/Carousell.h"
#include "gui/design/MainButton.h"
#include "platform/ui/SlotFixture.h"
#include "platform/ui/Theme.h"
#include "viewtest/ViewTest.h"

#include "ControlFixture.h"
#include "ViewFixtures.h"

#include <QPainter>
#include <QTest>

using namespace kairu;
using namespace std::chrono_literals;
using ui::Appearance;

namespace {

// A page of one flat colour, so that a single pixel tells which page is showing.
class ColourPage final : public QWidget
{
public:
    explicit ColourPage(QColor colour) : m_colour(colour) {}

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), m_colour); }

private:
    QColor m_colour;
};

// The colours repeat from the fifth page on, and index 1 is blue, which the screenshot test relies
// on. A count of 0 gives an empty list.
std::vector<std::unique_ptr<QWidget>> pages(int count)
{
    static const QColor colours[] = {Qt::red, Qt::blue, Qt::darkGreen, Qt::darkYellow};
    std::vector<std::unique_ptr<QWidget>> made;
    for (int i = 0; i < count; ++i)
        made.push_back(std::make_unique<ColourPage>(colours[i % 4]));
    return made;
}

struct Fixture
{
    // The end action captures this, so a Fixture has to stay where it was constructed. Without one
    // the carousel is handed an empty function.
    Fixture(int pageCount, bool withEndAction, bool withTimer = false)
        : carousel(time.animator, time.scheduler, *theme.theme, pages(pageCount),
                   withEndAction ? std::function<void()>([this] { ++ended; }) : std::function<void()>(),
                   withTimer)
    {
        // The expected offsets and the drag threshold in the tests follow from this width of 600.
        carousel.resize(600, 300);
    }
    // A drag from the middle, `dx` to the side and `dy` down.
    void drag(int dx, int dy = 0)
    {
        const QPoint start(300, 150);
        QTest::mousePress(&carousel, Qt::LeftButton, {}, start);
        // The pointer passes a halfway point, so the carousel sees a drag under way and not just
        // one jump. Integer division drops the half: -49 moves to -24, then to -49.
        QTest::mouseMove(&carousel, start + QPoint(dx / 2, dy / 2));
        QTest::mouseMove(&carousel, start + QPoint(dx, dy));
        QTest::mouseRelease(&carousel, Qt::LeftButton, {}, start + QPoint(dx, dy));
    }

    // The order of the members matters: the carousel is built from time, theme and ended, so it
    // comes last and is destroyed first.
    test::VirtualAnimator time;
    test::ThemeFixture theme;
    int ended = 0;
    Carousell carousel;
};

} // namespace

class TestCarousell : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        initViewTests();
        // The main button's captions are localised texts, so the translations are installed before
        // the first test runs.
        QVERIFY(installTranslations(*QCoreApplication::instance()));
    }
    void pager_data();
    void pager();
    void dragsTurnAtATwelfth_data();
    void dragsTurnAtATwelfth();
    void theStripFollowsADragAndSprings();
    void arrowsAndButton();
    void onePage();
    void timerRunsOnlyWhileShown();
    void screenshots_data() { test::addAppearanceRows(); }
    void screenshots();
};

void TestCarousell::pager_data()
{
    QTest::addColumn<int>("pageCount");
    QTest::addColumn<QString>("steps"); // n next, p previous, t timer, d timer while dragging
    QTest::addColumn<QList<int>>("indices");
    QTest::newRow("next stops at the last") << 3 << "nnn" << QList<int>{1, 2, 2};
    QTest::newRow("previous stops at the first") << 3 << "pnp" << QList<int>{0, 1, 0};
    QTest::newRow("the timer wraps") << 3 << "ttt" << QList<int>{1, 2, 0};
    QTest::newRow("the timer waits during a drag") << 3 << "tdd" << QList<int>{1, 1, 1};
    QTest::newRow("one page: the timer sets 0 again") << 1 << "tnp" << QList<int>{0, 0, 0};
    QTest::newRow("no pages: held at 0") << 0 << "ntp" << QList<int>{0, 0, 0};
}

void TestCarousell::pager()
{
    QFETCH(int, pageCount);
    QFETCH(QString, steps);
    QFETCH(QList<int>, indices);
    CarousellPager pager{pageCount};
    QList<int> seen;
    for (const QChar step : steps) {
        // Both t and d end in the timer call below and differ only in the state set here. It is
        // set afresh for each step: in "tdd" the first tick moves 0 to 1, and the next two are
        // held at 1.
        pager.state = step == u'd' ? CarousellState::dragging : CarousellState::idle;
        if (step == u'n')
            pager.navigateNext();
        else if (step == u'p')
            pager.navigatePrev();
        else
            pager.autoNavigateTimer();
        seen << pager.currentIndex;
    }
    QCOMPARE(seen, indices);
}

void TestCarousell::dragsTurnAtATwelfth_data()
{
    QTest::addColumn<int>("startIndex");
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("dy");
    QTest::addColumn<int>("index");
    // The carousel is 600 wide: a twelfth is 50.
    QTest::newRow("exactly a twelfth left: next") << 0 << -50 << 0 << 1;
    QTest::newRow("one point less: stays") << 0 << -49 << 0 << 0;
    QTest::newRow("exactly a twelfth right: previous") << 1 << 50 << 0 << 0;
    QTest::newRow("right, one point less") << 1 << 49 << 0 << 1;
    // 200 is well past the threshold of 50, so here it is the end of the pages that holds the
    // index.
    QTest::newRow("left on the last page: stays") << 2 << -200 << 0 << 2;
    QTest::newRow("right on the first page: stays") << 0 << 200 << 0 << 0;
    // 120 would be enough sideways, but the downward part of a drag does not count.
    QTest::newRow("only down: stays") << 1 << 0 << 120 << 1;
}

void TestCarousell::dragsTurnAtATwelfth()
{
    QFETCH(int, startIndex);
    QFETCH(int, dx);
    QFETCH(int, dy);
    QFETCH(int, index);
    Fixture f(3, false);
    // No time is advanced here, so the index is already at the start page while the strip has not
    // yet settled there.
    for (int i = 0; i < startIndex; ++i)
        f.carousel.navigateNext();
    f.drag(dx, dy);
    QCOMPARE(f.carousel.pager().currentIndex, index);
    // The state must return to idle even when no page was turned, because the pager ignores its
    // timer while dragging.
    QVERIFY(f.carousel.pager().state == CarousellState::idle);
    // Three seconds let the spring settle: index 1 rests at -600, index 2 at -1200. A drag that
    // turned no page has to end on its own page's offset too.
    f.time.scheduler.advance(3s);
    QCOMPARE(f.carousel.stripOffset(), -600.0 * index);
}

void TestCarousell::theStripFollowsADragAndSprings()
{
    Fixture f(3, false);
    QTest::mousePress(&f.carousel, Qt::LeftButton, {}, QPoint(300, 150));
    QTest::mouseMove(&f.carousel, QPoint(120, 150));
    QVERIFY(f.carousel.pager().state == CarousellState::dragging);
    // The pointer went from 300 to 120, which is 180 to the left. While the button is held, time
    // alone must not move the strip, so the clock runs before the offset is read.
    f.time.scheduler.advance(3s);
    QCOMPARE(f.carousel.stripOffset(), -180.0);
    QTest::mouseRelease(&f.carousel, Qt::LeftButton, {}, QPoint(120, 150));
    // Springs from where the pointer left it to the next page.
    f.time.scheduler.advance(100ms);
    // Both bounds are strict: the strip has left the release point but has not jumped to the next
    // page. 180 is over the threshold of 50, so the release turns the page.
    QVERIFY(f.carousel.stripOffset() < -180 && f.carousel.stripOffset() > -600);
    f.time.scheduler.advance(3s);
    QCOMPARE(f.carousel.stripOffset(), -600.0);
}

void TestCarousell::arrowsAndButton()
{
    Fixture f(3, true);
    f.carousel.show();
    // On the first page there is nothing to go back to, so only the next arrow shows; on the last
    // page it is the other way round.
    QVERIFY(!f.carousel.previousArrow()->isVisible());
    QVERIFY(f.carousel.nextArrow()->isVisible());
    QCOMPARE(f.carousel.mainButton()->caption(), localizedString(QStringLiteral("$next")));
    QTest::mouseClick(f.carousel.nextArrow(), Qt::LeftButton);
    QCOMPARE(f.carousel.pager().currentIndex, 1);
    QVERIFY(f.carousel.previousArrow()->isVisible());
    QTest::mouseClick(f.carousel.mainButton(), Qt::LeftButton);
    QCOMPARE(f.carousel.pager().currentIndex, 2);
    QVERIFY(!f.carousel.nextArrow()->isVisible());
    // The caption is polled while events are processed, so it need not have changed by the time
    // the click returns.
    QTRY_COMPARE(f.carousel.mainButton()->caption(), localizedString(QStringLiteral("$start_session")));
    // Arriving on the last page must not run the end action. The next click on the button does,
    // and it leaves the index at 2.
    QCOMPARE(f.ended, 0);
    QTest::mouseClick(f.carousel.mainButton(), Qt::LeftButton);
    QCOMPARE(f.ended, 1);
    QCOMPARE(f.carousel.pager().currentIndex, 2);
    QTest::mouseClick(f.carousel.previousArrow(), Qt::LeftButton);
    QCOMPARE(f.carousel.pager().currentIndex, 1);
}

void TestCarousell::onePage()
{
    Fixture f(1, true, true);
    f.carousel.show();
    QVERIFY(!f.carousel.previousArrow()->isVisible());
    QVERIFY(!f.carousel.nextArrow()->isVisible());
    // The only page is also the last, so the button carries the closing caption from the start.
    QCOMPARE(f.carousel.mainButton()->caption(), localizedString(QStringLiteral("$start_session")));
    // The timer ticks every 5 seconds, so two ticks fall into these 11.
    f.time.scheduler.advance(11s);
    QCOMPARE(f.carousel.pager().currentIndex, 0);
    QTest::mouseClick(f.carousel.mainButton(), Qt::LeftButton);
    QCOMPARE(f.ended, 1);

    // Without pages there is no main button, and a drag far past the threshold must still leave
    // the index at 0.
    Fixture none(0, true);
    QVERIFY(!none.carousel.mainButton());
    none.drag(-200);
    QCOMPARE(none.carousel.pager().currentIndex, 0);
}

void TestCarousell::timerRunsOnlyWhileShown()
{
    Fixture f(3, false, true);
    // Longer than one interval of 5 seconds, so a timer running before the first show would have
    // turned to page 1.
    f.time.scheduler.advance(6s);
    QCOMPARE(f.carousel.pager().currentIndex, 0); // not shown yet
    f.carousel.show();
    f.time.scheduler.advance(5s);
    QCOMPARE(f.carousel.pager().currentIndex, 1);
    f.carousel.hide();
    // Four intervals: a timer still running would go from 1 through 2, 0 and 1 to 2, so the check
    // below would notice it.
    f.time.scheduler.advance(20s);
    QCOMPARE(f.carousel.pager().currentIndex, 1);
    f.carousel.show();
    f.time.scheduler.advance(10s);
    QCOMPARE(f.carousel.pager().currentIndex, 0); // 2, then round to the first

    Fixture without(3, false, false);
    without.carousel.show();
    // Four ticks would end on page 1. Three, or 15 seconds, would come round to 0 and hide a
    // running timer.
    without.time.scheduler.advance(20s);
    QCOMPARE(without.carousel.pager().currentIndex, 0);
}

void TestCarousell::screenshots()
{
    QFETCH(Appearance, appearance);
    // The clock and the theme are declared before the backdrop and so outlive it.
    test::VirtualAnimator time;
    test::ThemeFixture theme;
    auto* carousel = new Carousell(time.animator, time.scheduler, *theme.theme, pages(3), [] {});
    test::Backdrop backdrop(carousel, 0);
    backdrop.resize(600, 300);
    backdrop.show();
    carousel->navigateNext();
    // Lets the spring finish, so that the page stands still when it is grabbed.
    time.scheduler.advance(3s);
    const QImage image = grabView(backdrop, appearance);
    saveScreenshot(backdrop, QStringLiteral("second-page"));
    // Worked out from the real sizes of the carousel and its button, so the sample points follow
    // the button's size, which depends on its caption.
    const CarousellGeometry g =
        carousellGeometry(carousel->size(), 3, QSizeF(carousel->mainButton()->size()));
    // The geometry is in the carousel's coordinates and the image in the backdrop's; this offset
    // takes one to the other.
    const QPoint origin = carousel->mapTo(&backdrop, QPoint());
    QCOMPARE(g.page.width(), 500.0);
    QCOMPARE(checkPixels(
                 image,
                 {{"second page", origin + g.page.center().toPoint(), QColor(Qt::blue)},
                  {"current dot", origin + g.dots[1].center().toPoint(), ui::color(DSGray(), carousel)},
                  {"other dot", origin + g.dots[0].center().toPoint(), ui::color(DSLightGray(), carousel)}},
                 8),
             QString());
}

QTEST_MAIN(TestCarousell)
#include "test_carousell.moc"
