/*
 * Lays out the reflection form and ties each control to the object that owns its value. Notes and
 * intention are written to the session engine, the category to the project service, dates to the
 * date model and pauses to the reflection model; the view itself keeps little more than the typed
 * intention and its focus flag. Changes come back as signals, which refresh the footer or schedule
 * a sync so that bound fields read their values again. Submitting is handed to the form model,
 * which is told when the view appears and disappears.
 */
#include "gui/todo/ReflectionView.h"

#include "app/design/Constant.h"
#include "app/design/Palette.h"
#include "app/engine/ActiveSessionRepresentable.h"
#include "app/engine/CountdownTimer.h"
#include "app/engine/SessionTimerServicable.h"
#include "app/engine/machine/SessionMachineService.h"
#include "app/growth/types/Instrumentable.h"
#include "app/input/RenderSuggestionVariant.h"
#include "app/input/TypeaheadInputStyling.h"
#include "app/main/DatePickerModel.h"
#include "app/main/ReflectionFormModel.h"
#include "app/main/types/SheetType.h"
#include "app/settings/appstate/AppState.h"
#include "app/store/ProjectService.h"
#include "app/todo/ReflectionViewModel.h"
#include "gui/design/Animations.h"
#include "gui/design/Divider.h"
#include "gui/design/ExpandingSlot.h"
#include "gui/design/FormItem.h"
#include "gui/design/Header.h"
#include "gui/design/KeyboardShortcuts.h"
#include "gui/design/MainButton.h"
#include "gui/design/ProjectTagItemWithKeyboardShortcutArgs.h"
#include "gui/design/Tappable.h"
#include "gui/design/TextArea.h"
#include "gui/design/WarningMessage.h"
#include "gui/design/XButton.h"
#include "gui/main/TimerScreenParts.h"
#include "gui/shell/ViewBuilderArgs.h"
#include "gui/shell/ViewBuilders.h"
#include "gui/shell/ViewContext.h"
#include "gui/todo/MoodEmojiPicker.h"
#include "gui/todo/ReflectionTimerRemainingView.h"
#include "gui/todo/ReflectionViewDurationFormEditor.h"
#include "platform/time/Clock.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Sync.h"
#include "platform/ui/Text.h"
#include "platform/ui/Theme.h"
#include <QHBoxLayout>
#include <QMouseEvent>

#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>
#include <memory>

namespace kairu {

namespace {

// With the side padding taken off both edges, a row in the column is at most 420 - 2 * 32 = 356
// pixels wide.
constexpr int columnWidth = 420;
constexpr int sidePadding = 32;
constexpr int closeInset = 24;

} // namespace

// A click counts on release and only if the pointer is still inside, so dragging off the row
// cancels it. The callback stays the last step: for the focus row it replaces the slot's content,
// and code added after it could not count on the row still being there.
void ClickableRow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onClick)
        onClick();
}

ReflectionView::ReflectionView(const ViewContext& context, ReflectionViewModel& model, QWidget* parent)
    : ReflectionView(context, model, DatePickerModel::shared(), parent)
{
}

