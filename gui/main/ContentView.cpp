/*
 * Puts the main window together from stacked layers and keeps them in step with the session state,
 * the chosen menu and the window's width. The constructor builds fixed containers, among them
 * slots; sync() then decides what the slots hold. Signals do not change the layers directly: they
 * call invalidate(), which schedules an event that runs sync() later, while a change of pane count
 * runs it at once. A slot's content is named by a key, and the key carries the values that should
 * cause a rebuild. Pop-ups and sheets are attached once and follow their own bindings.
 */
#include "gui/main/ContentView.h"

#include "app/analytics/AnalyticsMenu.h"
#include "app/design/AppTheme.h"
#include "app/design/Constant.h"
#include "app/design/Palette.h"
#include "app/design/PhoneAppURL.h"
#include "app/design/types/ToastQueue.h"
#include "app/engine/machine/SessionMachineService.h"
#include "app/growth/types/FeatureFlagManagable.h"
#include "app/main/MainWindowObserver.h"
#include "app/model/Localization.h"
#include "app/notify/NotificationManager.h"
#include "app/settings/appstate/AppState.h"
#include "app/sync/Reachable.h"
#include "gui/design/AlertPresenter.h"
#include "gui/design/Animations.h"
#include "gui/design/ColorFill.h"
#include "gui/design/Divider.h"
#include "gui/design/MainButton.h"
#include "gui/design/ModalPresenter.h"
#include "gui/design/SecondaryButton.h"
#include "gui/design/ToastView.h"
#include "gui/design/XButton.h"
#include "gui/main/BreatheView.h"
#include "gui/main/ExpandedTimer.h"
#include "gui/main/FloatingTabBarItems.h"
#include "gui/main/IdleView.h"
#include "gui/main/MainMenuContainer.h"
#include "gui/main/MainModalView.h"
#include "gui/main/MainPage.h"
#include "gui/main/MiniPlayerSlot.h"
#include "gui/main/PageArea.h"
#include "gui/main/RestView.h"
#include "gui/main/RootBackdrop.h"
#include "gui/main/SheetDialog.h"
#include "gui/main/SheetPresenter.h"
#include "gui/main/SurveyLayer.h"
#include "gui/main/TabBarMenuContainer.h"
#include "gui/main/TabBarView.h"
#include "gui/main/TutorialTipItem.h"
#include "gui/main/WorkingView.h"
#include "gui/main/WrapWithXCloser.h"
#include "gui/shell/ViewBuilders.h"
#include "gui/shell/ViewContext.h"
#include "platform/ui/Animated.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Sync.h"
#include "platform/ui/Text.h"
#include "platform/ui/Theme.h"
#include "platform/ui/TransitionSlot.h"

#include <QHBoxLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <chrono>
#include <optional>

