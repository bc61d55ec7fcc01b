/*
 * Checks small widget helpers that put work off to a later turn of the event loop or steer the
 * keyboard focus. For data changes and syncs the tests look at the result before and after
 * flush(), which delivers what is waiting. Where real keyboard focus matters, showActive() first
 * waits for the window to become active. The delayed focus request runs on a manual clock and
 * scheduler, so its delay is checked to the millisecond without real waiting.
 */
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"
#include "platform/ui/DataChange.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Sync.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace kairu;
using namespace kairu::ui;
using namespace std::chrono_literals;

namespace {

// A value that announces every assignment, equal or not, like the app state's properties.
class Source final : public QObject
{
    Q_OBJECT

public:
    int value() const { return m_value; }
    void setValue(int value)
    {
        m_value = value;
        Q_EMIT valueChanged();
    }

Q_SIGNALS:
    void valueChanged();

private:
    // The observer sees this 1 first, so the data rows that assign 1 straight away count as
    // repeats.
    int m_value = 1;
};

// Counts the syncs it gets; may ask for another during one.
class SyncingWidget final : public QWidget
{
public:
    int syncs = 0;
    bool again = false;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() != syncEventType())
            return QWidget::event(event);
        ++syncs;
        // The flag is cleared before the next sync is asked for, so just one more follows. Left
        // set, each sync would ask for another without end.
        if (std::exchange(again, false))
            scheduleSync(this);
        return true;
    }
};

// A child has the keyboard focus only while its window is active, so without this wait hasFocus()
// could still be false after setFocus().
bool showActive(QWidget& window)
{
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

} // namespace

class TestViewHelpers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void onDataChange_data();
    void onDataChange();
    void onDataChangeGoesWithItsContext();
    void scheduleSyncOncePerTurn();
    void notFocusable();
    void focusSectionKeepsItsChildrenTogether();
    void focusRequestWaitsATenthOfASecond();
    void focusChange();
    void focusNextChildSkipsWhatTabSkips();
    void tabOnAppearOneTurnLater();
};

void TestViewHelpers::onDataChange_data()
{
    QTest::addColumn<QList<QList<int>>>("turns"); // the values set in each event-loop turn, starting from 1
    QTest::addColumn<QList<int>>("expected");
    using Turns = QList<QList<int>>;
    QTest::newRow("1, 2, 3 across three turns") << Turns{{2}, {3}} << QList<int>{2, 3};
    QTest::newRow("first value calls nothing") << Turns{} << QList<int>{};
    QTest::newRow("equal assignments call nothing") << Turns{{1}, {1, 1}} << QList<int>{};
    // Each change gets a call of its own; a later value in the same turn does not replace an
    // earlier one.
    QTest::newRow("two changes in one turn, in order") << Turns{{2, 3}} << QList<int>{2, 3};
    // The turn ends on the value it began with, yet both steps are told, because each value is
    // compared with the one just before it.
    QTest::newRow("there and back in one turn") << Turns{{2, 1}} << QList<int>{2, 1};
    // The 2 is assigned three times over two turns and told once, so the last value seen is
    // remembered from turn to turn.
    QTest::newRow("a repeat between changes") << Turns{{2, 2}, {2}, {5}} << QList<int>{2, 5};
}

void TestViewHelpers::onDataChange()
{
    QFETCH(QList<QList<int>>, turns);
    QFETCH(QList<int>, expected);
    QObject context;
    Source source;
    QList<int> calls;
    ui::onDataChange(
        &context, &source, &Source::valueChanged, [&source] { return source.value(); },
        [&calls](int value) { calls << value; });
    for (const QList<int>& turn : turns) {
        const qsizetype before = calls.size();
        for (int value : turn)
            source.setValue(value);
        QCOMPARE(calls.size(), before); // never inside the update that saw the change
        flush();
    }
    QCOMPARE(calls, expected);
}

