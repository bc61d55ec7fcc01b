/*
 * Checks where the x-axis labels of the overview chart place their lines and today's dot, and what
 * they paint. Geometry is tested as pure numbers against a given cell, painting by searching a
 * small image for the text and dot colours. Both read the same label value, made of its lines, a
 * flag for showing the text and a flag for today.
 */
#include "gui/analytics/OverviewXLabelPainting.h"
#include "viewtest/ViewTest.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTest>

using namespace kairu;

// Needed for a label to travel through the data table as a column of its own.
Q_DECLARE_METATYPE(OverviewXLabel)

class TestOverviewXLabels : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initViewTests(); }

    void geometry_data()
    {
        QTest::addColumn<OverviewXLabel>("label");
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("dot");
        QTest::newRow("a week's day") << OverviewXLabel{{u"06"_qs, u"MON"_qs}, true, false} << 2 << false;
        QTest::newRow("today in a week") << OverviewXLabel{{u"08"_qs, u"WED"_qs}, true, true} << 2 << true;
        QTest::newRow("a month's numbered day") << OverviewXLabel{{u"04"_qs}, true, false} << 1 << false;
        // Hiding the text does not remove its line from the geometry: one line is still expected,
        // which keeps the dot at the height it would have under a visible label.
        QTest::newRow("today, hidden") << OverviewXLabel{{u"05"_qs}, false, true} << 1 << true;
    }
    // The lines stack from the top of the cell, each centred on it; today's 4-point dot sits centred just
    // under the last line, hidden label or not.
    void geometry()
    {
        QFETCH(OverviewXLabel, label);
        QFETCH(int, lines);
        QFETCH(bool, dot);
        // The cell sits away from the origin so that a forgotten offset shows up: lines must
        // centre on x = 55 and start at y = 100.
        const QRectF cell(40, 100, 30, 16);
        const OverviewXLabelGeometry g = overviewXLabelGeometry(label, cell);
        QCOMPARE(g.lines.size(), lines);
        // Taken from the label's own font at run time, so the expected tops follow whatever font
        // the platform supplies.
        const double lineHeight = QFontMetricsF(overviewXLabelFont()).height();
        for (int i = 0; i < lines; ++i) {
            QCOMPARE(g.lines[i].center().x(), cell.center().x());
            QCOMPARE(g.lines[i].top(), cell.top() + i * lineHeight);
        }
        QCOMPARE(!g.dot.isEmpty(), dot);
        if (dot) {
            QCOMPARE(g.dot.size(), QSizeF(overviewXLabelDotSize, overviewXLabelDotSize));
            QCOMPARE(g.dot.center().x(), cell.center().x());
            QCOMPARE(g.dot.top(), g.lines.last().bottom());
        }
    }

    // A hidden label paints its dot alone; a shown one its text in the text colour.
    void painting()
    {
        const QRectF cell(0, 0, 40, 30);
        const auto paint = [&](const OverviewXLabel& label) {
            QImage image(40, 30, QImage::Format_ARGB32_Premultiplied);
            // Starting from full transparency means that a colour found later can only come from
            // the label.
            image.fill(Qt::transparent);
            QPainter painter(&image);
            paintOverviewXLabel(painter, label, cell, Qt::black, Qt::red);
            return image;
        };
        // Red stands for the dot and black for the text, so each check pairs the colour that must
        // appear with the one that must not.
        const QImage hidden = paint(OverviewXLabel{{u"05"_qs}, false, true});
        QVERIFY(findColor(hidden, hidden.rect(), Qt::red, 40));
        QVERIFY(!findColor(hidden, hidden.rect(), Qt::black, 60));
        const QImage shown = paint(OverviewXLabel{{u"05"_qs}, true, false});
        QVERIFY(findColor(shown, shown.rect(), Qt::black, 60));
        QVERIFY(!findColor(shown, shown.rect(), Qt::red, 40));
    }
};

QTEST_MAIN(TestOverviewXLabels)

#include "test_overviewxlabels.moc"