namespace kairu {

namespace {

using namespace std::chrono_literals;

constexpr auto downloadCheckDelay = 300ms;
constexpr int syncIndicatorWidth = 48;

// A slot that takes clicks only while it shows something, so an empty layer never hides the ones under it.
void setSlotContent(ui::TransitionSlot* slot, const QString& key,
                    std::function<std::unique_ptr<QWidget>()> build)
{
    // The attribute covers the slot's children as well and is set again on each call, so a slot
    // turns clickable at the moment it gets a key and lets clicks through once the key is empty,
    // even if old content is still leaving.
    slot->setAttribute(Qt::WA_TransparentForMouseEvents, key.isEmpty());
    if (key.isEmpty())
        slot->clear();
    else
        slot->setContent({key, std::move(build), {}, {}});
}

std::unique_ptr<QWidget> owned(QWidget* widget)
{
    return std::unique_ptr<QWidget>(widget);
}

} // namespace

ContentView::ContentView(const ViewContext& context, RootModels models, QWidget* parent)
    : QWidget(parent), m_context(context), m_models(std::move(models))
{
    setObjectName(QStringLiteral("ContentView"));
    // The window reads left to right whatever the language.
    setLayoutDirection(Qt::LeftToRight);
    const ViewServices& services = context.services();
    ui::Animator& animator = context.animator();
    const ui::AnimationSettings& settings = animator.settings();

    // All layers share m_layers as parent, so raise() can order them among themselves, and hiding
    // this one widget hides the full stack when the mini player takes over the window.
    m_layers = new QWidget(this);
    m_backdrop = new RootBackdrop(context, m_layers);

    // The main column: sidebar and page, then the mini-player strip, then the tab bar.
    m_mainColumn = new QWidget(m_layers);
    auto* column = new QVBoxLayout(m_mainColumn);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    m_sidebar = new ui::TransitionSlot(animator, m_mainColumn);
    m_sidebar->setTransition(defaultViewTransition(settings));
    m_sidebar->setFixedWidth(int(MainMenuContainer::width + MainMenuContainer::PADDING_FROM_WINDOW_SIDE * 2));
    row->addWidget(m_sidebar);
    m_pageArea = new PageArea(context, m_mainColumn);
    m_page = m_pageArea->page();
    m_toast = m_pageArea->toast();
    row->addWidget(m_pageArea, 1);
    column->addLayout(row, 1);
    m_strip = new ui::TransitionSlot(animator, m_mainColumn);
    m_strip->setTransition([] { return ui::Transition::offset({0, miniPlayerHeight}); });
    column->addWidget(m_strip);
    m_tabBar = new QWidget(m_mainColumn);
    auto* tabBarColumn = new QVBoxLayout(m_tabBar);
    tabBarColumn->setContentsMargins(0, 0, 0, 0);
    tabBarColumn->setSpacing(0);
    tabBarColumn->addWidget(new Divider(m_tabBar));
    const MenuEnvironment menus{animator, services.appState, services.sessionMachine, services.appTheme,
                                m_models.mainWindowObserver};
    tabBarColumn->addWidget(tabBarView(menus, m_tabBar));
    column->addWidget(m_tabBar);
    // The callback runs as the opacity moves, so a fading column stays visible until it reaches 0
    // and is shown again from the first step above 0.
    m_columnOpacity = std::make_unique<ui::Animated<double>>(animator, 1, [this] {
        const double opacity = m_columnOpacity->value();
        ui::layer(m_mainColumn)->setOpacity(opacity);
        // Fully transparent, it is not painted at all.
        m_mainColumn->setVisible(opacity > 0);
    });
    newAnimation(*m_columnOpacity, settings, ui::Anim::easeInOut(0.3));

    m_expandedTimer = new ui::TransitionSlot(animator, m_layers);
    m_expandedTimer->setTransition([] { return ui::Transition::offset({0, 600}); });
    m_reflection = new ui::TransitionSlot(animator, m_layers);
    m_reflection->setTransition(defaultViewTransition(settings));
    m_breathing = new ui::TransitionSlot(animator, m_layers);
    m_breathing->setTransition(breatheViewTransition(settings));
    m_surveySlot = new ui::TransitionSlot(animator, m_layers);
    m_onboardingPages = new ui::TransitionSlot(animator, m_layers);
    m_onboardingPages->setTransition(onboardingViewTransition(settings));
    m_syncIndicator = context.builders().syncIndicator.build(context, m_layers);
    // The slots start empty, so they must let clicks through from the start. syncLayers() may not
    // run for some time, because sync() skips it while the mini player fills the window.
    for (ui::TransitionSlot* slot :
         {m_expandedTimer, m_reflection, m_breathing, m_surveySlot, m_onboardingPages})
        slot->setAttribute(Qt::WA_TransparentForMouseEvents);

    // What the decisions follow; any number of changes in one turn gives one evaluation.
    const auto later = [this] { invalidate(); };
    SessionMachineService& store = services.sessionMachine;
    AppState& appState = services.appState;
    connect(&store, &SessionMachineObservable::stateChanged, this, later);
    connect(&appState, &AppState::activeMenuChanged, this, later);
    connect(&appState, &AppState::isTimerExpandedChanged, this, later);
    connect(&appState, &AppState::showTaskSuggestionInputChanged, this, later);
    connect(&services.toastQueue, &ToastQueue::messagesChanged, this, later);
    if (ui::Theme* theme = ui::Theme::current())
        connect(theme, &ui::Theme::appearanceChanged, this, later);

    attachPresentations();
    // Runs at once instead of through invalidate(), so the window already has its content when the
    // constructor returns.
    sync();
}

ContentView::~ContentView() = default;

// Asks for a sync() later by scheduling the event that event() answers. The signal handlers use
// this, so a signal sent halfway through a group of changes does not act on a half-changed state.
void ContentView::invalidate()
{
    ui::scheduleSync(this);
}

// The other half of invalidate(): the scheduled event ends here and is reported as handled.
// Everything else goes to QWidget, without which resizeEvent() and paintEvent() would not be
// called.
bool ContentView::event(QEvent* event)
{
    if (event->type() == ui::syncEventType()) {
        sync();
        return true;
    }
    return QWidget::event(event);
}

// The order matters. placeLayers() reads the size of m_layers, so that is set first;
// widthChanged() may switch the pane count, which decides the sync indicator's insets, so it comes
// before placeLayers().
void ContentView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_floatingMiniPlayer)
        m_floatingMiniPlayer->setGeometry(rect());
    m_layers->setGeometry(rect());
    widthChanged();
    placeLayers();
}

