/*
 * Lays four charts out in one column, a pie, a category container with rows, the same container
 * without rows and a bar chart, and renders them once for each appearance row. One grabbed image
 * serves the checks, and the same backdrop is saved as a screenshot. The test then asks for a run
 * without painter warnings, for containers of one height with and without rows, and for enough
 * pixels in each chart's area that differ from the backdrop.
 */
#include "gui/analytics/BarChart.h"
#include "gui/analytics/PieChart.h"
#include "gui/analytics/PieChartContainer.h"
#include "gui/design/ViewFixtures.h"
#include "viewtest/ViewTest.h"

#include <QTest>
#include <QVBoxLayout>

using namespace kairu;
using ui::Appearance;

Q_DECLARE_METATYPE(ui::Appearance)

namespace {

// The seconds follow from the share, as a part of one hour: 0.55 gives 1980.
ProgressChart row(const QString& id, const QColor& color, double ratio)
{
    return ProgressChart{id, id, ratio * 3600, color, ratio, 0};
}

} // namespace

// The charts no screen places, each as a screen would place it.
class TestChartGallery : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initViewTests(); }

    void gallery_data() { test::addAppearanceRows(); }
    void gallery()
    {
        QFETCH(Appearance, appearance);
        PainterWarnings warnings;
        auto* column = new QWidget;
        auto* layout = new QVBoxLayout(column);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* pie = new PieChart({{QColor("#E5484D"), 3}, {QColor("#30A46C"), 2}, {QColor("#0090FF"), 1}});
        pie->setFixedSize(200, 100);
        layout->addWidget(pie, 0, Qt::AlignHCenter);
        auto* categories = new PieChartContainer({row("Work", QColor("#8E4EC6"), 0.55),
                                                  row("Reading", QColor("#12A594"), 0.3),
                                                  row("Break", QColor("#8B8D98"), 0.15)});
        layout->addWidget(categories);
        auto* empty = new PieChartContainer({});
        layout->addWidget(empty);
        auto* bars =
            new BarChart(BarChartData({{"Mon", 1.5}, {"Tue", 3}, {"Wed", 2.25}, {"Thu", 4}, {"Fri", 0.5}}));
        bars->setFixedHeight(220);
        layout->addWidget(bars);
        test::Backdrop backdrop(column, 12, 420);
        const QImage shot = grabView(backdrop, appearance);
        saveScreenshot(backdrop, QStringLiteral("charts"));
        QCOMPARE(warnings.take(), QStringList());

        QCOMPARE(categories->height(), 120);
        QCOMPARE(empty->height(), 120);
        // Each chart shows something of its own over the backdrop.
        const QColor background = shot.pixelColor(2, 2);
        // mapTo() gives each chart's place in the backdrop's coordinates, which index the image
        // directly. Every second pixel both ways is sampled: the 200 by 100 pie gives 5000
        // samples, of which more than 50 must differ.
        for (QWidget* chart : {static_cast<QWidget*>(pie), static_cast<QWidget*>(categories),
                               static_cast<QWidget*>(empty), static_cast<QWidget*>(bars)}) {
            const QRect area(chart->mapTo(&backdrop, QPoint()), chart->size());
            int differing = 0;
            for (int y = area.top(); y <= area.bottom(); y += 2)
                for (int x = area.left(); x <= area.right(); x += 2)
                    differing += shot.pixelColor(x, y) != background;
            QVERIFY2(differing > 50, chart->metaObject()->className());
        }
    }
};

QTEST_MAIN(TestChartGallery)
#include "test_chartgallery.moc"
