/*
 * Drives the intention prompt through its public calls and key events, and checks the future that
 * ask() returns. ask() fills the question and the field, shows the window and leaves the future
 * open until the prompt ends. Return finishes it with the field's text; Escape, closing, dismiss()
 * and a newer request finish it with an empty optional. The window's scheduler runs on a
 * ManualClock that the test holds.
 */
#include "app/model/LocalizedKey.h"
#include "gui/automation/IntentionPromptWindow.h"
#include "gui/design/FocusAwareTextField.h"
#include "gui/design/NativeTextField.h"
#include "gui/design/ViewFixtures.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"
#include "viewtest/ViewTest.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace kairu;

class TestIntentionPromptWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void endings_data();
    void endings();
    void aSecondRequestEndsTheFirst();
    void looks();
};

void TestIntentionPromptWindow::endings_data()
{
    // Matched by name in endings(), where the last branch takes whatever is not return, escape or
    // close, so a misspelt ending would run dismiss().
    QTest::addColumn<QString>("ending");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<QString>("answer");

    QTest::newRow("Return answers the edited text") << "return" << true << "Write the essay";
    // With answered false the answer column is not compared, so its null string has no effect.
    QTest::newRow("Escape answers nothing") << "escape" << false << QString();
    QTest::newRow("closing the window answers nothing") << "close" << false << QString();
    QTest::newRow("dismissed") << "dismiss" << false << QString();
}

void TestIntentionPromptWindow::endings()
{
    QFETCH(QString, ending);
    QFETCH(bool, answered);
    QFETCH(QString, answer);
    ManualClock clock;
    ManualScheduler scheduler(clock);
    IntentionPromptWindow prompt(scheduler);

    QFuture<std::optional<QString>> future =
        prompt.ask(QStringLiteral("What now? Current: Write"), QStringLiteral("Write"));
    QVERIFY(prompt.isVisible());
    QCOMPARE(prompt.question()->text(), QStringLiteral("What now? Current: Write"));
    QLineEdit* line = prompt.field()->textField();
    QCOMPARE(line->text(), QStringLiteral("Write"));
    // A widget has keyboard focus only in the active window, so the window is activated before the
    // field asks for focus.
    QVERIFY(test::showActive(prompt));
    line->setFocus();
    QVERIFY(!future.isFinished());

    if (ending == u"return") {
        // Typing has to continue the prefilled text: "Write" plus " the essay" gives the expected
        // "Write the essay". If the prefill were selected, the first key would replace it.
        QTest::keyClicks(line, QStringLiteral(" the essay"));
        QTest::keyClick(line, Qt::Key_Return);
    } else if (ending == u"escape") {
        QTest::keyClick(line, Qt::Key_Escape);
    } else if (ending == u"close") {
        prompt.close();
    } else {
        prompt.dismiss();
    }
    // Checked before result(), which blocks on an unfinished future; a failure here leaves the
    // test instead of hanging it.
    QVERIFY(future.isFinished());
    QCOMPARE(future.result().has_value(), answered);
    if (answered)
        QCOMPARE(*future.result(), answer);
    QVERIFY(!prompt.isVisible());
}

void TestIntentionPromptWindow::aSecondRequestEndsTheFirst()
{
    ManualClock clock;
    ManualScheduler scheduler(clock);
    IntentionPromptWindow prompt(scheduler);
    QFuture<std::optional<QString>> first = prompt.ask(QStringLiteral("First"), QStringLiteral("A"));
    QFuture<std::optional<QString>> second = prompt.ask(QStringLiteral("Second"), QStringLiteral("B"));
    QVERIFY(first.isFinished());
    QVERIFY(!first.result().has_value());
    QVERIFY(!second.isFinished());
    QCOMPARE(prompt.field()->textField()->text(), QStringLiteral("B"));
    // The second request is still open, so it is ended before the window goes out of scope.
    prompt.dismiss();
}

void TestIntentionPromptWindow::looks()
{
    ManualClock clock;
    ManualScheduler scheduler(clock);
    IntentionPromptWindow prompt(scheduler);
    QFuture<std::optional<QString>> future = prompt.ask(
        LocalizedKey{QStringLiteral("$whats_the_new_intention_current_one_is %1"), {QStringLiteral("Write")}}
            .text(),
        QStringLiteral("Write"));
    QVERIFY(QTest::qWaitForWindowExposed(&prompt));
    QVERIFY(prompt.height() > prompt.field()->height());
    test::saveScreenshots(prompt, QStringLiteral("asking"));
    prompt.dismiss();
}

// The Q_OBJECT class is defined in this .cpp, so its moc output has to be included at the end.
QTEST_MAIN(TestIntentionPromptWindow)
#include "test_intentionpromptwindow.moc"
