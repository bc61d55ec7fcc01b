/*
 * Feeds the account page from two state machines and turns its actions into commands for them. A
 * state change of either machine is converted into a view state, stored and announced; an action
 * sends its command and returns nothing, so its outcome is seen here only as a later state change.
 * What the user types stays in this object until requestOTP() or requestLogin() reads it. The
 * machine connections last from construction to onDisappear(), and nothing here makes them again.
 */
#include "app/account/LoginViewModel.h"

#include "app/account/AccountSettingEditable.h"
#include "app/account/AccountSettingManager.h"
#include "app/account/AuthMachineService.h"
#include "app/design/types/AlertSummonable.h"
#include "app/design/types/AlertType.h"
#include "app/growth/types/Instrumentable.h"
#include "app/growth/types/SurveyPage.h"

#include <QPointer>

namespace kairu {

namespace {

const QString dropdownSource = QStringLiteral("LoginViewDropdown");

} // namespace

// The profile answers are read straight into their members, not through setProfession() and
// setAgeGroup(), which would record an edit and a usage event whenever a page opens. The view
// states are filled here too, so they hold real values before the first state change.
LoginViewModel::LoginViewModel(ViewVariant variant, AuthMachineService& authMachineService,
                               NewsletterMachineService& newsletterMachineService, AlertSummonable& appState,
                               AccountSettingEditable& eventControllerRepository,
                               AccountSettingManager& accountSettingManager, Instrumentable& instr,
                               QObject* parent)
    : QObject(parent), m_variant(std::move(variant)), m_appState(appState),
      m_eventControllerRepository(eventControllerRepository), m_authMachineService(authMachineService),
      m_newsletterMachineService(newsletterMachineService), m_accountSettingManager(accountSettingManager),
      m_instr(instr), m_viewState(authMachineService.state().toLoginViewState()),
      m_newsletterViewState(NewsletterViewState::fromState(newsletterMachineService.state())),
      m_professionChoices(surveyItemTitles(QStringLiteral("profession"))),
      m_ageGroupChoices(surveyItemTitles(QStringLiteral("age"))),
      m_profession(accountSettingManager.get(&AccountSetting::profession)),
      m_ageGroup(accountSettingManager.get(&AccountSetting::ageGroup))
{
    // The manager's changes are this object's changes too.
    connect(&m_accountSettingManager, &AccountSettingManager::accountSettingChanged, this,
            &LoginViewModel::accountSettingManagerChanged);

    // Connections to the machines go into m_cancellables so that onDisappear() can cut them. The
    // settings connection above is not among them: it lasts until this object or the manager is
    // destroyed.
    m_cancellables.append(connect(&m_authMachineService, &StateMachineServiceBase::stateChanged, this,
                                  [this] { followAuthState(); }));
    m_cancellables.append(
        connect(&m_authMachineService, &AuthMachineService::effectHandlerPublisher, this,
                [kind = m_variant.kind, &instr = m_instr](const AuthMachineEffect& effect) {
                    if (effect.kind != AuthMachineEffect::Kind::LoginSuccess)
                        return;
                    instr.track(UsageInstrumentation::EventName::LogIn,
                                {{QStringLiteral("source"), kind == ViewVariant::Kind::onboarding
                                                                ? QStringLiteral("OnboardingLoginViewButton")
                                                                : QStringLiteral("LoginViewButton")}});
                }));
    m_cancellables.append(
        connect(&m_newsletterMachineService, &StateMachineServiceBase::stateChanged, this, [this] {
            setNewsletterViewState(NewsletterViewState::fromState(m_newsletterMachineService.state()));
        }));
    // Both states are followed from their current value on.
    followAuthState();
    setNewsletterViewState(NewsletterViewState::fromState(m_newsletterMachineService.state()));
}

// Compares the machine's own state, not the view state made from it, so a change that leaves the
// view state equal is still announced. The constructor's call records the first state, and a later
// signal with that same state stops here.
void LoginViewModel::followAuthState()
{
    const AuthMachine& state = m_authMachineService.state();
    if (m_lastAuthState && *m_lastAuthState == state)
        return;
    // Recorded before viewStateChanged goes out: a listener that makes the machine change again
    // re-enters this method and must be compared with this state, not with the one before.
    m_lastAuthState = state;
    setViewState(state.toLoginViewState());
}

void LoginViewModel::setEmail(const QString& email)
{
    m_email = email;
    Q_EMIT emailChanged();
}

void LoginViewModel::setPassword(const QString& password)
{
    m_password = password;
    Q_EMIT passwordChanged();
}

// Hiding the prompt keeps the typed text, and deleteAccountButtonEnabled() is then true whatever
// that text is.
void LoginViewModel::setShowDeleteAccountPrompt(bool show)
{
    m_showDeleteAccountPrompt = show;
    Q_EMIT showDeleteAccountPromptChanged();
}

void LoginViewModel::setDeletePromptField(const QString& text)
{
    m_deletePromptField = text;
    Q_EMIT deletePromptFieldChanged();
}

void LoginViewModel::setViewState(LoginViewState viewState)
{
    m_viewState = std::move(viewState);
    Q_EMIT viewStateChanged();
}

// There is no equality check on this path, unlike in followAuthState(): a newsletter state change
// is announced even when the view state comes out equal.
void LoginViewModel::setNewsletterViewState(NewsletterViewState viewState)
{
    m_newsletterViewState = std::move(viewState);
    Q_EMIT newsletterViewStateChanged();
}

// The value is stored and announced before the edit and the event are recorded. As equal values
// are not filtered out, a listener of professionChanged must not assign the value back, or the two
// would call each other without end.
void LoginViewModel::setProfession(const QString& profession)
{
    m_profession = profession;
    Q_EMIT professionChanged();
    m_eventControllerRepository.editAccountSetting(&AccountSettingOptional::profession, profession);
    m_instr.track(UsageInstrumentation::EventName::AccountProfession,
                  {{QStringLiteral("profession"), profession}, {QStringLiteral("source"), dropdownSource}});
}

void LoginViewModel::setAgeGroup(const QString& ageGroup)
{
    m_ageGroup = ageGroup;
    Q_EMIT ageGroupChanged();
    m_eventControllerRepository.editAccountSetting(&AccountSettingOptional::ageGroup, ageGroup);
    m_instr.track(UsageInstrumentation::EventName::AccountAgeGroup,
                  {{QStringLiteral("age_group"), ageGroup}, {QStringLiteral("source"), dropdownSource}});
}

// The reset comes first, while the connections still stand, so a state change it announces still
// reaches the view state. The account machine is not reset, only no longer followed.
void LoginViewModel::onDisappear()
{
    m_newsletterMachineService.reset();
    for (const QMetaObject::Connection& connection : std::as_const(m_cancellables))
        disconnect(connection);
}

void LoginViewModel::requestOTP()
{
    m_authMachineService.requestOTP(m_email);
}

void LoginViewModel::requestDeleteAccount()
{
    m_authMachineService.send(AuthMachineCommand::input(AuthMachineCommand::Input::DELETE_ACCOUNT_REQUEST));
}

void LoginViewModel::requestLogin()
{
    m_authMachineService.requestLogin(m_password);
}

void LoginViewModel::handleLogout()
{
    m_authMachineService.send(AuthMachineCommand::input(AuthMachineCommand::Input::LOGOUT));
}

// Only the machine is told: m_email and m_password keep what was typed.
void LoginViewModel::resetData()
{
    m_authMachineService.send(AuthMachineCommand::loggedOutMachineCommand(LoggedOutCommand::RESET()));
}

void LoginViewModel::fetchNewsletters()
{
    m_newsletterMachineService.send(
        NewsletterMachine::Command::input(NewsletterMachine::Input::FETCH_REQUEST()));
}

void LoginViewModel::invalidateUser()
{
    m_authMachineService.invalidateUser();
}

void LoginViewModel::onDeleteAccountButtonTapped()
{
    // The button is disabled until the phrase is typed; a tap that gets through anyway asks nothing.
    if (m_showDeleteAccountPrompt && deleteAccountButtonEnabled())
        showDeleteAccountPromptAlert();
    // Has to follow the check, which needs the flag as it was before this tap. Set earlier, a
    // phrase left in the field from before would raise the alert on the tap that should only show
    // the field.
    setShowDeleteAccountPrompt(true);
}

void LoginViewModel::handleToggleNewsletter(const QString& token, bool subscribe)
{
    m_newsletterMachineService.send(NewsletterMachine::Command::input(
        NewsletterMachine::Input::UPDATE_REQUEST(UpdateSubscriptionArgument{token, subscribe})));
}

// Only the typed text is lower-cased, so deletePhrase itself must stay in lower case. "Permanently
// Delete" matches; the same words with a trailing space do not. The property has no change signal:
// its value depends on the field and the prompt flag, so their signals are the cue to read it
// again.
bool LoginViewModel::deleteAccountButtonEnabled() const
{
    return !m_showDeleteAccountPrompt || m_deletePromptField.toLower() == deletePhrase;
}

void LoginViewModel::showDeleteAccountPromptAlert()
{
    // The alert may outlive the page; its confirmation then does nothing.
    m_appState.displayAlert(AlertType::genericDestructiveErrorWithAction(
        QStringLiteral("$are_you_sure_you_want_to_permanently_delete_this_account"), std::nullopt,
        [self = QPointer<LoginViewModel>(this)] {
            if (self)
                self->requestDeleteAccount();
        }));
}

// Hands the alert no callback, unlike the deletion alert, so nothing here goes on to call
// handleLogout().
void LoginViewModel::onLogoutButtonTapped()
{
    m_appState.displayAlert(AlertType::logout());
}

} // namespace kairu
