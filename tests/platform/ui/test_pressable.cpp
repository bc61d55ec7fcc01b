/*
 * Sends simulated mouse input to widgets that carry a Pressable or a Hover and checks press state,
 * click count, hover reports and the painted shrink. The press tests share Fixture, whose red
 * square hides a white backdrop until it shrinks, so corner pixels give the state away. Hover
 * tests move the pointer through the window handle instead, which lets the toolkit work out enter
 * and leave by itself; they first wait until the window is exposed. Reports are collected in a
 * list and compared as a whole, so an extra one fails as surely as a missing one.
 */
#include "platform/ui/Hover.h"
#include "platform/ui/Pressable.h"
#include "viewtest/ViewTest.h"

#include <QPainter>
#include <QTest>

using namespace kairu;
using namespace kairu::ui;

namespace {

class RedSquare final : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    // The temporary painter ends with the statement, before paintEvent returns, as painting on a
    // widget requires.
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::red); }
};

class WhiteBackdrop final : public QWidget
{
protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Qt::white); }
};

// Tells its own list of what its hover says, as widgets keep their hover state in themselves.
class HoverTeller final : public QWidget
{
    Q_OBJECT

public:
    HoverTeller(QWidget* parent, QList<bool>& told) : QWidget(parent), m_told(told)
    {
        // The callback captures `this`, not the list: a report sent after this class's destructor
        // would go through a member that is gone.
        new Hover(this, [this](bool hovered) { m_told << hovered; });
    }

private:
    // Belongs to the caller and must outlive the widget; the deletion test reads it afterwards.
    QList<bool>& m_told;
};

// A red 200×200 square filling a white backdrop, clickable.
struct Fixture
{
    // The click callback holds `this`, so a Fixture must stay where it was built and not be copied
    // or moved.
    Fixture()
    {
        backdrop.resize(200, 200);
        square = new RedSquare(&backdrop);
        square->setGeometry(backdrop.rect());
        pressable = new Pressable(square, [this] { ++clicks; });
    }

    // The corner shows the backdrop only while the square is shrunk (2 px at each side at 98 %).
    QString corners(const QColor& expected)
    {
        // An empty result means that the pixels match. At 98 % the square is 196 wide and covers 2
        // to 197, so (1, 1) and (198, 198) turn white, while the middle stays red and shows that
        // the square is still painted.
        const QImage image = grabView(backdrop, Appearance::light);
        return checkPixels(image, {{"top left", {1, 1}, expected},
                                   {"bottom right", {198, 198}, expected},
                                   {"middle", {100, 100}, Qt::red}});
    }

    // Parent of the square, which is therefore deleted with it.
    WhiteBackdrop backdrop;
    RedSquare* square;
    Pressable* pressable;
    int clicks = 0;
};

} // namespace

class TestPressable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initViewTests(); }
    void shrinksWhileHeld();
    void click_data();
    void click();
    void keyEquivalentRunsTheAction();
    void hoverEnterAndLeave();
    void destroyedUnderThePointerTellsNothing();
    void hitTestNarrowsPressAndHover();
    void withoutFeedbackNothingShrinks();
};

void TestPressable::shrinksWhileHeld()
{
    Fixture f;
    // Sets the baseline: with red corners before the press, white ones afterwards can only come
    // from the shrink.
    QCOMPARE(f.corners(Qt::red), QString());

    QTest::mousePress(f.square, Qt::LeftButton, {}, QPoint(100, 100));
    QVERIFY(f.pressable->isPressed());
    QCOMPARE(f.corners(Qt::white), QString());
    saveScreenshot(f.backdrop, QStringLiteral("pressed"));

    QTest::mouseRelease(f.square, Qt::LeftButton, {}, QPoint(100, 100));
    QCOMPARE(f.corners(Qt::red), QString());
    QCOMPARE(f.clicks, 1);
}

void TestPressable::click_data()
{
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<QList<QPoint>>("moves"); // while held, after pressing at the middle
    QTest::addColumn<QPoint>("release");
    // Kept apart from the click count because the pressed state is gone after the release and has
    // to be read before it.
    QTest::addColumn<bool>("pressedBeforeRelease");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<bool>("enabled");
    const QPoint middle(100, 100);
    // The square is 200 wide, so x = 250 lies beyond its right edge.
    const QPoint outside(250, 100);
    QTest::newRow("released inside") << Qt::LeftButton << QList<QPoint>{} << middle << true << 1 << true;
    QTest::newRow("released outside")
        << Qt::LeftButton << QList<QPoint>{outside} << outside << false << 0 << true;
    // Leaving does not end the press for good: coming back restores the pressed state, and the
    // release counts as a click.
    QTest::newRow("dragged out and back")
        << Qt::LeftButton << QList<QPoint>{outside, middle} << middle << true << 1 << true;
    QTest::newRow("right button") << Qt::RightButton << QList<QPoint>{} << middle << false << 0 << true;
    // The toolkit still shows the filter a disabled widget's presses.
    QTest::newRow("disabled") << Qt::LeftButton << QList<QPoint>{} << middle << false << 0 << false;
}

