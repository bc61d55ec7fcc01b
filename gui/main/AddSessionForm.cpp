/*
 * Builds the sheet for adding or editing a session record and keeps its widgets in step with an
 * AddSessionFormModel, which holds the values. Rows read and write the model through getter and
 * setter pairs; a change that other rows depend on also calls refresh, which sets what is visible,
 * asks the bound inputs to sync and ends in refreshFooter. Submitting and deleting go to the
 * model, and its outcome decides whether the sheet closes or is refreshed. The constructor must
 * build the rows, the wrapper and the category list before its first refresh, which uses them all.
 */
#include "gui/main/AddSessionForm.h"

#include "app/design/Constant.h"
#include "app/design/Palette.h"
#include "app/design/types/AlertType.h"
#include "app/design/types/ToastQueue.h"
#include "app/engine/machine/SessionMachineService.h"
#include "app/input/TypeaheadInputStyling.h"
#include "app/main/RenderPauses.h"
#include "app/main/types/SheetType.h"
#include "app/model/Localization.h"
#include "app/settings/appstate/AppState.h"
#include "app/store/ProjectService.h"
#include "app/sync/EventController.h"
#include "gui/design/ActivityIndicator.h"
#include "gui/design/AlertPresenter.h"
#include "gui/design/DSPicker.h"
#include "gui/design/DSToggle.h"
#include "gui/design/FormItem.h"
#include "gui/design/FormSheetNavigationWrapper.h"
#include "gui/design/FormStyles.h"
#include "gui/design/KeyboardShortcuts.h"
#include "gui/design/ModalPresenter.h"
#include "gui/design/Tappable.h"
#include "gui/design/TextArea.h"
#include "gui/design/ToastView.h"
#include "gui/design/WarningMessage.h"
#include "gui/design/XButton.h"
#include "gui/main/AutoUpdatedNearestSessionTaskFormItem.h"
#include "gui/main/DurationFormEditor.h"
#include "gui/main/SessionFormCategoryLabel.h"
#include "gui/main/TimerScreenParts.h"
#include "gui/main/WrapWithXCloser.h"
#include "gui/shell/ViewBuilders.h"
#include "gui/shell/ViewContext.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Sync.h"
#include "platform/ui/Text.h"

#include <QHBoxLayout>
#include <QMessageBox>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kairu {

namespace {

constexpr int kindPickerMaxWidth = 280;
constexpr int moodPadding = 16;
constexpr int notesMinHeight = 180;
constexpr int notesMaxHeight = 240;
constexpr int footerVerticalPadding = 8;
constexpr int footerHorizontalPadding = 32;
constexpr double createMoreScale = 0.7;

FormItem::Params rowParams(const QString& label)
{
    return {.label = label, .subtitle = std::nullopt, .fixedHeight = true, .withDivider = true};
}

AddSessionFormModel::Services modelServices(const ViewContext& context)
{
    const ViewServices& services = context.services();
    // The values are matched by position, so their order must follow that of the Services type.
    return {services.sessionTaskQueryService,
            services.sessionTaskCommandService,
            services.eventController,
            services.projectService,
            services.appState,
            services.sessionMachine,
            context.clock(),
            context.scheduler(),
            services.instr,
            services.popUpToastQueue};
}

ui::Text* text(const QString& key, qreal size, ui::FontWeight weight, const ui::NamedColor& color,
               QWidget* parent)
{
    ui::TextStyle style;
    style.size = size;
    style.weight = weight;
    style.color = color;
    style.lineLimit = 1;
    return new ui::Text(localizedString(key), style, parent);
}

} // namespace

