#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"
#include "platform/ui/CaretRest.h"
#include "viewtest/ViewTest.h"

#include <QApplicationStateChangeEvent>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QStyleHints>
#include <QTest>

using namespace kairu;
using namespace std::chrono_literals;

namespace {

// Counts the paints of a widget.
class PaintCount final : public QObject
{
public:
    explicit PaintCount(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

int flashTime()
{
    return QGuiApplication::styleHints()->cursorFlashTime();
}

} // namespace

class TestCaretRest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initViewTests(); }
    void restsAfterASpellWithoutInput_data();
    void restsAfterASpellWithoutInput();
    void nothingIsTimedWhileInactive();
    void nothingIsTimedOnceItsWindowIsPutAway();
    void aRestingCaretStopsRepainting();
};

void TestCaretRest::restsAfterASpellWithoutInput_data()
{
    QTest::addColumn<QEvent::Type>("input");
    QTest::addColumn<bool>("wakes");
    QTest::newRow("a key") << QEvent::KeyPress << true;
    QTest::newRow("a click") << QEvent::MouseButtonPress << true;
    QTest::newRow("typed through an input method") << QEvent::InputMethod << true;
    QTest::newRow("focus moved") << QEvent::FocusIn << true;
    QTest::newRow("the pointer moving") << QEvent::MouseMove << false;
    QTest::newRow("a key let go") << QEvent::KeyRelease << false;
}

void TestCaretRest::restsAfterASpellWithoutInput()
{
    QFETCH(QEvent::Type, input);
    QFETCH(bool, wakes);
    const int desktop = flashTime();
    QVERIFY(desktop > 0);
    ManualClock clock;
    ManualScheduler scheduler(clock);
    QWidget target;
    const auto send = [&] {
        std::unique_ptr<QEvent> event;
        switch (input) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            event = std::make_unique<QKeyEvent>(input, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseMove:
            event = std::make_unique<QMouseEvent>(input, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton,
                                                  input == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                                                  Qt::NoModifier);
            break;
        case QEvent::InputMethod:
            event = std::make_unique<QInputMethodEvent>();
            break;
        default:
            event = std::make_unique<QFocusEvent>(input);
            break;
        }
        QCoreApplication::sendEvent(&target, event.get());
    };
    {
        ui::CaretRest rest(*qApp, scheduler);
        // Nothing is timed until there is input: a window nobody touched wakes for nothing.
        QCOMPARE(scheduler.pendingCount(), 0);
        QFocusEvent focus(QEvent::FocusIn);
        QCoreApplication::sendEvent(&target, &focus);
        scheduler.advance(ui::CaretRest::restAfter - 1ms);
        QVERIFY(!rest.isResting());
        QCOMPARE(flashTime(), desktop);
        scheduler.advance(1ms);
        QVERIFY(rest.isResting());
        QCOMPARE(flashTime(), 0);

        send();
        QCOMPARE(rest.isResting(), !wakes);
        QCOMPARE(flashTime(), wakes ? desktop : 0);
        if (wakes) {
            // Input keeps putting the rest off.
            scheduler.advance(ui::CaretRest::restAfter / 2);
            send();
            scheduler.advance(ui::CaretRest::restAfter - 1ms);
            QVERIFY(!rest.isResting());
            scheduler.advance(1ms);
            QVERIFY(rest.isResting());
        }
    }
    // Gone while resting, it gives the desktop's rate back.
    QCOMPARE(flashTime(), desktop);
}

// A window put away to the tray after its field took the focus: no caret shows, so no rest is due.
void TestCaretRest::nothingIsTimedWhileInactive()
{
    ManualClock clock;
    ManualScheduler scheduler(clock);
    ui::CaretRest rest(*qApp, scheduler);
    QWidget target;
    QFocusEvent focus(QEvent::FocusIn);
    QCoreApplication::sendEvent(&target, &focus);
    QCOMPARE(scheduler.pendingCount(), 1);
    QApplicationStateChangeEvent inactive(Qt::ApplicationInactive);
    QCoreApplication::sendEvent(qApp, &inactive);
    QCOMPARE(scheduler.pendingCount(), 0);
    scheduler.advance(ui::CaretRest::restAfter);
    QVERIFY(!rest.isResting());
}

// The focused window put away while the desktop still counts the program active (no window manager to
// move the focus): its caret shows nowhere, so no rest is due; shown again, it is timed again, though no
// focus event comes (the field kept the focus).
void TestCaretRest::nothingIsTimedOnceItsWindowIsPutAway()
{
    ManualClock clock;
    ManualScheduler scheduler(clock);
    ui::CaretRest rest(*qApp, scheduler);
    QPlainTextEdit field;
    QWidget other;
    for (QWidget* window : std::initializer_list<QWidget*>{&field, &other}) {
        window->resize(200, 80);
        window->show();
    }
    field.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&field));
    field.setFocus();
    QTRY_VERIFY(field.hasFocus());
    QCOMPARE(scheduler.pendingCount(), 1);
    // Another window going leaves the focused one timed.
    other.hide();
    QCOMPARE(scheduler.pendingCount(), 1);
    field.hide();
    QCOMPARE(scheduler.pendingCount(), 0);
    scheduler.advance(ui::CaretRest::restAfter);
    QVERIFY(!rest.isResting());
    field.show();
    QCOMPARE(scheduler.pendingCount(), 1);
}

// Qt's text fields take the new rate at once: a focused field resting repaints nothing.
void TestCaretRest::aRestingCaretStopsRepainting()
{
    ManualClock clock;
    ManualScheduler scheduler(clock);
    ui::CaretRest rest(*qApp, scheduler);
    QPlainTextEdit field;
    field.resize(200, 80);
    field.show();
    field.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&field));
    field.setFocus();
    QTRY_VERIFY(field.hasFocus());
    PaintCount paints(field.viewport());
    QTRY_VERIFY_WITH_TIMEOUT(paints.paints >= 2, 3000); // blinking

    scheduler.advance(ui::CaretRest::restAfter);
    QVERIFY(rest.isResting());
    QTest::qWait(50);
    paints.paints = 0;
    QTest::qWait(1200);
    QCOMPARE(paints.paints, 0);
}

QTEST_MAIN(TestCaretRest)
#include "test_caretrest.moc"
