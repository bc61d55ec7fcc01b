#include "gui/input/ActivityTaskProvider.h"

#include "app/design/Constant.h"
#include "app/design/Palette.h"
#include "app/engine/ActiveSessionRepresentable.h"
#include "app/engine/SessionTimerServicable.h"
#include "app/engine/machine/SessionMachineService.h"
#include "app/growth/TutorialManager.h"
#include "app/model/Localization.h"
#include "app/settings/appstate/AppState.h"
#include "app/store/ProjectService.h"
#include "gui/design/KeyboardShortcuts.h"
#include "gui/design/Tappable.h"
#include "gui/design/TutorialTooltip.h"
#include "gui/design/UnderlinedText.h"
#include "gui/shell/ViewBuilders.h"
#include "gui/shell/ViewContext.h"
#include "platform/ui/Sync.h"
#include "platform/ui/Text.h"
#include "platform/ui/Theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace kairu {

namespace {

constexpr double onColourLinkOpacity = 0.8;
constexpr double linkOpacity = 0.7;

// The break screens and an ended focus are drawn on a solid colour.
bool onColour(SessionState state)
{
    // Decides between white and the theme's colours for the tag, the intention and its link.
    // taskStyling() tests its own set of states for the field, so a new coloured state has to be
    // considered in both.
    return state == SessionState::rest || state == SessionState::rest_end ||
           state == SessionState::session_end;
}

} // namespace

ActivityTaskProvider::ActivityTaskProvider(const ViewContext& context, QWidget* parent)
    : QWidget(parent), m_context(context)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setAlignment(Qt::AlignTop);
    const ViewServices& services = context.services();
    // One slot serves all three signals because follow() takes nothing from them and reads the
    // current state itself, so it doesn't matter which arrives first.
    connect(&services.sessionMachine, &SessionMachineObservable::stateChanged, this,
            &ActivityTaskProvider::follow);
    connect(&services.sessionMachine, &SessionMachineObservable::activeSessionChanged, this,
            &ActivityTaskProvider::follow);
    connect(&services.projectService, &ProjectService::activeProjectChanged, this,
            &ActivityTaskProvider::follow);
    m_taskName = services.sessionMachine.mainTask();
    // The connections report later changes only, so the session already running has to be picked
    // up by hand.
    follow();
}

ActivityTaskProvider::~ActivityTaskProvider()
{
    // Cut here, while m_taskName still exists; QObject would drop the connection only after the
    // members are gone. Disconnecting an empty connection is harmless.
    disconnect(m_subscription);
}

TypeaheadInputStyling ActivityTaskProvider::taskStyling(SessionState state)
{
    TypeaheadInputStyling styling;
    styling.paddingHorizontal = 12;
    styling.paddingVertical = 8;
    // The white background covers both end states and whatever restPossibleStates() holds; other
    // states get the app's background.
    const bool solid = state == SessionState::session_end || state == SessionState::rest_end ||
                       restPossibleStates().contains(state);
    styling.backgroundColor = solid ? DSWhite() : DSBackground();
    styling.borderColor = DSInput();
    styling.maxWidth = 320;
    styling.cornerRadius = 24;
    return styling;
}

// Enter and blur in the field both end up here, so it has to bear being called again with the same
// text.
void ActivityTaskProvider::handleSubmit(const QString& text)
{
    const ViewServices& services = m_context.services();
    // A refusal leaves the session as it was.
    (void)services.sessionTimerService.updateActiveSession(
        {.taskName = text, .project = services.projectService.activeProject(), .notes = std::nullopt});
}

// The project comes from the suggestion, not from the active one as in handleSubmit(), so choosing
// a past intention can change the category too.
void ActivityTaskProvider::handleSubmitSuggestion(const TaskSuggestionInput::SessionSuggestion& result)
{
    (void)m_context.services().sessionTimerService.updateActiveSession(
        {.taskName = result.suggestion, .project = result.project, .notes = std::nullopt});
}

