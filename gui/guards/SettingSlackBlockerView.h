#pragma once

#include "app/guards/SettingSlackBlockerViewModel.h"

#include <QList>
#include <QWidget>
#include <functional>
#include <memory>

namespace kairu {

class AppState;
class AppTheme;
class AuthMachineService;
class Instrumentable;
class SettingAnyItem;
class SettingButton;
class SettingGroup;
class SettingTitle;
class SettingToggle;

namespace ui {
class Animator;
}

// The Slack page: what the integration does, then by the first that holds: a notice while offline, the way to
// sign in while not signed in, a spinner while the list loads, or the connected teams (a switch for muting
// and a remove button each) and the button that adds one through the browser; always the refresh button.
// Loads when its header comes on screen and drops its model when the header goes; a later showing works with
// a fresh model.
class SettingSlackBlockerView final : public QWidget
{
    Q_OBJECT

public:
    using MakeViewModel = std::function<std::unique_ptr<SettingSlackBlockerViewModel>()>;

    // Everything here outlives the page.
    struct Services
    {
        ui::Animator& animator;
        const AppTheme& appTheme;
        AppState& appState;
        AuthMachineService& authMachineService;
        Instrumentable& instr;
        // The server's base address, to which the registration path is added.
        QString baseAPIURL;
        // Opens a web address in the user's browser.
        std::function<void(const QString& url)> openURL;
        // Called as the registration address is opened, so that its callback is awaited.
        std::function<void()> registrationOpened;
    };

    SettingSlackBlockerView(Services services, MakeViewModel makeViewModel, QWidget* parent = nullptr);
    ~SettingSlackBlockerView() override;

    SettingSlackBlockerViewModel& viewModel() const { return *m_viewModel; }

    enum class Content { offline, signIn, loading, teams };
    Content content() const { return m_content; }
    SettingTitle* header() const { return m_header; }
    // The teams' switches and remove buttons in the order shown; none outside `teams`.
    const QList<SettingToggle*>& teamToggles() const { return m_toggles; }
    const QList<SettingButton*>& removeButtons() const { return m_removeButtons; }
    SettingButton* signInButton() const { return m_signIn; }
    SettingButton* registerButton() const { return m_register; }
    SettingButton* refreshButton() const { return m_refresh; }
    // The registration address the add button opens.
    QString registrationURL() const;

    // The teams in the order the page lists them: by name in code-point order after canonical composition,
    // equal names in the server's order.
    static QList<SlackSchema> sortedTeams(const QList<SlackSchema>& teams);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void attachViewModel();
    void rebuild();
    Content currentContent() const;
    QWidget* buildTeams();
    void remove(const SlackSchema& team);

    Services m_services;
    MakeViewModel m_makeViewModel;
    std::unique_ptr<SettingSlackBlockerViewModel> m_viewModel;
    // Set once the model was dropped as the header went: the next showing makes a new one.
    bool m_viewModelDropped = false;
    SettingTitle* m_header;
    QWidget* m_contentHost;
    QWidget* m_shownContent = nullptr;
    Content m_content = Content::offline;
    QList<SettingToggle*> m_toggles;
    QList<SettingButton*> m_removeButtons;
    SettingButton* m_signIn = nullptr;
    SettingButton* m_register = nullptr;
    SettingButton* m_refresh;
};

} // namespace kairu