void ContentView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), ui::color(DSBackground(), this));
}

// Returns early for a change of height alone. The window observer hears of the width only while
// the page area is shown; pageAreaShown() makes up for widths missed in between. A sync runs only
// when the new width crosses between one and two panes, and it runs at once so that the layout
// changes within the same resize.
void ContentView::widthChanged()
{
    if (width() == m_lastWidth)
        return;
    m_lastWidth = width();
    if (m_pageAreaPresent)
        m_models.mainWindowObserver.invalidateIsIphone(width());
    if (kairu::isDoublePaneMode(width()) != m_isDoublePane)
        sync();
}

// syncBody() sets m_body, so it has to run first. With the mini player in the window the layers
// are left as they were, hidden, and are brought up to date by the first sync after it has gone.
void ContentView::sync()
{
    syncBody();
    if (m_body == RootBody::layers)
        syncLayers();
}

void ContentView::syncBody()
{
    AppState& appState = m_context.services().appState;
    // Without a window manager there is no form to ask for, so the standard one is assumed.
    const SessionWindowState form =
        appState.sessionWindowManager() ? appState.getSessionWindowState() : SessionWindowState::standard;
    m_body = rootBody(form);
    if (m_body == RootBody::miniPlayer) {
        // Built only on the way into the mini form; later syncs keep the same widget and whatever
        // state it holds.
        if (!m_floatingMiniPlayer) {
            m_floatingMiniPlayer = buildMiniPlayer(m_context, true, this);
            m_floatingMiniPlayer->setMinimumWidth(int(miniPlayerMinWidth));
            m_floatingMiniPlayer->setGeometry(rect());
            m_floatingMiniPlayer->show();
        }
        m_layers->hide();
        return;
    }
    // Deleting null does nothing, so this also suits a sync that had no player before it. The
    // pointer is cleared because resizeEvent() and the test above use it to tell whether a player
    // exists.
    delete m_floatingMiniPlayer;
    m_floatingMiniPlayer = nullptr;
    m_layers->show();
}

void ContentView::syncLayers()
{
    const ViewServices& services = m_context.services();
    const SessionState state = services.sessionMachine.state();
    const bool isTodoEnabled = services.featureFlagManager.isTodoEnabled();
    m_isDoublePane = kairu::isDoublePaneMode(width());
    m_backdrop->setLayers(backdropLayers(services.appState.activeMenu(), state, isTodoEnabled));
    syncMainColumn(state, isTodoEnabled);
    syncOverlays(state, isTodoEnabled);
    placeLayers();
}