// During a break the tag and the intention share one tip key. The answer depends on the state at
// the time of the call, which is why restyle() hands the keys to the tips again.
TutorialItemKey ActivityTaskProvider::categoryKey() const
{
    return restPossibleStates().contains(m_context.services().sessionMachine.state())
               ? TutorialItemKey::scheduleSessionAfterBreak
               : TutorialItemKey::changeCategory;
}

TutorialItemKey ActivityTaskProvider::intentionKey() const
{
    return restPossibleStates().contains(m_context.services().sessionMachine.state())
               ? TutorialItemKey::scheduleSessionAfterBreak
               : TutorialItemKey::changeIntention;
}

void ActivityTaskProvider::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A show event can come again without a hide in between; a second connection would run the
    // lambda twice for each change.
    if (m_subscription)
        return;
    SessionMachineService& machine = m_context.services().sessionMachine;
    // Changes made while the view was hidden were not followed, so the text is read afresh before
    // subscribing.
    m_taskName = machine.mainTask();
    // A session that has ended leaves m_taskName as it was, since only a session that exists
    // overwrites it.
    m_subscription = connect(&machine, &SessionMachineObservable::activeSessionChanged, this, [this] {
        if (const auto session = m_context.services().sessionMachine.activeSession())
            m_taskName = session->mainTask();
    });
}

void ActivityTaskProvider::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    disconnect(m_subscription);
    // With the connection empty again, the next showEvent() gets past its guard and subscribes
    // anew.
    m_subscription = {};
}

void ActivityTaskProvider::follow()
{
    const auto session = m_context.services().sessionMachine.activeSession();
    // A dynamic_cast of a null pointer gives null, so having no session falls through to
    // Kind::none without a check of its own.
    const Kind kind = dynamic_cast<const FreeActiveSession*>(session.get())   ? Kind::free
                      : dynamic_cast<const TodoActiveSession*>(session.get()) ? Kind::todo
                                                                              : Kind::none;
    if (kind == Kind::todo) {
        // The todo's row follows the todo as a whole.
        clear();
        m_kind = kind;
        m_body = new QWidget(this);
        auto* column = new QVBoxLayout(m_body);
        column->setContentsMargins(0, todoTopPadding, 0, 0);
        const auto& todo = static_cast<const TodoActiveSession&>(*session).todo;
        // Neither its box nor a click does anything here.
        m_todoRow = m_context.builders().todoActiveSessionView.build(m_context, m_body, {todo, {}, {}});
        column->addWidget(m_todoRow);
        layout()->addWidget(m_body);
        return;
    }
    // Only a change of kind rebuilds. A free session whose values change keeps its widgets, and
    // with them an intention field that is open; tearing it down on each signal would interrupt
    // typing.
    if (kind != m_kind) {
        clear();
        m_kind = kind;
        if (kind == Kind::free)
            buildFree();
    }
    // Runs for a body just built as well, because buildFree() leaves the intention without text or
    // colour.
    if (m_kind == Kind::free)
        restyle();
}

// Hides at once but deletes later, as the call may have started in a handler of one of these very
// widgets. The rest of the pointers are only nulled because their widgets are children of m_body
// and go with it.
void ActivityTaskProvider::clear()
{
    if (m_field) {
        m_field->hide();
        m_field->deleteLater();
    }
    m_field = nullptr;
    // Reset directly, not through setShowEditTaskName(false), which would show an intention button
    // that is about to go.
    m_showEditTaskName = false;
    if (m_body) {
        m_body->hide();
        m_body->deleteLater();
    }
    m_body = nullptr;
    m_tagSlot = nullptr;
    m_tag = nullptr;
    m_intentionButton = nullptr;
    m_intention = nullptr;
    m_editLink = nullptr;
    m_tagTip = nullptr;
    m_editTip = nullptr;
    m_todoRow = nullptr;
    m_kind = Kind::none;
}

