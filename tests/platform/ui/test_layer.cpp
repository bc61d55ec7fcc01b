/*
 * Draws small widgets of known content through a layer and judges the result by pixels, either
 * against fixed colours or against a picture built another way. The widget tests read their pixels
 * from an offscreen render or from the screen itself, while the mask tests apply a mask straight
 * to an image and need no widget. Slots ending in _data fill a table of rows, and the slot of the
 * same name runs once for each row, fetching values by column name. A test that changes a shown
 * widget first waits until the window is exposed, then polls, since repaints arrive later through
 * the event loop.
 */
#include "platform/ui/Layer.h"
#include "platform/ui/Paint.h"
#include "viewtest/ViewTest.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <cmath>

using namespace kairu;
using namespace kairu::ui;

// Test table values travel through Qt's meta-type system, so a type must be declared here before
// addColumn and QFETCH can use it. The macro has to stand outside any namespace, hence the full
// names.
Q_DECLARE_METATYPE(kairu::ui::LayerState)
Q_DECLARE_METATYPE(kairu::ui::LayerMask)

namespace {

// A widget that paints red over its whole area or only its left half.
class Swatch final : public QWidget
{
public:
    Swatch(QWidget* parent, bool leftHalfOnly) : QWidget(parent), m_leftHalfOnly(leftHalfOnly) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // At a width of 100 the left half fills columns 0 to 49, so its edge lies at x = 50
        // exactly. The right half is not painted at all and the parent shows through, which is
        // what the blur rows measure against.
        painter.fillRect(m_leftHalfOnly ? QRect(0, 0, width() / 2, height()) : rect(), Qt::red);
    }

private:
    bool m_leftHalfOnly;
};

// A widget filled with a colour that can change.
class Patch final : public QWidget
{
public:
    Patch(QWidget* parent, QColor colour) : QWidget(parent), m_colour(colour) {}
    void setColour(QColor colour)
    {
        m_colour = colour;
        // Only schedules a repaint. Whoever calls this must let the event loop run, or poll,
        // before looking at the screen.
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), m_colour); }

private:
    QColor m_colour;
};

// Fills `backdrop`, 100 px square, in white.
void makeWhite(QWidget& backdrop)
{
    // The white comes from the palette, not from a picture of this size, so a caller may resize
    // the widget afterwards and it stays white all over.
    backdrop.resize(100, 100);
    backdrop.setAutoFillBackground(true);
    QPalette palette = backdrop.palette();
    palette.setColor(QPalette::Window, Qt::white);
    backdrop.setPalette(palette);
}

// A white backdrop with a red child over all of it, the child's layer set to `state`.
QImage render(const LayerState& state, bool leftHalfOnly = false)
{
    QWidget backdrop;
    makeWhite(backdrop);
    auto* swatch = new Swatch(&backdrop, leftHalfOnly);
    swatch->setGeometry(backdrop.rect());
    layer(swatch)->setState(state);
    QImage image = backdrop.grab().toImage();
    // The ratio is only a label on the image and no pixel is resampled. The points in the table
    // are read as plain pixel indices.
    image.setDevicePixelRatio(1);
    return image;
}

// Opaque and translucent fills, an antialiased ellipse and text: what a scroll view's content draws.
class Scene final : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Bars 14 px high repeat every 20 px, which leaves transparent gaps of 6 px between them.
        // Green climbs from 90 to 190 over six bars and starts again at y = 120, so rows moved by
        // one bar would mostly show as a difference.
        for (int y = 0; y < height(); y += 20)
            painter.fillRect(QRect(4, y + 2, width() - 8, 14), QColor(40, 90 + y % 120, 200));
        // The fractional edges, such as x = 10.5, give partly covered pixels under antialiasing.
        // Together with the translucent colours they exercise alpha values that whole-pixel opaque
        // fills would miss.
        painter.fillRect(QRectF(10.5, 5.25, 60, height() - 10), QColor(200, 30, 30, 120));
        painter.setBrush(QColor(250, 200, 30, 160));
        painter.drawEllipse(QRectF(20.3, 30.7, 55, height() - 60));
        painter.setPen(Qt::black);
        painter.drawText(QRectF(0, 0, width(), height()), Qt::AlignCenter, QStringLiteral("Kept rows"));
    }
};

