/*
 * Checks a clickable row with a rounded, bordered background: its geometry as numbers, then its
 * painted pixels, its hover and press feedback, and which points count as hits. RowFixture puts
 * one row on a white host; a test sends the pointer to the host or the row, moves the fixture's
 * scheduler by hand and compares pixels of a grabbed image. Pixel checks and pointTo use the
 * host's coordinates, which are 20 more each way than the row's own, used by the press and click
 * calls.
 */
#include "ControlFixture.h"

#include "gui/design/Actionable.h"
#include "gui/design/BackgroundShape.h"

#include <QLabel>

using namespace kairu;
using namespace kairu::test;
using namespace std::chrono_literals;
using ui::Appearance;

namespace {

const ui::NamedColor red = ui::NamedColor::fixed(QColor(220, 40, 40));
const ui::NamedColor blue = ui::NamedColor::fixed(QColor(30, 60, 200));
const ui::NamedColor clear = ui::NamedColor::fixed(Qt::transparent);
const QColor white(255, 255, 255);

// One row on a white host, at (20, 20), on virtual time.
struct RowFixture : VirtualAnimator
{
    // The VirtualAnimator base is built before the host and the row and destroyed after them, so
    // the animator outlives the row that was given it. The 40 added to the size leaves 20 white
    // pixels on each side of the row.
    RowFixture(const BackgroundShapeParams& params, QSize size,
               Actionable::Variant variant = Actionable::Variant::Button, bool disableAnimation = false)
        : VirtualAnimator(disableAnimation), host(size + QSize(40, 40), ui::NamedColor::fixed(Qt::white))
    {
        // The host becomes the row's parent and deletes it, so the raw pointer kept here owns
        // nothing.
        row = host.place(new Actionable(
                             animator, [this] { ++clicks; }, params, variant),
                         QPoint(20, 20), size);
    }

    QColor at(QPoint point) { return grabView(host, Appearance::light).pixelColor(point); }

    Host host;
    Actionable* row;
    int clicks = 0;
};

} // namespace

Q_DECLARE_METATYPE(BackgroundShapeParams)
Q_DECLARE_METATYPE(Actionable::Variant)

class TestActionable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initViewTests(); }
    // QTest finds a test's rows by name: geometry_data fills the table and geometry runs once for
    // each row. Renaming one of a pair without the other leaves QFETCH with no columns to read.
    void geometry_data();
    void geometry();
    void border_data();
    void border();
    void hoverDarkensOnVirtualTime_data();
    void hoverDarkensOnVirtualTime();
    void pressShrinksTheButtonVariantOnly_data();
    void pressShrinksTheButtonVariantOnly();
    void hitShapeIsTheRoundedRectangle_data();
    void hitShapeIsTheRoundedRectangle();
    void contentTakesTheFrame();
    void screenshots();
};

void TestActionable::geometry_data()
{
    QTest::addColumn<BackgroundShapeParams>("params");
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<double>("hover");
    QTest::addColumn<qreal>("strokeWidth");
    QTest::addColumn<qreal>("outset");
    // The layer's alpha out of 255, at 7 % times the hover level: level 1 gives 17.85, so 18, and
    // level 0.5 gives 8.925, so 9.
    QTest::addColumn<int>("hoverAlpha");
    QTest::addColumn<QPointF>("cornerPoint"); // inside the frame: in the shape only for square corners
    QTest::addColumn<bool>("cornerInShape");
    QTest::newRow("only a colour: square, borderless") << BackgroundShapeParams{red} << QSizeF(100, 40) << 0.0
                                                       << 0.0 << 0.0 << 0 << QPointF(0.5, 0.5) << true;
    // Both bordered rows fit a stroke of the border's width plus 1 and an outset of half the
    // stroke plus 1: width 1 gives 2 and 2, width 3 gives 4 and 3.
    QTest::newRow("border of 1 is stroked 2 wide")
        << BackgroundShapeParams{red, 6, BorderStroke{blue, 1}} << QSizeF(100, 40) << 1.0 << 2.0 << 2.0 << 18
        << QPointF(0.5, 0.5) << false;
    // (4, 4) is about 22.6 from the corner arc's centre at (20, 20), more than the radius of 20,
    // so it is cut off.
    QTest::newRow("radius of half the height: capsule")
        << BackgroundShapeParams{red, 20, std::nullopt} << QSizeF(100, 40) << 0.5 << 0.0 << 0.0 << 9
        << QPointF(4, 4) << false;
    QTest::newRow("radius beyond half: still a capsule")
        << BackgroundShapeParams{red, 200, std::nullopt} << QSizeF(100, 40) << 0.0 << 0.0 << 0.0 << 0
        << QPointF(4, 4) << false;
    QTest::newRow("square row with radius of its side: a disc")
        << BackgroundShapeParams{red, 40, BorderStroke{blue, 3}} << QSizeF(40, 40) << 0.0 << 4.0 << 3.0 << 0
        << QPointF(5, 5) << false;
}

