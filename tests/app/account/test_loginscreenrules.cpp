/*
 * Table-driven checks of the functions that turn account state into what the screens show. A slot
 * ending in `_data` fills named rows; the slot of the same name then runs once per row, fetches
 * the columns, calls the rule and compares the whole result with the expected one. Four small
 * builders supply the login states, so a row names a state instead of spelling out its optional
 * parts. The last test differs: it moves a manual clock and scheduler by hand, so three seconds
 * pass without waiting.
 */
#include "app/account/LoginScreenRules.h"
#include "app/model/Localization.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"

#include <QCoreApplication>
#include <QTest>

using namespace kairu;
using namespace std::chrono_literals;

// Makes the types known to Qt's meta-type system, which stores the values of test columns and
// checks their type on fetch. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(LoginViewState)
Q_DECLARE_METATYPE(LoginContent)
Q_DECLARE_METATYPE(NeedPasswordViewState)
Q_DECLARE_METATYPE(NeedPasswordLook)
Q_DECLARE_METATYPE(LoggedInOrExpiredLook)
Q_DECLARE_METATYPE(LoggedInPageLook)

namespace {

// The parts are the case, the form, the header and the page. With nobody signed in only the form
// is filled, and a default one will do where a row does not look at its flags.
LoginViewState signedOut(NeedPasswordViewState form = {})
{
    return {LoginViewState::Case::loggedOut, form, std::nullopt, std::nullopt};
}

// Expiry is marked twice, by the third flag of the form and the flag beside the user. The page
// part stays empty, which fits the expected form with a header and no page.
LoginViewState expired()
{
    const User user{u"u-1"_qs, u"ada@example.com"_qs, std::nullopt};
    return {LoginViewState::Case::loggedInExpired, NeedPasswordViewState{false, false, true},
            LoggedInOrExpiredViewState{user, true}, std::nullopt};
}

// The opposite filling: no form, but header and page both hold the same user.
LoginViewState signedIn()
{
    const User user{u"u-1"_qs, u"ada@example.com"_qs, std::nullopt};
    return {LoginViewState::Case::loggedIn, std::nullopt, LoggedInOrExpiredViewState{user, false},
            LoggedInViewState{user}};
}

// All three optional parts are empty, so the rule has to decide by the case alone.
LoginViewState choosing()
{
    return {LoginViewState::Case::chooseSyncStrategy, std::nullopt, std::nullopt, std::nullopt};
}

} // namespace

// What the account screens show and enable for each state, apart from any widget.
class TestLoginScreenRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this before the other slots and skips them if it fails. The delete prompt needs
    // the translations to be in place.
    void initTestCase() { QVERIFY(installTranslations(*QCoreApplication::instance())); }
    void contentPerState_data();
    void contentPerState();
    void signInForm_data();
    void signInForm();
    void accountHeader_data();
    void accountHeader();
    void accountPage_data();
    void accountPage();
    void newsletterLabels_data();
    void newsletterLabels();
    void deletePromptKeepsThePhraseAsTyped();
    void contentColumn_data();
    void contentColumn();
    void onboardingEndsOnceAfterThreeSeconds_data();
    void onboardingEndsOnceAfterThreeSeconds();
};

// Four states, each with and without onboarding. Onboarding changes every outcome: signed out gets
// a form of its own, while the other three all lead to the end step, even the expired one that
// would otherwise show the form again.
void TestLoginScreenRules::contentPerState_data()
{
    QTest::addColumn<LoginViewState>("state");
    QTest::addColumn<bool>("onboarding");
    QTest::addColumn<LoginContent>("content");
    // Expected true for the three contents that include a sign-in form and false for the other
    // three.
    QTest::addColumn<bool>("resetsForm");
    QTest::newRow("signed out") << signedOut() << false << LoginContent::form << true;
    QTest::newRow("expired") << expired() << false << LoginContent::formAndHeader << true;
    QTest::newRow("signed in") << signedIn() << false << LoginContent::headerAndPage << false;
    QTest::newRow("choosing the sync") << choosing() << false << LoginContent::chooseSyncStrategy << false;
    QTest::newRow("onboarding, signed out") << signedOut() << true << LoginContent::onboardingForm << true;
    QTest::newRow("onboarding, expired") << expired() << true << LoginContent::onboardingEnd << false;
    QTest::newRow("onboarding, signed in") << signedIn() << true << LoginContent::onboardingEnd << false;
    QTest::newRow("onboarding, choosing") << choosing() << true << LoginContent::onboardingEnd << false;
}

void TestLoginScreenRules::contentPerState()
{
    QFETCH(LoginViewState, state);
    QFETCH(bool, onboarding);
    QFETCH(LoginContent, content);
    QFETCH(bool, resetsForm);
    QCOMPARE(loginContent(state, onboarding), content);
    // Uses the expected content, which the line above has just proved equal to the computed one.
    QCOMPARE(loginContentResetsForm(content), resetsForm);
}