// The largest difference of any channel of any pixel; the images the same size.
int largestDifference(const QImage& a, const QImage& b)
{
    // Stays 0 for equal images. The loops take their bounds from the first image alone, so a
    // smaller second one would be read outside its area.
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({largest, qAbs(qRed(p) - qRed(q)), qAbs(qGreen(p) - qGreen(q)),
                                qAbs(qBlue(p) - qBlue(q)), qAbs(qAlpha(p) - qAlpha(q))});
        }
    return largest;
}

// Starts from a default state and lets the callable alter it by reference, so a table row names
// just the property it is about and everything else stays at identity.
LayerState with(auto change)
{
    LayerState state;
    change(state);
    return state;
}

} // namespace

class TestLayer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pixels_data();
    void pixels();
    void childPaintsInPlace_data();
    void childPaintsInPlace();
    void repaintInsideLandsInPlace();
    void oneLayerPerWidget();
    void fillsTakenOverInTheLayersWindowOnly();
    void boundsGrowWithBlurAndMove();
    void keptMasksFollowTheirShape();
    void roundedMaskOverAnyPart_data();
    void roundedMaskOverAnyPart();
    void fadeLikeAWholeAlpha_data();
    void fadeLikeAWholeAlpha();
    void maskedLikeAWholePicture_data();
    void maskedLikeAWholePicture();
};

void TestLayer::pixels_data()
{
    QTest::addColumn<LayerState>("state");
    QTest::addColumn<bool>("leftHalfOnly");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QColor>("expected");
    const QColor red(Qt::red);
    const QColor white(Qt::white);
    QTest::newRow("identity") << LayerState{} << false << QPoint(0, 0) << red;
    // Scaling about the centre moves the left edge to 50 - 0.98 × 50 = 1 and the right edge to 99,
    // so pixels 0 and 99 both turn white. Scaling about the top left would leave pixel 0 red,
    // which is why both corners are checked.
    const auto shrunk = with([](LayerState& s) { s.scale = 0.98; });
    QTest::newRow("98 % scale frees the corner") << shrunk << false << QPoint(0, 0) << white;
    QTest::newRow("98 % scale keeps the middle") << shrunk << false << QPoint(50, 50) << red;
    QTest::newRow("98 % scale about the centre") << shrunk << false << QPoint(99, 99) << white;
    // With a circular corner as a yardstick, the centre of pixel (2, 2) is about 24.7 px from (20,
    // 20), well beyond the radius of 20. Pixel (50, 0) lies on the straight part of the top edge.
    const auto rounded = with([](LayerState& s) { s.mask = LayerMask::roundedRect(20); });
    QTest::newRow("rounded mask clears the corner") << rounded << false << QPoint(2, 2) << white;
    QTest::newRow("rounded mask keeps the edge") << rounded << false << QPoint(50, 0) << red;
    // σ 4: a pixel whose centre lies 2.5 px beyond the edge gets Φ(-0.625) = 27 % of the colour.
    const auto blurred = with([](LayerState& s) { s.blurRadius = 8; });
    QTest::newRow("sharp edge stays sharp") << LayerState{} << true << QPoint(52, 50) << white;
    QTest::newRow("blur spreads the edge out") << blurred << true << QPoint(52, 50) << QColor(255, 187, 187);
    // The mirror case of the row before: the pixel centre 47.5 lies 2.5 px inside the edge and
    // keeps 73 % of the red. White supplies the other 27 %, and 0.27 × 255 is about 68 in green
    // and blue.
    QTest::newRow("blur softens the edge in") << blurred << true << QPoint(47, 50) << QColor(255, 68, 68);
    QTest::newRow("blur leaves far parts alone") << blurred << true << QPoint(20, 50) << red;
    QTest::newRow("half opacity") << with([](LayerState& s) { s.opacity = 0.5; }) << false << QPoint(50, 50)
                                  << QColor(255, 128, 128);
    // Grey 54 is 255 × 0.2126, the Rec. 709 weight of red. A plain average of the channels would
    // give 85 and fail.
    QTest::newRow("no saturation is grey")
        << with([](LayerState& s) { s.saturation = 0; }) << false << QPoint(50, 50) << QColor(54, 54, 54);
    const auto moved = with([](LayerState& s) { s.offset = QPointF(10, 0); });
    QTest::newRow("offset uncovers the left") << moved << false << QPoint(5, 50) << white;
    QTest::newRow("offset keeps the right") << moved << false << QPoint(15, 50) << red;
    const auto faded = with([](LayerState& s) {
        s.mask = LayerMask::verticalGradient({{0, Qt::transparent}, {1, Qt::black}});
    });
    QTest::newRow("gradient mask hides the top") << faded << false << QPoint(50, 0) << white;
    // The centre of row 50 sits at 0.505 of the height, so the exact value is nearer 126 than 128.
    // The tolerance of the comparison absorbs this.
    QTest::newRow("gradient mask half way") << faded << false << QPoint(50, 50) << QColor(255, 128, 128);
    QTest::newRow("gradient mask shows the bottom") << faded << false << QPoint(50, 99) << red;
    QPainterPath triangle;
    triangle.moveTo(0, 0);
    triangle.lineTo(100, 0);
    triangle.lineTo(0, 100);
    triangle.closeSubpath();
    // The slanted side of the triangle is the line x + y = 100. The point (20, 20) sums to 40 and
    // lies inside, (80, 80) sums to 160 and lies outside.
    const auto shaped = with([&](LayerState& s) { s.mask = LayerMask::path(triangle); });
    QTest::newRow("path mask keeps its inside") << shaped << false << QPoint(20, 20) << red;
    QTest::newRow("path mask clears its outside") << shaped << false << QPoint(80, 80) << white;
}

