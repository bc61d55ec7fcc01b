/*
 * Checks pointer feedback, press feedback and the fading edges of a scroll view by comparing
 * single pixels of a rendered host with colours worked out in the test. Solid swatches on a white
 * host make every expected colour a simple blend. The hover tests move a simulated pointer and
 * advance a virtual clock, so a half-finished animation can be examined without waiting. The
 * helpers that place gradient stops are also tested directly, with plain numbers.
 */
#include "ControlFixture.h"

#include "gui/design/Hoverable.h"
#include "gui/design/MaskScrollView.h"
#include "gui/design/Tappable.h"
#include "platform/ui/Pressable.h"

using namespace kairu;
using namespace kairu::test;
using namespace std::chrono_literals;
using ui::Appearance;

namespace {

// The colour is opaque, so whatever lies behind a swatch shows only if the swatch itself is faded.
const QColor green(40, 160, 60);

// The fixed size matters for the pixel checks: a probe's position follows directly from where the
// swatch is placed.
class Swatch : public QWidget
{
public:
    explicit Swatch(QColor color, QSize size = QSize(100, 40)) : m_color(color) { setFixedSize(size); }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), m_color); }

private:
    QColor m_color;
};

// A transparent 100 × 40 content (green on its left quarter only) in a hover wrapper at (20, 20) of a white
// host.
struct HoverFixture : VirtualAnimator
{
    // The animator is a base class, so it is built before the host and destroyed after it, and the
    // wrapper can use it for its whole life.
    HoverFixture(std::optional<Hoverable::Variant> variant, bool disableAnimation)
        : VirtualAnimator(disableAnimation), host(QSize(140, 80), ui::NamedColor::fixed(Qt::white))
    {
        auto* content = new QWidget;
        content->setFixedSize(100, 40);
        // In the host the quarter covers x from 20 to 44. A probe at (30, 40) therefore hits
        // green, and one at (90, 40) hits the transparent part of the same wrapper.
        auto* quarter = new Swatch(green, QSize(25, 40));
        quarter->setParent(content);
        wrapper = host.place(variant ? new Hoverable(animator, content, *variant)
                                     : new Hoverable(animator, content),
                             QPoint(20, 20));
    }

    Host host;
    Hoverable* wrapper;
};

} // namespace

// QTest keeps column values in QVariants, and this declaration lets the optional be one.
Q_DECLARE_METATYPE(std::optional<Hoverable::Variant>)

class TestHoverAndTap : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initViewTests(); }
    void hoverFeedback_data();
    void hoverFeedback();
    void tappableShrinksSheetTappableDoesNot_data();
    void tappableShrinksSheetTappableDoesNot();
    void fractions_data();
    void fractions();
    void scrollMaskFadesThreePercent_data();
    void scrollMaskFadesThreePercent();
};

void TestHoverAndTap::hoverFeedback_data()
{
    QTest::addColumn<std::optional<Hoverable::Variant>>("variant");
    QTest::addColumn<bool>("disableAnimation");
    QTest::addColumn<int>("afterMs");
    QTest::addColumn<double>("level"); // how far the feedback has come
    QTest::newRow("base: highlight behind, settled")
        << std::optional(Hoverable::Variant::Base) << false << 200 << 1.0;
    // 75 ms of the 150 ms animation is half the way, hence 0.5; the settled rows wait 200 ms, past
    // its end.
    QTest::newRow("base: half way through 0.15 s")
        << std::optional(Hoverable::Variant::Base) << false << 75 << 0.5;
    // With the animation off the feedback must be complete after 0 ms. The wrapper is made by the
    // constructor without a variant, and this row expects the look of Base from it.
    QTest::newRow("no variant is base") << std::optional<Hoverable::Variant>() << true << 0 << 1.0;
    QTest::newRow("opacity: dims to half, settled")
        << std::optional(Hoverable::Variant::Opacity) << false << 200 << 1.0;
    QTest::newRow("opacity: animation off, at once")
        << std::optional(Hoverable::Variant::Opacity) << true << 0 << 1.0;
}

void TestHoverAndTap::hoverFeedback()
{
    QFETCH(std::optional<Hoverable::Variant>, variant);
    QFETCH(bool, disableAnimation);
    QFETCH(int, afterMs);
    QFETCH(double, level);
    HoverFixture f(variant, disableAnimation);
    QVERIFY(f.host.showExposed());
    // The pointer is first put outside the wrapper, so the next move really enters it. It enters
    // over the transparent part, which has to count as hovered too.
    f.host.pointTo({5, 5});
    f.host.pointTo({90, 40});
    QVERIFY(f.wrapper->isHovered());
    f.scheduler.advance(std::chrono::milliseconds(afterMs));

    const bool base = variant.value_or(Hoverable::Variant::Base) == Hoverable::Variant::Base;
    const QColor white(Qt::white);
    QColor highlight = resolved(DSHighlight(), Appearance::light);
    // The highlight's alpha grows with the level: at 0.5 it has half of its full alpha.
    highlight.setAlphaF(float(highlight.alphaF() * level));
    QColor faded = green;
    // The content fades from opaque to half: level 0.5 gives an alpha of 0.75, and level 1 gives
    // 0.5.
    faded.setAlphaF(float(1 - 0.5 * level));
    // Base leaves the green alone and tints what shows through the transparent part, as its
    // highlight lies behind the content. Opacity does the reverse: the green fades towards white
    // and the transparent part stays white.
    const QList<PixelCheck> checks{{"content", {30, 40}, base ? green : blend(white, faded)},
                                   {"transparent part", {90, 40}, base ? blend(white, highlight) : white},
                                   {"outside", {5, 5}, white}};
    QCOMPARE(checkPixels(grabView(f.host, Appearance::light), checks, 3), QString());
    saveScreenshot(f.host, base ? QStringLiteral("hover-base") : QStringLiteral("hover-opacity"));

    f.host.pointTo({5, 5});
    // 200 ms is longer than the animation, so the feedback must have gone completely, also in the
    // row that had come only half way.
    f.scheduler.advance(200ms);
    QCOMPARE(checkPixels(grabView(f.host, Appearance::light),
                         {{"content", {30, 40}, green}, {"transparent part", {90, 40}, white}}, 3),
             QString());
}

