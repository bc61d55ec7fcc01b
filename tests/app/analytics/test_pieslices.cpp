/*
 * Tests how a pie chart's values become slices and how the pie is placed in an area. The value
 * rows pass through pairsOf, which gives each value a colour, then through calculateSlices, and
 * boundaries flattens the result into one list of degrees that nearlyEqual compares with the
 * expected list. Separate tests cover scaling, equality with hashing, the conversion from progress
 * rows, and the centre and radius that PieChartGeometry derives.
 */
#include "app/analytics/charts/PieChartGeometry.h"
#include "app/analytics/charts/PieSlice.h"
#include "app/analytics/types/ProgressChart.h"

#include <QTest>
#include <limits>

using namespace kairu;

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

QList<PieChartPair> pairsOf(const QList<double>& values)
{
    QList<PieChartPair> pairs;
    // The hue steps by 40 so that each value has its own colour and slices() can notice a wrong
    // order. QColor takes hues up to 359, so this holds for at most nine values, the last at 320.
    for (qsizetype i = 0; i < values.size(); ++i)
        pairs.append({QColor::fromHsv(int(i) * 40, 200, 200), values[i]});
    return pairs;
}

// The slices' boundaries in degrees: the first start, then every end. Empty without slices.
QList<double> boundaries(const QList<PieSlice>& slices)
{
    QList<double> degrees;
    if (slices.isEmpty())
        return degrees;
    degrees.append(slices.first().start / pieRadiansPerDegree);
    for (const PieSlice& slice : slices)
        degrees.append(slice.end / pieRadiansPerDegree);
    return degrees;
}

bool nearlyEqual(const QList<double>& a, const QList<double>& b)
{
    // The sizes must match first, because the loop indexes both lists by the size of a.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (std::abs(a[i] - b[i]) > 1e-9)
            return false;
    return true;
}

QString describe(const QList<double>& values)
{
    QStringList parts;
    // Seventeen significant digits tell any two different doubles apart in a failure message.
    for (const double v : values)
        parts.append(QString::number(v, 'g', 17));
    return parts.join(u", ");
}

} // namespace

