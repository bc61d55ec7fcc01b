/*
 * Checks three pulsing dots: their layout for a given size, the colour they have at chosen
 * moments, and that the pulse stops once the view is hidden or deleted. Time comes from a virtual
 * animator whose scheduler the tests advance by hand, so the expected colours follow from
 * arithmetic and not from waiting. The animator is declared before the views that use it and so
 * outlives them.
 */
#include "app/design/Palette.h"
#include "gui/design/PulsingDotsView.h"
#include "platform/ui/Interpolate.h"
#include "platform/ui/SlotFixture.h"
#include "platform/ui/Theme.h"
#include "viewtest/ViewTest.h"

#include "ViewFixtures.h"

#include <QTest>

using namespace kairu;
using namespace std::chrono_literals;
using ui::Appearance;

namespace {

QColor between(double fraction)
{
    return ui::interpolate(DSExtraLightGray().light, DSLightGray().light, fraction);
}

// The ease-in-out curve of the toolkit at a fraction of its run.
double easeInOut(double t)
{
    return ui::Anim::easeInOut(1).progress(t);
}

} // namespace

class TestPulsingDots : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initViewTests(); }
    void geometry_data();
    void geometry();
    void dotsPulseOneAfterTheOther_data();
    void dotsPulseOneAfterTheOther();
    void noTimerLeftOnceRemoved();
    void screenshots_data() { test::addAppearanceRows(); }
    void screenshots();
};

void TestPulsingDots::geometry_data()
{
    QTest::addColumn<qreal>("radius");
    QTest::addColumn<qreal>("width");
    QTest::addColumn<qreal>("secondDotLeft");
    // The radius value is the full width of a dot, and the gap is 0.8 of it: 3 × 10 + 2 × 8 = 46,
    // with the second dot at 10 + 8 = 18. For 5 the gap is 4, which gives 23 and 9.
    QTest::newRow("default: 46 wide, 8 between the dots") << 10.0 << 46.0 << 18.0;
    QTest::newRow("radius 5") << 5.0 << 23.0 << 9.0;
}

void TestPulsingDots::geometry()
{
    QFETCH(qreal, radius);
    QFETCH(qreal, width);
    QFETCH(qreal, secondDotLeft);
    const PulsingDotsGeometry g = pulsingDotsGeometry(radius);
    QCOMPARE(g.size, QSizeF(width, radius));
    QCOMPARE(g.dots.size(), 3);
    QCOMPARE(g.dots.at(0), QRectF(0, 0, radius, radius));
    QCOMPARE(g.dots.at(1), QRectF(secondDotLeft, 0, radius, radius));
    QCOMPARE(g.dots.at(2).right(), width);
}

void TestPulsingDots::dotsPulseOneAfterTheOther_data()
{
    QTest::addColumn<bool>("disableAnimation"); // the pulse ignores the setting
    QTest::addColumn<int>("milliseconds");
    QTest::addColumn<double>("first");
    QTest::addColumn<double>("second");
    for (const bool disabled : {false, true}) {
        const char* setting = disabled ? "animation off" : "animation on";
        QTest::addRow("%s, 0 s", setting) << disabled << 0 << 0.0 << 0.0;
        // A run to the darker gray takes 0.6 s and the second dot starts 0.2 s after the first, so
        // at 304 ms it is 0.104 s into its run.
        QTest::addRow("%s, 0.3 s", setting)
            << disabled << 304 << easeInOut(0.304 / 0.6) << easeInOut(0.104 / 0.6);
        // At 608 ms the first dot has finished its run and is 8 ms into the way back, hence one
        // minus the curve; the second is 0.408 s in and still darkening.
        QTest::addRow("%s, 0.6 s", setting)
            << disabled << 608 << 1 - easeInOut(0.008 / 0.6) << easeInOut(0.408 / 0.6);
    }
}

void TestPulsingDots::dotsPulseOneAfterTheOther()
{
    QFETCH(bool, disableAnimation);
    QFETCH(int, milliseconds);
    QFETCH(double, first);
    QFETCH(double, second);
    test::VirtualAnimator time(disableAnimation);
    PulsingDotsView dots(time.animator);
    // The expected colours mix the light variants of the two grays, so the view must not follow a
    // dark setting.
    ui::Theme::forceAppearance(&dots, Appearance::light);
    QCOMPARE(dots.dotColor(0), between(0));
    dots.show();
    time.scheduler.advance(std::chrono::milliseconds(milliseconds));
    QVERIFY(colorsMatch(dots.dotColor(0), between(first), 1));
    QVERIFY(colorsMatch(dots.dotColor(1), between(second), 1));
    if (milliseconds == 0)
        QCOMPARE(dots.dotColor(2), between(0));
}

void TestPulsingDots::noTimerLeftOnceRemoved()
{
    test::VirtualAnimator time;
    QWidget screen;
    auto* dots = new PulsingDotsView(time.animator, 10, &screen);
    QCOMPARE(time.scheduler.pendingCount(), 0); // nothing runs before the dots are shown
    screen.show();
    time.scheduler.advance(2000ms);
    QVERIFY(time.animator.isAnimating());
    QVERIFY(time.scheduler.pendingCount() > 0);
    // Hidden, nothing pulses; shown again, the pulse starts over.
    screen.hide();
    QVERIFY(!time.animator.isAnimating());
    QCOMPARE(dots->dotColor(0), ui::color(DSExtraLightGray(), dots));
    screen.show();
    QVERIFY(time.animator.isAnimating());
    delete dots;
    QVERIFY(!time.animator.isAnimating());
    // The animation ends with the view, but a tick that was already scheduled may remain; one 16
    // ms step lets it run out, after which nothing may be pending.
    time.scheduler.advance(16ms);
    QCOMPARE(time.scheduler.pendingCount(), 0);
}

void TestPulsingDots::screenshots()
{
    QFETCH(Appearance, appearance);
    test::VirtualAnimator time;
    auto* dots = new PulsingDotsView(time.animator);
    test::Backdrop backdrop(dots, 12);
    backdrop.show();
    time.scheduler.advance(608ms); // the first dot at its darkest, the third on its way
    const QImage image = grabView(backdrop, appearance);
    saveScreenshot(backdrop, QStringLiteral("pulsing"));
    QCOMPARE(dots->size(), QSize(46, 10));
    // The dots start at x 0, 18 and 36, so 36 to the right of the first centre is the third
    // centre, and 9 to the right is x 14, in the gap from 10 to 18.
    const QPoint centre = dots->mapTo(&backdrop, QPoint(5, 5));
    QCOMPARE(checkPixels(image,
                         {{"first dot", centre, dots->dotColor(0)},
                          {"third dot", centre + QPoint(36, 0), dots->dotColor(2)},
                          {"between the dots", centre + QPoint(9, 0), ui::color(DSBackground(), dots)}},
                         2),
             QString());
}

QTEST_MAIN(TestPulsingDots)
#include "test_pulsingdots.moc"