void TestLayer::pixels()
{
    QFETCH(LayerState, state);
    QFETCH(bool, leftHalfOnly);
    QFETCH(QPoint, point);
    QFETCH(QColor, expected);
    const QColor actual = render(state, leftHalfOnly).pixelColor(point);
    QVERIFY2(colorsMatch(actual, expected, 12), qPrintable(actual.name() + " instead of " + expected.name()));
}

void TestLayer::childPaintsInPlace_data()
{
    QTest::addColumn<bool>("scaled");
    QTest::addColumn<bool>("underlay");
    QTest::newRow("identity") << false << false;
    QTest::newRow("identity with underlay") << false << true;
    QTest::newRow("scaled with underlay") << true << true;
}

// A red child 40 px wide at (20, 20) of a white window, its layer at identity or shrunk by a hair, and
// perhaps a blue underlay 3 px past its edges: alike on screen and in a render of the window.
void TestLayer::childPaintsInPlace()
{
    QFETCH(bool, scaled);
    QFETCH(bool, underlay);
    QWidget window;
    makeWhite(window);
    auto* child = new Swatch(&window, false);
    child->setGeometry(20, 20, 40, 40);
    // A scale of 0.999 moves each edge of the 40 px child by only 0.02 px. The layer is no longer
    // at identity, yet the same pixel checks still hold.
    if (scaled)
        layer(child)->setScale(0.999);
    if (underlay)
        layer(child)->setUnderlay({QMarginsF(3, 3, 3, 3), [](QPainter& painter) {
                                       // The underlay is painted in the child's own coordinates:
                                       // 46 is 40 plus 3 on either side. In the window it spans 17
                                       // to 63, so (18, 18) and (61, 61) fall on the blue rim
                                       // outside the child's 20 to 60.
                                       painter.fillRect(QRectF(-3, -3, 46, 46), Qt::blue);
                                   }});
    else
        layer(child);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QColor beside = underlay ? QColor(Qt::blue) : QColor(Qt::white);
    const QList<PixelCheck> checks{{"inside", {25, 25}, Qt::red},
                                   {"just past the top left", {18, 18}, beside},
                                   {"just past the bottom right", {61, 61}, beside},
                                   {"away", {70, 70}, Qt::white}};
    // grab() paints the window afresh into a pixmap, while the screen grab below reads what the
    // normal repaint put there. A layer may have a different paint offset in the two, so both are
    // held to the same checks.
    QImage rendered = window.grab().toImage();
    rendered.setDevicePixelRatio(1);
    QCOMPARE(checkPixels(rendered, checks), QString());
    const QImage onScreen = window.screen()->grabWindow(window.winId()).toImage();
    QCOMPARE(checkPixels(onScreen, checks), QString());
}

