#pragma once

#include "app/engine/SessionEvent.h"
#include "app/engine/SessionState.h"
#include "app/growth/types/TutorialItemKey.h"
#include "app/main/types/MainMenuSelector.h"
#include "app/notify/types/UserNotificationCenter.h"
#include "app/shell/types/SessionWindowState.h"

#include <QList>
#include <QMap>
#include <QMarginsF>
#include <QString>

namespace kairu {

// What the main window shows, decided from the session state, the destination, the todo feature flag, the
// window's form and its width. Plain functions, so the root view only places what they answer.

// At this content width and more the window shows two panes.
inline constexpr double doublePaneBreakpoint = 748;
// The full window's least size, and the floating mini player's least width and height.
inline constexpr double fullWindowMinWidth = 360;
inline constexpr double fullWindowMinHeight = 600;
inline constexpr double miniPlayerMinWidth = 348;
inline constexpr double miniPlayerHeight = 80;

bool isDoublePaneMode(double width);

// The whole content: the floating mini player, or the layered window.
enum class RootBody { miniPlayer, layers };
RootBody rootBody(SessionWindowState form);
// The floating mini player takes its wide layout beyond 400 points.
bool isMiniPlayerDoublePane(double width);

// The page of the Main destination: one of three slots, or nothing while another layer owns the window.
enum class MainPageSlot { none, idle, focus, rest };
// What a slot shows: the idle screen, the todo list, or the timer screens.
enum class MainPageScreen { none, idleScreen, todoList, workingScreen, restScreen };
MainPageSlot mainPageSlot(SessionState state);
MainPageScreen mainPageScreen(SessionState state, bool isTodoEnabled);

// The page of each destination.
enum class DestinationPage { main, analytics, calendar, tutorial, account, settings, none };
DestinationPage destinationPage(const MainMenuSelector& menu);

// The backdrop's layers, back to front, each filling the window.
enum class BackdropFill { card, activeColor, darkGrey, background };
struct BackdropLayer
{
    BackdropFill fill;
    // The layer's opacity; for the dark grey, the black veil's over it.
    double opacity = 1;
    friend bool operator==(const BackdropLayer&, const BackdropLayer&) = default;
};
QList<BackdropLayer> backdropLayers(const MainMenuSelector& menu, SessionState state, bool isTodoEnabled);

bool isShowTabBar(SessionState state, bool isDoublePaneMode);
bool isShowMiniPlayer(SessionState state, bool isTodoEnabled, bool isTimerExpanded,
                      const MainMenuSelector& menu);
// The menu sidebar and the page area: absent in the onboarding states and the reflection.
bool isContentRowShown(SessionState state);
// The main column is transparent while breathing and onboarding.
double mainColumnOpacity(SessionState state);

// The layers over the backdrop, with their z-order.
enum class RootLayer {
    backdrop,
    mainColumn,
    expandedTimer,
    reflection,
    breathing,
    onboardingSurvey,
    onboardingPages,
    syncIndicator
};
struct PlacedLayer
{
    RootLayer layer;
    int z;
    friend bool operator==(const PlacedLayer&, const PlacedLayer&) = default;
};
// The layers present, back to front: by z-order, and in declaration order among equals.
QList<PlacedLayer> rootLayers(SessionState state, bool isTodoEnabled, bool isTimerExpanded);
// What the expanded timer over the todo list shows.
MainPageScreen expandedTimerScreen(SessionState state);

// The sync indicator's distance from the leading and top edges.
QMarginsF syncIndicatorInsets(bool isDoublePaneMode);

// The window-wide presentations the app state drives, and how each is presented.
enum class PresentationBinding {
    sheet,
    alert,
    mainModal,
    runningTimerPopup,
    sessionContextMenu,
    calendarContextMenu,
    floatingTabBarItems,
    floatingContext,
    exportData,
    tutorialTip,
    iOSDownloadPopup
};
enum class Presenter { sheet, alert, modal, popup };
enum class PresentationEdge { none, top, bottom };
struct Presentation
{
    PresentationBinding binding;
    Presenter presenter;
    PresentationEdge edge;
    double maxWidth; // 0: the presenter's own
    friend bool operator==(const Presentation&, const Presentation&) = default;
};
// All eleven, innermost first.
const QList<Presentation>& presentations();

// The tutorial tip's skip: every tip marked seen, in the tutorial's order.
void markAllTutorialTipsSeen(QMap<TutorialItemKey, bool>& items);

// Where onboarding goes on. The survey's end asks for notifications only when nobody has decided yet; the
// notification page goes to the reminder only when notifications are allowed. Every other way ends it.
SessionEventKind surveyEndEvent(NotificationAuthorizationStatus status);
SessionEventKind notificationPageNextEvent(NotificationAuthorizationStatus status);

} // namespace kairu
