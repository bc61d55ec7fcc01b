/*
 * Tests the round buttons and icons, first their glyph geometry as plain arithmetic, then what
 * they draw and how they take clicks. Glyphs are found as ink, meaning pixels that differ from the
 * disc's colour: inkIn counts them and inkCentreX finds their middle. Tests of hover, press and
 * click place a button in a Host, expose it and drive the pointer, with a virtual clock for timed
 * changes. The sample points depend on the size and position each test gives its control.
 */
#include "ControlFixture.h"

#include "gui/design/AssetImages.h"
#include "gui/design/CircularButton.h"
#include "gui/design/CircularIcon.h"
#include "gui/design/IncrementOrDecrementButton.h"
#include "gui/design/SolidCircularIcon.h"
#include "gui/design/WorkingOrRestButton.h"
#include "gui/design/XButton.h"
#include "platform/ui/Layer.h"

#include <QHBoxLayout>

using namespace kairu;
using namespace kairu::test;
using namespace std::chrono_literals;
using ui::Appearance;

namespace {

// Fixed colours do not change with the appearance, so red.light is the expected disc colour in a
// dark grab as well.
const ui::NamedColor red = ui::NamedColor::fixed(QColor(216, 67, 67));
const ui::NamedColor white = ui::NamedColor::fixed(Qt::white);

// How many pixels of `area` differ from `background` by more than a little.
int inkIn(const QImage& image, const QRect& area, const QColor& background)
{
    int ink = 0;
    // QRect's bottom() and right() are the last pixels inside the area, so both loops include
    // them.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ink += colorsMatch(image.pixelColor(x, y), background, 24) ? 0 : 1;
    return ink;
}

// The middle of the glyph's ink along x, or -1 without ink.
double inkCentreX(const QImage& image, const QRect& area, const QColor& background)
{
    double sum = 0;
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (!colorsMatch(image.pixelColor(x, y), background, 24)) {
                // Half a pixel is added to count from the pixel's middle. Inked pixels weigh the
                // same however strong their colour, so this is the centre of the shape and not of
                // its darkness.
                sum += x + 0.5;
                ++count;
            }
    return count ? sum / count : -1;
}

} // namespace

// Makes the variant usable as a column of test data. The macro belongs at global scope, so it
// stands after the anonymous namespace has closed.
Q_DECLARE_METATYPE(CircularButton::Variant)

class TestCircularButtons : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initViewTests(); }
    void glyphGeometry_data();
    void glyphGeometry();
    void playGlyphSitsRightOfCentre_data();
    void playGlyphSitsRightOfCentre();
    void presets();
    void closeButton_data();
    void closeButton();
    void unknownSymbolLeavesTheDiscEmpty();
    void discDarkensAndShrinksAndClicks();
    void icons();
    void screenshots();
};

void TestCircularButtons::glyphGeometry_data()
{
    QTest::addColumn<CircularButton::Variant>("variant");
    QTest::addColumn<qreal>("radius");
    QTest::addColumn<qreal>("fontSize");
    QTest::addColumn<QRectF>("glyphBox"); // for the text only its centre counts
    const QRectF disc40(0, 0, 40, 40);
    // The font size is 0.35 of the disc: 0.35 x 40 = 14. The box given here is the whole disc,
    // because it has the same centre as the text.
    QTest::newRow("text at 40: 14 points")
        << CircularButton::Variant(CircularButton::Text{"+5", white}) << 40.0 << 14.0 << disc40;
    // An image takes half the disc and is inset by a quarter: 20 wide, starting at 10. It has no
    // font size, hence the 0.
    QTest::newRow("image at 40: 20 by 20")
        << CircularButton::Variant(CircularButton::ImageName{"headphones", white}) << 40.0 << 0.0
        << QRectF(10, 10, 20, 20);
    // Only the left edge moves, from 10 to 12; the size stays 20 by 20.
    QTest::newRow("play is moved 2 right")
        << CircularButton::Variant(CircularButton::ImageName{"play", white}) << 40.0 << 0.0
        << QRectF(12, 10, 20, 20);
    // The shift depends on the exact name: another case, or a longer name that starts with play,
    // keeps the image centred.
    QTest::newRow("Play is not") << CircularButton::Variant(CircularButton::ImageName{"Play", white}) << 40.0
                                 << 0.0 << QRectF(10, 10, 20, 20);
    QTest::newRow("play.fill is not")
        << CircularButton::Variant(CircularButton::ImageName{"play.fill", white}) << 40.0 << 0.0
        << QRectF(10, 10, 20, 20);
    // The symbol's box is 1.2 times its font size, centred in the disc: 14 x 1.2 = 16.8, and (40 -
    // 16.8) / 2 = 11.6.
    QTest::newRow("symbol at the default 0.35")
        << CircularButton::Variant(CircularButton::SystemImage{"xmark", white}) << 40.0 << 14.0
        << QRectF(11.6, 11.6, 16.8, 16.8);
    // The fraction given with the symbol replaces the default: 0.4 x 32 = 12.8, the box is 15.36
    // wide, and (32 - 15.36) / 2 = 8.32.
    QTest::newRow("symbol at 0.4 of 32")
        << CircularButton::Variant(CircularButton::SystemImage{"xmark", white, 0.4}) << 32.0 << 12.8
        << QRectF(8.32, 8.32, 15.36, 15.36);
    QTest::newRow("image at 58: 29 by 29")
        << CircularButton::Variant(CircularButton::ImageName{"headphones", white}) << 58.0 << 0.0
        << QRectF(14.5, 14.5, 29, 29);
}

