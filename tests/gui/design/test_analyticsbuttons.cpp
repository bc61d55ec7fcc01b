/*
 * Checks the layout arithmetic, sizes, colours, symbols and clicks of AnalyticsButton and
 * AnalyticsIconButton. Title and chevron boxes are computed by analyticsButtonGeometry without a
 * widget, while looks are judged by rendering with grabView and reading pixels. For those pixel
 * checks a widget is usually placed in a Host of known colour at a known point, so an expected
 * position is that point plus the widget's own coordinates. A test that builds widgets declares
 * its VirtualAnimator first, so that the animator outlives them.
 */
#include "ControlFixture.h"

#include "app/design/ButtonHeight.h"
#include "app/design/Constant.h"
#include "gui/design/AnalyticsButton.h"
#include "gui/design/AnalyticsIconButton.h"
#include "platform/ui/Icons.h"
#include "platform/ui/TextLayout.h"

#include <QHBoxLayout>

using namespace kairu;
using namespace kairu::test;
using ui::Appearance;

namespace {
// Measures with the button's own text style, so expected widths follow the font in use instead of
// a number that holds on one machine.
qreal titleWidth(const QString& title)
{
    return ui::measureText(title, AnalyticsButton::titleStyle()).width();
}
} // namespace

// Lets the type be a column of a test table. The macro has to stand at global scope, outside the
// anonymous namespace.
Q_DECLARE_METATYPE(AnalyticsIconButton::Variant)

class TestAnalyticsButtons : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initViewTests(); }
    void constants();
    void geometry_data();
    void geometry();
    void sizes_data();
    void sizes();
    void chevronButtonSpreadsOverItsRow();
    void longTitleIsTruncatedInItsWidth();
    void iconSymbols_data();
    void iconSymbols();
    void iconColours_data();
    void iconColours();
    void unknownSymbolDrawsAnEmptySquare();
    void clicks();
    void screenshots();
};

void TestAnalyticsButtons::constants()
{
    // The tables below write this height as a plain 28, so changing the constant means changing
    // them too.
    QCOMPARE(BUTTON_HEIGHT, 28.0);
    QCOMPARE(AnalyticsButton::ANALYTICS_MENU_WIDTH, 200.0);
}

void TestAnalyticsButtons::geometry_data()
{
    QTest::addColumn<qreal>("width");
    QTest::addColumn<qreal>("title");
    QTest::addColumn<bool>("chevron");
    QTest::addColumn<QRectF>("titleBox");
    QTest::addColumn<QRectF>("chevronBox");
    // 84 is the 60 of the title plus 12 of padding on each side, so the title fits exactly.
    QTest::newRow("no chevron, fits") << 84.0 << 60.0 << false << QRectF(12, 0, 60, 28) << QRectF();
    // The spare room is split evenly: (200 - 60) / 2 = 70 on the left.
    QTest::newRow("no chevron, wider frame centres")
        << 200.0 << 60.0 << false << QRectF(70, 0, 60, 28) << QRectF();
    // Padding takes 24 of the 80, so a title that wants 70 gets 56 and starts at the padding.
    QTest::newRow("no chevron, narrow frame truncates")
        << 80.0 << 70.0 << false << QRectF(12, 0, 56, 28) << QRectF();
    // 126 is 33 + 60 + 33. The 33 on the right is a gap of 9 and the 24 of the chevron; the left
    // side keeps the same 33 so that the title stays in the middle.
    QTest::newRow("chevron, the least room")
        << 126.0 << 60.0 << true << QRectF(33, 0, 60, 28) << QRectF(102, 0, 24, 28);
    // The title is centred in the whole button, not in the part left of the chevron: (200 - 60) /
    // 2 = 70. The chevron keeps to the right edge, 200 - 24 = 176.
    QTest::newRow("chevron, menu width keeps the title centred")
        << 200.0 << 60.0 << true << QRectF(70, 0, 60, 28) << QRectF(176, 0, 24, 28);
    // Both sides keep their 33, which leaves 100 - 66 = 34 for a title that wants 60.
    QTest::newRow("chevron, too narrow truncates")
        << 100.0 << 60.0 << true << QRectF(33, 0, 34, 28) << QRectF(76, 0, 24, 28);
}

