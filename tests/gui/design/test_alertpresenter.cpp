/*
 * Raises alerts through AppState::displayAlert and checks the QMessageBox that an AlertPresenter
 * opens for them over a real window. A test builds its own Presenter fixture, stores an alert,
 * then reads the box's texts and buttons, or clicks one and looks at what is left in AppState. Box
 * and stored alert are expected to stay in step: a button clears the alert, a different alert
 * replaces the box, and an empty one removes it. A box that is dropped may be destroyed later by
 * the event loop, so some checks poll for that.
 */
#include "app/account/types/AuthMachineCommand.h"
#include "app/calendar/types/CalendarManager.h"
#include "app/design/types/AlertType.h"
#include "app/design/types/ToastManagable.h"
#include "app/growth/types/Instrumentable.h"
#include "app/model/Localization.h"
#include "app/notify/types/NotificationProvider.h"
#include "app/settings/AppStateFixture.h"
#include "gui/design/AlertPresenter.h"
#include "platform/defaults/InMemoryRepository.h"
#include "viewtest/ViewTest.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

using namespace kairu;

namespace {

// Clears the stored defaults before the AppState is built, so that settings saved by an earlier
// test cannot reach it. Being a single call, it can serve as the initializer of
// Presenter::appState.
AppState& freshAppState(test::AppStateFixture& state)
{
    test::AppStateFixture::clearDefaults();
    return state.make();
}

struct Presenter
{
    Presenter()
    {
        window.resize(500, 400);
        window.show();
        // The count is read when the presenter calls the lambda, so a test can still set it after
        // construction. The lambda holds this, so a Presenter must stay where it was built.
        presenter = new AlertPresenter(
            services, [this] { return unsynced; }, &window);
    }

    QMessageBox* box() const { return presenter->messageBox(); }
    // Matches the shown text exactly and gives null when no button has it. A box must be open,
    // because box() is dereferenced unchecked.
    QAbstractButton* button(const QString& text) const
    {
        for (QAbstractButton* button : box()->buttons())
            if (button->text() == text)
                return button;
        return nullptr;
    }
    QStringList labels() const
    {
        // Sorted, so that comparisons do not depend on the order in which the box lists its
        // buttons.
        QStringList out;
        for (QAbstractButton* button : box()->buttons())
            out << button->text();
        out.sort();
        return out;
    }
    // Every label of the box that shows text, in order.
    QStringList texts() const
    {
        QStringList out;
        for (QLabel* label : box()->findChildren<QLabel*>())
            if (!label->text().isEmpty())
                out << label->text();
        return out;
    }

    // Declaration order matters: appState is made from state, and services is built from the
    // members above it. The window comes later and is therefore destroyed before them.
    test::AppStateFixture state;
    AppState& appState = freshAppState(state);
    NullInstrumentation instr;
    NullAuthMachine account;
    NullCalendarManager calendar;
    NullNotificationProvider notifications;
    RecordingToastManager toasts;
    InMemoryRepository<double> lastChecked{0, 0};
    AlertServices services{instr,  account, calendar,    appState,   notifications,
                           toasts, {},      lastChecked, state.clock};
    int unsynced = 0;
    QWidget window;
    AlertPresenter* presenter = nullptr;
};

} // namespace

class TestAlertPresenter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void opensWithoutBlocking();
    void aButtonClearsTheAlertThenRunsItsAction();
    void anActionMayRaiseTheNextAlert();
    void textsArePlain();
    void followsTheStoredAlert();
    void theDesktopsOwnButtons();
};

void TestAlertPresenter::initTestCase()
{
    initViewTests();
    // The tests compare finished English texts such as "Yes, log out", so translations are
    // installed once before the first alert.
    QVERIFY(installTranslations(*QCoreApplication::instance()));
}

void TestAlertPresenter::opensWithoutBlocking()
{
    Presenter p;
    QVERIFY(!p.box());
    // Set after the presenter exists: the 4 must still turn up in the text of the box opened next.
    p.unsynced = 4;
    p.appState.displayAlert(AlertType::logout());
    // Still here: the box did not run a loop of its own.
    QVERIFY(p.box());
    QVERIFY(p.box()->isVisible());
    QCOMPARE(p.box()->windowModality(), Qt::WindowModal);
    QCOMPARE(p.box()->parentWidget(), &p.window);
    QCOMPARE(p.box()->text(), QStringLiteral("4 items are not synced yet"));
    QCOMPARE(p.labels(), (QStringList{"Stay logged in", "Yes, log out"}));
    QCOMPARE(p.box()->escapeButton(), p.button(QStringLiteral("Stay logged in")));
    // Return never picks the destructive button.
    QCOMPARE(p.box()->defaultButton(), p.button(QStringLiteral("Stay logged in")));
}