AddSessionForm::AddSessionForm(const ViewContext& context, const QString& editedId, AddSessionFormType type,
                               std::optional<SessionTaskStruct> initialData,
                               std::optional<AddSessionFormSource> formSource,
                               const Project& initialSelectedProject, QWidget* parent)
    : QWidget(parent), m_context(context),
      m_model(std::make_unique<AddSessionFormModel>(
          modelServices(context), editedId, type, std::move(initialData), formSource, initialSelectedProject))
{
    setObjectName(QStringLiteral("AddSessionForm"));
    const ViewServices& services = context.services();
    // The guard runs on other screens' steps too; its alert shows here.
    m_model->onAlertRaised = [self = QPointer<AddSessionForm>(this)] {
        // The pointer is null once the form is gone, so a late call does nothing.
        if (self)
            self->showAlert();
    };
    // Comes after the alert callback is set, so an alert raised here is not lost, and before the
    // widgets are built, so the title and button text below are read from a model that has already
    // started.
    m_model->handleOnAppear();

    QWidget* editView = buildEditView();
    const ChromeEnvironment chrome{context.animator(), services.appTheme, services.appState};
    // The button's label is handed over once, here. Later refreshes change only the page title,
    // the close button's state and the primary button's state.
    m_wrapper = new FormSheetNavigationWrapper(
        chrome,
        {.topBarVariant = BarNavigationWrapperVariant::flexible,
         .bottomBarVariant = BarNavigationWrapperVariant::flexible,
         .pageTitle = m_model->title(),
         .primaryButton = PrimaryButtonVariant::button(
             m_model->primaryButtonText(), [this] { handleSubmit(); }, m_model->hasPauseOutsideBound()),
         .secondaryButton = SecondaryButtonVariant::content(buildSecondaryAction()),
         .closeButton = {.disabled = m_model->showSelectedProjectSelector,
                         .action = [this] { dismissThisScreen(); }},
         .background = nullptr,
         .content = editView},
        this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_wrapper);

    // Ctrl+Return saves from anywhere in the sheet; the model refuses while a pause is outside the session.
    bindHiddenKey(this, services.appState, KSModifier::KSCommandEnter, KSDisableList{},
                  [this] { handleSubmit(); });
    buildCategoryList();
    m_toasts = ToastHost::overForm(services.popUpToastQueue, context.animator(), this);

    const DatePickerModel& dates = m_model->model();
    // The duration editor works on this date model directly, so date changes reach the footer
    // through these two signals. Changed pauses come by another way, the editor's setter in
    // buildRows.
    connect(&dates, &DatePickerModel::startDateChanged, this, &AddSessionForm::refreshFooter);
    connect(&dates, &DatePickerModel::endDateChanged, this, &AddSessionForm::refreshFooter);
    refresh();
}

AddSessionForm::~AddSessionForm()
{
    // The model is still whole here. It is destroyed after this body, and the child widgets later
    // still, in the QWidget destructor, so a child's destructor must not use its bindings to the
    // model.
    m_model->handleOnDisappear();
}

QWidget* AddSessionForm::buildEditView()
{
    auto* view = new QWidget;
    // Fills the room between the bars; the rows scroll inside it.
    view->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    auto* stack = new QVBoxLayout(view);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);

    // While an edited record loads: only the spinner, centred.
    m_loading = new QWidget(view);
    auto* loading = new QVBoxLayout(m_loading);
    m_spinner = new ActivityIndicator(
        m_context.animator(), {ActivityIndicatorSize::small, ActivityIndicatorColor::default_}, m_loading);
    loading->addStretch(1);
    loading->addWidget(m_spinner, 0, Qt::AlignHCenter);
    loading->addStretch(1);
    stack->addWidget(m_loading);

    // The page and the spinner are neighbours in one stack, and refresh shows exactly one of them.
    m_page = new QWidget(view);
    auto* page = new QVBoxLayout(m_page);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    auto* scroll = new QScrollArea(m_page);
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the rows take the viewport's width; without it they would keep their own size while the
    // sheet grows.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(buildRows(scroll));
    page->addWidget(scroll, 1);
    // The footer lies outside the scroll area, so a warning stays in view however far the rows are
    // scrolled.
    m_footer = new QWidget(m_page);
    auto* footer = new QHBoxLayout(m_footer);
    footer->setContentsMargins(footerHorizontalPadding, footerVerticalPadding, footerHorizontalPadding,
                               footerVerticalPadding);
    page->addWidget(m_footer);
    stack->addWidget(m_page, 1);
    return view;
}

