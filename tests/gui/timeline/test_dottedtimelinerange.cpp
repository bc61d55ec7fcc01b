/*
 * Tests the connector drawn between timeline entries: a dashed line with a label, and a ring or a
 * fade at each end. The height and geometry tests call static functions that need no widget and
 * compare plain numbers. The fade and screenshot tests build real widgets on a painted backdrop
 * and look at the grabbed image. A shape is given by its variant, which decides the ends, and by
 * its spacing and count, which decide the length of the line.
 */
#include "app/design/Palette.h"
#include "gui/timeline/DottedTimelineRange.h"
#include "platform/ui/Theme.h"
#include "viewtest/ViewTest.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QTest>

using namespace kairu;
using V = DottedRangeShape::Variant;
using S = DottedRangeShape::Spacing;

namespace {

// Paints a known white behind the connector, so that a faded dash can be told from a solid one by
// its lightness.
class Backdrop : public QWidget
{
protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), ui::color(DSWhite(), this)); }
};

} // namespace

class TestDottedTimelineRange : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initViewTests(); }

    // min(spaceMax, max(72, count × 24)).
    void lineHeight_data()
    {
        QTest::addColumn<S>("spacing");
        QTest::addColumn<int>("count");
        QTest::addColumn<qreal>("height");
        QTest::newRow("narrow, 1") << S::Narrow << 1 << 72.0;
        // 30 × 24 = 720 is cut to the narrow maximum, which is 72 and so equals the minimum: a
        // narrow line has the same height for every count.
        QTest::newRow("narrow, 30") << S::Narrow << 30 << 72.0;
        // 2 × 24 = 48 is raised to the minimum of 72.
        QTest::newRow("large, 2") << S::Large << 2 << 72.0;
        QTest::newRow("large, 10") << S::Large << 10 << 240.0;
        // 40 × 24 = 960 is cut to the large maximum of 600.
        QTest::newRow("large, 40") << S::Large << 40 << 600.0;
        QTest::newRow("zero") << S::Large << 0 << 72.0;
        // -9 × 24 = -216 is raised to 72 too, so a negative count cannot give a negative height.
        QTest::newRow("negative") << S::Narrow << -9 << 72.0;
    }
    void lineHeight()
    {
        QFETCH(S, spacing);
        QFETCH(int, count);
        QTEST(DottedTimelineRange::lineHeight({V::middle, spacing, count}), "height");
    }

    // Rings and fades by type; the top ring is 16, the bottom one 15.
    void rings_data()
    {
        QTest::addColumn<V>("type");
        QTest::addColumn<qreal>("topRing");
        QTest::addColumn<qreal>("bottomRing");
        QTest::addColumn<bool>("fadesAtTop");
        QTest::addColumn<bool>("fadesAtBottom");
        QTest::newRow("top") << V::top << 16.0 << 0.0 << false << true;
        QTest::newRow("middle") << V::middle << 0.0 << 0.0 << true << true;
        QTest::newRow("bottom") << V::bottom << 0.0 << 15.0 << true << false;
        QTest::newRow("full") << V::full << 16.0 << 15.0 << false << false;
    }
    void rings()
    {
        QFETCH(V, type);
        const DottedTimelineRangeGeometry g = DottedTimelineRange::geometry({type, S::Narrow, 3}, 400);
        QTEST(g.topRing.width(), "topRing");
        QTEST(g.bottomRing.width(), "bottomRing");
        QTEST(g.fadesAtTop, "fadesAtTop");
        QTEST(g.fadesAtBottom, "fadesAtBottom");
        // The frame is 200 wide and centred in the given width of 400, so it runs from 100 to 300,
        // with the line itself only 2 wide.
        QCOMPARE(g.lineFrame.width(), 200.0);
        QCOMPARE(g.lineFrame.center().x(), 200.0);
        QCOMPARE(g.line.width(), 2.0);
        // The label sits 30 right of the line, its border 8 inside the padded text.
        QCOMPARE(g.labelBorder.center(), g.lineFrame.center() + QPointF(30, 0));
        QCOMPARE(g.labelBorder.left(), g.labelText.left() - 8);
        QCOMPARE(g.labelBorder.top(), g.labelText.top() - 4);
        // A ring adds its own height and a gap of 8; an end without a ring adds neither. With both
        // rings the height is 16 + 8 + 72 + 8 + 15 = 119, and with none it is 72.
        QCOMPARE(g.height, g.topRing.height() + (g.topRing.isEmpty() ? 0 : 8) + 72 +
                               (g.bottomRing.isEmpty() ? 0 : 8 + g.bottomRing.height()));
    }

    // Open ends fade out: the line's dashes are faint in the outer fifth and solid in the middle.
    void fades()
    {
        Backdrop backdrop;
        auto* range = new DottedTimelineRange({V::middle, S::Large, 10}, &backdrop);
        backdrop.resize(300, int(range->sizeHint().height()));
        range->setGeometry(backdrop.rect());
        const QImage image = grabView(backdrop, ui::Appearance::light);
        const QColor white = DSWhite().light;
        // Returns the lowest lightness in a band 5 pixels wide around x = 150, the middle of the
        // 300 wide backdrop, where the line runs. A range of rows is searched because a single row
        // may fall between two dashes.
        const auto darkest = [&](int from, int to) {
            int best = 255;
            for (int y = from; y < to; ++y)
                for (int x = 148; x <= 152; ++x)
                    best = std::min(best, image.pixelColor(x, y).lightness());
            return best;
        };
        // The line is 10 × 24 = 240 high, so the first 6 rows lie at the start of the fade and
        // rows 100 to 140 lie around the middle at 120.
        QVERIFY(darkest(0, 6) >= white.lightness() - 20);
        QVERIFY(darkest(100, 140) < white.lightness() - 15);
    }

    void screenshots_data()
    {
        QTest::addColumn<ui::Appearance>("appearance");
        QTest::newRow("light") << ui::Appearance::light;
        QTest::newRow("dark") << ui::Appearance::dark;
    }
    void screenshots()
    {
        QFETCH(ui::Appearance, appearance);
        Backdrop backdrop;
        auto* row = new QHBoxLayout(&backdrop);
        // Aligned to the top so that each connector keeps its own height and is not stretched to
        // the tallest one, the large connector of 240.
        for (const V type : {V::top, V::middle, V::bottom, V::full})
            row->addWidget(new DottedTimelineRange({type, S::Narrow, type == V::full ? 9 : 3}), 0,
                           Qt::AlignTop);
        row->addWidget(new DottedTimelineRange({V::middle, S::Large, 10}), 0, Qt::AlignTop);
        backdrop.resize(1000, 260);
        const QImage image = grabView(backdrop, appearance);
        QVERIFY(!image.isNull());
        saveScreenshot(backdrop, QStringLiteral("connectors"));
    }
};

QTEST_MAIN(TestDottedTimelineRange)
#include "test_dottedtimelinerange.moc"