// The order of the steps matters. The form model comes first because the mood picker, the focus
// row and the footer read it; the rows and the footer follow; the signals are connected last, so
// that a change made during the set-up cannot reach refreshFooter before the button and the
// warning exist.
ReflectionView::ReflectionView(const ViewContext& context, ReflectionViewModel& model,
                               DatePickerModel& datePickerModel, QWidget* parent)
    : QWidget(parent), m_context(context), m_model(model), m_datePickerModel(datePickerModel)
{
    setObjectName(QStringLiteral("ReflectionView"));
    const ViewServices& services = context.services();
    SessionMachineService& store = services.sessionMachine;
    // Owned by the view as a QObject child, so it is still alive when the destructor's body calls
    // it.
    m_form = new ReflectionFormModel({store, services.countdownTimer, datePickerModel, model,
                                      services.appState, services.projectService,
                                      services.sessionTimerService, services.instr, context.clock()},
                                     this);
    // Runs before any widget reads the form, so the mood picker, the duration text and the footer
    // start from the state it leaves.
    m_form->handleOnAppear();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // The page follows the width of the viewport, which is why the horizontal bar can stay off;
    // only the height scrolls.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Neither the viewport nor the page fills its background, so the colour painted in paintEvent
    // shows through.
    scroll->viewport()->setAutoFillBackground(false);
    auto* page = new QWidget(scroll);
    page->setAutoFillBackground(false);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 72, 0, 0);
    auto* column = new QWidget(page);
    column->setMaximumWidth(columnWidth);
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(12);
    columnLayout->addWidget(Header(QStringLiteral("$what_have_you_learned_in_this_session"),
                                   QStringLiteral("$lets_pause_and_reflect")));
    // Picking a mood changes only the form; it does not postpone the automatic submission.
    m_moodPicker = new MoodEmojiPicker(
        context.animator(), ui::Binding<SessionTaskType>::to(m_form->sessionTaskTypeRef()), column);
    auto* moodRow = new QHBoxLayout;
    moodRow->setContentsMargins(sidePadding, 0, sidePadding, 0);
    moodRow->addWidget(m_moodPicker);
    columnLayout->addLayout(moodRow);
    buildCategoryRow(column, columnLayout);
    buildIntentionRow(column, columnLayout);
    // The focus row: the length at a glance until clicked, then the editor for good.
    auto* focusRow = new QHBoxLayout;
    focusRow->setContentsMargins(sidePadding, 0, sidePadding, 0);
    m_focusSlot = new ExpandingSlot(context.animator(), column);
    // The last callback clears both pointers as the row goes, because refreshFooter tests
    // m_durationText before writing to it and would otherwise use a deleted text.
    m_focusSlot->setContent({QStringLiteral("row"),
                             [this] { return buildFocusRow(); },
                             {},
                             [this] {
                                 m_focusRow = nullptr;
                                 m_durationText = nullptr;
                             }});
    focusRow->addWidget(m_focusSlot);
    columnLayout->addLayout(focusRow);

    // The notes have no copy in this view: the field reads them from the engine and writes each
    // edit back, with only the notes filled in. The lambdas capture the service that the local
    // reference names, not the local itself, so they remain valid after the constructor returns.
    m_notes = new TextArea(context.scheduler(),
                           {.placeholder = QStringLiteral("$write_your_learning"),
                            .text = {[&store] { return store.formReflectNotes(); },
                                     [&store](const QString& notes) {
                                         store.updateFreeActiveSession(
                                             {.name = std::nullopt, .project = std::nullopt, .notes = notes});
                                     }}},
                           column);
    m_notes->setMinimumHeight(180);
    m_notes->setMaximumHeight(240);
    auto* notesRow = new QHBoxLayout;
    notesRow->setContentsMargins(sidePadding, 0, sidePadding, 0);
    notesRow->addWidget(m_notes);
    columnLayout->addLayout(notesRow);
    pageLayout->addWidget(column, 0, Qt::AlignHCenter);
    pageLayout->addStretch(1);
    scroll->setWidget(page);
    layout->addWidget(scroll, 1);

    // The divider and the footer belong to the outer layout, not to the scrolled page, so they
    // stay in view however long the form gets.
    layout->addWidget(new Divider(this));
    m_footer = new QHBoxLayout;
    m_footer->setContentsMargins(sidePadding, 8, sidePadding, 16);
    // The button and the warning share the left end of the footer; refreshFooter shows one of them
    // at a time.
    m_submit = new MainButton(context.animator(), services.appTheme,
                              {.text = QStringLiteral("$submit_session"),
                               .action = [this] { handleSubmit(); },
                               .extended = true,
                               .renderShadow = true},
                              this);
    m_warning = new WarningMessage(DisplayText::verbatim(RenderPauses::warningTitle()), this);
    m_footer->addWidget(m_submit);
    m_footer->addWidget(m_warning);
    m_footer->addStretch(1);
    m_countdown = new ReflectionTimerRemainingView(model, this);
    m_footer->addWidget(m_countdown);
    layout->addLayout(m_footer);

    // The shortcut takes the same path as the button, so a change to submitting belongs in
    // handleSubmit rather than in either caller.
    bindHiddenKey(this, services.appState, KSModifier::KSCommandEnter, KSDisableList{},
                  [this] { handleSubmit(); });

    // The setting is read once, while the form is built; if it changes later, the button neither
    // appears nor goes. When breaks start by themselves m_close stays null, which resizeEvent has
    // to allow for.
    if (!services.appState.autoBreakMode()) {
        m_close = new XButton(context.animator(),
                              {.radius = 32, .action = [&store] { store.transition(SessionState::session); }},
                              this);
        // The button is in no layout: it floats over the scroll area, and resizeEvent gives it its
        // place.
        m_close->raise();
    }

    // Armed while shown; the form's own set-up above is not an edit.
    m_form->appear();
    // The connections below report only later changes, so the footer is brought up to date once by
    // hand.
    refreshFooter();
    // The pauses, either end of the session and its length can each decide whether a pause falls
    // outside the session, so all four lead to the same check.
    connect(&model, &ReflectionViewModel::pausesChanged, this, &ReflectionView::refreshFooter);
    connect(&datePickerModel, &DatePickerModel::startDateChanged, this, &ReflectionView::refreshFooter);
    connect(&datePickerModel, &DatePickerModel::endDateChanged, this, &ReflectionView::refreshFooter);
    connect(&datePickerModel, &DatePickerModel::hourMinDurationChanged, this, &ReflectionView::refreshFooter);
    // The notes field is the context object here, as the tag is below, so the connection ends with
    // the widget it syncs.
    connect(&store, &SessionMachineService::formReflectNotesChanged, m_notes,
            [this] { ui::scheduleSync(m_notes); });
    connect(&services.projectService, &ProjectService::activeProjectChanged, m_categoryTag,
            [this] { ui::scheduleSync(m_categoryTag); });
    connect(&store, &SessionMachineObservable::activeSessionChanged, this,
            &ReflectionView::refreshIntentionRow);
    // The intention's suggestions fall over the rows under it.
    m_intentionRow->raise();
}