QWidget* AddSessionForm::buildRows(QWidget* parent)
{
    // The lambdas below capture this reference. That holds because m_model is set once, in the
    // constructor, and never replaced while the form lives.
    AddSessionFormModel& model = *m_model;
    auto* rows = new QWidget(parent);
    rows->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // 1. Kind.
    m_kindPicker = new DSPicker(DSPickerParams<AddVariant>{
        .title = QString(),
        .selection = {[&model] { return model.addVariant; },
                      [this](const AddVariant& variant) {
                          // The kind decides which rows show, so storing it is not enough.
                          // Choosing Rest makes refresh hide the mood, category and intention
                          // rows; their values stay in the model and are shown again on going back
                          // to Session.
                          m_model->addVariant = variant;
                          refresh();
                      }},
        .choices = {AddVariant::Session, AddVariant::Rest},
        .itemFormatter =
            [](const AddVariant& variant) {
                return variant == AddVariant::Session ? QStringLiteral("Session") : QStringLiteral("$break");
            },
        .variant = PickerStyle::Segmented});
    m_kindPicker->setMaximumWidth(kindPickerMaxWidth);
    m_kindRow = new FormItem(rowParams(QStringLiteral("$type")), m_kindPicker, rows);
    column->addWidget(m_kindRow);

    // 2. Mood.
    m_moodRow = new QWidget(rows);
    auto* mood = new QHBoxLayout(m_moodRow);
    mood->setContentsMargins(0, moodPadding, 0, moodPadding);
    // The setter only stores the mood: refresh reads nothing of it itself, so the other rows need
    // no update.
    m_mood = m_context.builders().moodEmojiPicker.build(
        m_context, m_moodRow,
        ui::Binding<SessionTaskType>{
            [&model] { return model.sessionTaskType; },
            [&model](const SessionTaskType& type) { model.sessionTaskType = type; }});
    mood->addWidget(m_mood, 0, Qt::AlignHCenter);
    column->addWidget(m_moodRow);

    // 3. Category: the whole row opens the list.
    m_categoryLabel = new SessionFormCategoryLabel;
    m_categoryRow = new FormItem(rowParams(QStringLiteral("$category")), m_categoryLabel, rows);
    m_categoryRow->setCursor(Qt::PointingHandCursor);
    sheetTappable(m_categoryRow, [this] {
        // The flag alone opens nothing. refresh calls the list's update, which goes by the flag,
        // and also disables the close button for as long as the flag is set.
        m_model->showSelectedProjectSelector = true;
        refresh();
    });
    column->addWidget(m_categoryRow);

    // 4. Intention, its suggestions over the rows below.
    TaskSuggestionInputArgs input;
    input.isActive = {[&model] { return model.isInputFocused; },
                      [&model](const bool& active) { model.isInputFocused = active; }};
    input.text = {[&model] { return model.name; }, [&model](const QString& name) { model.name = name; }};
    // A session suggestion brings both a name and a category, while a project suggestion, below,
    // sets the category and leaves the typed name alone. Both need refresh, as the category label
    // is not bound to the model but set there.
    input.options.onSuggestionClick = [this](const TaskSuggestionInput::SessionSuggestion& suggestion) {
        m_model->name = suggestion.suggestion;
        m_model->selectedProject = suggestion.project;
        refresh();
    };
    input.options.onProjectSuggestionClick = [this](const Project& project) {
        m_model->selectedProject = project;
        refresh();
    };
    input.options.styling = TypeaheadInputStyling::empty();
    input.options.textAlignment = Qt::AlignLeading;
    input.options.makeFirstResponder = true;
    input.options.renderSuggestionVariant = RenderSuggestionVariant::popover;
    input.options.skipFirstFetchSuggestions = true;
    input.options.popoverShown = false;
    input.disableKSEscapeWhen = {};
    m_intention = m_context.builders().taskSuggestionInput.build(m_context, nullptr, input);
    m_intentionRow = new FormItem(rowParams(QStringLiteral("$intent")), m_intention, rows);
    column->addWidget(m_intentionRow);

    // 5. Length, times and pauses.
    m_duration =
        // The form shows no small modal of its own yet: an empty route is handed on.
        new DurationFormEditor(m_context.animator(), m_context.clock(), m_context.scheduler(), model.model(),
                               {},
                               {[&model] { return model.pauses; },
                                [this](const QList<RenderPauses::PauseTuple>& pauses) {
                                    // Pauses decide both the primary button's state and the
                                    // warning. Only the footer is brought up to date, because a
                                    // full refresh would also refresh the editor that is making
                                    // this call.
                                    m_model->pauses = pauses;
                                    refreshFooter();
                                }},
                               rows);
    column->addWidget(m_duration);

    // 6. The closest earlier session.
    m_nearest = new AutoUpdatedNearestSessionTaskFormItem(
        m_context.animator(), m_context.scheduler(), model.model(),
        {[&model] { return model.nearestSessionStruct; },
         [&model](const AutoUpdatedNearestSessionTaskFormItem::NearestSession& nearest) {
             model.nearestSessionStruct = nearest;
         }},
        rows);
    column->addWidget(m_nearest);

    // 7. Notes.
    m_notes = new TextArea(
        m_context.scheduler(),
        {.placeholder = QStringLiteral("$write_your_learning"),
         .text = {[&model] { return model.notes; }, [&model](const QString& notes) { model.notes = notes; }},
         .autoFocus = false});
    // The layout may choose any height from 180 to 240 pixels; longer notes do not stretch the
    // page further.
    m_notes->setMinimumHeight(notesMinHeight);
    m_notes->setMaximumHeight(notesMaxHeight);
    column->addWidget(wrapTextAreaWithFormItem(m_notes, QStringLiteral("$notes")));
    // Takes up the height left over, so the rows stay together at the top of a tall sheet.
    column->addStretch(1);

    // The intention's suggestions fall over the rows under it.
    m_intentionRow->raise();
    return rows;
}