void TestAnalyticsButtons::geometry()
{
    QFETCH(qreal, width);
    QFETCH(qreal, title);
    QFETCH(bool, chevron);
    QFETCH(QRectF, titleBox);
    QFETCH(QRectF, chevronBox);
    const AnalyticsButtonGeometry g = analyticsButtonGeometry(QSizeF(width, BUTTON_HEIGHT), title, chevron);
    QCOMPARE(g.titleBox, titleBox);
    QCOMPARE(g.chevronBox, chevronBox);
}

void TestAnalyticsButtons::sizes_data()
{
    QTest::addColumn<std::optional<qreal>>("width");
    QTest::addColumn<bool>("chevron");
    QTest::addColumn<qreal>("expected"); // beyond the title's own width, unless fixed
    QTest::addColumn<QSizePolicy::Policy>("policy");
    // The 24 is the padding of 12 on both sides, as in the geometry table.
    QTest::newRow("caption plus 24") << std::optional<qreal>() << false << 24.0 << QSizePolicy::Fixed;
    // Without a fixed width, the chevron makes the button Expanding, so a layout may stretch it;
    // the other rows stay Fixed.
    QTest::newRow("chevron: caption plus 33 each side")
        << std::optional<qreal>() << true << 66.0 << QSizePolicy::Expanding;
    QTest::newRow("fixed width") << std::optional<qreal>(80) << false << 80.0 << QSizePolicy::Fixed;
    QTest::newRow("fixed width with chevron")
        << std::optional<qreal>(200) << true << 200.0 << QSizePolicy::Fixed;
}