void TestCircularButtons::glyphGeometry()
{
    QFETCH(CircularButton::Variant, variant);
    QFETCH(qreal, radius);
    QFETCH(qreal, fontSize);
    QFETCH(QRectF, glyphBox);
    const CircularGlyphGeometry g = circularGlyphGeometry(variant, radius);
    QCOMPARE(g.disc, QRectF(0, 0, radius, radius));
    QCOMPARE(g.fontSize, fontSize);
    // The text's width depends on the installed font, so it is only held between nothing and the
    // disc's width. The other kinds have boxes that follow from the radius and are compared
    // exactly.
    if (std::holds_alternative<CircularButton::Text>(variant)) {
        QCOMPARE(g.glyphBox.center(), glyphBox.center());
        QVERIFY(g.glyphBox.width() > 0 && g.glyphBox.width() < radius);
    } else {
        QCOMPARE(g.glyphBox, glyphBox);
    }
}

void TestCircularButtons::playGlyphSitsRightOfCentre_data()
{
    QTest::addColumn<QString>("image");
    QTest::addColumn<double>("shift");
    QTest::newRow("play") << "play" << 2.0;
    QTest::newRow("pause") << "pause" << 0.0;
}

// Drawn, the glyph's ink moves with its box: compared with the same glyph drawn unshifted.
void TestCircularButtons::playGlyphSitsRightOfCentre()
{
    QFETCH(QString, image);
    QFETCH(double, shift);
    VirtualAnimator time;
    CircularButton shifted(time.animator, {CircularButton::ImageName{image, white}, red, 40, {}});
    shifted.resize(shifted.sizeHint());
    const QImage drawn = grabView(shifted, Appearance::light);
    // The reference has the same asset in the centred box on a flat field of the disc's colour.
    // The glyph's own lopsidedness is then in both images and cancels out, which leaves the shift.
    QImage reference(40, 40, QImage::Format_ARGB32_Premultiplied);
    reference.fill(red.light);
    {
        // The block ends the painter before the reference is read.
        QPainter painter(&reference);
        paintTemplateAsset(painter, QRectF(10, 10, 20, 20), image, Qt::white);
    }
    const QRect area(7, 7, 27, 26); // inside the disc's antialiased edge
    // Play must lie 2 pixels further right than its reference and pause not at all, each to within
    // a fifth of a pixel.
    QVERIFY(qAbs(inkCentreX(drawn, area, red.light) - inkCentreX(reference, area, red.light) - shift) < 0.2);
}

void TestCircularButtons::presets()
{
    VirtualAnimator time;
    WorkingOrRestButton working(time.animator, {QStringLiteral("headphones"), red, {}});
    IncrementOrDecrementButton increment(time.animator, {QStringLiteral("plus"), red, {}});
    // Both presets are the base button with fixed parameters: a disc of 58 in the tint at 0.3
    // opacity, and a named image of half that size, 29, in the full tint. The casts give the list
    // one element type.
    for (const CircularButton* button :
         {static_cast<CircularButton*>(&working), static_cast<CircularButton*>(&increment)}) {
        QCOMPARE(button->sizeHint(), QSize(58, 58));
        QCOMPARE(button->params().backgroundColor, red.withOpacity(0.3));
        QCOMPARE(button->params().cornerRadius, 58.0);
        QCOMPARE(circularGlyphGeometry(button->payload().variant, 58).glyphBox.size(), QSizeF(29, 29));
        QVERIFY(std::holds_alternative<CircularButton::ImageName>(button->payload().variant));
        QCOMPARE(std::get<CircularButton::ImageName>(button->payload().variant).tint, red);
    }
}