// Works from the outside in: the page slot is filled first, and then the state slot inside the
// Main page is looked up in the page it holds.
void ContentView::syncMainColumn(SessionState state, bool isTodoEnabled)
{
    const ViewServices& services = m_context.services();
    AppState& appState = services.appState;
    const bool rowShown = isContentRowShown(state);
    // Added to the keys of content that depends on the number of panes: a menu id `x` gives `x:1`
    // in one pane and `x:2` in two, and the changed key makes the slot build the page again.
    const QString doublePaneKey = m_isDoublePane ? QStringLiteral(":2") : QStringLiteral(":1");

    // The sidebar in two panes.
    setSlotContent(m_sidebar, rowShown && m_isDoublePane ? QStringLiteral("sidebar") : QString(), [this] {
        const ViewServices& s = m_context.services();
        return std::unique_ptr<QWidget>(new MainMenuContainer(
            {m_context.animator(), s.appState, s.sessionMachine, s.appTheme, m_models.mainWindowObserver}));
    });
    // The slot has a fixed width, so an empty one would still leave a gap beside the page; hiding
    // it gives the space back.
    m_sidebar->setVisible(rowShown && m_isDoublePane);
    m_pageArea->setVisible(rowShown);

    // The page of the destination; the Main page's key carries its screen so a new state builds anew.
    const DestinationPage page = destinationPage(appState.activeMenu());
    QString pageKey;
    if (page == DestinationPage::main) {
        pageKey = QStringLiteral("main");
    } else if (page == DestinationPage::settings) {
        // One screen for every page, kept when the window's width crosses into two panes: it widens the
        // window on entry and brings the frame back when it leaves.
        pageKey = QStringLiteral("settings");
    } else if (page != DestinationPage::none) {
        pageKey = appState.activeMenu().id() + doublePaneKey;
    }
    // With the row hidden the slot is left alone, so the page and its state are still there when
    // the row returns to the same destination.
    if (rowShown)
        setSlotContent(m_page, pageKey, [this, page] { return owned(buildPage(page, m_isDoublePane)); });
    // While the row is hidden (onboarding) the page area still holds the page shown before, which may not be
    // the Main page even when Main is the destination.
    auto* slot = page == DestinationPage::main && rowShown && m_page->currentWidget()
                     ? m_page->currentWidget()->findChild<ui::TransitionSlot*>(QStringLiteral("MainPageSlot"))
                     : nullptr;
    if (slot) {
        // The three state slots live inside the Main page.
        const MainPageScreen screen = mainPageScreen(state, isTodoEnabled);
        const MainPageSlot slotKind = mainPageSlot(state);
        // For example, a slot kind with value 1 and a screen with value 2 give `1:2:2` in two
        // panes and `1:2:1` in one. The slot kind is part of the key, so the same screen in
        // another slot counts as new content.
        QString key;
        if (screen != MainPageScreen::none)
            key = QString::number(int(slotKind)) + u':' + QString::number(int(screen)) + doublePaneKey;
        setSlotContent(slot, key, [this, screen, slot] {
            return owned(buildTimerScreen(screen, m_isDoublePane, slot));
        });
        // setSlotContent() lets clicks through for an empty key; this slot is not a layer over
        // others, so it takes them in either case.
        slot->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    }

    // Page area handlers: the width to the window observer, and the download pop-up's check.
    if (rowShown && !m_pageAreaPresent)
        pageAreaShown();
    // Updated after the test above, which needs the old value: pageAreaShown() runs once on each
    // change from hidden to shown, not at each sync.
    m_pageAreaPresent = rowShown;

    const bool strip =
        isShowMiniPlayer(state, isTodoEnabled, appState.isTimerExpanded(), appState.activeMenu());
    setSlotContent(m_strip, strip ? QStringLiteral("strip") + doublePaneKey : QString(),
                   [this] { return owned(buildMiniPlayer(m_context, false, nullptr)); });
    // Height 0 takes an absent strip out of the column, so the page grows into its place.
    m_strip->setFixedHeight(strip ? int(miniPlayerHeight) : 0);
    m_tabBar->setVisible(isShowTabBar(state, m_isDoublePane));
    // Sets only the target; the callback from the constructor applies each step of the fade. The
    // mouse attribute below follows the target too, not the current opacity, so clicks stop when a
    // fade-out begins.
    m_columnOpacity->set(mainColumnOpacity(state));
    // A transparent column takes no clicks.
    m_mainColumn->setAttribute(Qt::WA_TransparentForMouseEvents, mainColumnOpacity(state) == 0);
}

// Gives each overlay slot a key if rootLayers() lists its layer and an empty one if not. The build
// functions may run after this call has returned, so they capture `this`, the screen and the state
// by value and leave the local list alone.
void ContentView::syncOverlays(SessionState state, bool isTodoEnabled)
{
    const ViewServices& services = m_context.services();
    const QList<PlacedLayer> layers = rootLayers(state, isTodoEnabled, services.appState.isTimerExpanded());
    const auto has = [&layers](RootLayer layer) {
        return std::any_of(layers.cbegin(), layers.cend(),
                           [layer](const PlacedLayer& p) { return p.layer == layer; });
    };
    const QString doublePaneKey = m_isDoublePane ? QStringLiteral(":2") : QStringLiteral(":1");

    const MainPageScreen expanded =
        has(RootLayer::expandedTimer) ? expandedTimerScreen(state) : MainPageScreen::none;
    setSlotContent(m_expandedTimer,
                   expanded == MainPageScreen::none ? QString()
                                                    : QString::number(int(expanded)) + doublePaneKey,
                   [this, expanded] {
                       auto* sheet = new ExpandedTimer(m_context.services().appState);
                       auto* layout = new QVBoxLayout(sheet);
                       layout->setContentsMargins(0, 0, 0, 0);
                       layout->addWidget(buildTimerScreen(expanded, m_isDoublePane, sheet));
                       return owned(sheet);
                   });

    // There is no pane count in this key or in those below, so these screens live on when the
    // width crosses into two panes instead of being built again.
    setSlotContent(m_reflection, has(RootLayer::reflection) ? QStringLiteral("reflection") : QString(),
                   [this] {
                       return owned(m_context.builders().reflection.build(m_context, nullptr,
                                                                          m_models.reflectionViewModel));
                   });
    setSlotContent(m_breathing, has(RootLayer::breathing) ? QStringLiteral("breathing") : QString(),
                   [this] { return owned(buildBreathing()); });
    setSlotContent(m_surveySlot, has(RootLayer::onboardingSurvey) ? QStringLiteral("survey") : QString(),
                   [this] { return owned(new SurveyLayer(m_context)); });
    const bool pages = has(RootLayer::onboardingPages);
    // The state is the key, so going from the notification page to the reminder page builds a new
    // one.
    setSlotContent(m_onboardingPages, pages ? QString::number(int(state)) : QString(),
                   [this, state] { return owned(buildOnboardingPage(state)); });
}