void TestAnalyticsButtons::sizes()
{
    QFETCH(std::optional<qreal>, width);
    QFETCH(bool, chevron);
    QFETCH(qreal, expected);
    QFETCH(QSizePolicy::Policy, policy);
    VirtualAnimator time;
    AnalyticsButton button(time.animator, {QStringLiteral("Week"), width, chevron, {}});
    // A fixed width is the hint itself, whatever the title measures. Otherwise the padding is
    // added to the measured title, and the sum is rounded up so that a fraction of a pixel does
    // not cost the title its room.
    const qreal natural = width ? expected : titleWidth(QStringLiteral("Week")) + expected;
    QCOMPARE(button.sizeHint(), QSize(int(std::ceil(natural)), 28));
    QCOMPARE(button.sizePolicy().horizontalPolicy(), policy);
    QCOMPARE(button.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(button.params().cornerRadius, 3.0);
    QCOMPARE(button.params().backgroundColor, DSCard());
    QCOMPARE(button.params().stroke, std::optional(BorderStroke{DSInput(), 1}));
}

void TestAnalyticsButtons::chevronButtonSpreadsOverItsRow()
{
    VirtualAnimator time;
    QWidget row;
    auto* layout = new QHBoxLayout(&row);
    // Without margins, the 400 pixels are shared by the two buttons and one spacing alone, which
    // the last check relies on.
    layout->setContentsMargins(0, 0, 0, 0);
    auto* menu = new AnalyticsButton(time.animator, {QStringLiteral("Week"), std::nullopt, true, {}});
    auto* plain = new AnalyticsButton(time.animator, {QStringLiteral("Today"), std::nullopt, false, {}});
    layout->addWidget(menu);
    layout->addWidget(plain);
    row.resize(400, 28);
    row.show();
    // The widths are read only after the window is exposed, when the layout has placed the
    // buttons.
    QVERIFY(QTest::qWaitForWindowExposed(&row));
    QCOMPARE(plain->width(), plain->sizeHint().width());
    QCOMPARE(menu->width(), 400 - plain->width() - layout->spacing());
}

void TestAnalyticsButtons::longTitleIsTruncatedInItsWidth()
{
    VirtualAnimator time;
    const QString title = QStringLiteral("A much longer period");
    // Guards the test itself: 80 less 24 of padding leaves 56, and a narrower title would not be
    // truncated at all.
    QVERIFY(titleWidth(title) > 56);
    Host host(QSize(120, 48), ui::NamedColor::fixed(Qt::white));
    // At x 20 with 12 of padding, the text area covers x 32 to 87; the button as a whole covers x
    // 20 to 99 and y 10 to 37.
    auto* button = host.place(new AnalyticsButton(time.animator, {title, 80.0, false, {}}), QPoint(20, 10));
    QCOMPARE(button->size(), QSize(80, 28));
    const QImage image = grabView(host, Appearance::light);
    // One line: nothing drawn in the top and bottom thirds of the text area, nothing in the side padding.
    const QColor card = resolved(DSCard(), Appearance::light);
    QVERIFY(findColor(image, QRect(32, 20, 56, 10), resolved(DSBlack(), Appearance::light), 60));
    // The strips stay 2 pixels inside the button's edges, clear of the outline, so that any dark
    // pixel found there would be text.
    for (const QRect& empty : {QRect(22, 12, 8, 24), QRect(91, 12, 7, 24), QRect(32, 12, 56, 2)})
        QCOMPARE(findColor(image, empty, resolved(DSBlack(), Appearance::light), 60), std::nullopt);
    QVERIFY(colorsMatch(image.pixelColor(25, 24), card, 2));
    saveScreenshot(host, QStringLiteral("truncated"));
}

void TestAnalyticsButtons::iconSymbols_data()
{
    QTest::addColumn<AnalyticsIconButton::Variant>("variant");
    QTest::addColumn<QString>("systemImage");
    using V = AnalyticsIconButton::Variant;
    QTest::newRow("custom") << V::custom(QStringLiteral("ellipsis.circle")) << "ellipsis.circle";
    // The kinds are wrapped in V because QTest compares the type of a streamed value with the type
    // of its column.
    QTest::newRow("chevron left") << V(V::ChevronLeft) << "chevron.left";
    QTest::newRow("chevron right") << V(V::ChevronRight) << "chevron.right";
    QTest::newRow("chevron down") << V(V::ChevronDown) << "chevron.down";
    QTest::newRow("x") << V(V::X) << "xmark";
    QTest::newRow("menu") << V(V::Menu) << "line.3.horizontal";
    QTest::newRow("share") << V(V::Share) << "square.and.arrow.up";
    QTest::newRow("slider") << V(V::Slider) << "slider.horizontal.3";
}

void TestAnalyticsButtons::iconSymbols()
{
    QFETCH(AnalyticsIconButton::Variant, variant);
    QFETCH(QString, systemImage);
    QCOMPARE(variant.systemImage(), systemImage);
    // Every symbol of the set is in the kit's table, so each draws something.
    QVERIFY(!ui::Icons::symbolFile(systemImage).isEmpty());
}

void TestAnalyticsButtons::iconColours_data()
{
    QTest::addColumn<bool>("isWhite");
    QTest::addColumn<QColor>("host");
    QTest::addColumn<Appearance>("appearance");
    QTest::newRow("normal, light") << false << QColor(Qt::white) << Appearance::light;
    QTest::newRow("normal, dark") << false << QColor(Qt::black) << Appearance::dark;
    // White parts could not be told from a white host, so this row uses a coloured one.
    QTest::newRow("white on colour") << true << QColor(0xD8, 0x43, 0x43) << Appearance::light;
}

void TestAnalyticsButtons::iconColours()
{
    QFETCH(bool, isWhite);
    QFETCH(QColor, host);
    QFETCH(Appearance, appearance);
    VirtualAnimator time;
    Host window(QSize(60, 60), ui::NamedColor::fixed(host));
    auto* button = window.place(
        new AnalyticsIconButton(time.animator, {AnalyticsIconButton::Variant::Menu, isWhite, {}}),
        QPoint(16, 16));
    QCOMPARE(button->size(), QSize(28, 28));
    const AnalyticsIconButton::Colors colors = AnalyticsIconButton::colors(isWhite);
    const QImage image = grabView(window, appearance);
    // Colours may be translucent, so the expected pixel is the colour blended over whatever lies
    // beneath it: here the host, and for the symbol the fill.
    const QColor fill = blend(host, resolved(colors.background, appearance));
    // The outline is 2 wide, centred on the edge and behind the fill: its inner pixel shows only through a
    // clear background.
    const QColor inner = isWhite ? blend(fill, resolved(colors.outline.color, appearance)) : fill;
    // The button starts at x 16, and y 30 is its middle row. An outline 2 wide centred on that
    // edge covers x 15 and 16, so 15 shows it over the host, 16 depends on the fill, 19 is past it
    // and 13 is untouched. An empty result means that every pixel matched.
    QCOMPARE(
        checkPixels(image,
                    {{"inside", {19, 30}, fill},
                     {"outline inside", {16, 30}, inner},
                     {"outline outside", {15, 30}, blend(host, resolved(colors.outline.color, appearance))},
                     {"beyond", {13, 30}, host}},
                    3),
        QString());
    // The tolerance is wide because the thin, smoothed strokes of a symbol may not reach the full
    // colour.
    QVERIFY(findColor(image, QRect(20, 20, 20, 20), blend(fill, resolved(colors.symbol, appearance)), 40));
    saveScreenshot(window, isWhite ? QStringLiteral("icon-white") : QStringLiteral("icon"));
}

void TestAnalyticsButtons::unknownSymbolDrawsAnEmptySquare()
{
    VirtualAnimator time;
    AnalyticsIconButton button(time.animator,
                               {AnalyticsIconButton::Variant::custom("not.a.symbol"), false, {}});
    // No host or layout sizes this button, so it takes its own hint.
    button.resize(button.sizeHint());
    const QImage image = grabView(button, Appearance::light);
    // The searched square leaves out 4 pixels on each side of the 28, so the outline cannot be
    // taken for a symbol.
    QCOMPARE(findColor(image, QRect(4, 4, 20, 20), resolved(DSBlack(), Appearance::light), 60), std::nullopt);
}

void TestAnalyticsButtons::clicks()
{
    VirtualAnimator time;
    // Two counters, so that a click that reached the wrong button would show up.
    int text = 0;
    int icon = 0;
    Host host(QSize(200, 60));
    auto* button = host.place(new AnalyticsButton(time.animator, {QStringLiteral("Month"), std::nullopt,
                                                                  false, [&text] { ++text; }}),
                              QPoint(10, 16));
    auto* square =
        host.place(new AnalyticsIconButton(time.animator, {AnalyticsIconButton::Variant::ChevronLeft, false,
                                                           [&icon] { ++icon; }}),
                   QPoint(150, 16));
    QVERIFY(host.showExposed());
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, 14));
    // The point is in the button's own coordinates; (14, 14) is the middle of the 28 pixel square.
    QTest::mouseClick(square, Qt::LeftButton, {}, QPoint(14, 14));
    QTest::mouseClick(square, Qt::LeftButton, {}, QPoint(14, 14));
    QCOMPARE(text, 1);
    QCOMPARE(icon, 2);
}

