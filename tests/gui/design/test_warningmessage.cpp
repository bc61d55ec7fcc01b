/*
 * Checks how a warning box is laid out and painted. The layout is tested as numbers from
 * warningMessageGeometry, with no widget involved, and the colours and painting through real
 * widgets in both appearances. The screenshot test joins the two: it computes the geometry again
 * for the width its widget got and uses it to find the pixels to sample.
 */
#include "gui/design/WarningMessage.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Theme.h"
#include "viewtest/ViewTest.h"

#include "ControlFixture.h"
#include "ViewFixtures.h"

#include <QTest>
#include <QVBoxLayout>

using namespace kairu;
using ui::Appearance;

namespace {

const QString shortWarning = QStringLiteral("Sessions overlap");
const QString longWarning =
    QStringLiteral("This session overlaps another one, and its pauses lie outside the time it was running");

} // namespace

class TestWarningMessage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initViewTests(); }
    void geometry_data();
    void geometry();
    void colours_data() { test::addAppearanceRows(); }
    void colours();
    void screenshots_data() { test::addAppearanceRows(); }
    void screenshots();
};

void TestWarningMessage::geometry_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qreal>("width");
    // -1 stands for no width offered, as the column holds plain numbers; geometry() turns anything
    // below 0 into nullopt.
    QTest::newRow("short, on its own") << shortWarning << -1.0;
    QTest::newRow("short, in a wide form") << shortWarning << 540.0;
    QTest::newRow("long, in a wide form") << longWarning << 540.0;
    QTest::newRow("long, narrow") << longWarning << 200.0;
}

void TestWarningMessage::geometry()
{
    QFETCH(QString, text);
    QFETCH(qreal, width);
    const auto g = warningMessageGeometry(text, width < 0 ? std::nullopt : std::optional<qreal>(width));
    QVERIFY(g.box.width() <= 320);
    QCOMPARE(g.box.top(), 8.0);
    // With the box 8 from the top, the 16 leaves 8 below it too.
    QCOMPARE(g.size.height(), g.box.height() + 16);
    QCOMPARE(g.box.center().x(), g.size.width() / 2);
    QCOMPARE(g.symbol.left() - g.box.left(), 12.0);
    QCOMPARE(g.text.left() - g.symbol.right(), 12.0);
    QVERIFY(g.text.right() <= g.box.right() - 12 + 0.5);
    QCOMPARE(g.symbol.size(), QSizeF(21 * 1.2, 21 * 1.2));
    QCOMPARE(std::min(g.symbol.top(), g.text.top()) - g.box.top(), 16.0);
    // Of the four rows only the long text at 540 gets here; a width of 200 has no room for a box
    // of 320.
    if (text == longWarning && width > 400) {
        QCOMPARE(g.box.width(), 320.0); // wraps inside the limit
        QVERIFY(g.text.height() > 20);
    }
}

// The box is plain yellow in both appearances; the symbol and text are darkened in the light one only.
void TestWarningMessage::colours()
{
    QFETCH(Appearance, appearance);
    WarningMessage warning(shortWarning);
    ui::Theme::forceAppearance(&warning, appearance);
    const QColor yellow = warningYellow().resolved(appearance == Appearance::dark);
    QCOMPARE(yellow, appearance == Appearance::dark ? QColor(0xFF, 0xD6, 0x0A) : QColor(0xFF, 0xCC, 0x00));
    QCOMPARE(warning.foreground(),
             appearance == Appearance::dark ? yellow : ui::addingBrightness(yellow, -0.4));
}

void TestWarningMessage::screenshots()
{
    QFETCH(Appearance, appearance);
    auto* shortOne = new WarningMessage(shortWarning);
    auto* longOne = new WarningMessage(longWarning);
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(shortOne);
    layout->addWidget(longOne);
    test::Backdrop backdrop(column, 12, 420);
    backdrop.show();
    const QImage image = grabView(backdrop, appearance);
    saveScreenshot(backdrop, QStringLiteral("warnings"));

    const auto g = warningMessageGeometry(longWarning, longOne->width());
    QCOMPARE(g.box.width(), 320.0);
    // The geometry is in the widget's own coordinates, while the grabbed image covers the
    // backdrop.
    const QPoint boxOrigin = longOne->mapTo(&backdrop, g.box.topLeft().toPoint());
    // (2, 2) lies in the backdrop's margin of 12, clear of both warnings, so it gives the plain
    // background.
    const QColor background = image.pixelColor(backdrop.rect().topLeft() + QPoint(2, 2));
    QColor fill = warningYellow().resolved(appearance == Appearance::dark);
    // The fill is the yellow at a fifth of its strength over the background: on white, the light
    // yellow's blue of 0 would blend to 204.
    fill.setAlphaF(0.2f);
    // 6 in from the left edge is inside the box but left of the symbol, which starts at 12, so
    // only the fill is sampled there.
    QCOMPARE(
        checkPixels(image,
                    {{"fill", boxOrigin + QPoint(6, int(g.box.height()) - 6), test::blend(background, fill)},
                     {"outline", boxOrigin + QPoint(int(g.box.width()) / 2, 0),
                      warningYellow().resolved(appearance == Appearance::dark)}},
                    12),
        QString());
}

QTEST_MAIN(TestWarningMessage)
#include "test_warningmessage.moc"