void ActivityTaskProvider::buildFree()
{
    m_body = new QWidget(this);
    auto* column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(rowSpacing);
    m_tagSlot = new QWidget(m_body);
    auto* slot = new QHBoxLayout(m_tagSlot);
    slot->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_tagSlot, 0, Qt::AlignHCenter);

    m_intentionButton = new QWidget(m_body);
    auto* texts = new QVBoxLayout(m_intentionButton);
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(textSpacing);
    m_intention = new ui::Text({}, {}, m_intentionButton);
    m_editLink = new UnderlinedText(localizedString(QStringLiteral("$edit_session")), {}, m_intentionButton);
    texts->addWidget(m_intention);
    texts->addWidget(m_editLink, 0, Qt::AlignHCenter);
    // The tip is put on the link, though the click area is the whole button around it.
    m_editTip = tutorial(m_editLink, intentionKey(), m_context.services().tutorialManager);
    // Shared by the click and the shortcut, so both go through the tip first and open the field
    // only from its callback.
    const auto edit = [this] {
        m_context.services().tutorialManager.maybeShowTutorialPopup(intentionKey(),
                                                                    [this] { setShowEditTaskName(true); });
    };
    tappable(m_intentionButton, edit);
    // Ctrl+I lives on a button nobody sees (the key hides what it is put on); it goes with the intention.
    auto* key = new QPushButton(localizedString(QStringLiteral("$edit_session")), m_intentionButton);
    key->setFocusPolicy(Qt::NoFocus);
    key->setGeometry(0, 0, 1, 1);
    applyKS(KSModifier::KSCommandI, key, m_context.services().appState, std::nullopt, edit);
    column->addWidget(m_intentionButton);
    layout()->addWidget(m_body);
    // Also records m_tagOnColour, so the restyle() that follows finds the colour unchanged and
    // doesn't build the tag a second time.
    rebuildTag();
}

// Needs the widgets of buildFree(), so it may run only while the kind is free. It reads the state
// and texts anew on each call and keeps nothing but the tag's colour flag.
void ActivityTaskProvider::restyle()
{
    const ViewServices& services = m_context.services();
    const SessionState state = services.sessionMachine.state();
    const bool white = onColour(state);
    ui::TextStyle style;
    style.size = CONSTANT::FONT_SIZE::XXXL;
    style.color = white ? ui::NamedColor::fixed(Qt::white) : DSBlack();
    style.alignment = ui::TextAlignment::center;
    m_intention->setTextStyle(style);
    // The user's own text: drawn as typed, never looked up as a translation key.
    m_intention->setText(services.sessionMachine.displayedMainTaskName());
    ui::TextStyle link;
    link.size = CONSTANT::FONT_SIZE::XS;
    link.color = white ? ui::NamedColor::fixed(Qt::white).withOpacity(onColourLinkOpacity)
                       : DSDuplicateLightGray().withOpacity(linkOpacity);
    link.alignment = ui::TextAlignment::center;
    m_editLink->setTextStyle(link);
    m_editTip->setKey(intentionKey());
    if (m_tagTip)
        m_tagTip->setKey(categoryKey());
    // The tag gets its colour when it is built, so a change of colour means a new tag. Going from
    // a focus state to rest turns the flag from false to true and rebuilds; going from rest to
    // rest_end keeps it true, and the tag is only told to sync so that it shows the current
    // project.
    if (white != m_tagOnColour)
        rebuildTag();
    else if (m_tag)
        ui::scheduleSync(m_tag);
}

void ActivityTaskProvider::rebuildTag()
{
    const ViewServices& services = m_context.services();
    m_tagOnColour = onColour(services.sessionMachine.state());
    // There is no old tag on the first call from buildFree(). Later the old one is hidden straight
    // away so that it doesn't stand beside its successor until it is deleted.
    if (m_tag) {
        m_tag->hide();
        m_tag->deleteLater();
    }
    ProjectTagItemWithKeyboardShortcutArgs args;
    args.color = m_tagOnColour ? ui::NamedColor::fixed(Qt::white) : DSBlack();
    // The getter asks the service each time, so the tag needs no copy of the project. The setter
    // does nothing because a choice is made through the action below.
    args.hovered = false;
    args.project = {[&projects = services.projectService] { return projects.activeProject(); },
                    [](const Project&) {}};
    args.action = [this] { chooseCategory(); };
    m_tag = m_context.builders().projectTagItemWithKeyboardShortcut.build(m_context, m_tagSlot, args);
    m_tagSlot->layout()->addWidget(m_tag);
    // The tip is tied to the tag it was made for, so each new tag needs its own.
    m_tagTip = tutorial(m_tag, categoryKey(), services.tutorialManager);
    m_tag->show();
}