// Called by the slot when it needs the row. Ownership passes to the caller with the returned
// pointer; m_focusRow and m_durationText only observe, and the slot's callback set in the
// constructor clears them.
std::unique_ptr<QWidget> ReflectionView::buildFocusRow()
{
    auto row = std::make_unique<ClickableRow>();
    auto* focusContent = new QWidget;
    auto* focusLine = new QHBoxLayout(focusContent);
    focusLine->setContentsMargins(0, 0, 0, 0);
    ui::TextStyle durationStyle;
    durationStyle.size = CONSTANT::FONT_SIZE::LG;
    durationStyle.color = DSBlack();
    m_durationText = new ui::Text(m_form->durationText(), durationStyle, focusContent);
    ui::TextStyle caretStyle = durationStyle;
    caretStyle.color = DSLightGray();
    focusLine->addWidget(m_durationText);
    // The caret is plain text without a handler of its own; the click belongs to the whole row.
    focusLine->addWidget(new ui::Text(QStringLiteral("⌄"), caretStyle, focusContent));
    focusLine->addStretch(1);
    auto* focusRowLayout = new QVBoxLayout(row.get());
    focusRowLayout->setContentsMargins(0, 0, 0, 0);
    focusRowLayout->addWidget(new FormItem({.label = QStringLiteral("$focus")}, focusContent, row.get()));
    row->onClick = [this] { expandDurationEditor(); };
    m_focusRow = row.get();
    return row;
}

// The row only displays the active project. A choice takes the longer way: openCategoryList shows
// the sheet, chooseCategory stores the project in the service, and the service's signal makes the
// tag read it again.
void ReflectionView::buildCategoryRow(QWidget* column, QVBoxLayout* columnLayout)
{
    ProjectService& projects = m_context.services().projectService;
    ProjectTagItemWithKeyboardShortcutArgs args;
    args.color = DSBlack();
    // The setter is empty because the project is changed through chooseCategory, not by the tag.
    args.project = {[&projects] { return projects.activeProject(); }, [](const Project&) {}};
    args.action = [this] { openCategoryList(); };
    m_categoryTag = m_context.builders().projectTagItemWithKeyboardShortcut.build(m_context, nullptr, args);
    m_categoryRow = new FormItem({.label = QStringLiteral("$category")}, m_categoryTag, column);
    m_categoryRow->setCursor(Qt::PointingHandCursor);
    // The whole row opens the list, not only the tag.
    sheetTappable(m_categoryRow, [this] { openCategoryList(); });
    auto* row = new QHBoxLayout;
    row->setContentsMargins(sidePadding, 0, sidePadding, 0);
    row->addWidget(m_categoryRow);
    columnLayout->addLayout(row);
}