// The first flag stands for a running request: opacity 0.8, form disabled, loading shown. The
// second brings in the password group. The third shows the expired text and locks the address.
void TestLoginScreenRules::signInForm_data()
{
    QTest::addColumn<NeedPasswordViewState>("state");
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("password");
    QTest::addColumn<NeedPasswordLook>("look");
    // opacity, enabled, expired text, address editable, code button enabled, loading, password group, login
    QTest::newRow("empty form") << NeedPasswordViewState{} << QString() << QString()
                                << NeedPasswordLook{1, true, false, true, false, false, false, false};
    QTest::newRow("address typed") << NeedPasswordViewState{} << u"a"_qs << QString()
                                   << NeedPasswordLook{1, true, false, true, true, false, false, false};
    QTest::newRow("asking for a code")
        << NeedPasswordViewState{true, false, false} << u"a@b.c"_qs << QString()
        << NeedPasswordLook{0.8, false, false, true, true, true, false, false};
    QTest::newRow("code sent, none typed")
        << NeedPasswordViewState{false, true, false} << u"a@b.c"_qs << QString()
        << NeedPasswordLook{1, true, false, true, true, false, true, false};
    // One character is enough to enable the login; its length is not checked.
    QTest::newRow("code typed") << NeedPasswordViewState{false, true, false} << u"a@b.c"_qs << u"1"_qs
                                << NeedPasswordLook{1, true, false, true, true, false, true, true};
    // Both button fields stay true during a request because they follow the text alone. It is the
    // second field, false here, that disables the form.
    QTest::newRow("signing in") << NeedPasswordViewState{true, true, false} << u"a@b.c"_qs << u"123456"_qs
                                << NeedPasswordLook{0.8, false, false, true, true, true, true, true};
    QTest::newRow("expired, address kept")
        << NeedPasswordViewState{false, false, true} << u"ada@example.com"_qs << QString()
        << NeedPasswordLook{1, true, true, false, true, false, false, false};
    // The code button follows the address even when expired: locked and empty means disabled.
    QTest::newRow("expired, no address")
        << NeedPasswordViewState{false, false, true} << QString() << QString()
        << NeedPasswordLook{1, true, true, false, false, false, false, false};
    // A blank is text: nothing is trimmed.
    QTest::newRow("blank address") << NeedPasswordViewState{} << u" "_qs << QString()
                                   << NeedPasswordLook{1, true, false, true, true, false, false, false};
}

void TestLoginScreenRules::signInForm()
{
    QFETCH(NeedPasswordViewState, state);
    QFETCH(QString, email);
    QFETCH(QString, password);
    QFETCH(NeedPasswordLook, look);
    QCOMPARE(needPasswordLook(state, email, password), look);
}

// The rows are opposites in all three fields, so a field that ignored the flag would fail one of
// them.
void TestLoginScreenRules::accountHeader_data()
{
    QTest::addColumn<bool>("isExpired");
    QTest::addColumn<LoggedInOrExpiredLook>("look");
    QTest::newRow("signed in") << false << LoggedInOrExpiredLook{true, false, true};
    QTest::newRow("expired") << true << LoggedInOrExpiredLook{false, true, false};
}

void TestLoginScreenRules::accountHeader()
{
    QFETCH(bool, isExpired);
    QFETCH(LoggedInOrExpiredLook, look);
    QCOMPARE(loggedInOrExpiredLook({User{}, isExpired}), look);
}

// The first field tells whether the list has entries. Loading alone sets the next two: opacity
// falls from 1 to 0.6 and the third turns false. The last two repeat the prompt and delete inputs
// unchanged.
void TestLoginScreenRules::accountPage_data()
{
    QTest::addColumn<QList<Newsletter>>("newsletters");
    QTest::addColumn<bool>("loading");
    QTest::addColumn<bool>("prompt");
    QTest::addColumn<bool>("deleteEnabled");
    QTest::addColumn<LoggedInPageLook>("look");
    const QList<Newsletter> one{{u"weekly"_qs, u"t-1"_qs, true}};
    QTest::newRow("no newsletter yet")
        << QList<Newsletter>{} << false << false << true << LoggedInPageLook{false, 1, true, false, true};
    QTest::newRow("fetching the first list")
        << QList<Newsletter>{} << true << false << true << LoggedInPageLook{false, 0.6, false, false, true};
    QTest::newRow("list shown") << one << false << false << true
                                << LoggedInPageLook{true, 1, true, false, true};
    QTest::newRow("switch under way")
        << one << true << false << true << LoggedInPageLook{true, 0.6, false, false, true};
    QTest::newRow("prompt, phrase missing")
        << one << false << true << false << LoggedInPageLook{true, 1, true, true, false};
    QTest::newRow("prompt, phrase typed")
        << one << false << true << true << LoggedInPageLook{true, 1, true, true, true};
}