void ContentView::placeLayers()
{
    const QRect area = m_layers->rect();
    for (QWidget* layer :
         {static_cast<QWidget*>(m_backdrop), m_mainColumn, static_cast<QWidget*>(m_expandedTimer),
          static_cast<QWidget*>(m_reflection), static_cast<QWidget*>(m_breathing),
          static_cast<QWidget*>(m_surveySlot), static_cast<QWidget*>(m_onboardingPages)})
        layer->setGeometry(area);
    // The indicator is the one layer that does not fill the window. A widget without a layout can
    // report a negative size hint, hence the lower bound of 0 for its height.
    const QMarginsF insets = syncIndicatorInsets(m_isDoublePane);
    m_syncIndicator->setGeometry(int(insets.left()), int(insets.top()), syncIndicatorWidth,
                                 std::max(0, m_syncIndicator->sizeHint().height()));

    // Back to front by z-order.
    const ViewServices& services = m_context.services();
    const QList<PlacedLayer> layers =
        rootLayers(services.sessionMachine.state(), services.featureFlagManager.isTodoEnabled(),
                   services.appState.isTimerExpanded());
    // Each raise() puts a layer over those raised before it, so the last in the list ends on top
    // and layers not listed end up under all listed ones.
    for (const PlacedLayer& placed : layers)
        layer(placed.layer)->raise();
}

// Maps a layer to its widget. placeLayers() uses the result without looking for null, so a new
// RootLayer value needs its own case here.
QWidget* ContentView::layer(RootLayer layer) const
{
    switch (layer) {
    case RootLayer::backdrop:
        return m_backdrop;
    case RootLayer::mainColumn:
        return m_mainColumn;
    case RootLayer::expandedTimer:
        return m_expandedTimer;
    case RootLayer::reflection:
        return m_reflection;
    case RootLayer::breathing:
        return m_breathing;
    case RootLayer::onboardingSurvey:
        return m_surveySlot;
    case RootLayer::onboardingPages:
        return m_onboardingPages;
    case RootLayer::syncIndicator:
        return m_syncIndicator;
    }
    return nullptr;
}

QWidget* ContentView::sidebar() const
{
    return m_sidebar->currentWidget();
}

QWidget* ContentView::miniPlayerStrip() const
{
    return m_strip->currentWidget();
}

QWidget* ContentView::page() const
{
    return m_page->currentWidget();
}

// Unlike page(), this returns the screen inside the Main page's own slot. It is null when no page
// is shown, when the page has no such slot, and when that slot is empty.
QWidget* ContentView::mainPage() const
{
    QWidget* current = m_page->currentWidget();
    if (!current)
        return nullptr;
    auto* slot = current->findChild<ui::TransitionSlot*>(QStringLiteral("MainPageSlot"));
    return slot ? slot->currentWidget() : nullptr;
}

// Runs when the row appears. widthChanged() does not tell the observer about widths while the row
// is hidden, so the current one is sent here. The delayed check captures only the app state, and
// its handle is kept in m_downloadChecks; the call is made for its effect, as the result is
// dropped.
void ContentView::pageAreaShown()
{
    m_models.mainWindowObserver.invalidateIsIphone(width());
    AppState& appState = m_context.services().appState;
    m_downloadChecks.push_back(
        m_context.scheduler().after(downloadCheckDelay, [&appState] { appState.getShowiOSDownloadPopup(); }));
}

