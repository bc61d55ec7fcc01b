#include "gui/analytics/GradientColorTable.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>
#include <QTest>

using namespace kairu;

namespace {

// The table the raster engine makes of `stops`, read back from a row it fills with a horizontal gradient
// 1024 pixels long: its fixed-point steps along the row (8 bits of fraction) hit every entry in turn, and the
// pixels read back say which entry each came from.
std::vector<QRgb> engineTable(const QGradientStops& stops)
{
    constexpr int steps = gradientColorTableSize - 1;
    constexpr double length = gradientColorTableSize;
    const double dx = 1 / length;
    const int step = int(dx * steps * 256);
    const int start = int(dx * 0.5 * steps * 256);
    std::vector<int> entryAt;
    for (int fixed = start; entryAt.empty() || entryAt.back() < steps; fixed += step)
        entryAt.push_back((fixed + 128) >> 8);
    QImage strip(int(entryAt.size()), 1, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&strip);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        QLinearGradient gradient(0, 0, length, 0);
        gradient.setStops(stops);
        painter.fillRect(strip.rect(), gradient);
    }
    std::vector<QRgb> table(gradientColorTableSize);
    std::vector<bool> seen(table.size(), false);
    const QRgb* pixels = reinterpret_cast<const QRgb*>(strip.constScanLine(0));
    for (size_t x = 0; x < entryAt.size(); ++x) {
        table[size_t(entryAt[x])] = pixels[x];
        seen[size_t(entryAt[x])] = true;
    }
    if (std::find(seen.begin(), seen.end(), false) != seen.end())
        qFatal("the strip missed an entry of the table");
    return table;
}

QColor colour(int r, int g, int b, int a = 255)
{
    return QColor(r, g, b, a);
}

// A chart bar's stops: `bands` solid bands under a translucent white sheen, each band's colour ending two
// stops ε apart.
QGradientStops bandedStops(int bands, quint32 seed)
{
    QRandomGenerator random(seed);
    QGradientStops stops;
    double location = 0;
    for (int band = 0; band < bands; ++band) {
        const QColor solid = QColor::fromHsv(random.bounded(360), 200, 200);
        const double end = band == bands - 1 ? 1.0 : location + random.bounded(1.0 / bands);
        const auto sheened = [&](double at) {
            QColor shown = solid;
            const double white = 0.1 + 0.1 * at;
            shown.setRgbF(float(solid.redF() * (1 - white) + white),
                          float(solid.greenF() * (1 - white) + white),
                          float(solid.blueF() * (1 - white) + white));
            return shown;
        };
        stops.append({location, sheened(location)});
        stops.append({band == bands - 1 ? end : end - 0.0001, sheened(end)});
        location = end;
    }
    return stops;
}

// Stops at random places and in random colours, some translucent, some at one place.
QGradientStops randomStops(int count, quint32 seed)
{
    QRandomGenerator random(seed);
    QGradientStops stops;
    for (int i = 0; i < count; ++i) {
        const double at =
            random.bounded(4) == 0 ? std::round(random.bounded(1.0) * 8) / 8 : random.bounded(1.0);
        stops.append({at, QColor(random.bounded(256), random.bounded(256), random.bounded(256),
                                 random.bounded(3) == 0 ? random.bounded(256) : 255)});
    }
    return stops;
}

} // namespace

class TestGradientColorTable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sameAsTheEngine_data();
    void sameAsTheEngine();
};

void TestGradientColorTable::sameAsTheEngine_data()
{
    QTest::addColumn<QGradientStops>("stops");
    QTest::newRow("one stop") << QGradientStops{{0.4, colour(10, 200, 30, 128)}};
    QTest::newRow("two stops at the ends") << QGradientStops{{0, colour(255, 0, 0)}, {1, colour(0, 0, 255)}};
    QTest::newRow("two translucent stops inside")
        << QGradientStops{{0.2, colour(255, 255, 255, 26)}, {0.7, colour(255, 255, 255, 51)}};
    QTest::newRow("two stops at one place")
        << QGradientStops{{0.5, colour(255, 0, 0)}, {0.5, colour(0, 255, 0)}};
    QTest::newRow("two stops reversed") << QGradientStops{{0.9, colour(0, 90, 0)}, {0.1, colour(200, 0, 9)}};
    QTest::newRow("three stops") << QGradientStops{
        {0, colour(0, 0, 0)}, {0.3333, colour(250, 10, 10)}, {1, colour(255, 255, 255, 100)}};
    QTest::newRow("stops short of both ends") << QGradientStops{
        {0.25, colour(10, 20, 30)}, {0.5, colour(200, 100, 0)}, {0.75, colour(0, 100, 200)}};
    QTest::newRow("a sharp edge") << QGradientStops{{0, colour(220, 0, 0)},
                                                    {0.4999, colour(220, 0, 0)},
                                                    {0.5, colour(0, 0, 220)},
                                                    {1, colour(0, 0, 220)}};
    for (const int bands : {1, 2, 5, 12})
        for (quint32 seed = 1; seed <= 4; ++seed)
            QTest::addRow("%d bands, seed %u", bands, seed) << bandedStops(bands, seed);
    for (const int count : {3, 7, 30})
        for (quint32 seed = 1; seed <= 4; ++seed)
            QTest::addRow("%d random stops, seed %u", count, seed) << randomStops(count, seed);
}

// Every entry is the one the engine works out for the same stops, so that bars filled from these tables
// look exactly like bars the engine fills.
void TestGradientColorTable::sameAsTheEngine()
{
    QFETCH(QGradientStops, stops);
    const std::vector<QRgb> expected = engineTable(stops);
    const std::vector<QRgb> table = gradientColorTable(stops);
    QCOMPARE(table.size(), expected.size());
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i] != expected[i])
            QFAIL(qPrintable(QStringLiteral("entry %1: %2 instead of %3")
                                 .arg(i)
                                 .arg(table[i], 8, 16, QLatin1Char('0'))
                                 .arg(expected[i], 8, 16, QLatin1Char('0'))));
}

QTEST_MAIN(TestGradientColorTable)
#include "test_gradientcolortable.moc"