void TestLoginScreenRules::accountPage()
{
    QFETCH(QList<Newsletter>, newsletters);
    QFETCH(bool, loading);
    QFETCH(bool, prompt);
    QFETCH(bool, deleteEnabled);
    QFETCH(LoggedInPageLook, look);
    QCOMPARE(loggedInPageLook(newsletters, loading, prompt, deleteEnabled), look);
}

void TestLoginScreenRules::newsletterLabels_data()
{
    QTest::addColumn<QString>("variant");
    QTest::addColumn<QString>("label");
    QTest::newRow("lower case") << u"weekly"_qs << u"Weekly"_qs;
    QTest::newRow("already capital") << u"Product"_qs << u"Product"_qs;
    QTest::newRow("rest unchanged") << u"mONTHLY digest"_qs << u"MONTHLY digest"_qs;
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("accented") << u"été"_qs << u"Été"_qs;
    // This letter takes two UTF-16 units in a QString, so upper-casing only the first QChar would
    // leave it as it was.
    QTest::newRow("outside the basic plane") << u"𐐨x"_qs << u"𐐀x"_qs;
    // Server text is never a format or a key.
    QTest::newRow("format-like") << u"%1 $logout"_qs << u"%1 $logout"_qs;
}

void TestLoginScreenRules::newsletterLabels()
{
    QFETCH(QString, variant);
    QFETCH(QString, label);
    QCOMPARE(newsletterLabel(variant), label);
}

// A remaining `%1` would mean the phrase was never put in, and a leading `$` that a key came back
// in place of its text.
void TestLoginScreenRules::deletePromptKeepsThePhraseAsTyped()
{
    const QString text = deleteAccountPromptText();
    QVERIFY2(text.contains(u"“permanently delete”"_qs), qPrintable(text));
    QVERIFY(!text.contains(u"%1"_qs));
    QVERIFY(!text.startsWith(u'$'));
}

// The width is held between 300 and 420 and the column is centred. For 250 the left edge is (250 -
// 300) / 2 = -25, for 800 it is (800 - 420) / 2 = 190. The top 40 of the 700 high area stay free,
// leaving 660.
void TestLoginScreenRules::contentColumn_data()
{
    QTest::addColumn<qreal>("width");
    QTest::addColumn<QRectF>("frame");
    QTest::newRow("narrower than the least") << 250.0 << QRectF(-25, 40, 300, 660);
    QTest::newRow("the least") << 300.0 << QRectF(0, 40, 300, 660);
    QTest::newRow("between") << 360.0 << QRectF(0, 40, 360, 660);
    QTest::newRow("the most") << 420.0 << QRectF(0, 40, 420, 660);
    QTest::newRow("wider than the most") << 800.0 << QRectF(190, 40, 420, 660);
}

void TestLoginScreenRules::contentColumn()
{
    QFETCH(qreal, width);
    QFETCH(QRectF, frame);
    const LoginColumnGeometry geometry = loginColumnGeometry({width, 700});
    QCOMPARE(geometry.frame, frame);
    // The content is inset by 12 on both sides: at width 800 it starts at 202 and is 396 wide.
    QCOMPARE(geometry.content, frame.adjusted(12, 0, -12, 0));
}

void TestLoginScreenRules::onboardingEndsOnceAfterThreeSeconds_data()
{
    QTest::addColumn<bool>("screenGone");
    QTest::newRow("screen still shown") << false;
    QTest::newRow("screen gone") << true;
}

void TestLoginScreenRules::onboardingEndsOnceAfterThreeSeconds()
{
    QFETCH(bool, screenGone);
    ManualClock clock(QDateTime::fromString(u"2024-03-04T09:00:00Z"_qs, Qt::ISODate));
    ManualScheduler scheduler(clock);
    int ended = 0;
    {
        // What the screen captured lives on in the callback, whatever becomes of the screen.
        auto screen = std::make_shared<int>(0);
        // The captured number is 0, so each run adds exactly 1 and `ended` counts the runs.
        scheduleEndOfOnboarding(scheduler, [&ended, screen] { ended += 1 + *screen; });
        if (screenGone)
            screen.reset();
    }
    // One millisecond short of the limit nothing may run; the next step reaches 3000 ms exactly.
    scheduler.advance(2999ms);
    QCOMPARE(ended, 0);
    scheduler.advance(1ms);
    QCOMPARE(ended, 1);
    // A further minute shows that the callback does not repeat, and the empty queue that nothing
    // is left behind.
    scheduler.advance(1min);
    QCOMPARE(ended, 1);
    QCOMPARE(scheduler.pendingCount(), 0);
}

// Creates a QCoreApplication, which initTestCase relies on, without needing a display.
QTEST_GUILESS_MAIN(TestLoginScreenRules)
#include "test_loginscreenrules.moc"