void TestActionable::geometry()
{
    QFETCH(BackgroundShapeParams, params);
    QFETCH(QSizeF, size);
    QFETCH(double, hover);
    QFETCH(qreal, strokeWidth);
    QFETCH(qreal, outset);
    QFETCH(int, hoverAlpha);
    QFETCH(QPointF, cornerPoint);
    QFETCH(bool, cornerInShape);
    const QRectF frame(QPointF(0, 0), size);
    const BackgroundShapeGeometry g = backgroundShapeGeometry(frame, params, hover, Appearance::light);
    QCOMPARE(g.strokeWidth, strokeWidth);
    QCOMPARE(g.outset, QMarginsF(outset, outset, outset, outset));
    QCOMPARE(g.hoverLayer.alpha(), hoverAlpha);
    // rgb() reports an opaque colour, so the mask drops the alpha byte and leaves red, green and
    // blue to compare.
    QCOMPARE(g.hoverLayer.rgb() & 0xFFFFFF, 0u); // black in either appearance
    QCOMPARE(g.shape.contains(cornerPoint), cornerInShape);
    QVERIFY(g.shape.contains(frame.center()));
    // The shape stays within the frame itself: the border's extra room is reported in outset, and
    // the hover in its own layer.
    QCOMPARE(g.shape.boundingRect(), frame);
    QCOMPARE(g.fill, red.light);
}

void TestActionable::border_data()
{
    QTest::addColumn<ui::NamedColor>("background");
    QTest::addColumn<QColor>("justInside");  // one pixel inside the top edge
    QTest::addColumn<QColor>("justOutside"); // one pixel outside it
    QTest::newRow("opaque: only the outer half shows") << red << red.light << blue.light;
    QTest::newRow("clear: the whole line shows") << clear << blue.light << blue.light;
}

void TestActionable::border()
{
    QFETCH(ui::NamedColor, background);
    QFETCH(QColor, justInside);
    QFETCH(QColor, justOutside);
    // The row's top edge lies between the host's pixel rows 19 and 20. A stroke 2 wide centred on
    // it covers both; an opaque fill hides the part on row 20, so only row 19 stays blue.
    RowFixture f({background, 8, BorderStroke{blue, 1}}, QSize(120, 40));
    const QImage image = grabView(f.host, Appearance::light);
    QCOMPARE(checkPixels(image, {{"inside the top edge", {80, 20}, justInside},
                                 {"outside the top edge", {80, 19}, justOutside},
                                 {"two outside", {80, 18}, white},
                                 {"middle", {80, 40}, background.light.alpha() ? background.light : white}}),
             QString());
    saveScreenshot(f.host, QStringLiteral("border-") + (background.light.alpha() ? u"opaque" : u"clear"));
}

void TestActionable::hoverDarkensOnVirtualTime_data()
{
    QTest::addColumn<bool>("disableAnimation");
    QTest::addColumn<QList<int>>("levelsAfter"); // the hover layer's alpha ×1000 at 0, 75 and 200 ms
    QTest::newRow("animated over 0.15 s") << false << QList<int>{0, 35, 70};
    QTest::newRow("animation off: at once") << true << QList<int>{70, 70, 70};
}

void TestActionable::hoverDarkensOnVirtualTime()
{
    QFETCH(bool, disableAnimation);
    QFETCH(QList<int>, levelsAfter);
    RowFixture f({red, 6}, QSize(120, 40), Actionable::Variant::Button, disableAnimation);
    QVERIFY(f.host.showExposed());
    // Starting outside the row makes the second move an entry, wherever the pointer was before.
    f.host.pointTo({0, 0});
    f.host.pointTo({80, 40});
    QVERIFY(f.row->isHovered());
    // The steps add up to 0, 75 and 200 ms: the start, the middle and past the end of the 150 ms
    // fade.
    const QList<int> steps{0, 75, 125};
    for (int i = 0; i < steps.size(); ++i) {
        f.scheduler.advance(std::chrono::milliseconds(steps.at(i)));
        // Turns 0, 35 and 70 into hover levels 0, 0.5 and 1 for darkened: red's 220 becomes about
        // 212 at half and 205 at full. The tolerance of 2 below absorbs rounding.
        const double level = levelsAfter.at(i) / 70.0;
        QCOMPARE(checkPixels(grabView(f.host, Appearance::light),
                             {{"row", {80, 40}, darkened(red.light, level)}, {"host", {5, 5}, white}}, 2),
                 QString());
    }
    saveScreenshot(f.host, QStringLiteral("hovered"));

    f.host.pointTo({5, 5});
    QVERIFY(!f.row->isHovered());
    f.scheduler.advance(200ms);
    QCOMPARE(f.at({80, 40}), red.light);
}

void TestActionable::pressShrinksTheButtonVariantOnly_data()
{
    QTest::addColumn<Actionable::Variant>("variant");
    QTest::addColumn<bool>("shrinks");
    QTest::newRow("button") << Actionable::Variant::Button << true;
    QTest::newRow("tap gesture") << Actionable::Variant::TapGesture << false;
}

