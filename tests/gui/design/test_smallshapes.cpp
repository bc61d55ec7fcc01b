/*
 * Checks small drawn parts: the caret and dotted line as bare paths, the symbol image by its size
 * and pixels, and the pill that combines a label with an optional leading view and an optional
 * action. Paths are compared point by point. The pill is checked in turn for layout, clicks and
 * colours, and the widgets needed for that are placed on a host that supplies a known background.
 */
#include "ControlFixture.h"

#include "gui/design/BasePillText.h"
#include "gui/design/DottedLine.h"
#include "gui/design/MaybeSystemImage.h"
#include "gui/design/SmallCaret.h"
#include "platform/ui/Pressable.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"

#include <QHBoxLayout>
#include <QRegularExpression>

using namespace kairu;
using namespace kairu::test;
using ui::Appearance;

namespace {

// Lists the path's elements as plain points. For moves and lines these are the corners; a curve
// would add its control points.
QList<QPointF> points(const QPainterPath& path)
{
    QList<QPointF> out;
    for (int i = 0; i < path.elementCount(); ++i)
        out.append(path.elementAt(i));
    return out;
}

// A round dot of the text's size in the style it is given.
class Dot : public QWidget
{
public:
    // pillLayout counts on this fixed width of 8 for the leading view.
    explicit Dot(const ui::TextStyle& style) : m_style(style) { setFixedSize(8, 8); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // The colour is resolved against this widget at paint time, so a change of appearance
        // shows at the next paint without a new dot.
        painter.setBrush(ui::color(m_style.color, this));
        painter.drawEllipse(rect());
    }

private:
    ui::TextStyle m_style;
};

// Measures in 11-point bold. pillLayout expects the pill's label to be exactly this wide, rounded
// up, so a change of the label's font has to be made here too.
qreal labelWidth(const QString& text)
{
    ui::TextStyle bold;
    bold.size = 11;
    bold.weight = ui::FontWeight::bold;
    return ui::measureText(text, bold).width();
}

} // namespace

class TestSmallShapes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initViewTests(); }
    void caretPath_data();
    void caretPath();
    void caretTurnedAQuarterPointsDown();
    void dottedLinePath_data();
    void dottedLinePath();
    void systemImage();
    void pillLayout_data();
    void pillLayout();
    void pillClicks_data();
    void pillClicks();
    void pillColours_data();
    void pillColours();
    void pillScreenshots();
};

void TestSmallShapes::caretPath_data()
{
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<QList<QPointF>>("expected");
    QTest::newRow("6 by 10") << QRectF(0, 0, 6, 10) << QList<QPointF>{{0, 0}, {6, 5}, {0, 10}};
    // The tip is on the right edge at half height: x is 4 + 3 = 7 and y is 2 + 6 / 2 = 5. This row
    // shows that the frame's origin is added.
    QTest::newRow("moved frame") << QRectF(4, 2, 3, 6) << QList<QPointF>{{4, 2}, {7, 5}, {4, 8}};
}

void TestSmallShapes::caretPath()
{
    QFETCH(QRectF, rect);
    QFETCH(QList<QPointF>, expected);
    const QPainterPath path = SmallCaret().path(rect);
    QCOMPARE(points(path), expected); // open: it does not come back to the start
    // Filled, it is the solid triangle of the same corners.
    QVERIFY(path.contains(QPointF(rect.left() + rect.width() / 3, rect.center().y())));
    // In the 6 by 10 frame the triangle reaches only to x 0.6 at y 0.5, so the point at x 5.9 lies
    // outside.
    QVERIFY(!path.contains(QPointF(rect.right() - 0.1, rect.top() + 0.5)));
}

void TestSmallShapes::caretTurnedAQuarterPointsDown()
{
    QImage image(20, 20, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        // The inner braces end the painter before the image is read.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // Unturned, the tip is at (13, 10) and the ends are at (7, 5) and (7, 15). A quarter turn
        // clockwise takes the tip to (10, 13) and the ends to (15, 7) and (5, 7).
        strokeCaret(painter, QPointF(10, 10), QSizeF(6, 10), 90, Qt::black, 1);
    }
    // The tip, right of centre when unturned, is now below it; the open ends are above, left and right.
    QVERIFY(findColor(image, QRect(9, 12, 3, 2), Qt::black, 120));
    QCOMPARE(findColor(image, QRect(6, 14, 3, 3), Qt::black, 120), std::nullopt); // an unturned end
    QCOMPARE(findColor(image, QRect(9, 6, 3, 2), Qt::black, 120), std::nullopt);  // between the arms
    QVERIFY(findColor(image, QRect(4, 6, 3, 2), Qt::black, 120));
    QVERIFY(findColor(image, QRect(14, 6, 3, 2), Qt::black, 120));
}