QWidget* ContentView::buildPage(DestinationPage page, bool isDoublePane)
{
    const ViewBuilders& builders = m_context.builders();
    switch (page) {
    case DestinationPage::main: {
        // The Main page is built as a shell with an empty slot, which syncMainColumn() fills
        // straight after. It finds the slot by object name, as mainPage() does, so the name has to
        // be the same in all three places.
        auto* main = new MainPage(m_context.services().appState, nullptr);
        auto* layout = new QVBoxLayout(main);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* slot = new ui::TransitionSlot(m_context.animator(), main);
        slot->setObjectName(QStringLiteral("MainPageSlot"));
        slot->setTransition(defaultViewTransition(m_context.animator().settings()));
        layout->addWidget(slot);
        return main;
    }
    case DestinationPage::analytics:
        return builders.analytics.build(m_context, nullptr);
    case DestinationPage::calendar:
        return builders.calendarDay.build(m_context, nullptr);
    case DestinationPage::tutorial: {
        auto* fill = new ColorFill(DSBackground());
        auto* layout = new QVBoxLayout(fill);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(builders.tutorial.build(m_context, fill));
        return fill;
    }
    case DestinationPage::account:
        return builders.account.build(m_context, nullptr);
    case DestinationPage::settings:
        return builders.settings.build(m_context, nullptr);
    case DestinationPage::none:
        break;
    }
    Q_UNUSED(isDoublePane)
    return new QWidget;
}

QWidget* ContentView::buildTimerScreen(MainPageScreen screen, bool isDoublePane, QWidget* parent)
{
    const ViewBuilders& builders = m_context.builders();
    const auto withCalendar = [&](QWidget* main) -> QWidget* {
        if (!isDoublePane)
            return main;
        auto* row = new QWidget(parent);
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        // The screen was built under `parent`; it moves into the row so that deleting the row
        // deletes both halves.
        main->setParent(row);
        layout->addWidget(main, 1);
        layout->addWidget(new Divider(DSLineSeparator(), Qt::Vertical, row));
        layout->addWidget(builders.tempCalDay.build(m_context, row, true), 1);
        return row;
    };
    switch (screen) {
    case MainPageScreen::idleScreen: {
        auto* idle = new QWidget(parent);
        auto* layout = new QVBoxLayout(idle);
        layout->setContentsMargins(0, 12, 0, 0);
        layout->addWidget(new IdleView(m_context, isDoublePane, idle));
        return withCalendar(idle);
    }
    case MainPageScreen::todoList:
        return withCalendar(builders.todoList.build(m_context, parent));
    case MainPageScreen::workingScreen:
        return new WorkingView(m_context, m_models.activityMenu, isDoublePane, parent);
    case MainPageScreen::restScreen:
        return new RestView(m_context, m_models.activityMenu, isDoublePane, parent);
    case MainPageScreen::none:
        break;
    }
    return new QWidget(parent);
}

QWidget* ContentView::buildBreathing()
{
    // The category's colour under the screen, in the dark scheme whatever the user chose.
    auto* background = new ColorFill(m_context.services().appTheme.activeColor());
    ui::Theme::forceAppearance(background, ui::Appearance::dark);
    connect(&m_context.services().appTheme, &AppTheme::activeColorChanged, background,
            qOverload<>(&QWidget::update));
    auto* layout = new QVBoxLayout(background);
    layout->setContentsMargins(32, 40, 32, 32);
    layout->addWidget(new BreatheView(m_context, background));
    return background;
}

// Any state other than the notification one gets the reminder page, so this is meant to be called
// only for a state that has an onboarding page. The X ends the onboarding from both pages; the
// reminder's own next step does the same, while the notification page goes on through
// notificationPageNext().
QWidget* ContentView::buildOnboardingPage(SessionState state)
{
    const ViewBuilders& builders = m_context.builders();
    QWidget* page =
        state == SessionState::onboarding_notification
            ? builders.onboardingNotification.build(m_context, nullptr, [this] { notificationPageNext(); })
            : builders.onboardingReminder.build(m_context, nullptr, [this] { endOnboarding(); });
    auto* bar = new XCloseBar(
        m_context.animator(), [this] { endOnboarding(); }, page);
    bar->setObjectName(QStringLiteral("OnboardingPages"));
    return bar;
}

