#include "platform/ui/SliderRepaintScrollBar.h"
#include "support/BusySharedPool.h"
#include "viewtest/ViewTest.h"

#include <QCoreApplication>
#include <QScreen>
#include <QSemaphore>
#include <QTest>
#include <QWindow>
#include <optional>
#include <thread>

using namespace kairu;
using namespace kairu::ui;

namespace {

// Counts the paints a widget gets.
class PaintCount : public QObject
{
public:
    void watch(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

// A plain scroll bar and ours side by side, set alike, away from the window's corner where the pointer rests
// (a hovered arrow looks different).
struct Pair
{
    Pair(Qt::Orientation orientation, QSize size, int maximum)
    {
        const bool vertical = orientation == Qt::Vertical;
        window.resize(vertical ? QSize(2 * size.width() + 40, size.height() + 20)
                               : QSize(size.width() + 20, 2 * size.height() + 40));
        plain = new QScrollBar(orientation, &window);
        ours = new SliderRepaintScrollBar(orientation, &window);
        plainCount.watch(plain);
        ourCount.watch(ours);
        for (QScrollBar* bar : {plain, ours}) {
            bar->setRange(0, maximum);
            bar->setPageStep(700);
        }
        plain->setGeometry(QRect(QPoint(10, 10), size));
        ours->setGeometry(
            QRect(vertical ? QPoint(size.width() + 30, 10) : QPoint(10, size.height() + 30), size));
    }

    void setValue(int value)
    {
        for (QScrollBar* bar : {plain, ours})
            bar->setValue(value);
    }

    // Once both bars have painted since `plainPaints` and `ourPaints`: whether they show the same.
    bool showAlikeAfterPaints(int plainPaints, int ourPaints) const
    {
        return plainCount.paints > plainPaints && ourCount.paints > ourPaints &&
               onScreen(ours) == onScreen(plain);
    }

    // What the window shows of a bar.
    QImage onScreen(const QScrollBar* bar) const
    {
        return window.screen()
            ->grabWindow(window.winId(), bar->x(), bar->y(), bar->width(), bar->height())
            .toImage();
    }

    PaintCount plainCount;
    PaintCount ourCount;
    QWidget window;
    QScrollBar* plain = nullptr;
    QScrollBar* ours = nullptr;
};

} // namespace

class TestSliderRepaintScrollBar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initViewTests(); }
    void showsWhatAPlainBarShows_data();
    void showsWhatAPlainBarShows();
    void pageStepsLeaveTheSharedPoolAlone();
};

void TestSliderRepaintScrollBar::showsWhatAPlainBarShows_data()
{
    QTest::addColumn<Qt::Orientation>("orientation");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<QList<QList<int>>>("moves"); // each group set before one paint
    QTest::newRow("long list, a page (a pixel) at a time")
        << Qt::Vertical << 699'300 << QList<QList<int>>{{700},     {1400},    {2100},    {2800}, {3500},
                                                        {350'000}, {699'300}, {698'600}, {0},    {700}};
    QTest::newRow("two moves before a paint")
        << Qt::Vertical << 699'300
        << QList<QList<int>>{{700, 1400}, {350'000, 2100}, {0, 699'300}, {1400, 700}};
    QTest::newRow("short list: the slider moves far")
        << Qt::Vertical << 3000 << QList<QList<int>>{{700}, {1400}, {3000}, {2300}, {0}, {1000}};
    QTest::newRow("horizontal") << Qt::Horizontal << 3000 << QList<QList<int>>{{700}, {3000}, {0}, {1400}};
}

// After every move, on screen pixel for pixel: the old slider gone, the new one drawn, the arrows as at an
// end or not.
void TestSliderRepaintScrollBar::showsWhatAPlainBarShows()
{
    QFETCH(Qt::Orientation, orientation);
    QFETCH(int, maximum);
    QFETCH(QList<QList<int>>, moves);
    Pair pair(orientation, orientation == Qt::Vertical ? QSize(16, 700) : QSize(600, 16), maximum);
    pair.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pair.window));
    QTRY_COMPARE(pair.onScreen(pair.ours), pair.onScreen(pair.plain));
    for (const QList<int>& values : moves) {
        const int plainPaints = pair.plainCount.paints;
        const int ourPaints = pair.ourCount.paints;
        for (const int value : values)
            pair.setValue(value);
        QTRY_VERIFY(pair.showAlikeAfterPaints(plainPaints, ourPaints));
    }
}

// A plain tall bar repaints its whole groove at each step, which Qt hands to its shared pool and waits for.
void TestSliderRepaintScrollBar::pageStepsLeaveTheSharedPoolAlone()
{
    Pair pair(Qt::Vertical, QSize(16, 900), 699'300);
    pair.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pair.window));
    pair.ours->repaint();
    std::optional<test::BusySharedPool> busy(std::in_place);
    QSemaphore painted;
    bool waitedForThePool = false;
    std::thread guard([&] {
        if (!painted.tryAcquire(1, 10000)) {
            waitedForThePool = true;
            busy.reset();
        }
    });
    for (int step = 1; step <= 5; ++step) {
        pair.ours->setValue(step * 700);
        QCoreApplication::processEvents();
    }
    painted.release();
    guard.join();
    busy.reset();
    QVERIFY(!waitedForThePool);
    // And it did paint its steps.
    const int plainPaints = pair.plainCount.paints;
    pair.plain->setValue(pair.ours->value());
    QTRY_VERIFY(pair.showAlikeAfterPaints(plainPaints, 0));
}

QTEST_MAIN(TestSliderRepaintScrollBar)
#include "test_sliderrepaintscrollbar.moc"
