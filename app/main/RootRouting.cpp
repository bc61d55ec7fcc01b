#include "app/main/RootRouting.h"

#include <algorithm>

namespace kairu {

bool isDoublePaneMode(double width)
{
    return width >= doublePaneBreakpoint;
}

RootBody rootBody(SessionWindowState form)
{
    // Only the minimized form gives the mini player; any other window state gets the layers.
    return form == SessionWindowState::minimized ? RootBody::miniPlayer : RootBody::layers;
}

bool isMiniPlayerDoublePane(double width)
{
    // Exactly 400 still takes the narrow layout, whereas the two-pane breakpoint includes its own
    // value.
    return width > 400;
}

MainPageSlot mainPageSlot(SessionState state)
{
    if (state == SessionState::idle)
        return MainPageSlot::idle;
    if (isSession(state))
        return MainPageSlot::focus;
    if (isRest(state))
        return MainPageSlot::rest;
    // States that are neither idle, session nor rest have no slot, which mainPageScreen() passes
    // on as no screen.
    return MainPageSlot::none;
}

MainPageScreen mainPageScreen(SessionState state, bool isTodoEnabled)
{
    switch (mainPageSlot(state)) {
    case MainPageSlot::none:
        return MainPageScreen::none;
    case MainPageSlot::idle:
        return isTodoEnabled ? MainPageScreen::todoList : MainPageScreen::idleScreen;
    case MainPageSlot::focus:
        return isTodoEnabled ? MainPageScreen::todoList : MainPageScreen::workingScreen;
    case MainPageSlot::rest:
        return isTodoEnabled ? MainPageScreen::todoList : MainPageScreen::restScreen;
    }
    // The switch has no default, so a compiler can warn about a slot left out; this return covers
    // values outside the enumerators.
    return MainPageScreen::none;
}

DestinationPage destinationPage(const MainMenuSelector& menu)
{
    switch (menu.kind()) {
    case MainMenuSelector::Kind::Main:
        return DestinationPage::main;
    case MainMenuSelector::Kind::Analytics:
        return DestinationPage::analytics;
    case MainMenuSelector::Kind::Calendar:
        return DestinationPage::calendar;
    case MainMenuSelector::Kind::Tutorial:
        return DestinationPage::tutorial;
    case MainMenuSelector::Kind::Account:
        return DestinationPage::account;
    case MainMenuSelector::Kind::Settings:
        return DestinationPage::settings;
    // These two destinations have no page of their own.
    case MainMenuSelector::Kind::Scratchpad:
    case MainMenuSelector::Kind::More:
        return DestinationPage::none;
    }
    return DestinationPage::none;
}

QList<BackdropLayer> backdropLayers(const MainMenuSelector& menu, SessionState state, bool isTodoEnabled)
{
    // The opaque card is the base of every answer, so the list is never empty.
    QList<BackdropLayer> layers{{BackdropFill::card, 1}};
    switch (menu.kind()) {
    case MainMenuSelector::Kind::Main:
        layers.append(
            {BackdropFill::activeColor, state == SessionState::session_end && !isTodoEnabled ? 1.0 : 0.0});
        if (!isTodoEnabled && isRest(state))
            layers.append({BackdropFill::darkGrey, state == SessionState::rest_end ? 0.6 : 0.2});
        break;
    case MainMenuSelector::Kind::Account:
    case MainMenuSelector::Kind::Tutorial:
    case MainMenuSelector::Kind::Settings:
    case MainMenuSelector::Kind::Analytics:
        layers.append({BackdropFill::background, 1});
        break;
    case MainMenuSelector::Kind::Calendar:
    case MainMenuSelector::Kind::Scratchpad:
        layers.append({BackdropFill::card, 1});
        break;
    case MainMenuSelector::Kind::More:
        break;
    }
    return layers;
}

bool isShowTabBar(SessionState state, bool isDoublePaneMode)
{
    return !isDoublePaneMode && state != SessionState::breathe && state != SessionState::session_reflect &&
           !isOnboarding(state);
}

bool isShowMiniPlayer(SessionState state, bool isTodoEnabled, bool isTimerExpanded,
                      const MainMenuSelector& menu)
{
    // Tested first, so the reflection hides the mini player whatever the flags and the destination
    // say.
    if (state == SessionState::session_reflect)
        return false;
    if (isTodoEnabled && !isTimerExpanded)
        return true;
    return menu.kind() != MainMenuSelector::Kind::Main;
}

bool isContentRowShown(SessionState state)
{
    return state != SessionState::session_reflect && !isOnboarding(state);
}

double mainColumnOpacity(SessionState state)
{
    // rootLayers() keeps the main column in these states too; it is hidden by opacity, not by
    // removal.
    return state == SessionState::breathe || isOnboarding(state) ? 0 : 1;
}

MainPageScreen expandedTimerScreen(SessionState state)
{
    if (state == SessionState::idle)
        return MainPageScreen::idleScreen;
    if (isSession(state))
        return MainPageScreen::workingScreen;
    if (isRest(state))
        return MainPageScreen::restScreen;
    return MainPageScreen::none;
}

QList<PlacedLayer> rootLayers(SessionState state, bool isTodoEnabled, bool isTimerExpanded)
{
    QList<PlacedLayer> layers{{RootLayer::backdrop, 0}, {RootLayer::mainColumn, 2}};
    if (isTodoEnabled && isTimerExpanded && state != SessionState::session_reflect)
        layers.append({RootLayer::expandedTimer, 3});
    if (state == SessionState::session_reflect)
        layers.append({RootLayer::reflection, 4});
    if (state == SessionState::breathe)
        layers.append({RootLayer::breathing, 6});
    // At z 0 the survey lies behind the main column at 2, and shows because mainColumnOpacity() is
    // 0 while onboarding.
    if (state == SessionState::onboarding)
        layers.append({RootLayer::onboardingSurvey, 0});
    if (state == SessionState::onboarding_notification || state == SessionState::onboarding_reminder)
        layers.append({RootLayer::onboardingPages, 0});
    layers.append({RootLayer::syncIndicator, 10});
    // The sort must be stable: in the onboarding state the backdrop and the survey both have z 0,
    // and the backdrop was added first. The order becomes backdrop, survey, main column, sync
    // indicator.
    std::stable_sort(layers.begin(), layers.end(),
                     [](const PlacedLayer& a, const PlacedLayer& b) { return a.z < b.z; });
    return layers;
}

QMarginsF syncIndicatorInsets(bool isDoublePaneMode)
{
    // The sidebar's distance from the window's side.
    return isDoublePaneMode ? QMarginsF(5, 16, 0, 0) : QMarginsF(0, 14, 0, 0);
}

const QList<Presentation>& presentations()
{
    using B = PresentationBinding;
    // Built on the first call and kept, so the returned reference stays valid for later callers.
    static const QList<Presentation> all{
        {B::sheet, Presenter::sheet, PresentationEdge::none, 0},
        {B::alert, Presenter::alert, PresentationEdge::none, 0},
        {B::mainModal, Presenter::modal, PresentationEdge::bottom, 380},
        {B::runningTimerPopup, Presenter::modal, PresentationEdge::bottom, 380},
        {B::sessionContextMenu, Presenter::modal, PresentationEdge::bottom, 380},
        {B::calendarContextMenu, Presenter::modal, PresentationEdge::bottom, 380},
        {B::floatingTabBarItems, Presenter::modal, PresentationEdge::bottom, 380},
        {B::floatingContext, Presenter::modal, PresentationEdge::bottom, 380},
        {B::exportData, Presenter::modal, PresentationEdge::bottom, 380},
        {B::tutorialTip, Presenter::modal, PresentationEdge::top, 380},
        {B::iOSDownloadPopup, Presenter::popup, PresentationEdge::bottom, 284},
    };
    return all;
}

void markAllTutorialTipsSeen(QMap<TutorialItemKey, bool>& items)
{
    // Both ends are included. The loop relies on the keys between them having consecutive values;
    // a key outside that range would not be marked. Entries the map lacks are inserted.
    for (int key = int(TutorialItemKey::setIntention); key <= int(TutorialItemKey::miniPlayer); ++key)
        items[TutorialItemKey(key)] = true;
}

SessionEventKind surveyEndEvent(NotificationAuthorizationStatus status)
{
    // A permission already granted or denied ends onboarding here, skipping the notification page.
    return status == NotificationAuthorizationStatus::notDetermined ? SessionEventKind::onboardingNotification
                                                                    : SessionEventKind::endOnboarding;
}

SessionEventKind notificationPageNextEvent(NotificationAuthorizationStatus status)
{
    return status == NotificationAuthorizationStatus::authorized ? SessionEventKind::onboardingReminder
                                                                 : SessionEventKind::endOnboarding;
}

} // namespace kairu