// The permission is read when the user goes on, not when the page was built, so an answer given in
// the meantime decides which event is sent.
void ContentView::notificationPageNext()
{
    const ViewServices& services = m_context.services();
    services.sessionMachine.event(
        SessionEvent(notificationPageNextEvent(services.notificationManager.authorizationStatus())));
}

void ContentView::endOnboarding()
{
    m_context.services().sessionMachine.event(SessionEvent(SessionEventKind::endOnboarding));
}

// Builds the tip with two ways out: OK marks this tip alone as seen, the other button marks all of
// them and returns to the Main page. Both change a copy of the stored items and set it back, since
// a change to the copy alone would be lost.
QWidget* ContentView::buildTutorialTip(TutorialItemKey key)
{
    const ViewServices& services = m_context.services();
    AppState& appState = services.appState;
    auto* tip = new QWidget;
    tip->setMaximumWidth(320);
    auto* layout = new QVBoxLayout(tip);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(36);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    ui::TextStyle title;
    title.size = CONSTANT::FONT_SIZE::XXXL;
    title.color = DSBlack();
    title.alignment = ui::TextAlignment::center;
    ui::TextStyle description;
    description.size = CONSTANT::FONT_SIZE::BASE;
    description.color = DSGray();
    description.alignment = ui::TextAlignment::center;
    const PopupMeta tipMeta = meta(key);
    texts->addWidget(new ui::Text(localizedString(tipMeta.title), title, tip));
    texts->addWidget(new ui::Text(localizedString(tipMeta.description), description, tip));
    layout->addLayout(texts);
    auto* buttons = new QVBoxLayout;
    buttons->setSpacing(8);
    buttons->addWidget(new MainButton(m_context.animator(), services.appTheme,
                                      {.text = QStringLiteral("$OK"),
                                       .action =
                                           [&appState, key] {
                                               TutorialItems items = appState.tutorialItem();
                                               items[key] = true;
                                               appState.setTutorialItem(items);
                                               // Closes the tip last, after it has been marked as
                                               // seen: with no item stored, the binding in
                                               // attachPresentations() has nothing to show.
                                               appState.setShownTutorialItem(std::nullopt);
                                           }},
                                      tip));
    buttons->addWidget(new SecondaryButton(m_context.animator(), services.appTheme,
                                           {.text = QStringLiteral("$skip_or_finish_tutorial"),
                                            .action =
                                                [&appState] {
                                                    TutorialItems items = appState.tutorialItem();
                                                    markAllTutorialTipsSeen(items);
                                                    appState.setTutorialItem(items);
                                                    appState.setShownTutorialItem(std::nullopt);
                                                    appState.navigateToActiveMenu(MainMenuSelector::Main());
                                                }},
                                           tip));
    layout->addLayout(buttons);
    return tip;
}