// A layer at identity with a layer inside redraws what the toolkit repaints of it: a child that changes,
// away from the layer's top left, shows its new picture where it is on screen and leaves the rest as it was.
void TestLayer::repaintInsideLandsInPlace()
{
    QWidget window;
    makeWhite(window);
    auto* container = new QWidget(&window);
    // Offsets add up to window coordinates: the inner layer covers 15 to 25 and the patch 50 to 70
    // in both directions. The points checked below are in the window.
    container->setGeometry(10, 10, 80, 80);
    layer(container);
    auto* inner = new Patch(container, Qt::green);
    inner->setGeometry(5, 5, 10, 10);
    layer(inner);
    auto* patch = new Patch(container, Qt::red);
    patch->setGeometry(40, 40, 20, 20);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const auto onScreen = [&window] { return window.screen()->grabWindow(window.winId()).toImage(); };
    // Red must have reached the screen before the colour changes. Otherwise the blue could arrive
    // with the first full paint, and no partial repaint would be tested.
    QTRY_COMPARE(checkPixels(onScreen(), {{"the patch", {55, 55}, Qt::red}}), QString());

    patch->setColour(Qt::blue);
    QTRY_COMPARE(checkPixels(onScreen(), {{"the patch", {55, 55}, Qt::blue}}), QString());
    // One plain comparison is enough here, as the blue has already arrived. If the patch's offset
    // of 40 were added twice it would land at 90 instead of 50, and (95, 95) would turn blue.
    QCOMPARE(checkPixels(onScreen(), {{"the patch's other corner", {68, 68}, Qt::blue},
                                      {"the layer inside", {20, 20}, Qt::green},
                                      {"beside the patch", {75, 55}, Qt::white},
                                      {"below the patch", {55, 75}, Qt::white},
                                      {"past the patch by its own offset", {95, 95}, Qt::white}}),
             QString());
}

void TestLayer::oneLayerPerWidget()
{
    QWidget widget;
    Layer* first = layer(&widget);
    QCOMPARE(layer(&widget), first);
    QCOMPARE(widget.graphicsEffect(), first);

    QWidget other;
    other.setGraphicsEffect(new QGraphicsOpacityEffect);
    // Must come before the call that warns. QtTest also fails the test if the announced message
    // does not appear, so this checks that the replacement is reported.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("replacing a foreign graphics effect"));
    Layer* replaced = layer(&other);
    QCOMPARE(other.graphicsEffect(), replaced);
}

// Widgets at any depth inside stop counting as opaque; a window inside (a popup) paints on its own, so it and
// what it holds keep their fills.
void TestLayer::fillsTakenOverInTheLayersWindowOnly()
{
    QWidget owner;
    auto* inside = new QWidget(&owner);
    inside->setAutoFillBackground(true);
    auto* deeper = new QWidget(inside);
    deeper->setAttribute(Qt::WA_OpaquePaintEvent);
    // The popup flag makes this a window of its own although it has a parent. It is therefore
    // still found among the children of the widget above it, and the walk has to stop there.
    auto* popup = new QWidget(inside, Qt::Popup);
    popup->setAutoFillBackground(true);
    auto* inPopup = new QWidget(popup);
    inPopup->setAttribute(Qt::WA_OpaquePaintEvent);

    // The result tells whether any fill was taken over, which is true here for two widgets: one by
    // its auto-fill flag, the deeper one by its opaque-paint attribute.
    QVERIFY(Layer::takeOverOpaqueFills(owner));
    QVERIFY(!inside->autoFillBackground());
    QVERIFY(!deeper->testAttribute(Qt::WA_OpaquePaintEvent));
    QVERIFY(popup->autoFillBackground());
    QVERIFY(inPopup->testAttribute(Qt::WA_OpaquePaintEvent));
    // Nothing is left to take over.
    QVERIFY(!Layer::takeOverOpaqueFills(owner));
}

void TestLayer::boundsGrowWithBlurAndMove()
{
    // These layers are attached to no widget, so the bounds depend on the layer's own settings and
    // the rectangle passed in.
    Layer plain;
    const QRectF rect(0, 0, 100, 50);
    QCOMPARE(plain.boundingRectFor(rect), rect);
    Layer blurred;
    blurred.setBlurRadius(4); // σ 2, spreads 6
    QCOMPARE(blurred.boundingRectFor(rect), rect.adjusted(-6, -6, 6, 6));
    Layer moved;
    moved.setOffset(QPointF(0, 20));
    // The bounds cover the old place as well as the new one: the bottom grows by 20 while the top
    // stays at 0.
    QCOMPARE(moved.boundingRectFor(rect), rect.adjusted(0, 0, 0, 20));
    Layer underlaid;
    underlaid.setUnderlay({QMarginsF(1, 2, 3, 4), [](QPainter&) {}});
    // Margins run left, top, right, bottom. Four different values catch any two sides being
    // swapped, and left and top grow towards the negative.
    QCOMPARE(underlaid.boundingRectFor(rect), rect.adjusted(-1, -2, 3, 4));
}