// Two values are kept in step here: the engine's task, which is trimmed, and m_typedTask, which is
// the text exactly as typed. The field shows the typed one for as long as both agree after
// trimming.
void ReflectionView::buildIntentionRow(QWidget* column, QVBoxLayout* columnLayout)
{
    const ViewServices& services = m_context.services();
    SessionMachineService& store = services.sessionMachine;
    ProjectService& projects = services.projectService;
    // Starting from the engine's task makes the two agree, so the first write-back of an untouched
    // field is not taken for an edit.
    m_typedTask = store.mainTask();
    TaskSuggestionInputArgs input;
    // The field reports gaining and losing the keyboard through this flag, and the view sets the
    // same flag to ask for the focus.
    input.isActive = {[this] { return m_showTask; }, [this](const bool& active) { m_showTask = active; }};
    input.text = {[this, &store] {
                      // What the user typed while the engine holds it; the engine's own once it changed it.
                      const QString task = store.mainTask();
                      // With "read " typed and "read" in the engine, the field keeps its trailing
                      // space; if the engine's task becomes "write", the trimmed texts differ and
                      // the field shows "write".
                      return m_typedTask.trimmed() == task ? m_typedTask : task;
                  },
                  [this, &store](const QString& text) {
                      // A field writing back what it shows is no edit: the automatic submission keeps its
                      // time.
                      if (text == m_typedTask && text.trimmed() == store.mainTask())
                          return;
                      // Stored before the engine is told. The update may make the field read its
                      // text again, and a comparison with the previous typed text would then fail
                      // and drop the trailing space.
                      m_typedTask = text;
                      store.updateFreeActiveSession(
                          {.name = text, .project = std::nullopt, .notes = std::nullopt});
                  }};
    // A suggestion carries the project it was used with, so picking one also switches the
    // category, and the tag above follows through the service's signal.
    input.options.onSuggestionClick = [&projects](const TaskSuggestionInput::SessionSuggestion& suggestion) {
        projects.setActiveProject(suggestion.project);
    };
    input.options.onProjectSuggestionClick = [&projects](const Project& project) {
        projects.setActiveProject(project);
    };
    input.options.styling = TypeaheadInputStyling::empty();
    input.options.textAlignment = Qt::AlignLeading;
    input.options.renderSuggestionVariant = RenderSuggestionVariant::popover;
    input.options.popoverShown = false;
    m_intention = m_context.builders().taskSuggestionInput.build(m_context, nullptr, input);
    m_intentionRow = new FormItem({.label = QStringLiteral("$intent")}, m_intention, column);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(sidePadding, 0, sidePadding, 0);
    row->addWidget(m_intentionRow);
    columnLayout->addLayout(row);
    // Sets the first visibility; afterwards the activeSessionChanged signal does it.
    refreshIntentionRow();
}

// Runs at the end of the row's set-up and on each change of the active session, so the row can
// come and go while the form is open.
void ReflectionView::refreshIntentionRow()
{
    // A session bound to a todo has its todo's title, not an intention of its own.
    const bool free =
        dynamic_cast<const FreeActiveSession*>(m_context.services().sessionMachine.activeSession().get());
    // A hidden field must not keep its claim to the keyboard, so the flag is dropped before the
    // sync that makes the field read it.
    m_intentionRow->setVisible(free);
    if (!free)
        m_showTask = false;
    ui::scheduleSync(m_intention);
}