void TestActionable::pressShrinksTheButtonVariantOnly()
{
    QFETCH(Actionable::Variant, variant);
    QFETCH(bool, shrinks);
    // 200 × 100 at 98 %: two pixels in at each side, one at the top and bottom.
    RowFixture f({red}, QSize(200, 100), variant);
    QVERIFY(f.host.showExposed());
    // With the row at (20, 20), shrinking bares columns 20 and 21 at the left and pixel row 20 at
    // the top, so both edge checks sit on the innermost bared pixel.
    const QList<PixelCheck> edges{{"left edge", {21, 70}, shrinks ? white : red.light},
                                  {"top edge", {120, 20}, shrinks ? white : red.light},
                                  {"middle", {120, 70}, red.light}};

    // No time is advanced between the press and the grab, so the shrink has to show at once.
    QTest::mousePress(f.row, Qt::LeftButton, {}, QPoint(100, 50));
    QCOMPARE(f.row->isPressed(), true);
    QCOMPARE(checkPixels(grabView(f.host, Appearance::light), edges, 8), QString());
    if (shrinks)
        saveScreenshot(f.host, QStringLiteral("pressed"));
    QCOMPARE(f.clicks, 0);
    QTest::mouseRelease(f.row, Qt::LeftButton, {}, QPoint(100, 50));
    QCOMPARE(f.clicks, 1);
    QCOMPARE(f.at({21, 70}), red.light);

    // Released outside: no click, whatever the variant.
    QTest::mousePress(f.row, Qt::LeftButton, {}, QPoint(100, 50));
    QTest::mouseRelease(f.row, Qt::LeftButton, {}, QPoint(260, 50));
    QCOMPARE(f.clicks, 1);
}

void TestActionable::hitShapeIsTheRoundedRectangle_data()
{
    QTest::addColumn<Actionable::Variant>("variant");
    QTest::addColumn<ui::NamedColor>("background");
    QTest::newRow("button, clear background") << Actionable::Variant::Button << clear;
    QTest::newRow("tap gesture, opaque") << Actionable::Variant::TapGesture << red;
}

void TestActionable::hitShapeIsTheRoundedRectangle()
{
    QFETCH(Actionable::Variant, variant);
    QFETCH(ui::NamedColor, background);
    // A disc 100 across: its frame's corners lie outside it.
    RowFixture f({background, 50}, QSize(100, 100), variant);
    QVERIFY(f.host.showExposed());

    QTest::mouseClick(f.row, Qt::LeftButton, {}, QPoint(50, 8)); // transparent or not, inside the disc
    QCOMPARE(f.clicks, 1);
    QCOMPARE(f.host.presses, 0);
    // (4, 4) is about 65 from the disc's centre, beyond its radius of 50, so the press has to
    // reach the host, which counts it.
    QTest::mouseClick(f.row, Qt::LeftButton, {}, QPoint(4, 4)); // the cut corner belongs to the host
    QCOMPARE(f.clicks, 1);
    QCOMPARE(f.host.presses, 1);

    f.host.pointTo({0, 0});
    // In the row's coordinates the three points are (4, 4), the centre (50, 50) and (97, 97); the
    // first and last lie in the frame but outside the disc.
    f.host.pointTo({24, 24});
    QVERIFY(!f.row->isHovered());
    f.host.pointTo({70, 70});
    QVERIFY(f.row->isHovered());
    f.host.pointTo({117, 117});
    QVERIFY(!f.row->isHovered());
}

void TestActionable::contentTakesTheFrame()
{
    // The animator and the click count are declared before the row, so they outlive it and its
    // callback.
    VirtualAnimator time;
    auto* label = new QLabel(QStringLiteral("Row"));
    label->setFixedSize(90, 30);
    int clicks = 0;
    Actionable row(
        time.animator, [&clicks] { ++clicks; }, {red, 6}, Actionable::Variant::Button, label);
    QCOMPARE(row.sizeHint(), QSize(90, 30));
    QCOMPARE(row.content(), label);
    row.resize(row.sizeHint());
    row.show();
    QVERIFY(QTest::qWaitForWindowExposed(&row));
    QCOMPARE(label->geometry(), row.rect());
    // A click on the content reaches the row.
    QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(45, 15));
    QCOMPARE(clicks, 1);
    // The action can also be run directly, with no mouse event.
    row.trigger();
    QCOMPARE(clicks, 2);
}

void TestActionable::screenshots()
{
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        VirtualAnimator time;
        Host host(QSize(360, 80));
        // Draws bare BackgroundShape widgets with the hover state passed in, so neither pointer
        // nor time is needed. Shapes 60 wide placed every 80 leave gaps of 20 for what borders
        // paint past the frame.
        const auto add = [&](const BackgroundShapeParams& params, int x, bool hovered) {
            auto* row = host.place(new BackgroundShape(params, hovered), QPoint(x, 20), QSize(60, 40));
            return row;
        };
        add({DSCard(), 6, BorderStroke{DSInput(), 1}}, 20, false);
        add({DSCard(), 6, BorderStroke{DSInput(), 1}}, 100, true);
        add({clear, 20, BorderStroke{DSGray(), 1}}, 180, false);
        add({red, 0}, 260, true);
        grabView(host, appearance);
        saveScreenshot(host, QStringLiteral("shapes"));
    }
}

QTEST_MAIN(TestActionable)
#include "test_actionable.moc"