// A mask's alpha is kept between frames; another gradient, another widget size or another corner radius over
// the same image still gets its own, the second time as the first.
void TestLayer::keptMasksFollowTheirShape()
{
    const auto masked = [](const LayerMask& mask, const QRectF& widgetRect) {
        QImage image(10, 100, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::red);
        // The mask changes the image in place. The fill is opaque red, so the alpha read
        // afterwards is the mask's own.
        mask.apply(image, QPointF(0, 0), widgetRect);
        return image;
    };
    const QRectF same(0, 0, 10, 100);
    const LayerMask down = LayerMask::verticalGradient({{0, Qt::transparent}, {1, Qt::black}});
    const LayerMask up = LayerMask::verticalGradient({{0, Qt::black}, {1, Qt::transparent}});
    // The shapes alternate within a round, so a kept alpha looked up by too little, say the image
    // size alone, would give a wrong value. The second round asks for shapes that were all used
    // before.
    for (int round = 0; round < 2; ++round) {
        QVERIFY(masked(down, same).pixelColor(5, 0).alpha() <= 3);
        QVERIFY(masked(down, same).pixelColor(5, 99).alpha() >= 252);
        QVERIFY(masked(up, same).pixelColor(5, 0).alpha() >= 252);
        // Over a widget twice as tall the image's last row lies half way down the gradient.
        const int halfWay = masked(down, QRectF(0, 0, 10, 200)).pixelColor(5, 99).alpha();
        // The last row's centre is at 99.5 of 200, which makes an alpha of about 127.
        QVERIFY2(qAbs(halfWay - 128) <= 3, qPrintable(QString::number(halfWay)));
        QCOMPARE(masked(LayerMask::roundedRect(4), same).pixelColor(0, 0).alpha(), 0);
        QCOMPARE(masked(LayerMask::roundedRect(0), same).pixelColor(0, 0).alpha(), 255);
    }
}

void TestLayer::roundedMaskOverAnyPart_data()
{
    // The origin is the image's top left in widget coordinates, and the ratio is the number of
    // pixels per point. An image may thus be any window onto a much larger widget.
    QTest::addColumn<QPointF>("origin");
    QTest::addColumn<QSize>("size"); // in points
    QTest::addColumn<double>("ratio");
    QTest::addColumn<QRectF>("widgetRect");
    const QRectF tall(0, 0, 300, 3000);
    QTest::newRow("the middle") << QPointF(0, 1200) << QSize(300, 400) << 1.0 << tall;
    QTest::newRow("the middle at 2") << QPointF(0, 1200) << QSize(300, 400) << 2.0 << tall;
    // 1201 × 1.5 = 1801.5, so the image starts half way into a device pixel of the widget.
    QTest::newRow("the middle at 1.5, odd origin") << QPointF(0, 1201) << QSize(300, 400) << 1.5 << tall;
    QTest::newRow("the top") << QPointF(0, 0) << QSize(300, 400) << 2.0 << tall;
    QTest::newRow("the bottom") << QPointF(0, 2600) << QSize(300, 400) << 1.0 << tall;
    QTest::newRow("just clear of the top corners") << QPointF(0, 21) << QSize(300, 100) << 1.0 << tall;
    QTest::newRow("into the top corners") << QPointF(0, 12) << QSize(300, 100) << 1.0 << tall;
    QTest::newRow("a pixel into the top corners") << QPointF(0, 20) << QSize(300, 100) << 1.0 << tall;
    QTest::newRow("a column inside at the top") << QPointF(40, 0) << QSize(200, 100) << 1.0 << tall;
    QTest::newRow("wider than the widget") << QPointF(-10, 1200) << QSize(320, 400) << 1.0 << tall;
    QTest::newRow("edges off the pixels")
        << QPointF(0, 1200) << QSize(301, 400) << 1.0 << QRectF(0.5, 0.25, 300, 3000);
    // The widget is 30 high, less than two radii of 20, so the corners above and below cannot both
    // have their full size.
    QTest::newRow("a short widget") << QPointF(0, 0) << QSize(300, 30) << 2.0 << QRectF(0, 0, 300, 30);
}

