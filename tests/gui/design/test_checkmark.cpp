/*
 * Tests the check box and radio box: their geometry and outline, the mark's opacity over time, the
 * fill colour, and the rendered result. The clock is virtual, so opacity and fill can be read in
 * the middle of a change. Two changes run side by side after setActive: the mark fades by itself,
 * while the fill switches at once unless the call is made inside newWithAnimation. With animation
 * disabled in the VirtualAnimator, both are expected at their end values straight away.
 */
#include "app/design/Palette.h"
#include "gui/design/Animations.h"
#include "gui/design/BaseCheckmarkView.h"
#include "platform/ui/SlotFixture.h"
#include "platform/ui/Theme.h"
#include "viewtest/ViewTest.h"

#include "ViewFixtures.h"

#include <QHBoxLayout>
#include <QTest>

using namespace kairu;
using namespace std::chrono_literals;
using ui::Appearance;
using Variant = BaseCheckmarkView::Variant;

class TestCheckmark : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initViewTests(); }
    void geometry_data();
    void geometry();
    void outline_data();
    void outline();
    void markFades_data();
    void markFades();
    void fillFollowsTheCallersChange_data();
    void fillFollowsTheCallersChange();
    void screenshots_data() { test::addAppearanceRows(); }
    void screenshots();
};

void TestCheckmark::geometry_data()
{
    QTest::addColumn<qreal>("radius");
    QTest::addColumn<QRectF>("mark");
    // The mark is half as wide as the box and inset by a quarter of it: 24 gives 12 and 6, 40
    // gives 20 and 10.
    QTest::newRow("default") << 24.0 << QRectF(6, 6, 12, 12);
    QTest::newRow("large") << 40.0 << QRectF(10, 10, 20, 20);
}

void TestCheckmark::geometry()
{
    QFETCH(qreal, radius);
    QFETCH(QRectF, mark);
    const CheckmarkGeometry g = checkmarkGeometry(radius);
    // What is called radius is the full side of the box, not half of it.
    QCOMPARE(g.box, QRectF(0, 0, radius, radius));
    QCOMPARE(g.mark, mark);
    test::VirtualAnimator time;
    BaseCheckmarkView view(time.animator, Variant::checkbox, false, DSRed(), radius);
    QCOMPARE(view.sizeHint(), QSize(int(radius), int(radius)));
}

void TestCheckmark::outline_data()
{
    QTest::addColumn<Variant>("variant");
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<bool>("inside");
    // A 24-point box: the check box's corners are rounded by 4, the radio box is a circle of diameter 24.
    QTest::newRow("check box, corner cut") << Variant::checkbox << QPointF(0.6, 0.6) << false;
    // Take the corner as an arc of radius 4 about (4, 4): (0.6, 0.6) is 4.8 away and so outside,
    // (2, 2) is 2.8 away and inside. (4.5, 0.5) is already past the arc, on the straight edge.
    QTest::newRow("check box, where the corner ends") << Variant::checkbox << QPointF(4.5, 0.5) << true;
    QTest::newRow("check box, beside the arc") << Variant::checkbox << QPointF(2, 2) << true;
    // (3, 3) is 12.7 from the centre (12, 12), just beyond the circle's 12, though a check box
    // would contain it.
    QTest::newRow("radio box, near a corner") << Variant::radiobox << QPointF(3, 3) << false;
    QTest::newRow("radio box, top of the circle") << Variant::radiobox << QPointF(12, 0.5) << true;
    QTest::newRow("radio box, right of the circle") << Variant::radiobox << QPointF(23.5, 12) << true;
}

void TestCheckmark::outline()
{
    QFETCH(Variant, variant);
    QFETCH(QPointF, point);
    QFETCH(bool, inside);
    test::VirtualAnimator time;
    const BaseCheckmarkView view(time.animator, variant, true, DSRed());
    // The path is asked for with an explicit rectangle, so the view needs neither a size nor a
    // window.
    QCOMPARE(view.shape().path(QRectF(0, 0, 24, 24)).contains(point), inside);
}

void TestCheckmark::markFades_data()
{
    QTest::addColumn<bool>("disableAnimation");
    QTest::addColumn<double>("atFiveFrames"); // the mark's opacity 80 ms after activation
    // The fade is over after 160 ms, so 80 ms is half of it. With animation off the same moment
    // already shows the full 1.0.
    QTest::newRow("animation on: fades in") << false << 0.5;
    QTest::newRow("animation off: at once") << true << 1.0;
}