// Called once from the constructor. Each pop-up from 4 on gets a pair of functions, one reading
// its item or flag from the app state and one writing it, and a connection that calls update()
// when the value changes. The stored functions capture appState, builders and context by
// reference, which works because these names are themselves references to objects that outlive the
// call; a plain local variable could not be captured like this.
void ContentView::attachPresentations()
{
    const ViewServices& services = m_context.services();
    ui::Animator& animator = m_context.animator();
    AppState& appState = services.appState;
    const ViewBuilders& builders = m_context.builders();
    const ViewContext& context = m_context;

    // 1, 2: the sheets and the alert, windows of their own over the main window.
    m_sheets = attachSheets({m_context, animator, services.analyticsMenu}, this);
    m_alerts = new AlertPresenter(
        m_models.alerts, [&reachable = services.reachable] { return int(reachable.itemsToSync()); }, this);
    // 3: the main modal.
    attachMainModal(animator, m_context, this);

    // 4 to 6: pop-ups bound to an item.
    auto* popup = modal<RunningTimerPopupType>(animator, appState, this,
                                               {[&appState] { return appState.runningTimerPopupType(); },
                                                [&appState](std::optional<RunningTimerPopupType> value) {
                                                    appState.setRunningTimerPopupType(value);
                                                }},
                                               [](const RunningTimerPopupType& type) {
                                                   return owned(type.view ? type.view(nullptr) : new QWidget);
                                               });
    connect(&appState, &AppState::runningTimerPopupTypeChanged, popup, [popup] { popup->update(); });
    auto* sessionMenu = modal<SessionContextMenuModel>(
        animator, appState, this,
        {[&appState] { return appState.sessionContextModel(); },
         [&appState](std::optional<SessionContextMenuModel> value) {
             appState.setSessionContextModel(value);
         }},
        [&builders, &context](const SessionContextMenuModel& model) {
            return owned(builders.sessionContextMenu.build(context, nullptr, model));
        });
    connect(&appState, &AppState::sessionContextModelChanged, sessionMenu,
            [sessionMenu] { sessionMenu->update(); });
    auto* calendarMenu = modal<CalendarContextMenuModel>(
        animator, appState, this,
        {[&appState] { return appState.calendarContextModel(); },
         [&appState](std::optional<CalendarContextMenuModel> value) {
             appState.setCalendarContextModel(value);
         }},
        [&builders, &context](const CalendarContextMenuModel& model) {
            return owned(builders.calendarContextMenu.build(context, nullptr, model));
        });
    connect(&appState, &AppState::calendarContextModelChanged, calendarMenu,
            [calendarMenu] { calendarMenu->update(); });

    // 7 to 9: pop-ups bound to a flag.
    auto* tabBarItems =
        modal(animator, appState, this,
              ModalBinding<bool>{[&appState] { return appState.showFloatingTabBarItems(); },
                                 [&appState](bool value) { appState.setShowFloatingTabBarItems(value); }},
              [&appState, &store = services.sessionMachine] {
                  return owned(new FloatingTabBarItems(appState, store));
              });
    connect(&appState, &AppState::showFloatingTabBarItemsChanged, tabBarItems,
            [tabBarItems] { tabBarItems->update(); });
    auto* addMenu =
        modal(animator, appState, this,
              ModalBinding<bool>{[&appState] { return appState.showFloatingContext(); },
                                 [&appState](bool value) { appState.setShowFloatingContext(value); }},
              [&builders, &context] { return owned(builders.floatingAddContext.build(context, nullptr)); });
    connect(&appState, &AppState::showFloatingContextChanged, addMenu, [addMenu] { addMenu->update(); });
    // The export menu is shown while parameters are set; cancelling clears them.
    auto* exportMenu =
        modal(animator, appState, this,
              ModalBinding<bool>{[&appState] { return appState.exportDataParams().has_value(); },
                                 [&appState](bool value) {
                                     // Only closing is written back: true is ignored, since there
                                     // are no parameters to make up here.
                                     if (!value)
                                         appState.setExportDataParams(std::nullopt);
                                 }},
              [&builders, &context, &appState] {
                  return owned(builders.exportDataMenu.build(context, nullptr, *appState.exportDataParams()));
              });
    connect(&appState, &AppState::exportDataParamsChanged, exportMenu,
            [exportMenu] { exportMenu->update(); });

    // 10: the tutorial tip, from the top; a click on its backdrop marks it seen before it closes.
    auto* tip = modal<TutorialTipItem>(
        animator, appState, this,
        {[&appState]() -> std::optional<TutorialTipItem> {
             // The app state stores a bare key, so the getter wraps it and the setter unwraps it;
             // no key means no tip.
             if (const auto key = appState.shownTutorialItem())
                 return TutorialTipItem{*key};
             return std::nullopt;
         },
         [&appState](std::optional<TutorialTipItem> item) {
             appState.setShownTutorialItem(item ? std::optional(item->key) : std::nullopt);
         }},
        [this](const TutorialTipItem& item) { return owned(buildTutorialTip(item.key)); }, Edge::top, 380,
        [&appState](const TutorialTipItem& item) {
            TutorialItems items = appState.tutorialItem();
            items[item.key] = true;
            appState.setTutorialItem(items);
        });
    connect(&appState, &AppState::shownTutorialItemChanged, tip, [tip] { tip->update(); });

    // 11: the download pop-up in the bottom-trailing corner; like every product link, left out while the
    // build names no address for its code.
    auto* download = kairu::popup(
        animator, appState, this,
        ModalBinding<bool>{
            [&appState] { return appState.showiOSDownloadPopup() && !phoneAppURL().isEmpty(); },
            [&appState](bool value) { appState.setShowiOSDownloadPopup(value); }},
        [&builders, &context] { return owned(builders.iOSDownloadView.build(context, nullptr)); },
        Edge::bottom, 284, Qt::AlignBottom | Qt::AlignRight);
    // Follows only the flag's signal; the address is looked at again each time the binding is
    // read.
    connect(&appState, &AppState::showiOSDownloadPopupChanged, download, [download] { download->update(); });
}

} // namespace kairu