void TestViewHelpers::onDataChangeGoesWithItsContext()
{
    Source source;
    QList<int> calls;
    auto context = std::make_unique<QObject>();
    ui::onDataChange(
        context.get(), &source, &Source::valueChanged, [&source] { return source.value(); },
        [&calls](int value) { calls << value; });
    source.setValue(2);
    context.reset(); // the view left before the next turn
    flush();
    // A connection that had outlived the context would pick up this change and add to calls.
    source.setValue(3);
    flush();
    QVERIFY(calls.isEmpty());

    auto observer = std::make_unique<DataChangeObserver<QString>>(&source, QStringLiteral("a"),
                                                                  [&calls](const QString&) { calls << 0; });
    // The change is seen but its call is still waiting when the observer is destroyed, and the
    // waiting call must go with it.
    observer->see(QStringLiteral("b"));
    observer.reset();
    flush();
    QVERIFY(calls.isEmpty());
}

void TestViewHelpers::scheduleSyncOncePerTurn()
{
    SyncingWidget widget;
    scheduleSync(&widget);
    scheduleSync(&widget);
    scheduleSync(&widget);
    // Three requests are waiting by now, none delivered inside the call that made it. They fold
    // into one sync at the next turn.
    QCOMPARE(widget.syncs, 0);
    flush();
    QCOMPARE(widget.syncs, 1);
    flush();
    QCOMPARE(widget.syncs, 1);

    // A change during the sync is not lost: it gets a sync of its own.
    widget.again = true;
    scheduleSync(&widget);
    flush();
    flush();
    // One sync from before, one asked for here and one asked for from within that sync make 3.
    QCOMPARE(widget.syncs, 3);
}

void TestViewHelpers::notFocusable()
{
    QWidget window;
    auto* before = new QLineEdit(&window);
    auto* group = new QWidget(&window);
    auto* inner = new QLineEdit(group);
    QVERIFY(showActive(window));
    inner->setFocus();
    QVERIFY(inner->hasFocus());

    // Switching the group off has to reach the edit inside it too, and take away the focus that
    // edit holds at this moment.
    newFocusable(group, false);
    QCOMPARE(group->focusPolicy(), Qt::NoFocus);
    QCOMPARE(inner->focusPolicy(), Qt::NoFocus);
    QVERIFY(!inner->hasFocus());
    before->setFocus();
    QVERIFY(before->hasFocus());
    // Tab from the edit before the group must not land on anything inside it.
    QTest::keyClick(before, Qt::Key_Tab);
    QVERIFY(!group->isAncestorOf(QApplication::focusWidget()));

    newFocusable(group, true);
    QCOMPARE(group->focusPolicy(), Qt::StrongFocus);
}

void TestViewHelpers::focusSectionKeepsItsChildrenTogether()
{
    QWidget window;
    auto* a = new QPushButton(QStringLiteral("a"), &window);
    auto* section = new QWidget(&window);
    auto* b = new QPushButton(QStringLiteral("b"), section);
    auto* d = new QPushButton(QStringLiteral("d"), &window);
    auto* c = new QPushButton(QStringLiteral("c"), section); // made after d: the chain is a b d c
    auto* label = new QWidget(section);                      // takes no focus: stays out of the chain
    // Follows Qt's focus chain, a ring through the window's widgets, from a onward and keeps those
    // that Tab stops at. It ends after four, so a button missing from the chain would show as a
    // repeat of an earlier one.
    auto tabOrder = [&] {
        QList<QWidget*> order;
        for (QWidget* w = a; order.size() < 4; w = w->nextInFocusChain()) {
            if (w->focusPolicy() & Qt::TabFocus)
                order << w;
        }
        return order;
    };
    QCOMPARE(tabOrder(), (QList<QWidget*>{a, b, d, c}));

    newFocusSection(section);

    // The c button has moved up behind b, so Tab leaves the section only after both of its
    // buttons.
    QCOMPARE(tabOrder(), (QList<QWidget*>{a, b, c, d}));
    QCOMPARE(label->focusPolicy(), Qt::NoFocus);
}