void ReflectionView::openCategoryList()
{
    // The sheet keeps the callback and may outlast the form; the guarded pointer turns a late
    // choice into nothing instead of a call on a deleted view.
    const QPointer<ReflectionView> self(this);
    m_context.services().appState.navigateToSheet(SheetType::projectList(
        [self](const Project& project) {
            if (self)
                self->chooseCategory(project);
        },
        {}, {}));
}

// The project is stored in every case. Moving on to the intention field is extra, and depends on
// the setting and on the row being there for this session.
void ReflectionView::chooseCategory(const Project& project)
{
    const ViewServices& services = m_context.services();
    services.projectService.setActiveProject(project);
    if (!services.appState.automaticallyFocusOnIntentionFieldWhenChoosingCategory() ||
        !m_intentionRow->isVisibleTo(this))
        return;
    // Asks for the focus at once; the delayed call below repeats the request because the blur in
    // between resets the flag.
    m_showTask = true;
    ui::scheduleSync(m_intention);
    // The list gives the keyboard back as it leaves, which the field reports as a blur on the next turn; the
    // focus is given after that.
    m_focusIntention = m_context.scheduler().after(Scheduler::Duration::zero(), [this] {
        // By now the blur has put the flag back to false through the field's isActive binding, so
        // it has to be set again before the sync.
        m_showTask = true;
        ui::scheduleSync(m_intention);
    });
}

// The body runs before QWidget deletes the children, so the form model can still be called here.
ReflectionView::~ReflectionView()
{
    // A surface shown meanwhile may have armed the model again; its countdown goes on.
    m_form->disappear();
}

// Shows either the submit button or the warning, depending on whether the form finds a pause
// outside the session. The duration text is updated along the way, since the same date signals
// change it.
void ReflectionView::refreshFooter()
{
    const bool outside = m_form->hasPauseOutsideBound();
    m_warning->setVisible(outside);
    m_submit->setVisible(!outside);
    m_submit->setEnabled(!outside);
    // Null once the editor has taken the row's place; the editor then shows the length itself.
    if (m_durationText)
        m_durationText->setText(m_form->durationText());
}

// Goes one way only: nothing in the view puts the row back. A second call finds the editor in the
// slot and returns, so an edit under way is not replaced by a fresh editor.
void ReflectionView::expandDurationEditor()
{
    if (durationEditor())
        return;
    // With the short spring: the row gives way to the editor and what lies below slides down.
    newWithAnimation(m_context.animator().settings(), quickSpring(), [this] {
        m_focusSlot->setContent({QStringLiteral("editor"),
                                 [this] {
                                     // The editor gets the same two models as the form, so a
                                     // correction made in it reaches the footer through their
                                     // signals.
                                     return std::make_unique<ReflectionViewDurationFormEditor>(
                                         m_context, m_model, m_datePickerModel);
                                 },
                                 {},
                                 {}});
    });
}

// Asks the slot what it holds instead of keeping a pointer; while the row is there the cast gives
// null.
ReflectionViewDurationFormEditor* ReflectionView::durationEditor() const
{
    return qobject_cast<ReflectionViewDurationFormEditor*>(m_focusSlot->currentWidget());
}

// Visibility is judged relative to the form, so the answer also holds before the window is shown.
bool ReflectionView::isPauseWarningShown() const
{
    return m_warning->isVisibleTo(this);
}

void ReflectionView::handleSubmit()
{
    m_form->handleSubmit();
}

QDateTime ReflectionView::startDate() const
{
    return m_datePickerModel.startDate();
}

QDateTime ReflectionView::endDate() const
{
    return m_datePickerModel.endDate();
}

SessionTaskType ReflectionView::sessionTaskType() const
{
    return m_form->sessionTaskType();
}

void ReflectionView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // The colour is resolved at each paint rather than stored, and only the exposed area is
    // filled.
    painter.fillRect(event->rect(), ui::color(DSBackground(), this));
}

void ReflectionView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_close) {
        const QSize size = m_close->sizeHint();
        // Keeps the button 24 pixels from the top and right edges: in a form 800 wide, a button 64
        // wide starts at x = 800 - 24 - 64 = 712.
        m_close->setGeometry(width() - closeInset - size.width(), closeInset, size.width(), size.height());
    }
}

} // namespace kairu
