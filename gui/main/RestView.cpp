/*
 * Lays out the break screen and keeps it in step with the session machine, its countdown and the
 * background noise setting. followState() derives a face from state and settings and applies its
 * title, buttons and veil, then refreshes clock and deadline; ticks and changed times of the
 * countdown refresh only the text they affect. Buttons, shortcuts and the pop-up all end in
 * RestScreenHandlers, each passing a Source that tells where the action came from. The widgets
 * have to exist before the first followState(), which the constructor therefore calls last.
 */
#include "gui/main/RestView.h"

#include "app/design/AppTheme.h"
#include "app/design/Constant.h"
#include "app/design/Palette.h"
#include "app/engine/CountdownTimer.h"
#include "app/engine/machine/SessionMachineService.h"
#include "app/growth/TutorialManager.h"
#include "app/growth/types/FeatureFlagManagable.h"
#include "app/main/ActivityMenu.h"
#include "app/main/SessionUtils.h"
#include "app/model/Localization.h"
#include "app/model/date/DurationText.h"
#include "app/settings/appstate/AppState.h"
#include "gui/design/BasePillText.h"
#include "gui/design/KeyboardShortcuts.h"
#include "gui/design/TextStyles.h"
#include "gui/design/WorkingOrRestButton.h"
#include "gui/main/TimerScreenParts.h"
#include "gui/main/iOSMenuSelector.h"
#include "gui/shell/ViewBuilders.h"
#include "gui/shell/ViewContext.h"
#include "platform/ui/Text.h"
#include "platform/ui/Theme.h"

#include <QHBoxLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <utility>

