#include "gui/timeline/ProgressBar.h"
#include "viewtest/ViewTest.h"

#include <QTest>
#include <cmath>
#include <limits>

using namespace kairu;

namespace {

// Counts the bar's paints.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

} // namespace

class TestProgressBar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initViewTests(); }

    // The ratio is clamped only when drawn: below zero or not a number is empty, above one is full.
    void fillWidth_data()
    {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<double>("width");
        QTest::newRow("empty") << 0.0 << 0.0;
        QTest::newRow("half") << 0.5 << 100.0;
        QTest::newRow("full") << 1.0 << 200.0;
        QTest::newRow("a reflection's negative start") << -1.0 << 0.0;
        QTest::newRow("past the end") << 2.0 << 200.0;
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 0.0;
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << 0.0;
    }
    void fillWidth()
    {
        QFETCH(double, ratio);
        QFETCH(double, width);
        QCOMPARE(ProgressBar::fillWidth(200, ratio), width);
    }

    // The fill is drawn in its colour from the leading edge; the rest is the grey track.
    void drawsFillAndTrack()
    {
        ProgressBar bar(ui::NamedColor::fixed(QColor(0, 0, 255)), 0.5, 4, 0);
        bar.resize(200, 4);
        const QImage image = grabView(bar, ui::Appearance::light);
        QVERIFY(image.pixelColor(50, 2).blue() > 200);
        QVERIFY(image.pixelColor(50, 2).red() < 60);
        const QColor track = image.pixelColor(150, 2);
        QVERIFY(track != image.pixelColor(50, 2));
        QVERIFY(std::abs(track.red() - track.blue()) < 40); // grey, not the fill's blue
        bar.setRatio(-1);
        const QImage empty = grabView(bar, ui::Appearance::light);
        QCOMPARE(empty.pixelColor(10, 2), empty.pixelColor(190, 2));
    }

    // A new ratio repaints only when the fill moves.
    void repaintsOnlyWhenTheFillMoves()
    {
        ProgressBar bar(ui::NamedColor::fixed(Qt::red), -2, 4, 0);
        bar.resize(200, 4);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        PaintCounter counter;
        bar.installEventFilter(&counter);
        bar.setRatio(-1);
        bar.setRatio(std::numeric_limits<double>::quiet_NaN());
        QCoreApplication::processEvents();
        QCOMPARE(counter.paints, 0);
        bar.setRatio(0.5);
        QTRY_COMPARE(counter.paints, 1);
        QCOMPARE(bar.ratio(), 0.5);
    }
};

QTEST_MAIN(TestProgressBar)
#include "test_progressbar.moc"
