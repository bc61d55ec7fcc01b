/*
 * Checks the progress pie first as an angle and then as pixels. The wedge stands for the time
 * left, so it shrinks from 360 degrees to 0 as progress goes from 0 to 1, but at exactly 0 there
 * is none. The pixel test samples one point per quarter, the ring and the outside of the icon at
 * both pixel ratios. The screenshot test compares nothing and only saves a picture to look at.
 */
#include "ShellTest.h"
#include "gui/shell/MacProgressPie.h"

#include <QLabel>
#include <QPainter>
#include <limits>

using namespace kairu;

namespace {

// Points inside the circle halfway out, one per quarter, away from the wedge's edges at twelve, three, six
// and nine o'clock; in points, at pixel ratio 1.
const QList<QPair<QString, QPointF>>& quarters()
{
    // The icon is 22 points wide with its centre at (11, 11), so each point lies 2.5 across and
    // 2.5 up or down from it. The order is clockwise from the upper right and must match the
    // letters of the "covered" column.
    static const QList<QPair<QString, QPointF>> points{{u"upper right"_qs, {13.5, 8.5}},
                                                       {u"lower right"_qs, {13.5, 13.5}},
                                                       {u"lower left"_qs, {8.5, 13.5}},
                                                       {u"upper left"_qs, {8.5, 8.5}}};
    return points;
}

QColor at(const QImage& image, QPointF point)
{
    // Turns points into pixels: 13.5 is pixel 13 at ratio 1 and pixel 27 at ratio 2.
    const qreal ratio = image.devicePixelRatio();
    return image.pixelColor(int(point.x() * ratio), int(point.y() * ratio));
}

// The pies of a few states side by side, twice their size, on a dark tray's background.
QPixmap sheet(const QList<QPair<double, bool>>& states)
{
    // Each state gets a cell of 60 pixels: the 22-point pie at 44, with a margin of 8 on either
    // side.
    QPixmap pixmap(int(states.size()) * 60, 60);
    pixmap.fill(QColor(0x2B, 0x2B, 0x2B));
    QPainter painter(&pixmap);
    for (int i = 0; i < states.size(); ++i)
        painter.drawImage(QRectF(i * 60 + 8, 8, 44, 44),
                          MacProgressPie::image(states[i].first, states[i].second, 2.0));
    return pixmap;
}

} // namespace