class TestPieSlices : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void slices_data()
    {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<QList<double>>("expected");
        QTest::newRow("empty") << QList<double>{} << QList<double>{};
        // A total that is zero, negative or not finite gives no slices at all, rather than slices
        // of zero width.
        QTest::newRow("all zero") << QList<double>{0, 0, 0} << QList<double>{};
        QTest::newRow("negative total") << QList<double>{-1, -2} << QList<double>{};
        QTest::newRow("not a number") << QList<double>{1, notANumber} << QList<double>{};
        QTest::newRow("infinite") << QList<double>{1, inf} << QList<double>{};
        QTest::newRow("one value, a full disc") << QList<double>{0.4} << QList<double>{0, 360};
        QTest::newRow("three equal") << QList<double>{2, 2, 2} << QList<double>{0, 120, 240, 360};
        QTest::newRow("1 2 3 4") << QList<double>{1, 2, 3, 4} << QList<double>{0, 36, 108, 216, 360};
        // A zero keeps its slice, with equal start and end, so slices still match the input by
        // index.
        QTest::newRow("zero among positives") << QList<double>{1, 0, 1} << QList<double>{0, 180, 180, 360};
        // The -5 counts as 0 and does not lower the total: 1 / (1 + 3) of 360 is 90, followed by
        // an empty slice at 90.
        QTest::newRow("negative among positives") << QList<double>{1, -5, 3} << QList<double>{0, 90, 90, 360};
        QTest::newRow("ratios not summing to 1") << QList<double>{0.2, 0.2} << QList<double>{0, 180, 360};
    }
    void slices()
    {
        QFETCH(QList<double>, values);
        QFETCH(QList<double>, expected);
        const QList<PieChartPair> pairs = pairsOf(values);
        const QList<PieSlice> slices = calculateSlices(pairs);
        QVERIFY2(nearlyEqual(boundaries(slices), expected), qPrintable(describe(boundaries(slices))));
        // In input order, each slice starting where the one before ends.
        for (qsizetype i = 0; i < slices.size(); ++i) {
            QCOMPARE(slices[i].color, pairs[i].color);
            if (i > 0)
                QCOMPARE(slices[i].start, slices[i - 1].end);
        }
    }

    // Only the values' proportions count.
    void scaledValuesGiveTheSameSlices_data()
    {
        QTest::addColumn<double>("factor");
        QTest::newRow("tiny") << 1e-9;
        QTest::newRow("seven") << 7.0;
        QTest::newRow("huge") << 1e12;
    }
    void scaledValuesGiveTheSameSlices()
    {
        QFETCH(double, factor);
        const QList<double> values{3, 0.5, 7, 1.25, 9};
        QList<double> scaled;
        for (const double v : values)
            scaled.append(v * factor);
        QVERIFY(nearlyEqual(boundaries(calculateSlices(pairsOf(scaled))),
                            boundaries(calculateSlices(pairsOf(values)))));
    }

    void slicesCompareAndHashByValue()
    {
        const QList<PieSlice> a = calculateSlices(pairsOf({1, 2}));
        // Doubling both values is exact in binary floating point, so the ratios 1/3 and 2/3 come
        // out identical and the hashes can be compared too.
        const QList<PieSlice> b = calculateSlices(pairsOf({2, 4}));
        QCOMPARE(a, b);
        QCOMPARE(qHash(a[1]), qHash(b[1]));
        PieSlice other = a[1];
        other.color = Qt::black;
        QVERIFY(other != a[1]);
    }

    void pairsFollowTheRows()
    {
        // The pair's value is the row's 0.75 or 0.25, not its 60 or 20.
        const QList<ProgressChart> rows{{"a", "A", 60, Qt::red, 0.75, 0}, {"b", "B", 20, Qt::blue, 0.25, 5}};
        const QList<PieChartPair> expected{{Qt::red, 0.75}, {Qt::blue, 0.25}};
        QCOMPARE(pieChartPairs(rows), expected);
    }

    void geometry_data()
    {
        QTest::addColumn<QRectF>("area");
        QTest::addColumn<QPointF>("centre");
        QTest::addColumn<double>("radius");
        QTest::newRow("300 x 100") << QRectF(0, 0, 300, 100) << QPointF(150, 50) << 50.0;
        QTest::newRow("100 x 300") << QRectF(0, 0, 100, 300) << QPointF(50, 150) << 50.0;
        QTest::newRow("moved square") << QRectF(10, 20, 80, 80) << QPointF(50, 60) << 40.0;
        // The container rows fit an area 120 high and inset by 16 on either side. At 400 the
        // height limits the radius to 60, at 152 width and height are both 120, at 100 the width
        // gives (100 - 32) / 2 = 34, and at 20 no width is left, so the radius stops at 0.
        QTest::newRow("container at 400") << PieChartContainerLayout::area(400) << QPointF(200, 60) << 60.0;
        QTest::newRow("container at 152") << PieChartContainerLayout::area(152) << QPointF(76, 60) << 60.0;
        QTest::newRow("container at 100") << PieChartContainerLayout::area(100) << QPointF(50, 60) << 34.0;
        QTest::newRow("container at 20") << PieChartContainerLayout::area(20) << QPointF(16, 60) << 0.0;
    }
    void geometry()
    {
        QFETCH(QRectF, area);
        QFETCH(QPointF, centre);
        QFETCH(double, radius);
        const PieChartGeometry g = PieChartGeometry::in(area);
        QCOMPARE(g.centre, centre);
        QCOMPARE(g.radius, radius);
        QCOMPARE(g.circle().center(), centre);
    }
};

QTEST_GUILESS_MAIN(TestPieSlices)
#include "test_pieslices.moc"
