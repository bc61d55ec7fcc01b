/*
 * Runs the screen of a working session: a frame of activity, dial, deadline, buttons and menu is
 * built once, and the parts that depend on the state are refitted as it changes. followState() is
 * the centre of this: it turns the machine's state and two settings into m_face, then applies it
 * to the dials, the background, the deadline block and the buttons. Clicks and keys go the other
 * way, to m_handlers or to a pop-up set on the application state, and changes come back through
 * the signals connected in the constructor.
 */
#include "gui/main/WorkingView.h"

#include "app/design/AppTheme.h"
#include "app/design/Constant.h"
#include "app/design/Palette.h"
#include "app/engine/CountdownTimer.h"
#include "app/engine/machine/SessionMachineService.h"
#include "app/growth/DebugFlagManager.h"
#include "app/growth/TutorialManager.h"
#include "app/growth/types/FeatureFlagManagable.h"
#include "app/main/ActivityMenu.h"
#include "app/main/SessionUtils.h"
#include "app/model/Localization.h"
#include "app/settings/appstate/AppState.h"
#include "gui/design/BasePillText.h"
#include "gui/design/KeyboardShortcuts.h"
#include "gui/design/MainButton.h"
#include "gui/design/SecondaryButton.h"
#include "gui/design/TutorialTooltip.h"
#include "gui/design/WorkingOrRestButton.h"
#include "gui/main/SessionEndTimerView.h"
#include "gui/main/TimerScreenParts.h"
#include "gui/main/TimerViewWithStore.h"
#include "gui/main/iOSMenuSelector.h"
#include "gui/shell/ViewBuilders.h"
#include "gui/shell/ViewContext.h"
#include "platform/time/Clock.h"
#include "platform/ui/Layer.h"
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
constexpr int dialSpacing = 8;
constexpr int buttonSpacing = 6;
constexpr int repeatTextSpacing = 36;
constexpr int repeatButtonSpacing = 8;

void retire(QWidget* widget)
{
    if (!widget)
        return;
    // Hidden at once, because deleteLater() waits for the event loop and the old widget would
    // otherwise show beside its replacement.
    widget->hide();
    widget->deleteLater();
}

int buttonRowBottomPadding(bool isDoublePaneMode)
{
    return isDoublePaneMode ? 32 : 24;
}

QWidget* buildEndSessionPopup(const ViewContext& context, WorkingScreenHandlers handlers, QWidget* parent)
{
    const ViewServices& services = context.services();
    auto* popup = new QWidget(parent);
    QVBoxLayout* column = timerPopupColumn(popup, 0);
    const SessionMachineService& machine = services.sessionMachine;
    // The items are chosen once, from the machine's state, the start date and the time at which
    // the pop-up is built; they do not change while it is open.
    for (const EndSessionItem item :
         endSessionItems(machine.state(), machine.countdownTimer().startDate(), context.clock().now())) {
        QString title;
        QString icon;
        PickerItemArgs::Variant variant = PickerItemArgs::Variant::Default;
        std::function<void()> action;
        switch (item) {
        case EndSessionItem::takeABreak:
            title = QStringLiteral("$take_a_break");
            icon = QStringLiteral("coffee");
            // Each action owns a copy of the handlers, so it can run after this function has
            // returned. `mutable` is there because a lambda's captured copies are otherwise const.
            action = [handlers]() mutable { handlers.handleBreak(Source::WorkingViewButton); };
            break;
        case EndSessionItem::finishSession:
            title = QStringLiteral("$finish_session");
            icon = QStringLiteral("log-out");
            action = [handlers]() mutable { handlers.handleStopWorking(Source::WorkingViewButton); };
            break;
        case EndSessionItem::abandonSession:
            title = QStringLiteral("$abandon_session");
            icon = QStringLiteral("x");
            variant = PickerItemArgs::Variant::Danger;
            action = [handlers]() mutable { handlers.handleAbandonSession(Source::WorkingViewButton); };
            break;
        }
        column->addWidget(timerPopupItem(context, variant, title, icon, std::move(action), popup));
    }
    return popup;
}

