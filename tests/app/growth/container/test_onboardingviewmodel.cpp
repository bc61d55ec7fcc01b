/*
 * Checks where the end of the onboarding survey leaves the session state and the stored onboarded
 * flag, depending on the notification permission. The tests start a MachineFixture in the
 * onboarding state, build the view model over its machine with a signed-out auth stub and a lambda
 * that answers the permission, and then call endOnboarding. The state is read back through the
 * fixture and the flag through the shared onboarding repository.
 */
#include "app/engine/MachineFixture.h"

#include "app/account/AuthManager.h"
#include "app/growth/OnboardingViewModel.h"
#include "app/settings/DefaultsRepositories.h"

#include <QtTest>

using namespace kairu;
using namespace kairu::test;
using Status = NotificationAuthorizationStatus;

Q_DECLARE_METATYPE(Status)
Q_DECLARE_METATYPE(SessionState)

namespace {

class SignedOut final : public AuthManager
{
public:
    bool isLoggedIn() const override { return false; }
    quint64 signInGeneration() const override { return 0; }
    void requestLogin(const QString&) override {}
};

} // namespace

class TestOnboardingViewModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void endOfTheSurvey_data();
    void endOfTheSurvey();
    void aSecondEndChangesNothing();
};

void TestOnboardingViewModel::endOfTheSurvey_data()
{
    QTest::addColumn<Status>("status");
    QTest::addColumn<SessionState>("after");
    QTest::addColumn<bool>("onboarded");
    QTest::newRow("never asked: on to the notification step")
        << Status::notDetermined << SessionState::onboarding_notification << false;
    QTest::newRow("refused: done") << Status::denied << SessionState::idle << true;
    QTest::newRow("allowed: done") << Status::authorized << SessionState::idle << true;
    QTest::newRow("provisional: done") << Status::provisional << SessionState::idle << true;
}

void TestOnboardingViewModel::endOfTheSurvey()
{
    QFETCH(Status, status);
    QFETCH(SessionState, after);
    QFETCH(bool, onboarded);
    MachineFixture f(false, false);
    QVERIFY(f.state() == SessionState::onboarding);
    SignedOut auth;
    // The permission comes in as a lambda, so a row can choose it without asking the system.
    OnboardingViewModel model(auth, f.m(), [status] { return status; });
    QCOMPARE(&model.loginStatusProvider(), &auth);
    model.endOnboarding();
    QVERIFY(f.state() == after);
    QCOMPARE(DefaultsRepositories::onboardingRepository()->get(), onboarded);
}

void TestOnboardingViewModel::aSecondEndChangesNothing()
{
    MachineFixture f(false, false);
    SignedOut auth;
    OnboardingViewModel model(auth, f.m(), [] { return Status::notDetermined; });
    model.endOnboarding();
    // By now the first call has moved the state to onboarding_notification; the second must not
    // push it further or back.
    model.endOnboarding();
    QVERIFY(f.state() == SessionState::onboarding_notification);
}

QTEST_GUILESS_MAIN(TestOnboardingViewModel)
#include "test_onboardingviewmodel.moc"