void TestCheckmark::markFades()
{
    QFETCH(bool, disableAnimation);
    QFETCH(double, atFiveFrames);
    test::VirtualAnimator time(disableAnimation);
    BaseCheckmarkView view(time.animator, Variant::checkbox, false, DSRed());
    // Hidden, the mark keeps its place: the box does not change size when it toggles.
    QCOMPARE(view.markOpacity(), 0.0);
    const QSize inactiveSize = view.sizeHint();

    view.setActive(true);
    // Outside an animated change the fill switches at once.
    QCOMPARE(view.fillColor(), ui::color(DSRed(), &view));
    time.scheduler.advance(80ms);
    // A band and not an exact value, because the opacity is caught in the middle of the fade.
    QVERIFY2(std::abs(view.markOpacity() - atFiveFrames) < 0.1,
             qPrintable(QString::number(view.markOpacity())));
    time.scheduler.advance(80ms);
    QCOMPARE(view.markOpacity(), 1.0);
    QCOMPARE(view.sizeHint(), inactiveSize);

    view.setActive(false);
    time.scheduler.advance(160ms);
    QCOMPARE(view.markOpacity(), 0.0);
    QCOMPARE(view.fillColor(), ui::color(DSInput(), &view));
    // Nothing may stay scheduled once both fades are over; a box at rest must not go on asking for
    // frames.
    QCOMPARE(time.scheduler.pendingCount(), 0);
}

void TestCheckmark::fillFollowsTheCallersChange_data()
{
    QTest::addColumn<bool>("disableAnimation");
    QTest::addColumn<bool>("fillMoves"); // 80 ms into the caller's animated change
    QTest::newRow("animation on") << false << true;
    QTest::newRow("animation off") << true << false;
}

void TestCheckmark::fillFollowsTheCallersChange()
{
    QFETCH(bool, disableAnimation);
    QFETCH(bool, fillMoves);
    test::VirtualAnimator time(disableAnimation);
    // With black for active and white for inactive, the red channel alone measures the progress:
    // 255 at the start, 0 at the end.
    const ui::NamedColor black = ui::NamedColor::fixed(Qt::black);
    const ui::NamedColor white = ui::NamedColor::fixed(Qt::white);
    BaseCheckmarkView view(time.animator, Variant::radiobox, false, black, 24, white);
    // setActive has to run inside this closure for the fill to take part; markFades checks that
    // the same call outside switches it at once. The curve is linear, so the progress is simply
    // the elapsed time over 320 ms.
    newWithAnimation(time.settings, ui::Anim::linear(0.32), [&view] { view.setActive(true); });
    time.scheduler.advance(80ms);
    const int grey = view.fillColor().red();
    // 80 of 320 ms is a quarter, and 255 less a quarter is about 191, the middle of the accepted
    // band. With animation off the fill is already black.
    if (fillMoves)
        QVERIFY2(grey > 160 && grey < 220, qPrintable(QString::number(grey))); // a quarter of the way
    else
        QCOMPARE(grey, 0);
    // 400 ms have passed in all, beyond the 320 of the animation, so the end colour must be exact.
    time.scheduler.advance(320ms);
    QCOMPARE(view.fillColor(), QColor(Qt::black));
}

void TestCheckmark::screenshots()
{
    QFETCH(Appearance, appearance);
    test::VirtualAnimator time;
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    auto* checked = new BaseCheckmarkView(time.animator, Variant::checkbox, true, DSRed());
    auto* unchecked = new BaseCheckmarkView(time.animator, Variant::checkbox, false, DSRed());
    auto* selected = new BaseCheckmarkView(time.animator, Variant::radiobox, true, DSRed());
    auto* unselected = new BaseCheckmarkView(time.animator, Variant::radiobox, false, DSRed());
    auto* large = new BaseCheckmarkView(time.animator, Variant::checkbox, true, DSGreen(), 40);
    for (QWidget* view : {checked, unchecked, selected, unselected, large})
        line->addWidget(view, 0, Qt::AlignVCenter);
    // The stretch takes up the spare width, so the boxes stay together at the left.
    line->addStretch();
    test::Backdrop backdrop(row, 12);
    const QImage image = grabView(backdrop, appearance);
    saveScreenshot(backdrop, QStringLiteral("check-and-radio-boxes"));

    // The image covers the backdrop, so points given within a view are mapped to it first.
    const auto at = [&backdrop](QWidget* view, QPoint point) { return view->mapTo(&backdrop, point); };
    const QColor red = ui::color(DSRed(), &backdrop);
    // (2, 12) lies left of the mark's square, which starts at 6, so it shows the fill alone. (1,
    // 1) is inside the radio box's square but outside its circle, so the background must show
    // through.
    QCOMPARE(checkPixels(image,
                         {{"checked fill", at(checked, {2, 12}), red},
                          {"unchecked fill", at(unchecked, {2, 12}), ui::color(DSInput(), &backdrop)},
                          {"radio box corner", at(selected, {1, 1}), ui::color(DSBackground(), &backdrop)}}),
             QString());
    // The white mark lies inside its 12-point square and nowhere on an unchecked box.
    QVERIFY(findColor(image, QRect(at(checked, {6, 6}), QSize(12, 12)), Qt::white, 30));
    // This strip covers rows 1 to 4, above the mark's square: a mark drawn too high would leave
    // white here.
    QVERIFY(!findColor(image, QRect(at(checked, {6, 1}), QSize(12, 4)), Qt::white, 30));
    QVERIFY(!findColor(image, QRect(at(unchecked, {4, 4}), QSize(16, 16)), Qt::white, 30));
}

QTEST_MAIN(TestCheckmark)
#include "test_checkmark.moc"