void TestCircularButtons::closeButton_data()
{
    // An empty optional leaves the default of XButton::Props untouched, which has to come out as
    // 32.
    QTest::addColumn<std::optional<qreal>>("radius");
    QTest::addColumn<int>("side");
    QTest::newRow("default") << std::optional<qreal>() << 32;
    QTest::newRow("radius 24") << std::optional<qreal>(24) << 24;
}

void TestCircularButtons::closeButton()
{
    QFETCH(std::optional<qreal>, radius);
    QFETCH(int, side);
    VirtualAnimator time;
    int closed = 0;
    XButton::Props props{.action = [&closed] { ++closed; }};
    if (radius)
        props.radius = *radius;
    // Leaves 10 points of background on each side of the button.
    Host host(QSize(side + 20, side + 20));
    auto* button = host.place(new XButton(time.animator, props), QPoint(10, 10));
    QCOMPARE(button->sizeHint(), QSize(side, side));
    // std::get throws for any other kind of glyph, so a button without a system symbol fails here.
    const auto& symbol = std::get<CircularButton::SystemImage>(button->payload().variant);
    QCOMPARE(symbol.name, QStringLiteral("xmark"));
    QCOMPARE(symbol.fraction, 0.4);
    QCOMPARE(symbol.tint, DSMutedForeground());
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        const QImage image = grabView(host, appearance);
        // For side 32 the disc is sampled at (32, 25), 6 right of the centre (26, 26) and 1 above
        // it. The point (12, 12) lies in the button's square but 19.8 from the centre, beyond the
        // radius of 16.
        const QColor disc = resolved(DSMuted(), appearance);
        // The cross runs corner to corner of its box, so a point beside its middle shows the disc.
        QCOMPARE(checkPixels(image, {{"disc", {10 + side / 2 + side / 5, 10 + side / 2 - 1}, disc},
                                     {"outside", {12, 12}, resolved(DSBackground(), appearance)}}),
                 QString());
        QVERIFY(findColor(image, QRect(10, 10, side, side), resolved(DSMutedForeground(), appearance), 30));
        saveScreenshot(host, QStringLiteral("close-%1").arg(side));
    }
    QVERIFY(host.showExposed());
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(side / 2, side / 2));
    QCOMPARE(closed, 1);
}

void TestCircularButtons::unknownSymbolLeavesTheDiscEmpty()
{
    VirtualAnimator time;
    CircularButton button(time.animator, {CircularButton::SystemImage{"no-such-symbol", white}, red, 40, {}});
    button.resize(40, 40);
    // The corners of this square are 17 from the disc's centre, less than its radius of 20, so the
    // whole square lies on the disc and any ink in it would have to be a glyph.
    QCOMPARE(inkIn(grabView(button, Appearance::light), QRect(8, 8, 24, 24), red.light), 0);
    SolidCircularIcon icon({QStringLiteral("no-such-symbol"), red, 40});
    icon.resize(icon.sizeHint());
    QCOMPARE(inkIn(grabView(icon, Appearance::light), QRect(8, 8, 24, 24), red.light), 0);
}

