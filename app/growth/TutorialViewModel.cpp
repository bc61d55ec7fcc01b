/*
 * Derives the getting-started checklist from live state and carries out its two buttons. No step
 * is cached: several sources feed the single changed signal, after which a view can read the items
 * again. Opening the guide and finishing both record progress in the app state, and finishing also
 * schedules a delayed alert.
 */
#include "app/growth/TutorialViewModel.h"

#include "Environment/ProcessEnvironment.h"
#include "app/account/AuthMachineService.h"
#include "app/design/types/AlertType.h"
#include "app/growth/types/Instrumentable.h"
#include "app/main/types/MainMenuSelector.h"
#include "app/model/LinkOpener.h"
#include "app/model/WebsitePage.h"
#include "app/settings/appstate/AppState.h"
#include "app/store/SessionTaskQueryServiceable.h"

namespace kairu {

TutorialViewModel::TutorialViewModel(AppState& appState, AuthMachineService& authController,
                                     Instrumentable& instr,
                                     SessionTaskQueryServiceable& sessionTaskQueryService,
                                     Scheduler& scheduler, QObject* parent)
    : QObject(parent), m_appState(appState), m_authController(authController), m_instr(instr),
      m_sessionTaskQueryService(sessionTaskQueryService), m_scheduler(scheduler),
      m_newData(sessionTaskQueryService.newDataAvailable())
{
    connect(&authController, &AuthMachineService::stateChanged, this, &TutorialViewModel::changed);
    connect(m_newData.get(), &NewDataPublisher::newDataAvailable, this, &TutorialViewModel::changed);
    connect(&appState, &AppState::showUserCalendarChanged, this, &TutorialViewModel::changed);
    // The steps in items() do not depend on this state, which holds the "setup" entry that
    // openGuide writes.
    connect(&appState, &AppState::tutorialState2Changed, this, &TutorialViewModel::changed);
}

// Defined here because the header only forward-declares NewDataPublisher, and the unique_ptr needs
// the complete type to delete it.
TutorialViewModel::~TutorialViewModel() = default;

QList<TutorialSchema> TutorialViewModel::items() const
{
    return tutorialSchemas({.account = m_authController.authState(),
                            .hasSession = m_sessionTaskQueryService.getLastSession().has_value(),
                            .showUserCalendar = m_appState.showUserCalendar()});
}

std::optional<QUrl> TutorialViewModel::guideUrl()
{
    return websitePageUrl(ProcessEnv::infoValue(QStringLiteral("WEBSITE_URL")).value_or(QString()),
                          guidePath);
}

void TutorialViewModel::openGuide()
{
    // Copied, changed and written back whole, so the other entries survive.
    TutorialState state = m_appState.tutorialState2();
    state.insert(QStringLiteral("setup"), true);
    m_appState.setTutorialState2(state);
    // The entry and the event are recorded before the address is checked, so both happen even when
    // no guide can be opened.
    m_instr.track(UsageInstrumentation::EventName::OpenGettingStartedGuide);
    if (const auto url = guideUrl())
        openURL(url->toString());
    else
        qCWarning(lcLinkOpener) << "no https website to open the getting-started guide on";
}

void TutorialViewModel::finish()
{
    m_appState.setCompletedAllTutorials2(true);
    m_instr.track(UsageInstrumentation::EventName::FinishedListicalOnboarding);
    m_appState.dismissSheet();
    // The callback refers to the app state rather than to this object, so the app state must
    // outlive the pending delay.
    AppState& appState = m_appState;
    m_setupCompleteAlert = m_scheduler.after(setupCompleteDelay, [&appState] {
        appState.displayAlert(AlertType::genericError(
            QStringLiteral("$setup_complete"), DisplayText(QStringLiteral("$setup_complete_details"))));
    });
    m_appState.navigateToActiveMenu(MainMenuSelector::Main());
}

} // namespace kairu