QWidget* buildRepeatSessionPopup(const ViewContext& context, WorkingScreenHandlers handlers, QWidget* parent)
{
    const ViewServices& services = context.services();
    auto* popup = new QWidget(parent);
    QVBoxLayout* column = timerPopupColumn(popup, 0);
    ui::TextStyle style;
    style.size = CONSTANT::FONT_SIZE::XXXL;
    style.color = DSBlack();
    style.alignment = ui::TextAlignment::center;
    column->addWidget(new ui::Text(localizedString(QStringLiteral("$sure_to_repeat_session")), style, popup));
    column->addSpacing(repeatTextSpacing);
    auto* buttons = new QWidget(popup);
    auto* buttonColumn = new QVBoxLayout(buttons);
    buttonColumn->setContentsMargins(0, 0, 0, 0);
    buttonColumn->setSpacing(repeatButtonSpacing);
    buttonColumn->addWidget(new MainButton(
        context.animator(), services.appTheme,
        {.text = QStringLiteral("$yes"),
         .isLoading = false,
         .action = [handlers]() mutable { handlers.handleRepeatSession(Source::WorkingViewButton); },
         .extended = true,
         .renderShadow = true},
        buttons));
    // Capturing this reference by reference binds to the application state itself, not to the
    // local name, so the button can use it after this function returns. The state must outlive the
    // pop-up.
    AppState& appState = services.appState;
    buttonColumn->addWidget(
        new SecondaryButton(context.animator(), services.appTheme,
                            {.text = QStringLiteral("$cancel"),
                             .action = [&appState] { appState.setRunningTimerPopupType(std::nullopt); },
                             .extended = true},
                            buttons));
    column->addWidget(buttons);
    return popup;
}

} // namespace

WorkingView::WorkingView(const ViewContext& context, ActivityMenu& workingMenu, bool isDoublePaneMode,
                         QWidget* parent)
    : QWidget(parent), m_context(context), m_workingMenu(workingMenu), m_isDoublePaneMode(isDoublePaneMode),
      m_handlers(context.services().sessionTimerService, context.services().instr,
                 context.services().appState, context.services().sessionMachine),
      m_background(context.animator(), 0.0, [this] { update(); })
{
    const ViewServices& services = context.services();
    // The content has to exist before the connections and followState() below, which use the
    // dials, the slot and the button row it creates.
    layOutWithScratchpad(context, this, withContextButtons(context, buildContent(), this), workingMenu,
                         isDoublePaneMode);

    connect(&services.sessionMachine, &SessionMachineObservable::stateChanged, this,
            &WorkingView::followState);
    connect(&services.appState, &AppState::playBackgroundNoiseOnSessionChanged, this,
            &WorkingView::followState);
    // The face has not changed here, so the buttons alone are made again, from the stored m_face.
    connect(&services.appTheme, &AppTheme::activeColorChanged, this, [this] { rebuildButtons(); });
    const CountdownTimer& countdown = services.sessionMachine.countdownTimer();
    // The deadline text is refreshed on a new start, length or pause of the countdown, not on its
    // `changed` signal, which drives the dial in TimerViewWithStore.
    connect(&countdown, &CountdownTimer::startDateChanged, this, &WorkingView::followDeadline);
    connect(&countdown, &CountdownTimer::totalSecondChanged, this, &WorkingView::followDeadline);
    connect(&countdown, &CountdownTimer::pauseDateChanged, this, &WorkingView::followDeadline);
    // This first call fills the deadline slot and the button row, which buildContent() leaves
    // empty.
    followState();
}

WorkingView::~WorkingView() = default;

QWidget* WorkingView::buildContent()
{
    const ViewServices& services = m_context.services();
    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(columnPadding, topPadding, columnPadding, 0);
    column->setSpacing(0);
    column->addWidget(m_context.builders().activityTaskProvider.build(m_context, content));
    // This stretch and the one after the dial block share the spare height equally, which centres
    // the block between the activity above and the buttons below.
    column->addStretch();
    column->addWidget(buildDialBlock(content), 0, Qt::AlignHCenter);
    column->addStretch();
    // Made empty: rebuildButtons() fills it and later replaces what is in it, while the row keeps
    // its place in the column.
    m_buttonRow = new QWidget(content);
    auto* row = new QHBoxLayout(m_buttonRow);
    row->setContentsMargins(0, 0, 0, buttonRowBottomPadding(m_isDoublePaneMode));
    row->setSpacing(buttonSpacing);
    column->addWidget(m_buttonRow, 0, Qt::AlignHCenter);
    column->addWidget(new iOSMenuSelector(m_context.animator(), services.appState, m_workingMenu,
                                          iOSMenuSelector::Variant::Working, m_isDoublePaneMode, content));
    buildShortcuts(content);
    return content;
}