void TestAnalyticsButtons::screenshots()
{
    VirtualAnimator time;
    // The six icon buttons take 168, the menu 200, the seven gaps 56 and the margins 32, which is
    // 456 of the 520. That leaves 64 for "Today". The height is 28 plus the margins.
    Host host(QSize(520, 60));
    auto* row = new QHBoxLayout(&host);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(8);
    row->addWidget(new AnalyticsIconButton(time.animator, {AnalyticsIconButton::Variant::ChevronLeft}));
    row->addWidget(new AnalyticsButton(time.animator, {QStringLiteral("Today"), std::nullopt, false, {}}));
    row->addWidget(new AnalyticsIconButton(time.animator, {AnalyticsIconButton::Variant::ChevronRight}));
    row->addWidget(new AnalyticsButton(
        time.animator, {QStringLiteral("Week"), AnalyticsButton::ANALYTICS_MENU_WIDTH, true, {}}));
    for (const auto kind : {AnalyticsIconButton::Variant::X, AnalyticsIconButton::Variant::Menu,
                            AnalyticsIconButton::Variant::Share, AnalyticsIconButton::Variant::Slider})
        row->addWidget(new AnalyticsIconButton(time.animator, {kind}));
    // Nothing is compared here; the row is rendered in both appearances and saved to be looked at.
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        grabView(host, appearance);
        saveScreenshot(host, QStringLiteral("toolbar"));
    }
}

QTEST_MAIN(TestAnalyticsButtons)
#include "test_analyticsbuttons.moc"