namespace kairu {

namespace {

using Source = UsageInstrumentation::Source;

constexpr int topPadding = 12;
constexpr int columnPadding = 32;
constexpr int headerSpacing = 12;
constexpr int timerSpacing = 8;
constexpr int buttonSpacing = 8;

// Each row's action holds its own copy of the handlers, so the pop-up needs no RestView once it is
// built. The lambdas are mutable because a captured copy is otherwise const inside them.
QWidget* buildEndBreakPopup(const ViewContext& context, RestScreenHandlers handlers, QWidget* parent)
{
    auto* popup = new QWidget(parent);
    QVBoxLayout* column = timerPopupColumn(popup, 0);
    column->addWidget(timerPopupItem(
        context, PickerItemArgs::Variant::Default, QStringLiteral("$finish_break"), QStringLiteral("log-out"),
        [handlers]() mutable { handlers.handleFinishBreak(Source::BreakViewFinishButton); }, popup));
    // The abandon row carries the finish row's source.
    column->addWidget(timerPopupItem(
        context, PickerItemArgs::Variant::Danger, QStringLiteral("$abandon_break"), QStringLiteral("x"),
        [handlers]() mutable { handlers.handleAbandonBreak(Source::BreakViewFinishButton); }, popup));
    return popup;
}

} // namespace

RestView::RestView(const ViewContext& context, ActivityMenu& workingMenu, bool isDoublePaneMode,
                   QWidget* parent)
    : QWidget(parent), m_context(context), m_workingMenu(workingMenu), m_isDoublePaneMode(isDoublePaneMode),
      m_handlers(context.services().sessionTimerService, context.services().instr,
                 context.services().appState, context.services().sessionMachine),
      m_veil(context.animator(), 0.2, [this] { update(); })
{
    const ViewServices& services = context.services();
    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(columnPadding, topPadding, columnPadding, 0);
    column->setSpacing(0);
    auto* header = new QWidget(content);
    auto* headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(0, 0, 0, 0);
    headerColumn->setSpacing(headerSpacing);
    headerColumn->addWidget(new ui::Text(
        localizedString(QStringLiteral("$whats_next")),
        centredTextStyle(CONSTANT::FONT_SIZE::BASE, ui::FontWeight::bold, ui::NamedColor::fixed(Qt::white)),
        header));
    headerColumn->addWidget(context.builders().activityTaskProvider.build(context, header));
    column->addWidget(header);
    column->addStretch();
    column->addWidget(buildTimerBlock(content), 0, Qt::AlignHCenter);
    column->addStretch();
    // The row stays empty here; followState() fills it with the buttons of the current face.
    m_buttonRow = new QWidget(content);
    auto* row = new QHBoxLayout(m_buttonRow);
    row->setContentsMargins(0, 0, 0, isDoublePaneMode ? 32 : 24);
    row->setSpacing(buttonSpacing);
    column->addWidget(m_buttonRow, 0, Qt::AlignHCenter);
    column->addWidget(new iOSMenuSelector(context.animator(), services.appState, m_workingMenu,
                                          iOSMenuSelector::Variant::Working, m_isDoublePaneMode, content));
    buildShortcuts(content);
    layOutWithScratchpad(context, this, withContextButtons(context, content, this), workingMenu,
                         isDoublePaneMode);

    // The face depends on the machine's state and on the noise setting, so a change of either runs
    // the full refresh.
    connect(&services.sessionMachine, &SessionMachineObservable::stateChanged, this, &RestView::followState);
    connect(&services.appState, &AppState::playBackgroundNoiseOnSessionChanged, this, &RestView::followState);
    const CountdownTimer& countdown = services.sessionMachine.countdownTimer();
    // The clock's frequent changes touch only its text. The deadline depends on the start and the
    // total length, so it follows those two signals instead.
    connect(&countdown, &CountdownTimer::changed, this, &RestView::followClock);
    connect(&countdown, &CountdownTimer::startDateChanged, this, &RestView::followDeadline);
    connect(&countdown, &CountdownTimer::totalSecondChanged, this, &RestView::followDeadline);
    // No signal has arrived yet, so title, clock, deadline and buttons get their first content
    // from this call.
    followState();
}

RestView::~RestView() = default;

QWidget* RestView::buildTimerBlock(QWidget* parent)
{
    auto* block = new QWidget(parent);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(timerSpacing);
    // The title takes the dark scheme's black whatever the window's scheme.
    m_title = new ui::Text(QString(),
                           centredTextStyle(CONSTANT::FONT_SIZE::XXXL, ui::FontWeight::regular,
                                            ui::NamedColor::fixed(DSBlack().dark)),
                           block);
    column->addWidget(m_title, 0, Qt::AlignHCenter);
    ui::TextStyle clockStyle = centredTextStyle(CONSTANT::FONT_SIZE::XXXXXXL, ui::FontWeight::bold,
                                                ui::NamedColor::fixed(Qt::white));
    // Keeps the centred clock from shifting sideways as its digits change.
    clockStyle.monospacedDigits = true;
    m_clock = new ui::Text(QString(), clockStyle, block);
    column->addWidget(m_clock, 0, Qt::AlignHCenter);
    // The break's times open the start-date editor.
    m_deadline = new DeadlineBlock(
        m_context, true,
        [this] {
            // The kind of pop-up is worked out at the click, from the machine and the app state as
            // they are then, but always for the rest state.
            const ViewServices& services = m_context.services();
            services.appState.setMainPopUp(SessionUtils::getStartDatePopUpType(
                SessionState::rest, services.sessionMachine, services.appState));
        },
        [this] { m_handlers.handleDecrementBy5(Source::BreakViewButton); },
        [this] { m_handlers.handleIncrementBy5(Source::BreakViewButton); }, block);
    column->addWidget(m_deadline, 0, Qt::AlignHCenter);
    return block;
}

// Binds the keys of the break screen to the content widget. They reach the same handlers as the
// buttons but report the keyboard as their source.
void RestView::buildShortcuts(QWidget* owner)
{
    const AppState& appState = m_context.services().appState;
    // The helper captures its surroundings by reference, which is fine because it is called only
    // within this function; the actions passed to it capture just this view.
    const auto key = [&](KSModifier modifier, std::optional<KSDisableList> disableWhen,
                         std::function<void()> action) {
        bindHiddenKey(owner, appState, modifier, std::move(disableWhen), std::move(action));
    };
    // A constexpr value can be named in the lambdas below without being captured, so none of them
    // refers to this local after the function has returned.
    constexpr Source source = Source::BreakViewKeyboardShortcut;
    // Starting a session is the one shortcut with a disabling rule: it is off while an overlay is
    // shown. The others pass no rule.
    key(KSModifier::KSCommandEnter, KSDisableList{KSDisableVariant::overlayViewIsShown()},
        [this] { m_handlers.handleStartSession(source); });
    key(KSModifier::KSCommandShiftF, std::nullopt, [this] { m_handlers.handleFinishBreak(source); });
    key(KSModifier::KSCommandShiftX, std::nullopt, [this] { m_handlers.handleAbandonBreak(source); });
    key(KSModifier::KSCommandShiftM, std::nullopt,
        [this] { m_handlers.handleToggleBackgroundSound(source); });
    key(KSModifier::KSCommandShiftComma, std::nullopt, [this] { m_handlers.handleDecrementBy5(source); });
    key(KSModifier::KSCommandShiftDot, std::nullopt, [this] { m_handlers.handleIncrementBy5(source); });
}

// Applies the face for the current state to the whole screen. It can run any number of times,
// since each step replaces what the previous run has set.
void RestView::followState()
{
    const ViewServices& services = m_context.services();
    m_face = restFace(services.sessionMachine.state(), services.appState.playBackgroundNoiseOnSession(),
                      services.featureFlagManager.isTodoEnabled());
    m_title->setText(localizedString(m_face.title));
    // The old buttons are replaced as a set, as another state can call for different ones. All of
    // them are white here, whatever their face.
    rebuildTimerButtons(
        m_context.animator(), m_face.buttons,
        [](const TimerScreenButtonFace&) { return ui::NamedColor::fixed(Qt::white); },
        [this](TimerScreenButtonAction action) { buttonClicked(action); }, m_buttonRow, m_buttons);
    // The clock and deadline texts depend on the state as well as on the countdown, so a change of
    // state has to refresh them even if the countdown itself sends no signal.
    followClock();
    followDeadline();
    // A screen made in a state shows its veil at once; the end of the break darkens it.
    m_veil.set(m_face.veilOpacity, m_followsChanges ? std::optional(ui::Anim::easeInOut(1.0)) : std::nullopt);
    // The constructor's run passed no animation and the veil jumped to its value; from now on a
    // change eases over one second.
    m_followsChanges = true;
    // The backdrop can appear or vanish while the veil keeps its opacity, so the repaint is not
    // left to the animation.
    update();
}

void RestView::followClock()
{
    const SessionMachineService& machine = m_context.services().sessionMachine;
    // The seconds are worked out from state and countdown together, and formatted only here.
    m_clock->setText(clockString(restClockSeconds(machine.state(), machine.countdownTimer())));
}

void RestView::followDeadline()
{
    const SessionMachineService& machine = m_context.services().sessionMachine;
    m_deadline->setText(restDeadlineText(machine.state(), machine.countdownTimer()));
}

BasePillText* RestView::deadlinePill() const
{
    return m_deadline->pill();
}

void RestView::buttonClicked(TimerScreenButtonAction action)
{
    switch (action) {
    case TimerScreenButtonAction::toggleBackgroundSound:
        m_handlers.handleToggleBackgroundSound(Source::RestViewBackgroundSoundToggleButton);
        break;
    case TimerScreenButtonAction::startSession:
        // The start is handed over as a callback, so the session begins when the tutorial manager
        // runs it, not necessarily within this click.
        m_context.services().tutorialManager.maybeShowTutorialPopup(
            TutorialItemKey::continueSessionFromBreak,
            [this] { m_handlers.handleStartSession(Source::BreakViewStartButton); });
        break;
    case TimerScreenButtonAction::openEndPopup:
        openEndBreakPopup();
        break;
    // These actions do nothing on the break screen. Listing them instead of using a default lets
    // the compiler warn when a new action is added.
    case TimerScreenButtonAction::playOrPause:
    case TimerScreenButtonAction::openRepeatPopup:
    case TimerScreenButtonAction::takeABreak:
        break;
    }
}

void RestView::openEndBreakPopup()
{
    // The pop-up may outlive the screen: it holds only what outlives both.
    const ViewContext& context = m_context;
    // A copy goes into the builder in place of this view, since the builder is kept in the app
    // state and may run after the view is destroyed.
    RestScreenHandlers handlers = m_handlers;
    m_context.services().appState.setRunningTimerPopupType(RunningTimerPopupType::anyView(
        [&context, handlers](QWidget* parent) { return buildEndBreakPopup(context, handlers, parent); }));
}

void RestView::paintEvent(QPaintEvent* event)
{
    // Without a backdrop nothing is painted, and whatever lies behind the view shows through.
    if (!m_face.backdrop)
        return;
    QPainter painter(this);
    // Only the exposed part is filled, with the light scheme's grey in either appearance.
    painter.fillRect(event->rect(), DSDarkGray().light);
    // The veil is black laid over the grey: an opacity of 0.2 leaves 80 percent of each channel,
    // so 100 becomes 80. While the veil animates, its callback asks for a repaint and each step is
    // drawn here.
    painter.fillRect(event->rect(), QColor::fromRgbF(0, 0, 0, float(m_veil.value())));
}

} // namespace kairu