void TestHoverAndTap::tappableShrinksSheetTappableDoesNot_data()
{
    QTest::addColumn<bool>("sheet");
    QTest::newRow("tappable") << false;
    QTest::newRow("sheet tappable") << true;
}

void TestHoverAndTap::tappableShrinksSheetTappableDoesNot()
{
    QFETCH(bool, sheet);
    Host host(QSize(140, 80), ui::NamedColor::fixed(Qt::white));
    auto* view = host.place(new Swatch(green, QSize(100, 50)), QPoint(20, 15));
    int taps = 0;
    // Both functions take the same arguments and give back the press handler, so one body tests
    // both kinds.
    ui::Pressable* press = (sheet ? sheetTappable : tappable)(view, [&taps] { ++taps; });
    QCOMPARE(ui::Pressable::of(view), press);
    QVERIFY(host.showExposed());

    // Only the press is sent here. The button stays down while the image is taken, since the
    // shrinking shows only during a press.
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(50, 25));
    // At 98 % the 100-wide view frees a pixel at each side.
    const QColor edge = grabView(host, Appearance::light).pixelColor(20, 40);
    // The view starts at x 20, so this pixel is in its first column. Shrunk to 98 wide it starts
    // at 21 and the white host shows; the sheet variant keeps its size.
    QCOMPARE(edge, sheet ? green : QColor(Qt::white));
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(50, 25));
    // The press and release together make one tap, and the view is back at full size in the very
    // next image.
    QCOMPARE(taps, 1);
    QCOMPARE(grabView(host, Appearance::light).pixelColor(20, 40), green);
}

void TestHoverAndTap::fractions_data()
{
    QTest::addColumn<qreal>("a");
    QTest::addColumn<qreal>("b");
    QTest::addColumn<qreal>("start");
    QTest::addColumn<qreal>("end");
    // 30 / 300 is 0.1 for the start, and the end mirrors it: 1 - 0.1 = 0.9.
    QTest::newRow("a tenth") << 30.0 << 300.0 << 0.1 << 0.9;
    // 5 / 1000 is 0.005, which is raised to the lowest start, 0.01.
    QTest::newRow("tiny: clamped low") << 5.0 << 1000.0 << 0.01 << 0.99;
    // A ratio above 1 gives the low limit, not the high one. Only the next row, with a ratio of
    // exactly 1, is held at 0.99, where the end drops to 0.01, below the start.
    QTest::newRow("a longer than b") << 400.0 << 300.0 << 0.01 << 0.99;
    QTest::newRow("a equals b: clamped high") << 300.0 << 300.0 << 0.99 << 0.01;
    QTest::newRow("nothing of b") << 0.0 << 300.0 << 0.01 << 0.99;
    // 0 / 0 has no value as a ratio, yet the result must be the ordinary low limit.
    QTest::newRow("empty b") << 0.0 << 0.0 << 0.01 << 0.99;
}

void TestHoverAndTap::fractions()
{
    QFETCH(qreal, a);
    QFETCH(qreal, b);
    QFETCH(qreal, start);
    QFETCH(qreal, end);
    // QFETCH has declared locals named start and end, which hide the functions, so the calls need
    // the namespace.
    QCOMPARE(kairu::start(a, b), start);
    QCOMPARE(kairu::end(a, b), end);
}

void TestHoverAndTap::scrollMaskFadesThreePercent_data()
{
    QTest::addColumn<qreal>("strength");
    QTest::newRow("20") << 20.0;
    QTest::newRow("40") << 40.0;
    QTest::newRow("default 60") << 60.0;
}

void TestHoverAndTap::scrollMaskFadesThreePercent()
{
    QFETCH(qreal, strength);
    // On a view 500 high the fade covers the top and bottom 15 points, whatever the strength.
    Host host(QSize(100, 500), ui::NamedColor::fixed(Qt::white));
    auto* list = host.place(new Swatch(green, QSize(100, 500)), QPoint(0, 0));
    // The row with 60 leaves the argument out, so it tests the default and not a passed value.
    if (strength == 60.0)
        maskScrollView(list);
    else
        maskScrollView(list, strength);
    const QImage image = grabView(host, Appearance::light);
    // An alpha of 128 out of 255 is about half, the strength expected in the middle of a fade.
    const QColor halfGreen = blend(Qt::white, QColor(40, 160, 60, 128));
    // 3 % of 500 is 15, so the fades cover rows 0 to 14 and 485 to 499. Rows 7 and 492 are their
    // middles, while 16 and 483 lie just outside and must be plain green.
    QCOMPARE(checkPixels(image,
                         {{"top edge", {50, 0}, Qt::white},
                          {"half way into the top fade", {50, 7}, halfGreen},
                          {"below the fade", {50, 16}, green},
                          {"middle", {50, 250}, green},
                          {"above the bottom fade", {50, 483}, green},
                          {"half way into the bottom fade", {50, 492}, halfGreen},
                          {"bottom edge", {50, 499}, Qt::white}},
                         // the gradient is sampled about half a pixel off its ends
                         26),
             QString());
    saveScreenshot(host, QStringLiteral("scroll-mask"));
}

QTEST_MAIN(TestHoverAndTap)
#include "test_hoverandtap.moc"
