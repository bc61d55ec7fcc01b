/*
 * Drives the loading line and the bobbing arrow on a virtual clock, so that moments of their
 * animations can be checked to the millisecond without waiting. The loading line starts with dots
 * or a check mark, empties its box, shows a check mark and then calls its owner back. Tests
 * advance the scheduler, then read the indicator and the number of callbacks. Showing a line
 * starts its run, so show() has to come before the clock moves. The last test draws both views in
 * one picture and looks for their parts in it.
 */
#include "app/design/Palette.h"
#include "gui/design/AnimatedArrowView.h"
#include "gui/design/BaseCheckmarkView.h"
#include "gui/design/PulsingDotsView.h"
#include "gui/design/TextLoadingToCheckmarkView.h"
#include "platform/ui/Layer.h"
#include "platform/ui/SlotFixture.h"
#include "platform/ui/Theme.h"
#include "viewtest/ViewTest.h"

#include "ControlFixture.h"
#include "ViewFixtures.h"

#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

using namespace kairu;
using namespace std::chrono_literals;
using ui::Appearance;
using Stage = TextLoadingToCheckmarkView::Stage;

// Makes the enum a meta type, which a column of a test table needs; the macro has to stand at
// global scope.
Q_DECLARE_METATYPE(Stage)

namespace {

// What the indicator box holds: "dots", "checkmark" or "" (nothing).
QString shownIndicator(const TextLoadingToCheckmarkView& view)
{
    // A null indicator passes through both casts as null, as would a widget of another class, and
    // ends at the empty string.
    QWidget* shown = view.indicator();
    if (qobject_cast<PulsingDotsView*>(shown))
        return QStringLiteral("dots");
    if (qobject_cast<BaseCheckmarkView*>(shown))
        return QStringLiteral("checkmark");
    return {};
}

// A loading line with the clock and theme it runs on. Members are built in the order declared and
// destroyed in reverse, so `view` has to stay last: its constructor uses `time` and `theme`, and
// its callback writes to `next` through `this`.
struct Line
{
    explicit Line(Stage stage)
        : view(time.animator, time.scheduler, *theme.theme, stage, QStringLiteral("Creating your profile"),
               [this] { ++next; })
    {
    }

    test::VirtualAnimator time;
    test::ThemeFixture theme;
    int next = 0;
    TextLoadingToCheckmarkView view;
};

} // namespace

class TestLoadingViews : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initViewTests(); }
    void sequence_data();
    void sequence();
    void everyAppearanceRunsItAgain();
    void hidingDoesNotStopIt();
    void goingAwayStopsIt();
    void checkmarkTakesTheAccentColour();
    void arrowBobsWhateverTheSetting_data();
    void arrowBobsWhateverTheSetting();
    void screenshots_data() { test::addAppearanceRows(); }
    void screenshots();
};

// Both starts keep the same times: the first indicator leaves at 1.0 s, the check mark comes at
// 1.3 s and the callback runs at 1.45 s. The odd times, such as 0.999 s, lie one millisecond
// before a change and pin it from both sides.
void TestLoadingViews::sequence_data()
{
    QTest::addColumn<Stage>("start");
    QTest::addColumn<QStringList>("shown"); // at 0, 0.999, 1.0, 1.299, 1.3, 1.449 and 1.45 s
    QTest::addColumn<QList<int>>("next");
    QTest::newRow("from idle") << Stage::idle
                               << QStringList{"dots", "dots", "", "", "checkmark", "checkmark", "checkmark"}
                               << QList<int>{0, 0, 0, 0, 0, 0, 1};
    QTest::newRow("from final: the check mark leaves and comes back")
        << Stage::final
        << QStringList{"checkmark", "checkmark", "", "", "checkmark", "checkmark", "checkmark"}
        << QList<int>{0, 0, 0, 0, 0, 0, 1};
}

void TestLoadingViews::sequence()
{
    QFETCH(Stage, start);
    QFETCH(QStringList, shown);
    QFETCH(QList<int>, next);
    Line line(start);
    line.view.show();
    const QList<int> at{0, 999, 1000, 1299, 1300, 1449, 1450};
    int now = 0;
    for (qsizetype i = 0; i < at.size(); ++i) {
        // The scheduler takes a step, not a time of day: the steps here are 0, 999, 1, 299, 1, 149
        // and 1 ms.
        line.time.scheduler.advance(std::chrono::milliseconds(at[i] - now));
        now = at[i];
        QCOMPARE(shownIndicator(line.view), shown[i]);
        QCOMPARE(line.next, next[i]);
    }
    QCOMPARE(line.view.stage(), Stage::final);
}

void TestLoadingViews::everyAppearanceRunsItAgain()
{
    Line line(Stage::idle);
    line.view.show();
    line.time.scheduler.advance(2s);
    QCOMPARE(line.next, 1);
    line.view.hide();
    line.view.show(); // from the stage it holds now
    QCOMPARE(shownIndicator(line.view), QStringLiteral("checkmark"));
    // Counted from the second show(): at 1.0 s the box is empty, and the next second goes past
    // 1.45 s, where the callback runs again.
    line.time.scheduler.advance(1000ms);
    QCOMPARE(shownIndicator(line.view), QString());
    line.time.scheduler.advance(1s);
    QCOMPARE(line.next, 2);
}