QWidget* AddSessionForm::buildSecondaryAction()
{
    const ViewServices& services = m_context.services();
    auto* action = new QWidget;
    auto* row = new QHBoxLayout(action);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    // An add form gets the toggle and any other form the delete action, so one of m_createMore and
    // m_delete stays null for the form's whole life. Code that uses either must check it first, as
    // refresh does.
    if (m_model->type() == AddSessionFormType::add) {
        AddSessionFormModel& model = *m_model;
        m_createMore = new DSToggle(
            m_context.animator(), services.appTheme, QString(),
            {[&model] { return model.createMore; }, [&model](const bool& on) { model.createMore = on; }},
            action);
        ui::layer(m_createMore)->setScale(createMoreScale);
        row->addWidget(m_createMore, 0, Qt::AlignVCenter);
        row->addWidget(text(QStringLiteral("$create_more"), CONSTANT::FONT_SIZE::XS, ui::FontWeight::regular,
                            DSDarkGray(), action),
                       0, Qt::AlignVCenter);
    } else {
        m_delete = text(QStringLiteral("$delete_event"), CONSTANT::FONT_SIZE::BASE, ui::FontWeight::semibold,
                        DSRed(), action);
        m_delete->setObjectName(QStringLiteral("deleteEvent"));
        m_delete->setCursor(Qt::PointingHandCursor);
        sheetTappable(m_delete, [this] {
            // Must be set before the call: showAlert chooses the alert by this value and returns
            // at once when there is none.
            m_model->alertType = EditSessionAlertType::deleteSession;
            showAlert();
        });
        row->addWidget(m_delete, 0, Qt::AlignVCenter);
    }
    return action;
}