void ActivityTaskProvider::chooseCategory()
{
    const ViewServices& services = m_context.services();
    SessionTimerServicable& timer = services.sessionTimerService;
    AppState& appState = services.appState;
    // The category sheet runs the callback later, when this view may be gone. The guarded pointer
    // covers that, while the timer and the app state are held by reference and have to outlive the
    // sheet.
    const QPointer<ActivityTaskProvider> self(this);
    const auto pick = [&timer, &appState, self](const Project& project) {
        // A refused update ends here, so the intention field doesn't open for a category that was
        // not taken.
        if (!timer.updateActiveSession({.taskName = std::nullopt, .project = project, .notes = std::nullopt}))
            return;
        // Straight on to the intention, with the keyboard in it.
        if (appState.automaticallyFocusOnIntentionFieldWhenChoosingCategory() && self)
            self->setShowEditTaskName(true);
    };
    services.tutorialManager.maybeShowTutorialPopup(
        categoryKey(), [&appState, pick] { appState.navigateToSheet(SheetType::projectList(pick, {}, {})); });
}

// Unlike the callback in chooseCategory(), this doesn't open the intention field: it is called
// from that field, which is already open.
void ActivityTaskProvider::applyProject(const Project& project)
{
    (void)m_context.services().sessionTimerService.updateActiveSession(
        {.taskName = std::nullopt, .project = project, .notes = std::nullopt});
}

void ActivityTaskProvider::setShowEditTaskName(bool show)
{
    // The field reports back through its isActive binding, so a repeated value must stop here.
    // Without a free session there is no m_intentionButton to hide or show.
    if (show == m_showEditTaskName || m_kind != Kind::free)
        return;
    // Set before the field is built, because the field's isActive binding reads this flag.
    m_showEditTaskName = show;
    if (!show) {
        // The change may come from inside the field.
        if (m_field) {
            m_field->hide();
            m_field->deleteLater();
        }
        m_field = nullptr;
        m_intentionButton->show();
        return;
    }
    const ViewServices& services = m_context.services();
    TaskSuggestionInputArgs args;
    args.isActive = {[this] { return m_showEditTaskName; },
                     [this](const bool& value) { setShowEditTaskName(value); }};
    // The field edits m_taskName itself, the same string that the subscription of showEvent()
    // overwrites when the session changes.
    args.text = ui::Binding<QString>::to(m_taskName);
    args.options.onEnter = [this](const QString& text) { handleSubmit(text); };
    args.options.onBlur = [this](const QString& text) { handleSubmit(text); };
    args.options.onSuggestionClick = [this](const TaskSuggestionInput::SessionSuggestion& result) {
        handleSubmitSuggestion(result);
    };
    args.options.onProjectSuggestionClick = [this](const Project& project) { applyProject(project); };
    // Worked out once for each opening; restyle() doesn't touch a field that is already open.
    args.options.styling = taskStyling(services.sessionMachine.state());
    args.options.textAlignment = Qt::AlignLeading;
    args.options.makeFirstResponder = true;
    args.options.renderSuggestionVariant = RenderSuggestionVariant::popover;
    args.options.skipFirstFetchSuggestions = false;
    args.options.popoverShown = false;
    args.disableKSEscapeWhen = {};
    m_intentionButton->hide();
    m_field = m_context.builders().taskSuggestionInput.build(m_context, m_body, args);
    // The cast holds because buildFree() gave m_body a QVBoxLayout and the guard above lets only
    // free sessions through. The field lands below the hidden button and so takes its place.
    static_cast<QVBoxLayout*>(m_body->layout())->addWidget(m_field, 0, Qt::AlignHCenter);
    m_field->show();
}

} // namespace kairu
