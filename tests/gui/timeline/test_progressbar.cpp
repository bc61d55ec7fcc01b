#include "gui/timeline/ProgressBar.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"
#include "platform/ui/AnimationSettings.h"
#include "platform/ui/Animator.h"
#include "viewtest/ViewTest.h"

#include <QTest>
#include <algorithm>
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

    // Below zero or not a number is empty; above one is wider than the bar, whose shape cuts it.
    void fillWidth_data()
    {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<double>("width");
        QTest::newRow("empty") << 0.0 << 0.0;
        QTest::newRow("half") << 0.5 << 100.0;
        QTest::newRow("full") << 1.0 << 200.0;
        QTest::newRow("a reflection's negative start") << -1.0 << 0.0;
        QTest::newRow("past the end") << 2.0 << 400.0;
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

    // What the bar shows at each ratio: the fill from the leading edge, cut at the track's end.
    void drawnRatios_data()
    {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<int>("filledUpTo"); // the last filled column of 200, -1 for none
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << -1;
        QTest::newRow("negative") << -1.0 << -1;
        QTest::newRow("zero") << 0.0 << -1;
        QTest::newRow("full") << 1.0 << 199;
        QTest::newRow("one and a half") << 1.5 << 199;
    }
    void drawnRatios()
    {
        QFETCH(double, ratio);
        QFETCH(int, filledUpTo);
        QWidget frame;
        frame.resize(220, 24);
        auto* bar = new ProgressBar(ui::NamedColor::fixed(QColor(0, 0, 255)), ratio, 4, 2, &frame);
        bar->setGeometry(10, 10, 200, 4);
        const QImage image = grabView(frame, ui::Appearance::light);
        for (const int x : {12, 100, 207}) {
            const bool filled = x - 10 <= filledUpTo;
            QCOMPARE(image.pixelColor(x, 12).blue() > 200 && image.pixelColor(x, 12).red() < 100, filled);
        }
        // Nothing past the track, and no glow in the light appearance.
        QCOMPARE(image.pixelColor(214, 12), image.pixelColor(218, 2));
        QCOMPARE(image.pixelColor(100, 6), image.pixelColor(100, 0));
    }

    // In the dark the bar glows in its colour around its shape.
    void glowsInTheDark()
    {
        QWidget frame;
        frame.resize(220, 40);
        auto* bar = new ProgressBar(ui::NamedColor::fixed(QColor(255, 0, 0)), 1, 4, 2, &frame);
        bar->setGeometry(10, 18, 200, 4);
        const QImage dark = grabView(frame, ui::Appearance::dark);
        saveScreenshot(frame, QStringLiteral("full-bar"));
        const QImage light = grabView(frame, ui::Appearance::light);
        const QColor aboveDark = dark.pixelColor(100, 15);
        QVERIFY2(aboveDark.red() > dark.pixelColor(100, 1).red() + 10, qPrintable(aboveDark.name()));
        QCOMPARE(light.pixelColor(100, 15), light.pixelColor(100, 1));
        saveScreenshot(frame, QStringLiteral("full-bar"));
    }

    // A new ratio springs into place on the animator's clock; with animation off it jumps.
    void springsToANewRatio_data()
    {
        QTest::addColumn<bool>("animationOff");
        QTest::newRow("animated") << false;
        QTest::newRow("animation off") << true;
    }
    void springsToANewRatio()
    {
        QFETCH(bool, animationOff);
        ManualClock clock;
        ManualScheduler scheduler(clock);
        ui::FixedAnimationSettings settings(animationOff);
        ui::Animator animator(clock, scheduler, settings);
        ProgressBar bar(ui::NamedColor::fixed(Qt::red), 0, 4, 0);
        bar.resize(200, 4);
        bar.setAnimator(&animator);
        bar.setRatio(1);
        QCOMPARE(bar.ratio(), 1.0);
        if (animationOff) {
            QCOMPARE(bar.displayedRatio(), 1.0);
            return;
        }
        QCOMPARE(bar.displayedRatio(), 0.0);
        QList<double> seen;
        for (int frame = 0; frame < 60; ++frame) {
            clock.advance(16);
            scheduler.advance(std::chrono::milliseconds(16));
            seen.append(bar.displayedRatio());
        }
        QVERIFY(seen[2] > 0.1 && seen[2] < 0.9);                       // moving after 48 ms
        QVERIFY(*std::max_element(seen.cbegin(), seen.cend()) < 1.05); // damped: hardly overshoots
        QCOMPARE(seen.last(), 1.0);                                    // settled within a second
        // A ratio that is no number jumps to the empty bar at once.
        bar.setRatio(std::numeric_limits<double>::quiet_NaN());
        QCOMPARE(ProgressBar::fillWidth(200, bar.displayedRatio()), 0.0);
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
