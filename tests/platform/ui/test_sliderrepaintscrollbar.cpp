#include "platform/ui/SliderRepaintScrollBar.h"
#include "support/BusySharedPool.h"
#include "viewtest/ViewTest.h"

#include <QCoreApplication>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QWindow>
#include <memory>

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

// A move: the bar's maximum and value.
QPoint move(int maximum, int value)
{
    return QPoint(maximum, value);
}

void TestSliderRepaintScrollBar::showsWhatAPlainBarShows_data()
{
    QTest::addColumn<QString>("style"); // empty: the application's
    QTest::addColumn<Qt::Orientation>("orientation");
    QTest::addColumn<QList<QList<QPoint>>>("moves"); // each group set before one paint
    constexpr int year = 699'300;
    const QList<QList<QPoint>> pageByPage{{move(year, 700)},  {move(year, 1400)},    {move(year, 2100)},
                                          {move(year, 2800)}, {move(year, 3500)},    {move(year, 350'000)},
                                          {move(year, year)}, {move(year, 698'600)}, {move(year, 0)},
                                          {move(year, 700)}};
    const QList<QList<QPoint>> startsAndStops{
        {move(3000, 1400)}, {move(0, 0)}, {move(3000, 0)}, {move(3000, 700)}};
    QTest::newRow("long list, a page (a pixel) at a time") << QString() << Qt::Vertical << pageByPage;
    // Another style draws another slider.
    QTest::newRow("Windows style, a page at a time")
        << QStringLiteral("Windows") << Qt::Vertical << pageByPage;
    QTest::newRow("two moves before a paint") << QString() << Qt::Vertical
                                              << QList<QList<QPoint>>{{move(year, 700), move(year, 1400)},
                                                                      {move(year, 350'000), move(year, 2100)},
                                                                      {move(year, 0), move(year, year)},
                                                                      {move(year, 1400), move(year, 700)}};
    QTest::newRow("short list: the slider moves far")
        << QString() << Qt::Vertical
        << QList<QList<QPoint>>{{move(3000, 700)},  {move(3000, 1400)}, {move(3000, 3000)},
                                {move(3000, 2300)}, {move(3000, 0)},    {move(3000, 1000)}};
    // Sections measured taller or shorter than estimated.
    QTest::newRow("range grows and shrinks")
        << QString() << Qt::Vertical
        << QList<QList<QPoint>>{{move(year, 350'000)},        {move(year + 5000, 350'000)},
                                {move(year - 9000, 350'000)}, {move(400'000, 400'000)},
                                {move(420'000, 400'000)},     {move(5000, 2000)}};
    QTest::newRow("stops and starts scrolling") << QString() << Qt::Vertical << startsAndStops;
    QTest::newRow("horizontal") << QString() << Qt::Horizontal
                                << QList<QList<QPoint>>{{move(3000, 700)},
                                                        {move(3000, 3000)},
                                                        {move(3000, 0)},
                                                        {move(6000, 1400)}};
}

// After every move, on screen pixel for pixel: the old slider gone, the new one drawn, the arrows as at an
// end or not.
void TestSliderRepaintScrollBar::showsWhatAPlainBarShows()
{
    QFETCH(QString, style);
    QFETCH(Qt::Orientation, orientation);
    QFETCH(QList<QList<QPoint>>, moves);
    const std::unique_ptr<QStyle> own(style.isEmpty() ? nullptr : QStyleFactory::create(style));
    Pair pair(orientation, orientation == Qt::Vertical ? QSize(16, 700) : QSize(600, 16), moves[0][0].x());
    if (own)
        for (QScrollBar* bar : {pair.plain, pair.ours})
            bar->setStyle(own.get());
    pair.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pair.window));
    QTRY_COMPARE(pair.onScreen(pair.ours), pair.onScreen(pair.plain));
    for (const QList<QPoint>& group : moves) {
        const int plainPaints = pair.plainCount.paints;
        const int ourPaints = pair.ourCount.paints;
        for (const QPoint& step : group)
            for (QScrollBar* bar : {pair.plain, pair.ours}) {
                bar->setMaximum(step.x());
                bar->setValue(step.y());
            }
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
    QVERIFY(test::runsWithoutThePool([&] {
        for (int step = 1; step <= 5; ++step) {
            pair.ours->setValue(step * 700);
            QCoreApplication::processEvents();
        }
    }));
    // And it did paint its steps.
    const int plainPaints = pair.plainCount.paints;
    pair.plain->setValue(pair.ours->value());
    QTRY_VERIFY(pair.showAlikeAfterPaints(plainPaints, 0));
}

QTEST_MAIN(TestSliderRepaintScrollBar)
#include "test_sliderrepaintscrollbar.moc"