class TestMacProgressPie : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initViewTests(); }

    void wedgeSweep_data()
    {
        QTest::addColumn<double>("progress");
        QTest::addColumn<double>("sweep"); // -1: no wedge
        QTest::newRow("just started") << 0.0 << -1.0;
        QTest::newRow("before the start") << -0.5 << -1.0;
        // NaN fails every ordered comparison, so it needs its own row: it must count as not
        // started, not reach the drawing as an angle.
        QTest::newRow("no number") << std::numeric_limits<double>::quiet_NaN() << -1.0;
        // Three quarters are left: 0.75 * 360 = 270.
        QTest::newRow("a quarter run") << 0.25 << 270.0;
        // 1 - 1e-20 rounds to 1 in a double, so the wedge is the full circle; unlike 0.0, any
        // progress above zero has a wedge.
        QTest::newRow("a hair run") << 1e-20 << 360.0;
        // Time up is a wedge of no width, which is a value, and not the missing wedge of a pie
        // that has not started.
        QTest::newRow("time up") << 1.0 << 0.0;
        // Held at 0; the plain formula would give -180.
        QTest::newRow("beyond") << 1.5 << 0.0;
    }
    void wedgeSweep()
    {
        QFETCH(double, progress);
        QFETCH(double, sweep);
        // No real sweep is negative, so -1 can stand for the empty optional.
        QCOMPARE(MacProgressPie::wedgeSweep(progress).value_or(-1), sweep);
    }

    // Which quarters the wedge covers, and what lies under the rest: nothing inside the ring, or the
    // break's dimmed disc; at both pixel ratios.
    void pixels_data()
    {
        QTest::addColumn<double>("progress");
        QTest::addColumn<bool>("dimmed");
        QTest::addColumn<QString>("covered"); // one letter per quarter from upper right clockwise: x covered
        QTest::newRow("none") << 0.0 << false << u"...."_qs;
        // The 270 degrees left run clockwise from twelve to nine o'clock, so the upper left
        // quarter is the first to be freed; the next rows free the lower left and then the lower
        // right.
        QTest::newRow("a quarter run") << 0.25 << false << u"xxx."_qs;
        QTest::newRow("half run") << 0.5 << false << u"xx.."_qs;
        QTest::newRow("three quarters run") << 0.75 << false << u"x..."_qs;
        QTest::newRow("full") << 1.0 << false << u"...."_qs;
        QTest::newRow("beyond") << 3.0 << false << u"...."_qs;
        QTest::newRow("break just started") << 0.0 << true << u"...."_qs;
        QTest::newRow("break a quarter run") << 0.25 << true << u"xxx."_qs;
        QTest::newRow("break over") << 1.0 << true << u"...."_qs;
    }
    void pixels()
    {
        QFETCH(double, progress);
        QFETCH(bool, dimmed);
        QFETCH(QString, covered);
        const QColor opaque = MacProgressPie::blackColor();
        const QColor under = dimmed ? MacProgressPie::backgroundColor() : QColor(Qt::transparent);
        // One icon serves both ratios below, so it has to yield 22 pixels at ratio 1 and 44 at
        // ratio 2 without scaling the size asked for.
        const QIcon icon = MacProgressPie().drawProgressMenuBarButton(progress, dimmed);
        for (const qreal ratio : {1.0, 2.0}) {
            const QImage image = icon.pixmap(QSize(22, 22), ratio).toImage();
            QCOMPARE(image.size(), QSize(22, 22) * ratio);
            QCOMPARE(image.devicePixelRatio(), ratio);
            for (int i = 0; i < 4; ++i) {
                const QColor expected = covered[i] == u'x' ? opaque : under;
                QVERIFY2(colorsMatch(at(image, quarters()[i].second), expected, 8),
                         qPrintable(u"%1 at ratio %2"_qs.arg(quarters()[i].first).arg(ratio)));
            }
            // The ring stands only outside a break; beyond its radius nothing is drawn.
            const QColor ring = at(image, {18.0, 11.5});
            // The sample lies 7 points right of the centre. Its alpha is checked apart from its
            // colour, as QColor(ring.rgb()) drops the alpha and a translucent ring pixel would not
            // match the opaque colour otherwise.
            if (dimmed)
                QVERIFY(ring.alpha() < 80);
            else
                QVERIFY2(ring.alpha() > 90 && colorsMatch(QColor(ring.rgb()), opaque, 8),
                         qPrintable(u"ring at ratio %1"_qs.arg(ratio)));
            // These lie 9.5 points right of the centre and, near the corner, about 13.4 points
            // away from it.
            QCOMPARE(at(image, {20.5, 11.5}).alpha(), 0);
            QCOMPARE(at(image, {1.5, 1.5}).alpha(), 0);
        }
    }

    void screenshots()
    {
        QLabel label;
        // The states stand in the order the file name lists them, the last three being the
        // break's; a change here needs the name changed too.
        label.setPixmap(sheet({{0.0, false},
                               {0.25, false},
                               {0.5, false},
                               {0.9, false},
                               {1.0, false},
                               {0.0, true},
                               {0.4, true},
                               {1.0, true}}));
        // Gives the label the sheet's full size, 8 * 60 = 480 by 60 pixels, before it is captured.
        label.adjustSize();
        saveScreenshot(label, u"pies-0-25-50-90-100-break-0-40-100"_qs);
    }
};

KAIRU_SHELL_TEST_MAIN(TestMacProgressPie)
#include "test_macprogresspie.moc"