void TestAlertPresenter::aButtonClearsTheAlertThenRunsItsAction()
{
    Presenter p;
    QStringList log;
    p.appState.displayAlert(AlertType::genericMessageWithActionAndCancel(
        QStringLiteral("$t"), QStringLiteral("$go"), [&] { log << "go"; }, QStringLiteral("$stop"),
        [&] { log << "stop"; }));
    // With a plain action and a cancel, Return picks the action; in the logout alert above it
    // picks the way out.
    QCOMPARE(p.box()->defaultButton(), p.button(QStringLiteral("$go")));
    QTest::mouseClick(p.button(QStringLiteral("$go")), Qt::LeftButton);
    QCOMPARE(log, QStringList{"go"});
    QVERIFY(!p.appState.alert());
    QVERIFY(!p.box());
}

void TestAlertPresenter::anActionMayRaiseTheNextAlert()
{
    Presenter p;
    p.appState.displayAlert(AlertType::genericMessageWithAction(
        QStringLiteral("$test_first"), std::nullopt, QStringLiteral("$go"),
        [&p] { p.appState.displayAlert(AlertType::genericMessage(QStringLiteral("$test_second"))); }));
    // The click runs the action, which stores the second alert at once. If the presenter cleared
    // the alert after the action instead of before it, the second one would be wiped and alert()
    // would be empty.
    QTest::mouseClick(p.button(QStringLiteral("$go")), Qt::LeftButton);
    QVERIFY(p.appState.alert());
    QCOMPARE(p.appState.alert()->title().source(), QStringLiteral("$test_second"));
    // The second box may open only once control is back in the event loop, so this polls instead
    // of checking once.
    QTRY_VERIFY(p.box() && p.box()->isVisible());
    QCOMPARE(p.box()->text(), QStringLiteral("$test_second"));
}

// What a user or the server wrote is never read as markup.
void TestAlertPresenter::textsArePlain()
{
    Presenter p;
    p.appState.displayAlert(
        AlertType::genericError(DisplayText::verbatim(QStringLiteral("<b>Taken</b>")),
                                DisplayText::verbatim(QStringLiteral("<i>Pick</i> another"))));
    QCOMPARE(p.box()->textFormat(), Qt::PlainText);
    QVERIFY(p.texts().contains(QStringLiteral("<b>Taken</b>")));
    QVERIFY(p.texts().contains(QStringLiteral("<i>Pick</i> another")));
    // Title and message are in separate labels, and the box's own textFormat() may not speak for
    // both, so the labels are checked one by one.
    for (QLabel* label : p.box()->findChildren<QLabel*>())
        if (!label->text().isEmpty())
            QCOMPARE(label->textFormat(), Qt::PlainText);
}

void TestAlertPresenter::followsTheStoredAlert()
{
    Presenter p;
    p.appState.displayAlert(AlertType::genericMessage(QStringLiteral("$one")));
    // A QPointer turns null when its box is deleted, which is how the waits below notice the
    // deletion.
    QPointer<QMessageBox> first = p.box();
    // The same alert again keeps the box; another replaces it; none closes it.
    p.appState.displayAlert(AlertType::genericMessage(QStringLiteral("$one")));
    QCOMPARE(p.box(), first.data());
    p.appState.displayAlert(AlertType::genericMessage(QStringLiteral("$two")));
    QVERIFY(p.box() != first.data());
    QTRY_VERIFY(!first);
    QCOMPARE(p.box()->text(), QStringLiteral("$two"));
    QPointer<QMessageBox> second = p.box();
    p.appState.displayAlert(std::nullopt);
    // The presenter lets go of the box at once, while the widget itself may be deleted a little
    // later.
    QVERIFY(!p.box());
    QTRY_VERIFY(!second);
}

void TestAlertPresenter::theDesktopsOwnButtons()
{
    Presenter p;
    // No button: the desktop's OK, which clears the alert.
    p.appState.displayAlert(AlertType::genericError(QStringLiteral("$t")));
    QCOMPARE(p.box()->buttons().size(), 1);
    QCOMPARE(p.box()->standardButton(p.box()->buttons()[0]), QMessageBox::Ok);
    // A message box with a single button treats Escape as that button, so the key must clear the
    // alert like a click on OK.
    QTest::keyClick(p.box(), Qt::Key_Escape);
    QVERIFY(!p.appState.alert());

    // A cancel button without a label is the desktop's Cancel.
    p.appState.displayAlert(AlertType::deleteItem(QStringLiteral("Read"), [] {}));
    QCOMPARE(p.labels(), (QStringList{"Cancel", "Yes, delete it"}));
    QCOMPARE(p.box()->standardButton(p.button(QStringLiteral("Cancel"))), QMessageBox::Cancel);
    QCOMPARE(p.box()->text(), QStringLiteral("Are you sure you want to delete Read?"));
}

QTEST_MAIN(TestAlertPresenter)
#include "test_alertpresenter.moc"