void AddSessionForm::buildCategoryList()
{
    const ViewServices& services = m_context.services();
    AddSessionFormModel& model = *m_model;
    // The model's flag is the one record of whether the list is open. The presenter reads it
    // through the getter and reports its own changes through the setter, so both ways of closing
    // end in the same flag.
    m_categoryList = modal(m_context.animator(), services.appState, this,
                           ModalBinding<bool>{[&model] { return model.showSelectedProjectSelector; },
                                              [this](bool shown) {
                                                  m_model->showSelectedProjectSelector = shown;
                                                  refresh();
                                              }},
                           [this, &services]() -> std::unique_ptr<QWidget> {
                               SheetType::ProjectList list;
                               // This callback and the closer's hold the form weakly, so a click
                               // that comes after the form is deleted does nothing.
                               list.action = [self = QPointer<AddSessionForm>(this)](const Project& project) {
                                   if (self)
                                       self->chooseCategory(project);
                               };
                               // Made without a parent, as the closer below takes it as its
                               // content.
                               QWidget* projects =
                                   m_context.builders().projectList.build(m_context, nullptr, list);
                               return std::make_unique<WrapWithXCloser>(
                                   m_context.animator(), services.appState, KSDisableList{},
                                   [self = QPointer<AddSessionForm>(this)] {
                                       if (self)
                                           self->closeCategoryList();
                                   },
                                   projects);
                           });
}

// Null before the first alert and again once the box is deleted, since m_alertBox is a QPointer.
QMessageBox* AddSessionForm::alertBox() const
{
    return m_alertBox;
}

OverlayView* AddSessionForm::categoryOverlay() const
{
    return m_categoryList->overlay();
}

void AddSessionForm::chooseCategory(const Project& project)
{
    // The list gives the keyboard back as it leaves; the intention field takes it after that.
    m_model->showSelectedProjectSelector = false;
    // Has the list act on the cleared flag now, ahead of the focus request below; refresh would
    // only do so at its end.
    m_categoryList->update();
    m_model->selectedProject = project;
    m_model->isInputFocused = true;
    refresh();
    // The field noticed the keyboard going back as a blur, which it reports on the next turn; the focus
    // is given after that.
    m_focusIntention = m_context.scheduler().after(Scheduler::Duration::zero(), [this] {
        // The flag changes three times: true above, false when the field reports its blur, and
        // true again here. The sync must follow this last change, or the field would be synced to
        // the wrong value.
        m_model->isInputFocused = true;
        ui::scheduleSync(m_intention);
    });
}

// Leaves the list without a choice: the category stays as it was and, unlike in chooseCategory,
// the intention field is not given the keyboard.
void AddSessionForm::closeCategoryList()
{
    m_model->showSelectedProjectSelector = false;
    m_categoryList->update();
    m_model->isInputFocused = false;
    refresh();
}

void AddSessionForm::handleSubmit()
{
    // Any outcome but close keeps the sheet open, and the refresh shows whatever the model now
    // holds. After closing there is nothing left to refresh, hence the early return.
    if (m_model->handleSubmit() == SessionFormOutcome::close) {
        closeSheet();
        return;
    }
    refresh();
}

void AddSessionForm::dismissThisScreen()
{
    AppState& appState = m_context.services().appState;
    // The guard is handed the dismissal as a callback, so the sheet goes only if and when the
    // guard calls it. That may be later, after an answer to an alert, so the app state is held
    // weakly and this form is not captured.
    appState.dismissSheetGuard()([state = QPointer<AppState>(&appState)] {
        if (state)
            state->dismissSheet();
    });
}

// Skips the leave guard, unlike dismissThisScreen: it runs only after the model has answered a
// submit or a delete with close, when there is nothing more to ask.
void AddSessionForm::closeSheet()
{
    // Ends this sheet only: what was under it stays.
    m_context.services().appState.dismissSheet();
}