void TestViewHelpers::focusRequestWaitsATenthOfASecond()
{
    // This time moves only when the test advances the scheduler.
    ManualClock clock(QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC));
    ManualScheduler scheduler(clock);
    QWidget window;
    auto* field = new QLineEdit(&window);
    auto* other = new QLineEdit(&window);
    QVERIFY(showActive(window));
    other->setFocus();

    Cancellable request = requestFocus(field, scheduler);
    // After 99 ms nothing may have happened and the next millisecond must bring the focus, which
    // pins the delay at 100 ms.
    scheduler.advance(99ms);
    QVERIFY(!field->hasFocus());
    scheduler.advance(1ms);
    QVERIFY(field->hasFocus());

    // A field gone before its turn is left alone.
    auto* gone = new QLineEdit(&window);
    Cancellable late = requestFocus(gone, scheduler);
    delete gone;
    scheduler.advance(100ms);
    QVERIFY(field->hasFocus());
}

void TestViewHelpers::focusChange()
{
    QWidget window;
    auto* field = new QLineEdit(&window);
    auto* other = new QLineEdit(&window);
    QVERIFY(showActive(window));
    field->setFocus();
    // Declared after window and so destroyed before it. Deleting field below ends the callbacks
    // while this list is still there.
    QList<bool> changes;
    onFocusChange(field, [&changes](bool focused) { changes << focused; }); // focused already: told at once

    other->setFocus();
    // The focus is already on other, so this call changes nothing and adds no entry.
    other->setFocus();
    field->setFocus();
    delete field; // gone while focused: focus is lost for good
    QCOMPARE(changes, (QList<bool>{true, false, true, false}));
}

// The step Tab takes: past widgets that are disabled, hidden or take no Tab focus, and round to the start.
void TestViewHelpers::focusNextChildSkipsWhatTabSkips()
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    QList<QLineEdit*> edits;
    for (int i = 0; i < 5; ++i) {
        edits << new QLineEdit(QString::number(i));
        column->addWidget(edits.last());
    }
    // Edits 1, 2 and 3 are each ruled out for a different reason, which leaves 0 and 4 as the only
    // stops.
    edits[1]->setEnabled(false);
    edits[2]->hide();
    edits[3]->setFocusPolicy(Qt::ClickFocus);
    window.show();
    QCOMPARE(focusNextChild(&window), edits[0]);
    // QWidget::focusWidget() gives the child that the window itself remembers, even while the
    // window is inactive, so no wait for activation is needed.
    QCOMPARE(window.focusWidget(), edits[0]);
    QCOMPARE(focusNextChild(edits[0]), edits[4]); // any widget of the window will do
    // The step starts from edit 4, which has the focus, and not from the widget passed in, so it
    // goes round to 0.
    QCOMPARE(focusNextChild(&window), edits[0]);

    QWidget empty;
    empty.show();
    // A window with nothing for Tab to stop at gives null.
    QCOMPARE(focusNextChild(&empty), nullptr);
}

void TestViewHelpers::tabOnAppearOneTurnLater()
{
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* first = new QLineEdit;
    auto* trigger = new QWidget;
    column->addWidget(first);
    column->addWidget(trigger);
    // Set up before the window is shown, because it is the showing that sets it off. A plain
    // QWidget takes no focus, so the simulated Tab finds first.
    simulateTabKeyOnAppear(trigger);
    window.show();
    // Showing the window moves no focus by itself; the Tab step comes with the next turn of the
    // event loop.
    QCOMPARE(window.focusWidget(), nullptr);
    QCoreApplication::processEvents();
    QCOMPARE(window.focusWidget(), first);
    // Shown again: the focus the user gave is left alone.
    first->clearFocus();
    auto* second = new QLineEdit;
    column->addWidget(second);
    second->setFocus();
    trigger->hide();
    trigger->show();
    QCoreApplication::processEvents();
    QCOMPARE(window.focusWidget(), second);
}

QTEST_MAIN(TestViewHelpers)
#include "test_viewhelpers.moc"
