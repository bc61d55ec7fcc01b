/*
 * Checks the conversion of a QColor into brightness, hue and saturation, each on a scale from 0 to
 * 1. A data table pairs colours with the three expected numbers, and the test function runs once
 * for each row. Brightness is expected to be the largest RGB channel.
 */
#include "platform/color/ColorValue.h"

#include <QTest>

using namespace kairu;

class TestColorValue : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void values_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<double>("brightness");
        QTest::addColumn<double>("hue");
        QTest::addColumn<double>("saturation");

        QTest::newRow("white") << QColor(Qt::white) << 1.0 << 0.0 << 0.0;
        QTest::newRow("black") << QColor(Qt::black) << 0.0 << 0.0 << 0.0;
        QTest::newRow("mid grey: no hue") << QColor::fromRgbF(0.5f, 0.5f, 0.5f) << 0.5 << 0.0 << 0.0;
        QTest::newRow("pure red") << QColor(255, 0, 0) << 1.0 << 0.0 << 1.0;
        // The largest channel gives 128 / 255, blue's 240 of 360 degrees gives 2 / 3, and a
        // smallest channel of 0 gives full saturation.
        QTest::newRow("dark blue") << QColor(0, 0, 128) << 128 / 255.0 << 2 / 3.0 << 1.0;
        // Saturation is the channel spread over the largest channel: (255 - 128) / 255.
        QTest::newRow("pastel green") << QColor(128, 255, 128) << 1.0 << 1 / 3.0 << 127 / 255.0;
        // Alpha is not read: a faint white is as bright as an opaque one.
        QTest::newRow("transparent white") << QColor(255, 255, 255, 0) << 1.0 << 0.0 << 0.0;
        // Colours held in another model are read in RGB.
        QTest::newRow("held as HSL") << QColor::fromHslF(0.5f, 1.0f, 0.25f) << 0.5 << 0.5 << 1.0;
        QTest::newRow("held as CMYK") << QColor::fromCmykF(0, 0, 0, 0.2f) << 0.8 << 0.0 << 0.0;
        QTest::newRow("cannot be converted") << QColor() << 0.0 << 0.0 << 0.0;
    }

    void values()
    {
        QFETCH(QColor, color);
        QFETCH(double, brightness);
        QFETCH(double, hue);
        QFETCH(double, saturation);
        const ColorValue read = kairu::values(color);
        // One 8-bit step, because QColor rounds its channels to integers and 0.5f does not come
        // back exactly.
        const double tolerance = 1.0 / 255;
        QVERIFY2(std::abs(read.brightness - brightness) <= tolerance,
                 qPrintable(QString::number(read.brightness)));
        QVERIFY2(std::abs(read.hue - hue) <= tolerance, qPrintable(QString::number(read.hue)));
        QVERIFY2(std::abs(read.saturation - saturation) <= tolerance,
                 qPrintable(QString::number(read.saturation)));
    }
};

QTEST_APPLESS_MAIN(TestColorValue)
#include "test_colorvalue.moc"