QWidget* WorkingView::buildDialBlock(QWidget* parent)
{
    const ViewServices& services = m_context.services();
    auto* block = new QWidget(parent);
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(dialSpacing);
    m_dial = new TimerViewWithStore(services.appTheme, services.sessionMachine.countdownTimer(),
                                    DebugFlagManager::shared(), block);
    column->addWidget(m_dial, 0, Qt::AlignHCenter);
    // Both dials stay in the column for the life of the screen and followState() picks the one to
    // show; a Qt layout gives a hidden widget no room.
    m_sessionEndDial =
        new SessionEndTimerView(services.appTheme, services.sessionMachine.countdownTimer(), block);
    column->addWidget(m_sessionEndDial, 0, Qt::AlignHCenter);

    // A lasting place for the deadline block, so that replacing the block leaves the order of the
    // column alone.
    m_deadlineSlot = new QWidget(block);
    auto* slot = new QHBoxLayout(m_deadlineSlot);
    slot->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_deadlineSlot, 0, Qt::AlignHCenter);
    return block;
}

// Keys call the handlers directly. Unlike the buttons, they do not go through the tutorial manager
// before a break or through the pop-up that asks before a repeat, and finishing or abandoning
// needs no end pop-up.
void WorkingView::buildShortcuts(QWidget* owner)
{
    const AppState& appState = m_context.services().appState;
    const auto key = [&](KSModifier modifier, std::function<void()> action) {
        bindHiddenKey(owner, appState, modifier, std::nullopt, std::move(action));
    };
    constexpr Source source = Source::WorkingViewKeyboardShortcut;
    key(KSModifier::KSCommandShiftP, [this] { m_handlers.handlePlayOrPause(); });
    key(KSModifier::KSCommandShiftB, [this] { m_handlers.handleBreak(source); });
    key(KSModifier::KSCommandShiftF, [this] { m_handlers.handleStopWorking(source); });
    key(KSModifier::KSCommandShiftX, [this] { m_handlers.handleAbandonSession(source); });
    key(KSModifier::KSCommandShiftE, [this] { m_handlers.handleRepeatSession(source); });
    key(KSModifier::KSCommandShiftM, [this] { m_handlers.handleToggleBackgroundSound(source); });
    key(KSModifier::KSCommandShiftComma, [this] { m_handlers.handleDecrementBy5(source); });
    key(KSModifier::KSCommandShiftDot, [this] { m_handlers.handleIncrementBy5(source); });
}

void WorkingView::followState()
{
    const ViewServices& services = m_context.services();
    const SessionState state = services.sessionMachine.state();
    // Kept in a member because rebuildButtons() reads it again when only the accent colour
    // changes.
    m_face = workingFace(state, services.appState.playBackgroundNoiseOnSession(),
                         services.featureFlagManager.isTodoEnabled());
    ui::layer(m_dial)->setSaturation(m_face.dialSaturation);
    // Both dials follow one flag with opposite values, so they are not shown together.
    m_dial->setVisible(!m_face.sessionEndDial);
    m_sessionEndDial->setVisible(m_face.sessionEndDial);
    // A screen made in a state shows its colour at once; a change of state fades it.
    m_background.set(m_face.backgroundOpacity,
                     m_followsChanges ? std::optional(ui::Anim::easeInOut(1.0)) : std::nullopt);
    m_followsChanges = true;

    // The pill's and the buttons' look is fixed when they are made: a new face makes new ones. The old ones
    // go later: the click that changed the state may still be running in one of them.
    retire(m_deadline);
    // The first callback goes through the tutorial manager on its way to the start date editor;
    // the other two go straight to the handlers.
    m_deadline = new DeadlineBlock(
        m_context, m_face.white,
        [this] {
            m_context.services().tutorialManager.maybeShowTutorialPopup(TutorialItemKey::changeStartDate,
                                                                        [this] { openStartDateEditor(); });
        },
        [this] { m_handlers.handleDecrementBy5(Source::WorkingViewButton); },
        [this] { m_handlers.handleIncrementBy5(Source::WorkingViewButton); }, m_deadlineSlot);
    m_deadlineSlot->layout()->addWidget(m_deadline);
    // Puts the text into the block just made, so it must come after the block's creation at each
    // change of state.
    followDeadline();
    rebuildButtons();
}

