/*
 * Runs the screen on which a session or break is set up and started. Input from the dial, the
 * intention field and the shortcuts changes IdleViewModel, directly or through the session timer
 * service; the model's signals then come back to followType and followDuration, which update the
 * buttons, clock, times and card. handleSubmit is the one way to start, and it reads the kind,
 * name and length from the model, not from the widget that called it. While the screen is shown, a
 * timer also refreshes the times at every new minute. The card and the minimise row lie outside
 * the column layout and are placed by hand.
 */
#include "gui/main/IdleView.h"

#include "app/account/AuthMachineService.h"
#include "app/design/AppTheme.h"
#include "app/design/Constant.h"
#include "app/design/Palette.h"
#include "app/engine/SessionEventParams.h"
#include "app/engine/SessionTimerServicable.h"
#include "app/growth/types/FeatureFlagManagable.h"
#include "app/input/DurationSuggestionBoxVariant.h"
#include "app/main/IdleViewModel.h"
#include "app/main/MiniPlayerViewModel.h"
#include "app/main/types/MainMenuSelector.h"
#include "app/main/types/SheetType.h"
#include "app/model/Localization.h"
#include "app/model/date/DateFormatter.h"
#include "app/model/date/DurationText.h"
#include "app/settings/appstate/AppState.h"
#include "app/store/ProjectService.h"
#include "gui/design/Animations.h"
#include "gui/design/BasePillText.h"
#include "gui/design/KeyboardShortcuts.h"
#include "gui/design/MainButton.h"
#include "gui/design/SmallButton.h"
#include "gui/design/TutorialTooltip.h"
#include "gui/main/DumbTimerView.h"
#include "gui/main/IdleDurationCard.h"
#include "gui/main/MinimizeMacOSButton.h"
#include "gui/main/RemainingTimeView.h"
#include "gui/main/SessionIndicator.h"
#include "gui/shell/ViewBuilders.h"
#include "gui/shell/ViewContext.h"
#include "platform/time/Clock.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Sync.h"
#include "platform/ui/Text.h"

#include <QHBoxLayout>
#include <QHideEvent>
#include <QPointer>
#include <QShowEvent>
#include <QVBoxLayout>
#include <cmath>

