/*
 * Takes a coloured card through the opacity and blur transition and samples its middle pixel half
 * way out, half way in and at rest. The slot gets its size and transition first, then one card
 * that settles, then a second whose key differs. From there the scheduler is advanced in steps
 * that add up from the second setContent, and each stage is saved as a picture.
 */
#include "gui/design/Animations.h"
#include "platform/ui/Paint.h"
#include "platform/ui/SlotFixture.h"
#include "viewtest/ViewTest.h"

#include <QPainter>
#include <QTest>

using namespace kairu;
using namespace kairu::ui;
using namespace std::chrono_literals;

namespace {

// A card as the screens draw them: a soft shadow, a rounded fill with a hairline inside border, a progress
// arc and a dotted rule.
class Card final : public QWidget
{
public:
    explicit Card(QColor color) : m_color(std::move(color)) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Covers the whole widget in white first, so an untransformed card at full opacity hides
        // what lies behind it.
        painter.fillRect(rect(), Qt::white);
        // The lower margin is larger than the upper one, 28 against 20, which gives room to a
        // shadow shifted down by 6.
        const QRectF card = QRectF(rect()).adjusted(24, 20, -24, -28);
        // The shadow has to come before the fill, which then covers the part of it under the card.
        drawShadow(painter, card, 16, Shadow{QColor(0, 0, 0, 60), 12, QPointF(0, 6)});
        fillRoundedRect(painter, card, 16, m_color);
        strokeRoundedRect(painter, card, 16, QPen(addingBrightness(m_color, -0.2), 1),
                          StrokeAlignment::Inside);
        const QRectF dial(card.left() + 16, card.top() + 16, 48, 48);
        painter.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::RoundCap));
        painter.drawPath(arcPath(dial, 0, 250));
        drawDottedLine(painter, QPointF(card.left() + 80, card.center().y()),
                       QPointF(card.right() - 16, card.center().y()), underWhiteLayer(m_color, 0.6), 3, 5);
    }

private:
    QColor m_color;
};

} // namespace

class TestTransitionScreenshots : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initViewTests(); }
    void cardMidOpacityBlurTransition();
};

void TestTransitionScreenshots::cardMidOpacityBlurTransition()
{
    test::SlotFixture f;
    f.window.resize(260, 160);
    f.slot->resize(f.window.size());
    f.slot->setTransition(opacityBlurTransition());
    const QColor blue(0x3b, 0x82, 0xf6);
    const QColor orange(0xf9, 0x73, 0x16);
    // The factory keeps its own copy of the colour, because it can be called after this lambda has
    // returned and its parameter is gone.
    const auto card = [](QString key, QColor color) {
        return TransitionSlot::Content{key, [color] { return std::make_unique<Card>(color); }, {}, {}};
    };
    QVERIFY(f.show());
    f.slot->setContent(card("blue", blue));
    f.scheduler.advance(1000ms);
    // In a widget of 260 by 160 the card spans y 20 to 132, so the dotted rule runs at 76. The
    // dial ends at x = 88. The point (130, 80) misses both and shows the plain fill.
    const QPoint middle(130, 80);
    QCOMPARE(grabView(f.window, Appearance::light).pixelColor(middle), blue);

    f.slot->setContent(card("orange", orange));
    f.scheduler.advance(96ms); // half way out, the new card still transparent
    const QImage leaving = grabView(f.window, Appearance::light);
    saveScreenshot(f.window, "card-leaving");
    const QColor halfBlue = leaving.pixelColor(middle);
    // Over white, blue at half opacity has a red part of about (59 + 255) / 2 = 157, well above
    // the limit of 59 + 40 = 99, while blue still leads.
    QVERIFY2(halfBlue.blue() > halfBlue.red() && halfBlue.red() > blue.red() + 40,
             qPrintable(halfBlue.name()));

    f.scheduler.advance(208ms); // 0.304 s: the new card half way in
    const QImage arriving = grabView(f.window, Appearance::light);
    saveScreenshot(f.window, "card-arriving");
    const QColor halfOrange = arriving.pixelColor(middle);
    // The same check for orange: its blue part over white would be about (22 + 255) / 2 = 138,
    // against a limit of 62.
    QVERIFY2(halfOrange.red() > halfOrange.blue() && halfOrange.blue() > orange.blue() + 40,
             qPrintable(halfOrange.name()));

    f.scheduler.advance(112ms);
    // 96 + 208 + 112 = 416 ms after the change the card must have its own colour again, give or
    // take 2 for rounding.
    QVERIFY(colorsMatch(grabView(f.window, Appearance::light).pixelColor(middle), orange, 2));
    saveScreenshot(f.window, "card-settled");
}

QTEST_MAIN(TestTransitionScreenshots)
#include "test_transition_screenshots.moc"
