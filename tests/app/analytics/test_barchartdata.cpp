/*
 * Checks how chart values become bar scales, how scales become rectangles, and which text is
 * written for a value. The normalizing table builds points, hands them to BarChartData with
 * optional bounds and compares the scales that come back. The geometry tests pass scales straight
 * to BarChartGeometry::in, so they don't rest on the normalizing code. The test functions share no
 * state and can run in any order.
 */
#include "app/analytics/charts/BarChartData.h"
#include "app/analytics/charts/BarChartGeometry.h"

#include <QTest>
#include <limits>

using namespace kairu;

using OptionalBound = std::optional<double>;

namespace {

// Labels run P0, P1 and so on, so equal values still give distinct points and a swapped order
// shows up when dataPoint is compared.
QList<DataPoint> pointsOf(const QList<double>& values)
{
    QList<DataPoint> points;
    for (qsizetype i = 0; i < values.size(); ++i)
        points.append({QStringLiteral("P%1").arg(i), values[i]});
    return points;
}

QList<double> scalesOf(const QList<NormalizedDataPoint>& normalized)
{
    QList<double> scales;
    for (const NormalizedDataPoint& point : normalized)
        scales.append(point.scale);
    return scales;
}

} // namespace

class TestBarChartData : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void normalizedData_data()
    {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<OptionalBound>("minValue");
        QTest::addColumn<OptionalBound>("maxValue");
        QTest::addColumn<QList<double>>("expected");
        // An empty optional leaves that bound to the data: 2, 4, 8 span 2 to 8, so 4 lands at (4 -
        // 2) / 6 = 1/3.
        const OptionalBound none;
        QTest::newRow("no bounds") << QList<double>{2, 4, 8} << none << none << QList<double>{0, 1.0 / 3, 1};
        QTest::newRow("0 to 10") << QList<double>{2, 4, 8} << OptionalBound(0) << OptionalBound(10)
                                 << QList<double>{0.2, 0.4, 0.8};
        // Each missing bound is filled in on its own: the lower one becomes 2, the smallest value,
        // and 4 gives (4 - 2) / (8 - 2) = 1/3.
        QTest::newRow("upper bound only")
            << QList<double>{2, 4} << none << OptionalBound(8) << QList<double>{0, 1.0 / 3};
        QTest::newRow("lower bound only")
            << QList<double>{4, 8} << OptionalBound(0) << none << QList<double>{0.5, 1};
        // Scales are not clamped to 0..1: -5 / 10 = -0.5 and 15 / 10 = 1.5.
        QTest::newRow("outside the bounds")
            << QList<double>{-5, 15} << OptionalBound(0) << OptionalBound(10) << QList<double>{-0.5, 1.5};
        // Equal bounds count as a range of 1, as in the stacked chart: equal values lie on the baseline.
        QTest::newRow("equal values") << QList<double>{5, 5, 5} << none << none << QList<double>{0, 0, 0};
        QTest::newRow("one value") << QList<double>{7} << none << none << QList<double>{0};
        // With both bounds at 3 the divisor is 1, so the scales are the plain distances 1 - 3 = -2
        // and 5 - 3 = 2.
        QTest::newRow("equal given bounds")
            << QList<double>{1, 5} << OptionalBound(3) << OptionalBound(3) << QList<double>{-2, 2};
        QTest::newRow("no data") << QList<double>{} << OptionalBound(0) << OptionalBound(10)
                                 << QList<double>{};
    }
    void normalizedData()
    {
        QFETCH(QList<double>, values);
        QFETCH(OptionalBound, minValue);
        QFETCH(OptionalBound, maxValue);
        QFETCH(QList<double>, expected);
        const BarChartData chart(pointsOf(values), minValue, maxValue);
        const QList<NormalizedDataPoint> normalized = chart.normalizedData();
        QCOMPARE(scalesOf(normalized), expected);
        // The comparison above has settled the size; this loop checks that each scale still
        // carries its own point, in input order.
        for (qsizetype i = 0; i < normalized.size(); ++i)
            QCOMPARE(normalized[i].dataPoint, chart.data()[i]);
    }

    void equalityAndHash_data()
    {
        QTest::addColumn<DataPoint>("a");
        QTest::addColumn<DataPoint>("b");
        QTest::addColumn<bool>("equal");
        QTest::newRow("same label and value") << DataPoint{"Mon", 3} << DataPoint{"Mon", 3} << true;
        // The two zeros compare equal though their bits differ, so a hash over the raw bits would
        // break the rule that equal keys hash alike.
        QTest::newRow("zero and negative zero") << DataPoint{"Mon", 0.0} << DataPoint{"Mon", -0.0} << true;
        QTest::newRow("other label") << DataPoint{"Mon", 3} << DataPoint{"Tue", 3} << false;
        QTest::newRow("other value") << DataPoint{"Mon", 3} << DataPoint{"Mon", 3.5} << false;
    }
    void equalityAndHash()
    {
        QFETCH(DataPoint, a);
        QFETCH(DataPoint, b);
        QFETCH(bool, equal);
        QCOMPARE(a == b, equal);
        const NormalizedDataPoint na{a, 0.25};
        const NormalizedDataPoint nb{b, 0.25};
        QCOMPARE(na == nb, equal);
        // Hashes are compared only for equal points, since different points may collide. Both
        // sides use the seed 7, because hashes made with different seeds can't be compared.
        if (equal) {
            QCOMPARE(qHash(a, 7), qHash(b, 7));
            QCOMPARE(qHash(na, 7), qHash(nb, 7));
        }
        // The same point at another scale is a different value. The inner parentheses keep the
        // comma in the braces from splitting the macro's argument.
        QVERIFY(na != (NormalizedDataPoint{a, 0.5}));
    }

    // Equal points stay two bars; a set of them holds one.
    void equalPointsRepeat()
    {
        const DataPoint point{"Mon", 3};
        const BarChartData chart({point, point});
        const QList<NormalizedDataPoint> normalized = chart.normalizedData();
        QCOMPARE(normalized.size(), 2);
        QCOMPARE(normalized[0], normalized[1]);
        QCOMPARE(QSet<NormalizedDataPoint>(normalized.cbegin(), normalized.cend()).size(), 1);
    }

    void valueText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 3.0 << "3.0";
        QTest::newRow("zero") << 0.0 << "0.0";
        QTest::newRow("negative zero") << -0.0 << "-0.0";
        QTest::newRow("negative") << -2.0 << "-2.0";
        QTest::newRow("fraction") << 0.5 << "0.5";
        // The sum isn't the double nearest to 0.3, so it takes 17 digits to read back as the same
        // number.
        QTest::newRow("shortest that reads back") << 0.1 + 0.2 << "0.30000000000000004";
        QTest::newRow("large whole") << 123456789.0 << "123456789.0";
        QTest::newRow("small") << 0.0001 << "0.0001";
        // Between 0.0001 and 0.00001 the text changes to an exponent of two digits, without the
        // ".0" that whole numbers get; 1e16 is written the same way.
        QTest::newRow("smaller") << 0.00001 << "1e-05";
        QTest::newRow("huge") << 1e16 << "1e+16";
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "nan";
        QTest::newRow("infinite") << -std::numeric_limits<double>::infinity() << "-inf";
    }
    void valueText()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(BarChartData::valueText(value), text);
    }

    void geometry()
    {
        const BarChartGeometry g =
            BarChartGeometry::in({400, 300}, {0, 0.5, 1}, QList<QSizeF>(3, QSizeF(20, 12)), {10, 20, 30}, 12);
        // A margin of 32 on each side leaves 336 by 236. The label row takes 12 and the gap above
        // it 8, so the plot is 216 high and the row starts at 32 + 216 + 8 = 256.
        QCOMPARE(g.frame, QRectF(32, 32, 336, 236));
        QCOMPARE(g.plot, QRectF(32, 32, 336, 216));
        QCOMPARE(g.labelRow, QRectF(32, 256, 336, 12));
        QCOMPARE(g.bars.size(), 3);
        // Two gaps of 8 separate three slots, which leaves 320 / 3 for each.
        const double width = (336 - 16) / 3.0;
        for (int i = 0; i < 3; ++i) {
            const BarChartGeometry::Bar& bar = g.bars[i];
            QCOMPARE(bar.slot, QRectF(32 + i * (width + 8), 32, width, 216));
            // y grows downwards, so the bars share the bottom 32 + 216 = 248, and scale 0.5 gives
            // a height of 108 with its top at 140.
            QCOMPARE(bar.bar.bottom(), 248.0);
            QCOMPARE(bar.bar.height(), 216 * i * 0.5);
            // The value sits 4 above the bar's top, centred on it.
            QCOMPARE(bar.valueBox.bottom(), bar.bar.top() - 4);
            QCOMPARE(bar.valueBox.size(), QSizeF(20, 12));
            QCOMPARE(bar.valueBox.center().x(), bar.slot.center().x());
        }
        // Labels at their own widths, 8 apart, centred as a group.
        const QList<QRectF> labels{{162, 256, 10, 12}, {180, 256, 20, 12}, {208, 256, 30, 12}};
        // The group is 10 + 20 + 30 + 2 * 8 = 76 wide, so it starts at 32 + (336 - 76) / 2 = 162.
        QCOMPARE(g.labels, labels);
    }

    void geometryWithoutData()
    {
        const BarChartGeometry g = BarChartGeometry::in({200, 100}, {}, {}, {}, 12);
        QCOMPARE(g.frame, QRectF(32, 32, 136, 36));
        // With no labels, neither the row nor its gap is taken off the plot.
        QCOMPARE(g.plot, g.frame);
        QVERIFY(g.bars.isEmpty());
        QVERIFY(g.labels.isEmpty());
    }

    void negativeScaleGrowsBelowTheBaseline()
    {
        const BarChartGeometry g = BarChartGeometry::in({200, 200}, {-0.5}, {QSizeF(10, 10)}, {10}, 10);
        QCOMPARE(g.plot.height(), 118.0);
        // The baseline is at 32 + 118 = 150, and half of 118 hangs below it, down to 209 and past
        // the frame's bottom at 168.
        QCOMPARE(g.bars[0].bar, QRectF(32, 150, 136, 59));
        // The value stays 4 above the bar's far end, here 209 - 4 = 205, so it lies within the
        // bar.
        QCOMPARE(g.bars[0].valueBox.bottom(), 150 - 4 + 59.0);
    }

    // Crowded rows stay inside the frame: gaps shrink, labels share the row.
    void crowdedRowsStayInside_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("labelWidth");
        // Two labels of 200 and a gap of 8 need 408, but the row has 336.
        QTest::newRow("wide labels") << 2 << 200.0;
        // Full gaps would take 99 * 8 = 792 of the 336 available and leave the slots a negative
        // width.
        QTest::newRow("a hundred bars") << 100 << 12.0;
    }
    void crowdedRowsStayInside()
    {
        QFETCH(int, count);
        QFETCH(double, labelWidth);
        const BarChartGeometry g =
            BarChartGeometry::in({400, 300}, QList<double>(count, 1), QList<QSizeF>(count, QSizeF(16, 12)),
                                 QList<double>(count, labelWidth), 12);
        QVERIFY(g.bars.first().slot.width() > 0);
        QCOMPARE(g.bars.first().slot.left(), g.plot.left());
        // The right edge is the result of floating-point steps, so it is compared approximately.
        QVERIFY(qFuzzyCompare(g.bars.last().slot.right(), g.plot.right()));
        QCOMPARE(g.labels.first().left(), g.labelRow.left());
        QVERIFY(qFuzzyCompare(g.labels.last().right(), g.labelRow.right()));
        QVERIFY(g.labels.first().width() < labelWidth);
    }
};

QTEST_GUILESS_MAIN(TestBarChartData)
#include "test_barchartdata.moc"