namespace kairu {

namespace {

constexpr int columnPadding = 32;
constexpr int headSpacing = 8;
constexpr int startButtonBottomPadding = 40;
constexpr int minimizeRowPadding = 12;
// This number only goes into the usage events. The step itself is made by the session timer
// service, so a change there needs the same change here.
constexpr int minutesPerStep = 5;

QVBoxLayout* centredColumn(QWidget* widget, int spacing)
{
    auto* column = new QVBoxLayout(widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    column->setAlignment(Qt::AlignHCenter);
    return column;
}

ui::TextStyle centredStyle(qreal size, const ui::NamedColor& color)
{
    ui::TextStyle style;
    style.size = size;
    style.color = color;
    style.alignment = ui::TextAlignment::center;
    return style;
}

} // namespace

// Both animated values start at what the model says now, so a screen made during a drag or for a
// break opens in its final look instead of animating into it.
IdleView::IdleView(const ViewContext& context, bool isDoublePaneMode, QWidget* parent)
    : QWidget(parent), m_context(context), m_isDoublePaneMode(isDoublePaneMode),
      m_cardOffset(context.animator(),
                   context.services().idleViewModel.isDragging() ? cardDraggingOffset : cardHiddenOffset,
                   [this] { placeOverlays(); }),
      m_saturation(context.animator(), context.services().idleViewModel.type() == BaseType::session ? 1 : 0,
                   [this] { ui::layer(this)->setSaturation(m_saturation.value()); })
{
    const ViewServices& services = context.services();
    IdleViewModel& model = services.idleViewModel;
    // The screen takes the keyboard when its window does, so the intention field waits to be asked.
    setFocusPolicy(Qt::StrongFocus);
    newAnimation(m_cardOffset, context.animator().settings(), quickSpring());
    newAnimation(m_saturation, context.animator().settings(), quickSpring());

    // The top and bottom margins are 0, so the head touches the upper edge and the start buttons
    // bring their own padding at the bottom. The two stretches share the spare height above and
    // below the dial.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(columnPadding, 0, columnPadding, 0);
    column->setSpacing(0);
    QWidget* head = buildHead();
    column->addWidget(head, 0, Qt::AlignHCenter);
    column->addStretch();
    m_dial = new DumbTimerView(
        services.appTheme, services.appState, model, context.animator(),
        {.onDragChange = [this](qint64 seconds, BaseType type) { onDragChange(seconds, type); },
         .onDragEnd = [this](qint64 seconds, BaseType type) { onDragEnd(seconds, type); }},
        this);
    column->addWidget(m_dial, 0, Qt::AlignHCenter);
    column->addWidget(buildUnderDial(), 0, Qt::AlignHCenter);
    column->addStretch();
    column->addWidget(buildStartButtons(), 0, Qt::AlignHCenter);
    // The head is drawn over the rest of the column.
    head->raise();

    // The order from here on sets the stacking: the minimise row is raised over the head, and the
    // card, raised last, lies over both.
    buildShortcuts();
    buildMinimizeRow();
    m_card = new IdleDurationCard(this);
    m_card->raise();

    // The connections come after all the widgets are made, because their handlers use those
    // widgets without testing for them.
    connect(&model, &IdleViewModel::typeChanged, this, &IdleView::followType);
    connect(&model, &IdleViewModel::totalSecondChanged, this, &IdleView::followDuration);
    connect(&model, &IdleViewModel::isDraggingChanged, this,
            [this](bool dragging) { m_cardOffset.set(dragging ? cardDraggingOffset : cardHiddenOffset); });
    // The intention field and the project tag read their values through bindings, so a change made
    // elsewhere shows only once they are asked to sync.
    connect(&model, &IdleViewModel::taskNameChanged, this, [this] { ui::scheduleSync(m_intentionInput); });
    connect(&services.appState, &AppState::showTaskSuggestionInputChanged, this,
            [this] { ui::scheduleSync(m_intentionInput); });
    connect(&services.projectService, &ProjectService::activeProjectChanged, this,
            [this] { ui::scheduleSync(m_projectTag); });
    connect(&services.authMachineService, &AuthMachineService::stateChanged, this, &IdleView::followLogin);
    // Signals report only later changes, so the present state is read once here. Until then both
    // start buttons are in place and the clock and card are empty.
    followType();
    followDuration();
    followLogin();
}

IdleView::~IdleView() = default;

// Stacks the session indicator, the login notice, the heading, the project tag and the intention
// field from top to bottom. The login notice is a widget of its own so that followLogin can hide
// its text and button together.
QWidget* IdleView::buildHead()
{
    const ViewServices& services = m_context.services();
    auto* head = new QWidget(this);
    QVBoxLayout* layout = centredColumn(head, headSpacing);
    m_sessionIndicator =
        new SessionIndicatorContainer(services.managedObjectContext, m_context.clock(), m_context.scheduler(),
                                      services.sessionMachine, services.appTheme, head);
    layout->addWidget(m_sessionIndicator, 0, Qt::AlignHCenter);

    auto* titles = new QWidget(head);
    QVBoxLayout* titleLayout = centredColumn(titles, headSpacing);
    m_loginExpired = new QWidget(titles);
    QVBoxLayout* loginLayout = centredColumn(m_loginExpired, 0);
    ui::TextStyle expiredStyle = centredStyle(CONSTANT::FONT_SIZE::LG, DSGray());
    expiredStyle.fixedSizeVertical = true;
    loginLayout->addWidget(new ui::Text(localizedString(QStringLiteral("$login_expired")), expiredStyle), 0,
                           Qt::AlignHCenter);
    // The callbacks below capture this reference, and projects and model further down, by
    // reference. That binds them to the services themselves and not to the locals, so they stay
    // valid after this method returns for as long as the services live.
    AppState& appState = services.appState;
    loginLayout->addWidget(
        new SmallButton(
            m_context.animator(), services.appTheme,
            {.type = SmallButtonType::Primary,
             .size = SmallButton::SizeVariant::base,
             .text = QStringLiteral("$login"),
             .action = [&appState] { appState.navigateToActiveMenu(MainMenuSelector::Account()); }}),
        0, Qt::AlignHCenter);
    titleLayout->addWidget(m_loginExpired, 0, Qt::AlignHCenter);
    m_title = new ui::Text(localizedString(QStringLiteral("$whats_your_focus")),
                           centredStyle(CONSTANT::FONT_SIZE::XXXL, DSBlack()), titles);
    titleLayout->addWidget(m_title, 0, Qt::AlignHCenter);
    layout->addWidget(titles, 0, Qt::AlignHCenter);

    ProjectService& projects = services.projectService;
    // The tag only shows the active project: the binding's setter does nothing, and a click opens
    // the project list, whose choice comes back through the project service.
    m_projectTag = m_context.builders().projectTagItemWithKeyboardShortcut.build(
        m_context, head,
        {.color = DSBlack(),
         .hovered = false,
         .project = {[&projects] { return projects.activeProject(); }, [](const Project&) {}},
         .action = [this] { presentProjectList(); }});
    layout->addWidget(m_projectTag, 0, Qt::AlignHCenter);

    IdleViewModel& model = services.idleViewModel;
    TaskSuggestionInputArgs input;
    // The field's open state lives in AppState, not in the field. That lets showEvent close it and
    // the project list open it without touching the widget.
    input.isActive = {[&appState] { return appState.showTaskSuggestionInput(); },
                      [&appState](const bool& active) { appState.setShowTaskSuggestionInput(active); }};
    input.text = {[&model] { return model.taskName(); },
                  [&model](const QString& text) { model.setTaskName(text); }};
    input.options.onSetTypingDuration = [this](const DurationSuggestionBoxVariant& variant) {
        onSetTypingDuration(variant);
    };
    // The entered text is ignored because handleSubmit takes the name from the model, which the
    // text binding above writes.
    input.options.onEnter = [this](const QString&) { handleSubmit(Source::IdleViewKeyboardShortcut); };
    // Only the suggestion's project is used here, in the same way as for a project suggestion.
    input.options.onSuggestionClick = [this](const TaskSuggestionInput::SessionSuggestion& suggestion) {
        onProjectChosen(suggestion.project);
    };
    input.options.onProjectSuggestionClick = [this](const Project& project) { onProjectChosen(project); };
    input.options.styling = TypeaheadInputStyling::base();
    input.disableKSEscapeWhen = {KSDisableVariant::overlayViewIsShown()};
    m_intentionInput = m_context.builders().taskSuggestionInput.build(m_context, head, input);
    tutorial(m_intentionInput, TutorialItemKey::setIntention, services.tutorialManager);
    layout->addWidget(m_intentionInput);
    return head;
}

QWidget* IdleView::buildUnderDial()
{
    auto* under = new QWidget(this);
    QVBoxLayout* layout = centredColumn(under, headSpacing);
    // The clock and the pill are made without text; followDuration fills them before the
    // constructor ends.
    m_clock = new RemainingTimeView({.isRedBackground = false, .interval = {}, .description = {}}, under);
    layout->addWidget(m_clock, 0, Qt::AlignHCenter);
    layout->addSpacing(8);
    m_timesPill = new BasePillText({.variant = BasePillTextVariant::Normal}, under);
    layout->addWidget(m_timesPill, 0, Qt::AlignHCenter);
    return under;
}

// Both buttons are built up front and followType shows one of them, so a change of kind makes no
// new widgets. They can share one action because handleSubmit looks up the kind when it runs.
QWidget* IdleView::buildStartButtons()
{
    const ViewServices& services = m_context.services();
    auto* box = new QWidget(this);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, startButtonBottomPadding);
    // This helper borrows the locals by reference, which is fine as it is called only within this
    // method. The action it stores captures just the screen.
    const auto button = [&](const QString& text) {
        auto* start = new MainButton(m_context.animator(), services.appTheme,
                                     {.text = text,
                                      .isLoading = false,
                                      .action = [this] { handleSubmit(Source::IdleViewStartButton); },
                                      .extended = false,
                                      .renderShadow = true},
                                     box);
        layout->addWidget(start, 0, Qt::AlignHCenter);
        return start;
    };
    m_startSession = button(QStringLiteral("$start_session"));
    m_startRest = button(QStringLiteral("$start_rest"));
    return box;
}

void IdleView::buildShortcuts()
{
    const AppState& appState = m_context.services().appState;
    // A shortcut needs a widget to hang on, so each chord gets its own child of one pixel. It sits
    // outside the layout, takes no room in the column and is deleted with the screen.
    const auto key = [&](KSModifier modifier, std::optional<KSDisableList> disableWhen,
                         std::function<void()> action) {
        auto* button = new QWidget(this);
        button->setFixedSize(1, 1);
        applyKS(modifier, button, appState, std::move(disableWhen), std::move(action));
    };
    // Submitting is turned off while an overlay is shown, so the chord does not start a session
    // behind it.
    key(KSModifier::KSCommandEnter, KSDisableList{KSDisableVariant::overlayViewIsShown()},
        [this] { handleSubmit(Source::IdleViewKeyboardShortcut); });
    key(KSModifier::KSCommandShiftComma, std::nullopt, [this] { decrementBy5(); });
    key(KSModifier::KSCommandShiftDot, std::nullopt, [this] { incrementBy5(); });
}

void IdleView::buildMinimizeRow()
{
    const ViewServices& services = m_context.services();
    if (services.featureFlagManager.isTodoEnabled())
        return;
    m_minimizeRow = new QWidget(this);
    auto* row = new QHBoxLayout(m_minimizeRow);
    row->setContentsMargins(minimizeRowPadding, 0, minimizeRowPadding, 0);
    // Made without a parent; adding it to the row's layout below gives it one.
    auto* minimize = new MinimizeMacOSButton(m_context.animator(), services.miniPlayerViewModel, false);
    tutorial(minimize, TutorialItemKey::miniPlayer, services.tutorialManager);
    row->addWidget(minimize);
    row->addStretch();
    m_minimizeRow->raise();
}

MainButton* IdleView::startButton() const
{
    return m_context.services().idleViewModel.type() == BaseType::session ? m_startSession : m_startRest;
}

void IdleView::track(UsageInstrumentation::EventName name, QVariantMap properties)
{
    m_context.services().instr.track(name, properties);
}

// Starts what the model describes, whoever asked; source only labels the usage event. The event is
// sent only when the service reports that it started, so a refused start leaves no trace in the
// usage data.
void IdleView::handleSubmit(Source source)
{
    const ViewServices& services = m_context.services();
    IdleViewModel& model = services.idleViewModel;
    const QVariantMap properties{{QStringLiteral("source"), toString(source)}};
    if (model.type() == BaseType::session) {
        StartSessionParams params;
        params.variant = StartSessionParams::Variant::free;
        params.title = model.taskName();
        params.durationSecond = model.totalSecond();
        params.skipBreathe = false;
        if (services.sessionTimerService.startSession(params))
            track(UsageInstrumentation::EventName::StartSession, properties);
    }
    if (model.type() == BaseType::rest) {
        if (services.sessionTimerService.startBreak({model.taskName(), model.totalSecond(), false}))
            track(UsageInstrumentation::EventName::TakeABreak, properties);
    }
}

// The service changes the duration and tells whether it did; if not, there is nothing to record.
// The kind is read after the step, so if a step changes it, the event names the new one.
void IdleView::incrementBy5()
{
    const ViewServices& services = m_context.services();
    if (!services.sessionTimerService.incrementBy5())
        return;
    const bool session = services.idleViewModel.type() == BaseType::session;
    track(session ? UsageInstrumentation::EventName::IncrementSessionBy
                  : UsageInstrumentation::EventName::IncrementBreakBy,
          {{QStringLiteral("minutes"), minutesPerStep},
           {QStringLiteral("source"), toString(Source::IdleViewKeyboardShortcut)}});
}

// Mirrors incrementBy5, with the same rule that the kind is read after the step.
void IdleView::decrementBy5()
{
    const ViewServices& services = m_context.services();
    if (!services.sessionTimerService.decrementBy5())
        return;
    const bool session = services.idleViewModel.type() == BaseType::session;
    track(session ? UsageInstrumentation::EventName::DecrementSessionBy
                  : UsageInstrumentation::EventName::DecrementBreakBy,
          {{QStringLiteral("minutes"), minutesPerStep},
           {QStringLiteral("source"), toString(Source::IdleViewKeyboardShortcut)}});
}

// Called for each move of the dial. Raising the dragging flag brings the card into view. The kind
// travels in type and the model gets only the size of the duration, so -300 and 300 both arrive as
// 300 seconds.
void IdleView::onDragChange(qint64 seconds, BaseType type)
{
    IdleViewModel& model = m_context.services().idleViewModel;
    model.setIsDragging(true);
    model.setType(type);
    model.sendDrag(std::abs(seconds));
}

// The seconds are not needed, since the last move has already left the duration in the model. The
// kind is set before the automatic start because handleSubmit chooses between session and break by
// it.
void IdleView::onDragEnd(qint64, BaseType type)
{
    const ViewServices& services = m_context.services();
    services.idleViewModel.setIsDragging(false);
    services.idleViewModel.setType(type);
    if (services.appState.autoStartFocusOnDragEnd())
        handleSubmit(Source::IdleViewRotatingHand);
}

void IdleView::onSetTypingDuration(const DurationSuggestionBoxVariant& variant)
{
    // Fractions are dropped towards zero: 90.7 becomes 90 and -90.7 becomes -90.
    const double seconds = std::trunc(variant.totalSecond());
    // A duration past what 64 bits hold (or no number at all) is not a duration: ignore it.
    constexpr double limit = 0x1p63;
    // 2^63 has an exact double but is one more than the largest qint64, so the upper bound itself
    // is refused, while -2^63 fits and passes. Converting a value outside this range would be
    // undefined behaviour, so the test has to come before the cast. NaN and the infinities fail
    // isfinite.
    if (!std::isfinite(seconds) || seconds >= limit || seconds < -limit)
        return;
    m_context.services().idleViewModel.updateTotalSecond(
        qint64(seconds), variant.isSession() ? BaseType::session : BaseType::rest);
}

void IdleView::onProjectChosen(const Project& project)
{
    m_context.services().projectService.setActiveProject(project);
}

void IdleView::presentProjectList()
{
    const ViewServices& services = m_context.services();
    // The list may outlive this screen and the services it names.
    const QPointer<ProjectService> projects(&services.projectService);
    const QPointer<AppState> appState(&services.appState);
    // The callback captures the two guarded pointers and not this, so it still works after the
    // screen is gone. A guard turns null when its service is deleted, and that half of the work is
    // then skipped.
    services.appState.navigateToSheet(SheetType::projectList(
        [projects, appState](const Project& project) {
            if (projects)
                projects->setActiveProject(project);
            // Goes through the same flag that the intention field's isActive binding reads, so the
            // field opens by way of the app state's signal.
            if (appState && appState->automaticallyFocusOnIntentionFieldWhenChoosingCategory())
                appState->setShowTaskSuggestionInput(true);
        },
        {}, {}));
}

// Swaps the start buttons and springs the screen's colour between full (1) for a session and grey
// (0) for a break. It ends with followDuration because the card's caption depends on the kind as
// well.
void IdleView::followType()
{
    const bool session = m_context.services().idleViewModel.type() == BaseType::session;
    m_startSession->setVisible(session);
    m_startRest->setVisible(!session);
    m_saturation.set(session ? 1 : 0);
    followDuration();
}

// Writes the duration and the times everywhere they appear. The clock is read once, so the pill
// and the card agree: with 1500 seconds at 10:00 both run from 10:00 to 10:25.
void IdleView::followDuration()
{
    const IdleViewModel& model = m_context.services().idleViewModel;
    const qint64 total = std::abs(model.totalSecond());
    const QDateTime now = m_context.clock().now();
    m_clock->setInterval(clockString(total));
    m_timesPill->setText(localizedStringTime(now) + QStringLiteral(" → ") +
                         localizedStringTime(now.addSecs(total)));
    // Both buttons are updated, not just the visible one, so the state is already right when
    // followType swaps them.
    m_startSession->setIsDisabled(total == 0);
    m_startRest->setIsDisabled(total == 0);
    m_card->mirror(model.type(), total, now);
}

// Keeps the shown times current by waiting for the next full minute, refreshing and then arming
// itself again. The chain starts in showEvent and ends when hideEvent cancels m_nextMinute.
void IdleView::followClockMinute()
{
    const qint64 now = m_context.clock().now().toMSecsSinceEpoch();
    constexpr qint64 minute = 60'000;
    // At 45 seconds past the minute this waits 15,000 ms; exactly on the minute it waits a full
    // 60,000, so the wait is never 0 and cannot spin. The added minute handles times before 1970,
    // where % gives a negative rest: -15,000 becomes 45,000, and the wait is again 15,000.
    const qint64 untilNextMinute = minute - ((now % minute) + minute) % minute;
    // Precise: a coarse timer may fire seconds early and show the old minute a while longer.
    m_nextMinute = m_context.scheduler().after(
        std::chrono::milliseconds(untilNextMinute),
        [this] {
            followDuration();
            followClockMinute();
        },
        TimerPrecision::Precise);
}

void IdleView::followLogin()
{
    m_loginExpired->setVisible(m_context.services().authMachineService.state().isExpired());
}

// Places the widgets that no layout manages, so it has to run on each resize and each step of the
// card's animation. The row spans the full width at the top.
void IdleView::placeOverlays()
{
    if (m_minimizeRow)
        m_minimizeRow->setGeometry(0, 0, width(), m_minimizeRow->sizeHint().height());
    const QSize card = IdleDurationCard::cardSize;
    // The card is centred across: in a screen 800 wide it starts at (800 - 300) / 2 = 250. Its
    // height on the screen is the animated offset rounded to a whole pixel, which slides it in and
    // out.
    m_card->setGeometry((width() - card.width()) / 2, int(std::lround(m_cardOffset.value())), card.width(),
                        card.height());
}

void IdleView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeOverlays();
}

// A spontaneous show comes from the window system, as when a minimised window returns. The screen
// never left in the program's own terms, so the open intention field is kept and the minute timer,
// which hideEvent left running, is not started again.
void IdleView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    AppState& appState = m_context.services().appState;
    // Arriving at the screen resets two shared flags: shortcuts work again and the intention field
    // starts closed.
    appState.setTemporarilyDisableKeyboardShortcut(false);
    appState.setShowTaskSuggestionInput(false);
    // The times may have moved on while the screen was away.
    followDuration();
    followClockMinute();
}

void IdleView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Matches showEvent: only a hide made by the program stops the minute timer, since only such a
    // hide is followed by a show that starts it again.
    if (!event->spontaneous())
        m_nextMinute.cancel();
}

} // namespace kairu