void AddSessionForm::refresh()
{
    const AddSessionFormModel& model = *m_model;
    const bool session = model.addVariant == AddVariant::Session;
    // Only an edit form can be loading. An add form shows its page from the first refresh,
    // whatever editDataLoaded says.
    const bool loading = model.type() == AddSessionFormType::edit && !model.editDataLoaded;
    m_wrapper->setPageTitle(model.title());
    m_wrapper->setCloseDisabled(model.showSelectedProjectSelector);
    m_loading->setVisible(loading);
    m_page->setVisible(!loading);
    // The kind can be chosen only while adding; for a stored record the picker stays hidden.
    m_kindRow->setVisible(model.type() == AddSessionFormType::add);
    m_moodRow->setVisible(session);
    m_categoryRow->setVisible(session);
    m_intentionRow->setVisible(session);
    m_categoryLabel->setProject(model.selectedProject);
    // The casts give the list one element type. The null check is needed for m_createMore, which
    // an edit form does not have.
    for (QWidget* bound : {static_cast<QWidget*>(m_kindPicker), m_mood, m_intention,
                           static_cast<QWidget*>(m_notes), static_cast<QWidget*>(m_createMore)})
        if (bound)
            ui::scheduleSync(bound);
    m_duration->refresh();
    m_nearest->refresh();
    m_categoryList->update();
    refreshFooter();
}

void AddSessionForm::refreshFooter()
{
    // Stands before the early return below, so the button is set on every call, even when the
    // warning itself has not changed.
    m_wrapper->setPrimaryDisabled(m_model->hasPauseOutsideBound());
    const SessionFormFooter footer = m_model->footer();
    // m_shownFooter is empty at first, so the first call never matches. Later calls with the same
    // footer keep the present warning widget and do not build it anew.
    if (footer == m_shownFooter)
        return;
    m_shownFooter = footer;
    // Deleting a widget also takes it out of its layout, and deleting null does nothing. The
    // pointer is cleared because the none case returns without making a new warning.
    delete m_footerWarning;
    m_footerWarning = nullptr;
    std::optional<DisplayText> title;
    switch (footer.kind) {
    case SessionFormFooter::Kind::pauseOutsideBound:
        title = DisplayText::verbatim(RenderPauses::warningTitle());
        break;
    case SessionFormFooter::Kind::overlap:
        // The other record's name goes in as written.
        title = DisplayText(
            LocalizedKey{QStringLiteral("$warning_session_overlap_title %@"), {footer.overlapName}});
        break;
    case SessionFormFooter::Kind::futureStart:
        title = DisplayText(QStringLiteral("$session_overflow_date_title"));
        break;
    case SessionFormFooter::Kind::none:
        break;
    }
    if (!title)
        return;
    m_footerWarning = new WarningMessage(*title, m_footer);
    m_footer->layout()->addWidget(m_footerWarning);
}

void AddSessionForm::showAlert()
{
    // Returns when there is nothing to show, or while a box is still open, so two alerts never
    // stand over each other. The QPointer clears itself when the box is deleted, which lets the
    // next alert through.
    if (!m_model->alertType || m_alertBox)
        return;
    const QPointer<AddSessionForm> self(this);
    const auto cancel = [self] {
        if (self)
            self->m_model->cancelAlert();
    };
    Alert alert;
    switch (*m_model->alertType) {
    case EditSessionAlertType::deleteSession:
        // The name as the user typed it, never read as a key or a format.
        alert = AlertType::generateDeleteItem(m_model->name, cancel, [self] {
            if (!self)
                return;
            // The sheet closes only if the model says so; otherwise it stays, refreshed from the
            // model.
            if (self->m_model->confirmDelete() == SessionFormOutcome::close)
                self->closeSheet();
            else
                self->refresh();
        });
        break;
    case EditSessionAlertType::dataHasChanged:
        // The form does not close the sheet itself here, as it does after a deletion: it only
        // tells the model that the changes are given up.
        alert = AlertType::generateConfirmCancelChange(cancel, [self] {
            if (self)
                self->m_model->discardChanges();
        });
        break;
    }
    // The box is given the window, not this form, so it may still be open when the form is gone.
    // That is why each callback above checks self first.
    m_alertBox = openAlertBox(alert, window());
}

} // namespace kairu