void TestPressable::click()
{
    QFETCH(Qt::MouseButton, button);
    QFETCH(QList<QPoint>, moves);
    QFETCH(QPoint, release);
    QFETCH(bool, pressedBeforeRelease);
    QFETCH(int, clicks);
    QFETCH(bool, enabled);
    Fixture f;
    f.square->setEnabled(enabled);
    f.backdrop.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.backdrop));

    QTest::mousePress(f.square, button, {}, QPoint(100, 100));
    for (const QPoint& at : moves) {
        // A move has no button of its own, hence NoButton; the one held down goes into the set of
        // buttons. Sending the event straight to the square delivers it even for a point outside,
        // as happens while a widget holds the mouse.
        QMouseEvent move(QEvent::MouseMove, at, f.square->mapToGlobal(at), Qt::NoButton, button, {});
        QApplication::sendEvent(f.square, &move);
    }
    QCOMPARE(f.pressable->isPressed(), pressedBeforeRelease);
    QTest::mouseRelease(f.square, button, {}, release);

    // Holds for each row, whichever button was used and wherever it was released.
    QVERIFY(!f.pressable->isPressed());
    QCOMPARE(f.clicks, clicks);
}

void TestPressable::keyEquivalentRunsTheAction()
{
    Fixture f;
    QCOMPARE(Pressable::of(f.square), f.pressable);
    // Runs the action without a mouse press, so the count rises while the pressed state stays off.
    f.pressable->trigger();
    QCOMPARE(f.clicks, 1);
    QVERIFY(!f.pressable->isPressed());
}

void TestPressable::hoverEnterAndLeave()
{
    QWidget window;
    window.resize(200, 100);
    auto* target = new QWidget(&window);
    // Covers the left half of the window: x = 50 and 60 are on the target, x = 150 is beside it.
    target->setGeometry(0, 0, 100, 100);
    QList<bool> changes;
    Hover hover(target, [&changes](bool hovered) { changes << hovered; });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Starting outside makes the next move a real entry, whatever the pointer did before.
    QTest::mouseMove(window.windowHandle(), QPoint(150, 50));
    QVERIFY(!hover.isHovered());
    changes.clear(); // the window may have appeared under the pointer
    QTest::mouseMove(window.windowHandle(), QPoint(50, 50));
    QVERIFY(hover.isHovered());
    QTest::mouseMove(window.windowHandle(), QPoint(60, 50));
    QTest::mouseMove(window.windowHandle(), QPoint(150, 50));
    QTest::mouseMove(window.windowHandle(), QPoint(50, 50));
    target->hide(); // hidden under the pointer: it is left
    // Entry at 50, nothing for the step to 60, leave at 150, entry at 50 again, and the leave
    // caused by hiding.
    QCOMPARE(changes, (QList<bool>{true, false, true, false}));
    QCOMPARE(maybeHoverEffect(target), target);
}

// The pointer rests on a widget as it is deleted (a popover's row clicked): the toolkit's leave and hide
// reach it after its own destructor, when what the hover tells is gone.
void TestPressable::destroyedUnderThePointerTellsNothing()
{
    // Declared before the window, so the list is still there when the window and its children go.
    QList<bool> told;
    QWidget window;
    window.resize(200, 100);
    auto* target = new HoverTeller(&window, told);
    target->setGeometry(0, 0, 100, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::mouseMove(window.windowHandle(), QPoint(150, 50));
    told.clear(); // the window may have appeared under the pointer
    QTest::mouseMove(window.windowHandle(), QPoint(50, 50));
    QTRY_COMPARE(told, QList<bool>{true});
    // Unlike hide() in the test above, deletion must not add a closing `false`.
    delete target;
    QCOMPARE(told, QList<bool>{true});
}

// Only the left half of the square counts; a press on the right half reaches the backdrop.
void TestPressable::hitTestNarrowsPressAndHover()
{
    Fixture f;
    const auto leftHalf = [](const QPointF& at) { return at.x() < 100; };
    // Pressable and Hover each take the test for themselves; setting it on one does not narrow the
    // other here.
    f.pressable->setHitTest(leftHalf);
    QList<bool> changes;
    Hover hover(f.square, [&changes](bool hovered) { changes << hovered; });
    hover.setHitTest(leftHalf);
    f.backdrop.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.backdrop));

    QTest::mouseClick(f.square, Qt::LeftButton, {}, QPoint(150, 100));
    QCOMPARE(f.clicks, 0);
    QTest::mousePress(f.square, Qt::LeftButton, {}, QPoint(50, 100));
    QVERIFY(f.pressable->isPressed());
    // Still inside the square's rectangle, but x = 150 fails the hit test, which therefore decides
    // about the release as well as the press.
    QTest::mouseRelease(f.square, Qt::LeftButton, {}, QPoint(150, 100)); // released outside the shape
    QCOMPARE(f.clicks, 0);
    QTest::mouseClick(f.square, Qt::LeftButton, {}, QPoint(50, 100));
    QCOMPARE(f.clicks, 1);

    QTest::mouseMove(f.backdrop.windowHandle(), QPoint(150, 100));
    QVERIFY(!hover.isHovered());
    changes.clear(); // the clicks moved the pointer too
    QTest::mouseMove(f.backdrop.windowHandle(), QPoint(50, 100));
    // The pointer stays on the widget and only leaves the shape, yet this is reported as a leave.
    QTest::mouseMove(f.backdrop.windowHandle(), QPoint(150, 100));
    QCOMPARE(changes, (QList<bool>{true, false}));
}

void TestPressable::withoutFeedbackNothingShrinks()
{
    Fixture f;
    // Switches off the picture only: the press is still tracked and the release still clicks.
    f.pressable->setPressFeedback(false);
    QTest::mousePress(f.square, Qt::LeftButton, {}, QPoint(100, 100));
    QVERIFY(f.pressable->isPressed());
    QCOMPARE(f.corners(Qt::red), QString());
    QTest::mouseRelease(f.square, Qt::LeftButton, {}, QPoint(100, 100));
    QCOMPARE(f.clicks, 1);
}

QTEST_MAIN(TestPressable)
#include "test_pressable.moc"