void WorkingView::followDeadline()
{
    const SessionMachineService& machine = m_context.services().sessionMachine;
    if (m_deadline)
        m_deadline->setText(workingDeadlineText(machine.state(), machine.countdownTimer()));
}

void WorkingView::rebuildButtons()
{
    const ui::NamedColor activeColor = m_context.services().appTheme.activeColor();
    rebuildTimerButtons(
        m_context.animator(), m_face.buttons,
        [&activeColor](const TimerScreenButtonFace& face) {
            return face.white ? ui::NamedColor::fixed(Qt::white) : activeColor;
        },
        [this](TimerScreenButtonAction action) { buttonClicked(action); }, m_buttonRow, m_buttons);
    // m_buttons and m_face.buttons run in parallel, so one index gives a button and its action.
    // The tip is attached at each rebuild, because the button that carried the earlier one has
    // been replaced.
    for (int i = 0; i < m_buttons.size(); ++i)
        if (m_face.buttons[size_t(i)].action == TimerScreenButtonAction::takeABreak)
            tutorial(m_buttons[i], TutorialItemKey::takeABreak, m_context.services().tutorialManager);
}

BasePillText* WorkingView::deadlinePill() const
{
    return m_deadline ? m_deadline->pill() : nullptr;
}

void WorkingView::openStartDateEditor()
{
    const ViewServices& services = m_context.services();
    // The state passed is the constant `session`, not the machine's current one, so the editor
    // asked for does not depend on the state at the click.
    services.appState.setMainPopUp(SessionUtils::getStartDatePopUpType(
        SessionState::session, services.sessionMachine, services.appState));
}

void WorkingView::buttonClicked(TimerScreenButtonAction action)
{
    switch (action) {
    case TimerScreenButtonAction::toggleBackgroundSound:
        m_handlers.handleToggleBackgroundSound(Source::WorkingViewButton);
        break;
    case TimerScreenButtonAction::playOrPause:
        m_handlers.handlePlayOrPause();
        break;
    case TimerScreenButtonAction::openEndPopup:
        openEndSessionPopup();
        break;
    case TimerScreenButtonAction::openRepeatPopup:
        // The confirmation opens from a callback handed to the tutorial manager, so that a tip can
        // come first.
        m_context.services().tutorialManager.maybeShowTutorialPopup(TutorialItemKey::repeatSession,
                                                                    [this] { openRepeatSessionPopup(); });
        break;
    case TimerScreenButtonAction::takeABreak:
        // The break button explains itself with the stop-working tip.
        m_context.services().tutorialManager.maybeShowTutorialPopup(
            TutorialItemKey::stopWorking, [this] { m_handlers.handleBreak(Source::WorkingViewButton); });
        break;
    // Named so that the switch covers this action without a default; on this screen it does
    // nothing.
    case TimerScreenButtonAction::startSession:
        break;
    }
}

void WorkingView::openEndSessionPopup()
{
    // The pop-up may outlive the screen: it holds only what outlives both.
    const ViewContext& context = m_context;
    // The builder takes a copy of the handlers and not `this`. It calls buildEndSessionPopup()
    // with the parent it is handed, so the items are chosen when it runs, not at the click.
    WorkingScreenHandlers handlers = m_handlers;
    m_context.services().appState.setRunningTimerPopupType(RunningTimerPopupType::anyView(
        [&context, handlers](QWidget* parent) { return buildEndSessionPopup(context, handlers, parent); }));
}

void WorkingView::openRepeatSessionPopup()
{
    const ViewContext& context = m_context;
    // Copied as for the end pop-up, since the builder must work without this screen.
    WorkingScreenHandlers handlers = m_handlers;
    m_context.services().appState.setRunningTimerPopupType(
        RunningTimerPopupType::anyView([&context, handlers](QWidget* parent) {
            return buildRepeatSessionPopup(context, handlers, parent);
        }));
}

void WorkingView::paintEvent(QPaintEvent* event)
{
    // At opacity 0 nothing is filled, and what lies behind the screen shows through.
    if (m_background.value() <= 0)
        return;
    QPainter painter(this);
    // The callback given to m_background asks for a repaint as its value moves, and that value is
    // used here as the accent's opacity: at 0.5 an opaque accent covers half of what is behind it.
    painter.setOpacity(m_background.value());
    painter.fillRect(event->rect(), ui::color(m_context.services().appTheme.activeColor(), this));
}

} // namespace kairu