// A rounded rectangle cuts any part of a widget as the same shape given as a path cuts it.
void TestLayer::roundedMaskOverAnyPart()
{
    QFETCH(QPointF, origin);
    QFETCH(QSize, size);
    QFETCH(double, ratio);
    QFETCH(QRectF, widgetRect);
    const auto masked = [&](const LayerMask& mask) {
        QImage image(QSize(int(std::ceil(size.width() * ratio)), int(std::ceil(size.height() * ratio))),
                     QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(QColor(200, 40, 40, 230));
        mask.apply(image, origin, widgetRect);
        return image;
    };
    // The comparison is exact. The path is built from the whole widget rectangle, not from the
    // part the image shows, so both masks share one coordinate system.
    QCOMPARE(masked(LayerMask::roundedRect(20)),
             masked(LayerMask::path(continuousRoundedRect(widgetRect, 20))));
}

void TestLayer::fadeLikeAWholeAlpha_data()
{
    QTest::addColumn<QPointF>("origin");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<QRectF>("widgetRect");
    QTest::addColumn<QGradientStops>("stops");
    // Over a height of 400 the rows from 40 to 360 are opaque. Over 3000 the fades end at 300 and
    // begin again at 2700, so an image of 400 rows starting at 1200 meets neither.
    const QGradientStops fade{{0, Qt::transparent}, {0.1, Qt::black}, {0.9, Qt::black}, {1, Qt::transparent}};
    const QRectF shown(0, 0, 300, 400);
    QTest::newRow("both fades") << QPointF(0, 0) << 1.0 << shown << fade;
    QTest::newRow("both fades at 2") << QPointF(0, 0) << 2.0 << shown << fade;
    QTest::newRow("both fades at 1.5") << QPointF(0, 0) << 1.5 << shown << fade;
    QTest::newRow("the top fade only") << QPointF(0, 0) << 1.0 << QRectF(0, 0, 300, 3000) << fade;
    QTest::newRow("between the fades") << QPointF(0, 1200) << 1.0 << QRectF(0, 0, 300, 3000) << fade;
    QTest::newRow("no opaque row") << QPointF(0, 0) << 1.0 << shown
                                   << QGradientStops{{0, Qt::transparent}, {1, Qt::black}};
    // Opaque at both ends with a dip from row 180 to 220. Looking at the first and last rows alone
    // would wrongly take the whole image as kept.
    QTest::newRow("opaque but the middle")
        << QPointF(0, 0) << 1.0 << shown
        << QGradientStops{
               {0, Qt::black}, {0.45, Qt::black}, {0.5, Qt::transparent}, {0.55, Qt::black}, {1, Qt::black}};
}

// Rows the fade keeps whole are left alone: every pixel is what multiplying the whole mask's alpha in makes.
void TestLayer::fadeLikeAWholeAlpha()
{
    QFETCH(QPointF, origin);
    QFETCH(double, ratio);
    QFETCH(QRectF, widgetRect);
    QFETCH(QGradientStops, stops);
    QImage picture(QSize(int(300 * ratio), int(400 * ratio)), QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    // The format stores premultiplied colour, hence the conversion. Alpha runs from 100 to 255, so
    // the picture has both translucent and opaque pixels and rounding errors can show.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qPremultiply(qRgba(x % 256, y % 256, 120, 100 + (x + y) % 156)));
    QImage alpha(picture.size(), QImage::Format_ARGB32_Premultiplied);
    alpha.setDevicePixelRatio(ratio);
    // A new image holds undefined pixels, so it is cleared before the mask is drawn into it. The
    // block below ends the painter before the image is read.
    alpha.fill(Qt::transparent);
    {
        QPainter painter(&alpha);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(-origin);
        QLinearGradient gradient(widgetRect.topLeft(), widgetRect.bottomLeft());
        gradient.setStops(stops);
        QPainterPath keep;
        keep.addRect(widgetRect);
        painter.fillPath(keep, gradient);
    }
    QImage expected = picture;
    {
        QPainter painter(&expected);
        // This mode keeps the destination's pixels multiplied by the source's alpha. The colour of
        // the gradient therefore has no effect.
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        painter.drawImage(QPointF(0, 0), alpha);
    }
    for (int round = 0; round < 2; ++round) { // made, then kept
        QImage image = picture;
        LayerMask::verticalGradient(stops).apply(image, origin, widgetRect);
        QCOMPARE(image, expected);
    }
}

void TestLayer::maskedLikeAWholePicture_data()
{
    QTest::addColumn<LayerMask>("mask");
    QTest::addColumn<QRect>("patch"); // in the scene; a child that changes after the first paint
    // In a scene 200 high the fades take rows 0 to 30 and 170 to 200. The patches below are placed
    // by that: rows 60 to 90 lie in the kept part, 2 to 14 in a fade, and 10 to 180 reach into
    // both fades.
    const LayerMask fades = LayerMask::verticalGradient(
        {{0, Qt::transparent}, {0.15, Qt::black}, {0.85, Qt::black}, {1, Qt::transparent}});
    QTest::newRow("faded edges") << fades << QRect();
    QTest::newRow("faded edges, a repaint in the kept rows") << fades << QRect(20, 60, 40, 30);
    QTest::newRow("faded edges, a repaint in a fade") << fades << QRect(20, 2, 40, 12);
    QTest::newRow("faded edges, a repaint across both") << fades << QRect(0, 10, 90, 170);
    QTest::newRow("rounded corners") << LayerMask::roundedRect(14) << QRect();
    QTest::newRow("rounded corners, a repaint of the corner rows")
        << LayerMask::roundedRect(14) << QRect(0, 0, 90, 20);
    QTest::newRow("fade without kept rows")
        << LayerMask::verticalGradient({{0, Qt::transparent}, {1, Qt::black}}) << QRect();
}

// A masked widget looks as the picture of it with the mask's alpha multiplied in, laid over what is beneath,
// also where only a part of it repaints: the rows the mask keeps whole may be drawn straight. Translucent
// paint blended straight onto the backdrop rounds once where the picture rounds twice: a level or two.
void TestLayer::maskedLikeAWholePicture()
{
    QFETCH(LayerMask, mask);
    QFETCH(QRect, patch);
    QWidget window;
    makeWhite(window);
    window.resize(120, 240);
    auto* scene = new Scene(&window);
    // White margins remain on every side of the scene, so paint that strays outside the layer
    // counts as a difference too.
    scene->setGeometry(10, 20, 90, 200);
    Patch* child = patch.isEmpty() ? nullptr : new Patch(scene, QColor(30, 160, 60, 140));
    if (child)
        child->setGeometry(patch);
    layer(scene)->setMask(mask);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const auto onScreen = [&window] {
        return window.screen()
            ->grabWindow(window.winId())
            .toImage()
            .convertToFormat(QImage::Format_ARGB32_Premultiplied)
            .copy(QRect(QPoint(), window.size()));
    };
    const QColor changed(90, 20, 160, 170);
    const auto expected = [&](QColor patchColour) {
        Scene copy;
        copy.resize(scene->size());
        if (child)
            (new Patch(&copy, patchColour))->setGeometry(patch);
        QImage picture(copy.size(), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        // Drawing the children without the window background leaves the gaps between the bars
        // transparent. With the background they would be filled, and the backdrop could not show
        // through.
        copy.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
        mask.apply(picture, QPointF(0, 0), QRectF(copy.rect()));
        QImage image(window.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter(&image).drawImage(scene->pos(), picture);
        return image;
    };
    QVERIFY2(largestDifference(onScreen(), expected(QColor(30, 160, 60, 140))) <= 2,
             qPrintable(QString::number(largestDifference(onScreen(), expected(QColor(30, 160, 60, 140))))));
    if (!child)
        return;
    // The patch is translucent, so the scene beneath must be drawn again before it. If the old
    // pixels were kept, the former colour would show through the new one.
    child->setColour(changed);
    QTRY_VERIFY(largestDifference(onScreen(), expected(changed)) <= 2);
}

// Supplies a main that creates the application object widgets need. The include after it holds the
// meta-object code for the test class, which is declared in a source file rather than a header.
QTEST_MAIN(TestLayer)
#include "test_layer.moc"