void TestCircularButtons::discDarkensAndShrinksAndClicks()
{
    VirtualAnimator time;
    int clicks = 0;
    Host host(QSize(140, 140), ui::NamedColor::fixed(Qt::white));
    // Placed at (20, 20) with a size of 100, the disc has its centre at (70, 70) and its topmost
    // row at 20.
    auto* button = host.place(new CircularButton(time.animator, {CircularButton::Text{"+5", white}, red, 100,
                                                                 [&clicks] { ++clicks; }}),
                              QPoint(20, 20));
    QVERIFY(host.showExposed());
    // The pointer is first put beside the button, so that the next move really enters it.
    host.pointTo({5, 5});
    host.pointTo({70, 30});
    // Gives the hover change time to finish before the colour is read.
    time.scheduler.advance(200ms);
    QCOMPARE(checkPixels(grabView(host, Appearance::light),
                         {{"disc", {70, 25}, darkened(red.light, 1)}, {"cut corner", {24, 24}, Qt::white}},
                         2),
             QString());

    // (50, 10) in the button is (70, 30) in the host, where the pointer already is. No time is
    // advanced after the press, so the shrinking must show at once.
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(50, 10));
    // At 98 % the top of the disc comes down a pixel.
    QCOMPARE(grabView(host, Appearance::light).pixelColor(70, 20), QColor(Qt::white));
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(50, 10));
    QCOMPARE(clicks, 1);
    // (3, 3) is inside the button's square but about 66 from its centre, outside the disc's radius
    // of 50, so the count must stay at 1.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(3, 3));
    QCOMPARE(clicks, 1);
}

void TestCircularButtons::icons()
{
    Host host(QSize(48, 48), ui::NamedColor::fixed(Qt::white));
    auto* icon = host.place(new CircularIcon({QStringLiteral("headphones"), red}), QPoint(0, 0));
    QCOMPARE(icon->sizeHint(), QSize(48, 48));
    const QImage image = grabView(host, Appearance::light);
    // The icon's disc is the colour at half opacity, so over the white host it shows as an even
    // mix of the two.
    const QColor halfRed = blend(Qt::white, red.withOpacity(0.5).light);
    QCOMPARE(checkPixels(image, {{"disc", {24, 4}, halfRed}, {"corner", {1, 1}, Qt::white}}, 3), QString());
    // The image is 24 points across: its ink stays inside its box.
    QVERIFY(inkIn(image, QRect(12, 12, 24, 24), halfRed) > 0);
    // This patch is on the disc, left of the image's box, which starts at 12. Ink here would mean
    // that the image is drawn too large or off its place.
    QCOMPARE(inkIn(image, QRect(6, 20, 5, 8), halfRed), 0);

    SolidCircularIcon solid({QStringLiteral("checkmark"), red, 40});
    QCOMPARE(solid.sizeHint(), QSize(40, 40));
    solid.resize(solid.sizeHint());
    const QImage solidImage = grabView(solid, Appearance::dark);
    // (20, 3) is on the disc above the checkmark's box. The grab is dark, yet the light value
    // holds because the colour is fixed.
    QCOMPARE(solidImage.pixelColor(20, 3), red.light);
    QVERIFY(findColor(solidImage, QRect(10, 10, 20, 20), Qt::white, 20));
}

// Compares no pixels: it sets round controls side by side and saves one picture for each
// appearance.
void TestCircularButtons::screenshots()
{
    VirtualAnimator time;
    Host host(QSize(470, 80));
    // The layout makes the controls children of the host, which deletes them. The animator is
    // declared before the host and so outlives them.
    auto* row = new QHBoxLayout(&host);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(12);
    const ui::NamedColor dim = ui::NamedColor::fixed(Qt::black).withOpacity(0.5);
    const ui::NamedColor headphonesRed = ui::NamedColor::fixed(Qt::red);
    row->addWidget(new CircularButton(time.animator, {CircularButton::Text{"-5", white}, dim, 32, {}}));
    for (int i = 0; i < 3; ++i) {
        auto* working =
            new WorkingOrRestButton(time.animator, {QStringLiteral("headphones"), headphonesRed, {}});
        // The middle button keeps its full size and its two neighbours are scaled to 0.8.
        if (i != 1)
            ui::layer(working)->setScale(0.8);
        row->addWidget(working);
    }
    row->addWidget(new CircularButton(time.animator, {CircularButton::Text{"+5", white}, dim, 32, {}}));
    row->addWidget(new CircularButton(
        time.animator, {CircularButton::ImageName{"play", white}, red.withOpacity(0.3), 40, {}}));
    row->addWidget(new XButton(time.animator, {}));
    row->addWidget(new CircularIcon({QStringLiteral("coffee"), red}));
    row->addWidget(new SolidCircularIcon({QStringLiteral("checkmark"), red, 32}));
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        grabView(host, appearance);
        saveScreenshot(host, QStringLiteral("round-controls"));
    }
}

QTEST_MAIN(TestCircularButtons)
#include "test_circularbuttons.moc"