void TestSmallShapes::dottedLinePath_data()
{
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<QList<QPointF>>("expected");
    QTest::newRow("200 by 0: horizontal at the top")
        << QRectF(0, 0, 200, 0) << QList<QPointF>{{0, 0}, {200, 0}};
    QTest::newRow("0 by 50: vertical") << QRectF(0, 0, 0, 50) << QList<QPointF>{{0, 0}, {0, 50}};
    // Only the width and height of the rectangle count: the line runs from (0, 0) to (30, 40), not
    // from (10, 10) to (40, 50).
    QTest::newRow("from the origin, not the corner")
        << QRectF(10, 10, 30, 40) << QList<QPointF>{{0, 0}, {30, 40}};
}

void TestSmallShapes::dottedLinePath()
{
    QFETCH(QRectF, rect);
    QFETCH(QList<QPointF>, expected);
    QCOMPARE(points(DottedLine().path(rect)), expected);
}

void TestSmallShapes::systemImage()
{
    ui::TextStyle style;
    style.size = 14;
    style.color = DSBlack();
    MaybeSystemImage image(QStringLiteral("xmark"), style);
    QCOMPARE(image.systemImage(), QStringLiteral("xmark"));
    QCOMPARE(image.sizeHint(), QSize(17, 17)); // as it would stand in 14-point text
    image.resize(image.sizeHint());
    QVERIFY(findColor(grabView(image, Appearance::light), QRect(0, 0, 17, 17),
                      resolved(DSBlack(), Appearance::light), 60));
    image.setSystemImage(QStringLiteral("no.such.symbol"));
    // The warning is expected while the view is painted, so it must be announced before the grab.
    // QTest also fails the test if an announced message does not come.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no.such.symbol"));
    QCOMPARE(findColor(grabView(image, Appearance::light), QRect(0, 0, 17, 17),
                       resolved(DSBlack(), Appearance::light), 60),
             std::nullopt);
    // The box is 12 wide for a size of 10 and is centred: (40 − 12) / 2 = 14.
    QCOMPARE(symbolBox(QRectF(0, 0, 40, 40), 10), QRectF(14, 14, 12, 12));
}

void TestSmallShapes::pillLayout_data()
{
    QTest::addColumn<bool>("leading");
    QTest::addColumn<bool>("action");
    QTest::newRow("label only") << false << false;
    QTest::newRow("leading dot") << true << false;
    QTest::newRow("with an action") << false << true;
    QTest::newRow("dot and action") << true << true;
}

void TestSmallShapes::pillLayout()
{
    QFETCH(bool, leading);
    QFETCH(bool, action);
    const QString text = QStringLiteral("Due at 17:00");
    BasePillText::Props props{.text = text};
    if (leading)
        props.leftView = [](const ui::TextStyle& style) { return new Dot(style); };
    if (action)
        props.action = [] {};
    BasePillText pill(props);
    pill.resize(pill.sizeHint());
    // The pill is not shown, so its layout has to be run by hand before the label's position can
    // be read.
    pill.layout()->activate();
    const auto* label = pill.findChild<ui::Text*>();
    // After the inset of 16 come the dot, 8 wide, and a gap of 6, so the label starts at 16
    // without a leading view and at 30 with one.
    const int labelLeft = 16 + (leading ? 8 + 6 : 0);
    QCOMPARE(label->x(), labelLeft);
    // An action adds 12 + 3 = 15 to the right of the label, so a pill with dot and action is 30 +
    // label + 15 + 16 wide.
    const int caret = action ? 12 + 3 : 0;
    QCOMPARE(pill.sizeHint().width(), labelLeft + label->sizeHint().width() + caret + 16);
    QCOMPARE(pill.sizeHint().height(), 4 + label->sizeHint().height() + 4);
    QCOMPARE(ui::Pressable::of(&pill) != nullptr, action);
    QCOMPARE(label->width(), int(std::ceil(labelWidth(text))));
}

void TestSmallShapes::pillClicks_data()
{
    QTest::addColumn<bool>("action");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<int>("clicks");
    // x 8 lies in the inset of 16 to the left of the label, where the pill has no fill; it must
    // take the click all the same.
    QTest::newRow("transparent inside") << true << QPoint(8, 10) << 1;
    QTest::newRow("on the label") << true << QPoint(30, 10) << 1;
    // (1, 1) is within the pill's rectangle but outside its rounded outline, so the click must
    // miss.
    QTest::newRow("cut corner") << true << QPoint(1, 1) << 0;
    QTest::newRow("without an action") << false << QPoint(30, 10) << 0;
}

