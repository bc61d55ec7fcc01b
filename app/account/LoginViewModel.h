#pragma once

#include "app/account/NewsletterMachineService.h"
#include "app/account/types/AuthMachine.h"
#include "app/account/types/LoginViewState.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

namespace kairu {

class AccountSettingEditable;
class AccountSettingManager;
class AlertSummonable;
class AuthMachineService;
class Instrumentable;

// The state the account page reads: the sign-in form, the signed-in page with its profile answers and
// newsletter switches, and the page shown while a sign-in has expired. It follows the account and
// newsletter machines, forwards the user's actions to them, writes the profile answers through the event log
// and asks for the logout and deletion confirmations. One per account page, GUI thread only; the services
// outlive it.
class LoginViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY emailChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    Q_PROPERTY(bool showDeleteAccountPrompt READ showDeleteAccountPrompt WRITE setShowDeleteAccountPrompt
                   NOTIFY showDeleteAccountPromptChanged)
    Q_PROPERTY(QString deletePromptField READ deletePromptField WRITE setDeletePromptField NOTIFY
                   deletePromptFieldChanged)
    Q_PROPERTY(QString profession READ profession WRITE setProfession NOTIFY professionChanged)
    Q_PROPERTY(QString ageGroup READ ageGroup WRITE setAgeGroup NOTIFY ageGroupChanged)
    Q_PROPERTY(QStringList professionChoices READ professionChoices CONSTANT)
    Q_PROPERTY(QStringList ageGroupChoices READ ageGroupChoices CONSTANT)
    Q_PROPERTY(bool deleteAccountButtonEnabled READ deleteAccountButtonEnabled)

public:
    // How the page is embedded: a step of the onboarding, with the ways out of that step, or on its own.
    struct ViewVariant
    {
        enum class Kind { onboarding, base };

        static ViewVariant onboarding(std::function<void()> onEndOnboarding,
                                      std::function<void()> backToOnboardingView)
        {
            return {Kind::onboarding, std::move(onEndOnboarding), std::move(backToOnboardingView)};
        }
        static ViewVariant base() { return {}; }

        Kind kind = Kind::base;
        std::function<void()> onEndOnboarding;
        std::function<void()> backToOnboardingView;
    };

    // What the delete field must hold, in any case, before the account can be deleted.
    inline static const QString deletePhrase = QStringLiteral("permanently delete");

    // `appState` presents the alerts; `eventControllerRepository` records the profile answers.
    LoginViewModel(ViewVariant variant, AuthMachineService& authMachineService,
                   NewsletterMachineService& newsletterMachineService, AlertSummonable& appState,
                   AccountSettingEditable& eventControllerRepository,
                   AccountSettingManager& accountSettingManager, Instrumentable& instr,
                   QObject* parent = nullptr);

    const ViewVariant& variant() const { return m_variant; }

    // Every setter announces the value, equal or not.
    const QString& email() const { return m_email; }
    void setEmail(const QString& email);
    const QString& password() const { return m_password; }
    void setPassword(const QString& password);
    bool showDeleteAccountPrompt() const { return m_showDeleteAccountPrompt; }
    void setShowDeleteAccountPrompt(bool show);
    const QString& deletePromptField() const { return m_deletePromptField; }
    void setDeletePromptField(const QString& text);
    const LoginViewState& viewState() const { return m_viewState; }
    const NewsletterViewState& newsletterViewState() const { return m_newsletterViewState; }
    const QStringList& professionChoices() const { return m_professionChoices; }
    const QStringList& ageGroupChoices() const { return m_ageGroupChoices; }
    // Assigning either (equal or not, among the choices or not) records it as an edit of the account setting
    // and as a usage event.
    const QString& profession() const { return m_profession; }
    void setProfession(const QString& profession);
    const QString& ageGroup() const { return m_ageGroup; }
    void setAgeGroup(const QString& ageGroup);

    // The page went away: the newsletter machine's work is cancelled and this stops following the machines.
    void onDisappear();
    // Asks for a code for `email` as typed.
    void requestOTP();
    void requestDeleteAccount();
    // Signs in with `password` as typed.
    void requestLogin();
    void handleLogout();
    // The sign-in form starts over.
    void resetData();
    void fetchNewsletters();
    void invalidateUser();
    // The first tap shows the confirmation field; a tap while the field holds the phrase asks to confirm.
    void onDeleteAccountButtonTapped();
    void handleToggleNewsletter(const QString& token, bool subscribe);
    // Always with the field hidden; with it shown, only when it holds the phrase in any case.
    bool deleteAccountButtonEnabled() const;
    void showDeleteAccountPromptAlert();
    void onLogoutButtonTapped();

Q_SIGNALS:
    void emailChanged();
    void passwordChanged();
    void showDeleteAccountPromptChanged();
    void deletePromptFieldChanged();
    void viewStateChanged();
    void newsletterViewStateChanged();
    void professionChanged();
    void ageGroupChanged();
    // The account setting manager announced a change.
    void accountSettingManagerChanged();

private:
    void setViewState(LoginViewState viewState);
    void setNewsletterViewState(NewsletterViewState viewState);
    void followAuthState();

    ViewVariant m_variant;
    QString m_email;
    QString m_password;
    bool m_showDeleteAccountPrompt = false;
    QString m_deletePromptField;
    AlertSummonable& m_appState;
    AccountSettingEditable& m_eventControllerRepository;
    AuthMachineService& m_authMachineService;
    NewsletterMachineService& m_newsletterMachineService;
    AccountSettingManager& m_accountSettingManager;
    Instrumentable& m_instr;
    LoginViewState m_viewState;
    NewsletterViewState m_newsletterViewState;
    QList<QMetaObject::Connection> m_cancellables;
    QStringList m_professionChoices;
    QStringList m_ageGroupChoices;
    QString m_profession;
    QString m_ageGroup;
    // The last account state followed, so a repeated equal state changes nothing.
    std::optional<AuthMachine> m_lastAuthState;
};

} // namespace kairu