void TestLoadingViews::hidingDoesNotStopIt()
{
    Line line(Stage::idle);
    line.view.show();
    line.time.scheduler.advance(500ms);
    line.view.hide();
    // 0.5 s shown and 1 s hidden make 1.5 s, just past the callback's 1.45 s.
    line.time.scheduler.advance(1s);
    QCOMPARE(line.next, 1);
}

// The view is made on the heap, not in a Line, so that it can be deleted in mid-run while the
// clock, the theme and the counter live on. The 2 s after that pass the moment the callback was
// due; a timer left behind would raise `next`.
void TestLoadingViews::goingAwayStopsIt()
{
    test::VirtualAnimator time;
    test::ThemeFixture theme;
    int next = 0;
    auto* view = new TextLoadingToCheckmarkView(time.animator, time.scheduler, *theme.theme, Stage::idle,
                                                QStringLiteral("Line"), [&] { ++next; });
    view->show();
    time.scheduler.advance(500ms);
    delete view;
    time.scheduler.advance(2s);
    QCOMPARE(next, 0);
}

void TestLoadingViews::checkmarkTakesTheAccentColour()
{
    // Never shown, so this checks the indicator the constructor makes for the final stage.
    Line line(Stage::final);
    auto* checkmark = qobject_cast<BaseCheckmarkView*>(line.view.indicator());
    QVERIFY(checkmark);
    QCOMPARE(checkmark->variant(), BaseCheckmarkView::Variant::radiobox);
    QVERIFY(checkmark->isActive());
    QCOMPARE(checkmark->radius(), 24.0);
    QCOMPARE(checkmark->fillColor(), ui::color(line.theme.theme->activeColor(), checkmark));
}

void TestLoadingViews::arrowBobsWhateverTheSetting_data()
{
    QTest::addColumn<bool>("disableAnimation");
    QTest::newRow("animation on") << false;
    QTest::newRow("animation off") << true;
}

void TestLoadingViews::arrowBobsWhateverTheSetting()
{
    QFETCH(bool, disableAnimation);
    test::VirtualAnimator time(disableAnimation);
    AnimatedArrowView arrow(time.animator);
    QCOMPARE(arrow.arrowOffset(), 48.0);
    arrow.show();
    time.scheduler.advance(500ms);
    // A steady move from 48 to 60 would be at 54 by now; the wide range leaves room for an eased
    // curve but rules out a jump to either end.
    QVERIFY(arrow.arrowOffset() > 50 && arrow.arrowOffset() < 58);
    time.scheduler.advance(500ms);
    QCOMPARE(qRound(arrow.arrowOffset()), 60);
    time.scheduler.advance(1000ms);
    // One full bob takes 2 s: down 12 in the first second, back up in the next.
    QCOMPARE(qRound(arrow.arrowOffset()), 48);
    QCOMPARE(ui::layer(&arrow)->state().offset, QPointF(0, arrow.arrowOffset()));
    arrow.hide();
    // The bob repeats, so hiding the arrow has to end it, or the animator would stay busy for a
    // widget out of sight.
    QVERIFY(!time.animator.isAnimating());
}

void TestLoadingViews::screenshots()
{
    QFETCH(Appearance, appearance);
    test::VirtualAnimator time;
    test::ThemeFixture theme;
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 90);
    auto* loading = new TextLoadingToCheckmarkView(time.animator, time.scheduler, *theme.theme, Stage::idle,
                                                   QStringLiteral("Setting up your sessions"), {});
    auto* done = new TextLoadingToCheckmarkView(
        time.animator, time.scheduler, *theme.theme, Stage::final,
        QStringLiteral("Choosing your categories, the long line that wraps onto a second one"), {});
    auto* arrow = new AnimatedArrowView(time.animator);
    layout->addWidget(loading);
    layout->addWidget(done);
    layout->addWidget(arrow, 0, Qt::AlignHCenter);
    test::Backdrop backdrop(column, 12, 320);
    backdrop.resize(320, 260);
    backdrop.show();
    // At 0.6 s both lines still hold their first indicator, as neither changes before 1.0 s, and
    // the arrow is partway down.
    time.scheduler.advance(600ms);
    const QImage image = grabView(backdrop, appearance);
    saveScreenshot(backdrop, QStringLiteral("loading-lines-and-arrow"));
    QCOMPARE(loading->indicator()->size(), QSize(30, 30));
    QVERIFY(qobject_cast<BaseCheckmarkView*>(done->indicator()));
    QCOMPARE(arrow->size(), arrow->sizeHint());
    // The arrow is drawn shifted by its layer's offset while its geometry stays put, so the
    // searched area starts 40 lower and reaches 70 below the widget. The layout's bottom margin of
    // 90 leaves room for that.
    QVERIFY(findColor(image,
                      arrow->geometry().translated(column->mapTo(&backdrop, QPoint())).adjusted(0, 40, 0, 70),
                      ui::color(DSBlack(), arrow), 40));
}

QTEST_MAIN(TestLoadingViews)
#include "test_loadingviews.moc"