void TestSmallShapes::pillClicks()
{
    QFETCH(bool, action);
    QFETCH(QPoint, at);
    QFETCH(int, clicks);
    int ran = 0;
    BasePillText::Props props{.text = QStringLiteral("Idle")};
    if (action)
        props.action = [&ran] { ++ran; };
    Host host(QSize(160, 60));
    auto* pill = host.place(new BasePillText(props), QPoint(20, 20));
    QVERIFY(host.showExposed());
    // The click goes to the pill itself, so the position counts from the pill's corner and not
    // from the host's.
    QTest::mouseClick(pill, Qt::LeftButton, {}, at);
    QCOMPARE(ran, clicks);
}

void TestSmallShapes::pillColours_data()
{
    QTest::addColumn<BasePillTextVariant>("variant");
    QTest::addColumn<ui::NamedColor>("text");
    QTest::addColumn<ui::NamedColor>("accent");
    QTest::newRow("normal") << BasePillTextVariant::Normal << DSDarkGray() << DSLightGray();
    QTest::newRow("white") << BasePillTextVariant::White << ui::NamedColor::fixed(Qt::white)
                           << ui::NamedColor::fixed(Qt::white).withOpacity(0.5);
}

void TestSmallShapes::pillColours()
{
    QFETCH(BasePillTextVariant, variant);
    QFETCH(ui::NamedColor, text);
    QFETCH(ui::NamedColor, accent);
    QCOMPARE(BasePillText::textColor(variant), text);
    QCOMPARE(BasePillText::accentColor(variant), accent);
    const QColor behind(40, 90, 160);
    Host host(QSize(160, 60), ui::NamedColor::fixed(behind));
    ui::TextStyle given;
    auto* pill = host.place(new BasePillText({.variant = variant,
                                              .text = QStringLiteral("Idle"),
                                              .action = [] {},
                                              .leftView =
                                                  [&given](const ui::TextStyle& style) {
                                                      given = style;
                                                      return new Dot(style);
                                                  }}),
                            QPoint(20, 20));
    // The leading view is built with the accent colour, not the text colour, and with the label's
    // size of 11. The style has already been handed over here, before anything is grabbed.
    QCOMPARE(given.color, accent);
    QCOMPARE(given.size, 11.0);
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        const QImage image = grabView(host, appearance);
        // The accent can be translucent: white at half opacity over (40, 90, 160) gives about
        // (148, 173, 208). The expected colour is therefore blended with the background for each
        // appearance.
        const QColor line = blend(behind, resolved(accent, appearance));
        const int centreX = 20 + pill->width() / 2;
        // The 2-point outline straddles the top edge; the inside shows what lies behind.
        QCOMPARE(checkPixels(image,
                             {{"outline outside", {centreX, 19}, line},
                              {"outline inside", {centreX, 20}, line},
                              {"no fill", {centreX, 23}, behind},
                              {"beyond", {centreX, 17}, behind}},
                             3),
                 QString());
        // Glyphs are antialiased and their exact place depends on the font, so the text colour is
        // searched for across the whole pill with a wide tolerance.
        QVERIFY(findColor(image, QRect(20, 20, pill->width(), pill->height()),
                          blend(behind, resolved(text, appearance)), 30));
    }
}

void TestSmallShapes::pillScreenshots()
{
    // The white variant needs a strong fill behind it; on a light background its white text would
    // hardly show.
    for (const auto& [variant, fill] :
         {std::pair{BasePillTextVariant::Normal, DSBackground()},
          std::pair{BasePillTextVariant::White, ui::NamedColor::fixed(QColor(0xD8, 0x43, 0x43))}}) {
        Host host(QSize(420, 60), fill);
        auto* row = new QHBoxLayout(&host);
        row->setContentsMargins(16, 16, 16, 16);
        row->setSpacing(16);
        row->addWidget(new BasePillText({.variant = variant, .text = QStringLiteral("Idle for 12 min")}));
        row->addWidget(new BasePillText({.variant = variant,
                                         .text = QStringLiteral("Due 17:00"),
                                         .action = [] {},
                                         .leftView =
                                             [](const ui::TextStyle& style) {
                                                 return new MaybeSystemImage(
                                                     QStringLiteral("exclamationmark.octagon"), style);
                                             }}));
        row->addStretch();
        for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
            grabView(host, appearance);
            saveScreenshot(host, variant == BasePillTextVariant::Normal ? QStringLiteral("pills")
                                                                        : QStringLiteral("pills-white"));
        }
    }
}

QTEST_MAIN(TestSmallShapes)
#include "test_smallshapes.moc"
