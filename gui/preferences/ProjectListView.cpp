/*
 * Shows the categories as a searchable, sortable list with an archived section, a bottom button
 * and a category editor over it. State lives in the list model: clicks, keys, drags and the search
 * text go to it, and its signals come back to the show... methods, which update the rows already
 * made. Active rows are made lazily through rowAt and cached by category id, while m_rows maps the
 * model's current item indexes to those rows, with null for a row not yet made. The archived
 * section is instead torn down and rebuilt on each change. Widgets that may be inside their own
 * click handler are hidden at once and deleted later.
 */
#include "gui/preferences/ProjectListView.h"

#include "app/design/AppTheme.h"
#include "app/design/Constant.h"
#include "app/design/Palette.h"
#include "app/design/types/ToastManagable.h"
#include "app/design/types/ToastMessage.h"
#include "app/model/Localization.h"
#include "app/preferences/ProjectListModel.h"
#include "app/store/ProjectService.h"
#include "gui/design/Animations.h"
#include "gui/design/AppStateAnimationSettings.h"
#include "gui/design/DSButton.h"
#include "gui/design/DropTarget.h"
#include "gui/design/LLazyVStack.h"
#include "gui/design/MaskScrollView.h"
#include "gui/design/ModalPresenter.h"
#include "gui/design/Tappable.h"
#include "gui/design/TextStyles.h"
#include "gui/design/ViewModifiers.h"
#include "gui/preferences/ProjectListItem.h"
#include "gui/preferences/ProjectSearchField.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Text.h"

#include <QBoxLayout>
#include <QHideEvent>
#include <QMimeData>
#include <QScrollArea>
#include <QShowEvent>

namespace kairu {

namespace {

// The category open in the editor, presented by its id: another category gets a fresh editor.
struct EditedCategory
{
    // The presenter tells one edited category from another by id(), while the editor is built from
    // the whole project.
    Project project;
    QString id() const { return project.id; }
};

ProjectListModel::Props modelProps(ProjectListView::Props props)
{
    return {std::move(props.onClick), std::move(props.onMultiClick), std::move(props.initialSelection)};
}

std::shared_ptr<KeydownHandler> searchKeys(ProjectListModel& model)
{
    // The handlers hold the model by reference, so it has to be alive whenever one runs. The text
    // passed with Enter is ignored, as the model gets the search text through its own callback.
    auto keys = std::make_shared<KeydownHandler>();
    keys->onEnter = [&model](const QString&) { return model.handleKey(Qt::Key_Return); };
    keys->onUp = [&model] { return model.handleKey(Qt::Key_Up); };
    keys->onDown = [&model] { return model.handleKey(Qt::Key_Down); };
    // Tab, Escape and Backspace stay the field's and the sheet's.
    keys->onTab = [] { return false; };
    keys->onEscape = [] { return false; };
    keys->onBackspace = [](const QString&) { return false; };
    return keys;
}

// Rows and links are replaced from inside their own click handlers: they leave at once and go later.
void discard(QWidget* widget)
{
    widget->hide();
    widget->deleteLater();
}

// Creating the layout with `host` as parent installs it on the host, so a host can go through here
// once. Callers that need margins or spacing set them on the result.
QVBoxLayout* column(QWidget* host)
{
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

} // namespace

// `props` is moved into the model, so the constructor's body asks the model, not `props`, how
// picking works. The model is a child of the view and goes with it.
ProjectListView::ProjectListView(ProjectListServices services, Props props, QWidget* parent)
    : QWidget(parent), m_services(services),
      m_animationSettings(std::make_unique<AppStateAnimationSettings>(services.editor.appState)),
      m_model(new ProjectListModel(services.projectService, services.eventControllerRepository,
                                   services.editor.instr, modelProps(std::move(props)), this)),
      m_rowsOpacity(services.editor.animator, 1.0, [this] {
          // m_rowsHost is null until the body below creates it, so an earlier report has nothing
          // to act on.
          if (m_rowsHost)
              ui::layer(m_rowsHost)->setOpacity(m_rowsOpacity.value());
      })
{
    auto* screen = column(this);

    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* content = new QWidget;
    auto* stack = column(content);
    stack->addWidget(buildHeading(QStringLiteral("$categories")));

    m_search = new ProjectSearchField(
        services.scheduler, services.editor.animator, searchKeys(*m_model),
        [model = m_model](const QString& text) { model->handleSearchCategories(text); });
    auto* searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(headingPadding, 0, headingPadding, headingPadding / 2);
    searchRow->addWidget(m_search, 1, Qt::AlignLeft);
    stack->addLayout(searchRow);

    // The stack asks for rows through the builders given to it in showRows; it starts out with
    // none.
    m_rowsHost = new LLazyVStack;
    stack->addWidget(m_rowsHost);

    // This holder stays in place for the view's lifetime and only its contents are replaced, which
    // keeps the section below the active rows.
    m_archivedSection = new QWidget;
    column(m_archivedSection);
    stack->addWidget(m_archivedSection);
    stack->addStretch(1);
    scroll->setWidget(content);
    // The sheet's card shows through.
    content->setAutoFillBackground(false);
    scroll->viewport()->setAutoFillBackground(false);
    // The scroll area takes all spare height, and the button area is added beside it rather than
    // inside it, so the button does not scroll away.
    screen->addWidget(scroll, 1);

    auto* buttonArea = new QWidget;
    auto* buttons = column(buttonArea);
    buttons->setContentsMargins(buttonAreaPadding, buttonAreaPadding, buttonAreaPadding, buttonAreaPadding);
    buttons->setSpacing(buttonAreaSpacing);
    DSButton::Props button;
    // The picking mode is read once here, so the label stays fixed; what the click does is decided
    // by the model at the time.
    button.text = m_model->isMultiplePick() ? QStringLiteral("$done") : QStringLiteral("$add_new_category");
    button.type = ButtonType::main;
    button.extended = true;
    button.action = [model = m_model] { model->handleBottomButton(); };
    m_button = new DSButton(services.editor.animator, services.editor.theme, button);
    buttons->addWidget(m_button, 0, Qt::AlignHCenter);
    maskScrollView(buttonArea);
    screen->addWidget(buttonArea);

    // The model is the one source for whether the editor is open: the presenter reads the edited
    // category through the first function and reports a dismissal through the second. Since it
    // does not watch the model itself, editorChanged is connected to its update() below.
    m_editor = modal<EditedCategory>(
        services.editor.animator, services.editor.appState, this,
        {[model = m_model]() -> std::optional<EditedCategory> {
             if (const auto& edited = model->originalProjectEdited())
                 return EditedCategory{*edited};
             return std::nullopt;
         },
         [model = m_model](const std::optional<EditedCategory>&) { model->closeEditor(); }},
        [this](const EditedCategory& edited) { return buildEditor(edited.project); }, Edge::bottom,
        editorMaxWidth);

    m_model->setReplaceRows([this](const std::function<void()>& replace) {
        // `replace` is captured by reference, so the body has to run before this handler returns.
        newWithAnimation(*m_animationSettings, [this, &replace] {
            replace();
            // Without an animation the opacity drops to 0 at once; the next line then raises it to
            // 1 under the surrounding animation, so the new rows fade in rather than the old ones
            // fading out.
            m_rowsOpacity.set(0, std::nullopt);
            m_rowsOpacity.set(1);
        });
    });

    SortableList<Project>& list = m_model->sortableList();
    connect(&list, &SuggestionBoxModelSignals::itemsChanged, this, &ProjectListView::showRows);
    connect(&list, &SuggestionBoxModelSignals::selectedIndexChanged, this, &ProjectListView::showHighlight);
    connect(&list, &SortableListSignals::stateChanged, this, &ProjectListView::showIndicators);
    connect(&list, &SortableListSignals::dragIndexChanged, this, &ProjectListView::showIndicators);
    connect(&list, &SortableListSignals::dropIndexChanged, this, &ProjectListView::showIndicators);
    // The drop bar is drawn in the theme's active colour, so a change of that colour has to reach
    // the rows as well.
    connect(&services.editor.theme, &AppTheme::activeColorChanged, this, &ProjectListView::showIndicators);
    connect(m_model, &ProjectListModel::selectionChanged, this, &ProjectListView::showSelection);
    connect(m_model, &ProjectListModel::showArchivedChanged, this, &ProjectListView::buildArchivedSection);
    connect(m_model, &ProjectListModel::editorChanged, m_editor, &OverlayPresenter::update);
    // A change that was not saved, or a category gone while its editor is open: the editor stays, the
    // toast says why.
    connect(m_model, &ProjectListModel::refusalChanged, this,
            [model = m_model, &toasts = services.editor.toastQueue] {
                // An empty refusal has nothing to tell and adds no toast. The model's text is
                // passed verbatim, while the title is a localization key.
                if (!model->refusal().isEmpty())
                    toasts.add(ToastMessage{DisplayText(QStringLiteral("$category_not_saved")),
                                            DisplayText::verbatim(model->refusal()),
                                            {}});
            });
    connect(&services.projectService, &ProjectService::archivedProjectsChanged, this,
            &ProjectListView::buildArchivedSection);
    // The connections above report changes only, so the first contents are shown by hand.
    showRows();
    buildArchivedSection();
}

// Defined here because the header only declares AppStateAnimationSettings, and the unique_ptr
// needs the complete type to delete it.
ProjectListView::~ProjectListView() = default;

// The heading is returned without a parent; the layout it is added to gives it one.
QWidget* ProjectListView::buildHeading(const QString& key)
{
    auto* heading = new QWidget;
    auto* layout = column(heading);
    layout->setContentsMargins(headingPadding, headingPadding, headingPadding, headingPadding);
    layout->addWidget(new ui::Text(localizedString(key), titleStyle()));
    return heading;
}

QWidget* ProjectListView::archivedLink() const
{
    return m_archivedLink;
}

// Looked up on each call, since the editor lives only as long as its overlay. Callers should not
// keep the pointer.
EditProject* ProjectListView::editor() const
{
    OverlayView* overlay = m_editor->overlay();
    return overlay ? overlay->findChild<EditProject*>() : nullptr;
}

void ProjectListView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, such as a window being restored. They do not
    // count as the list appearing, so the model is not told again.
    if (!event->spontaneous())
        m_model->handleOnAppear();
}

void ProjectListView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // The counterpart of showEvent: minimising the window keeps the search and the highlight.
    if (event->spontaneous())
        return;
    m_model->handleOnDisappear();
    // The search leaves with the screen: no rows, no highlight, no drag.
    m_model->sortableList().reset();
}

void ProjectListView::showRows()
{
    const QList<Project>& items = m_model->sortableList().items();
    // Rows are kept by category and made only when they come near the screen: a keystroke or a republished
    // list costs the rows in view, and only a category never shown before costs a new row.
    m_rows = QList<ProjectListItem*>(items.size(), nullptr);
    QList<LLazyVStack::Section> sections;
    sections.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        // A cached row only takes its slot here; rowAt brings its contents up to date when the
        // stack asks for it.
        if (ProjectListItem* row = m_rowCache.value(items[i].id))
            m_rows[i] = row;
        // The builder captures the index, not the project. That holds because the sections are
        // replaced whenever the items change. The fixed row height is known without making the
        // row.
        sections.append(
            {items[i].id, {}, [this, i] { return rowAt(int(i)); }, ProjectListItem::height, true});
    }
    // The new sections go in first, so rows are discarded only once the list handed to the stack
    // no longer names them.
    m_rowsHost->setSections(std::move(sections));
    forgetGoneRows();
}

// `index` must be a valid index into the model's current items, and m_rows must already have been
// sized to them.
QWidget* ProjectListView::rowAt(int index)
{
    const SortableList<Project>& list = m_model->sortableList();
    const Project& project = list.items().at(index);
    // The lookup inserts a null entry for an unknown id, and the reference lets the new row be
    // stored straight into the cache. It would dangle if the hash changed meanwhile, so nothing
    // called before its last use may add or remove entries.
    ProjectListItem*& row = m_rowCache[project.id];
    if (!row) {
        // Picking several categories leaves out the edit action. The active flag passed here is
        // provisional, as the real one is set below.
        row = renderProject(project, false, !m_model->isMultiplePick());
        makeSortable(row);
    }
    m_rows[index] = row;
    // These calls run for new and cached rows alike: a cached row may have missed changes while it
    // was out of m_rows, as the show... methods only reach rows in that list.
    row->setProject(project);
    row->setActive(index == list.selectedIndex());
    row->setSelected(m_model->isSelected(project));
    row->setDropIndicator(indicatorAt(index), m_services.editor.theme.activeColor());
    return row;
}

// Called once per row, when it is made; a second call would connect the click twice. The click
// reads the project from the row at that moment, so a category renamed since is passed on as it is
// now.
void ProjectListView::makeSortable(ProjectListItem* row)
{
    connect(row, &ProjectListItem::clicked, this, [this, row] { m_model->clickRow(row->props().project); });
    onDragWithEmptyView(row, [this, row] { return dragData(row); });
    // The row's index is read when the drag arrives: it moves as the search and the service change the list.
    new DropTarget(row,
                   [this, row] { return m_model->sortableList().dropDelegate(int(m_rows.indexOf(row))); });
}

// Although const, this starts the drag in the model. A row that is not in m_rows is reported with
// index -1.
std::unique_ptr<QMimeData> ProjectListView::dragData(const ProjectListItem* row) const
{
    auto data = std::make_unique<QMimeData>();
    // Shown as typed, never as markup.
    data->setText(row->props().project.title);
    // The pointer is null once the model has been destroyed; the data then still carries the
    // title.
    if (m_model)
        m_model->sortableList().onDragStart(int(m_rows.indexOf(row)));
    return data;
}

// Shared by rowAt and showIndicators, so a row made in the middle of a drag shows the same state
// as those already there.
DropIndicator ProjectListView::indicatorAt(int index) const
{
    const SortableList<Project>& list = m_model->sortableList();
    return DropIndicator::of(index, list.state() == SortableListSignals::State::Dragging, list.dragIndex(),
                             list.dropIndex());
}

void ProjectListView::showIndicators()
{
    const ui::NamedColor color = m_services.editor.theme.activeColor();
    // Walking all rows is cheap, as a row whose indicator and colour are unchanged returns early.
    // Rows not made yet get theirs in rowAt.
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        if (m_rows[i])
            m_rows[i]->setDropIndicator(indicatorAt(int(i)), color);
}

void ProjectListView::forgetGoneRows()
{
    // Categories deleted or archived since: their rows go, later, as one of them may be the one clicked.
    if (m_rowCache.size() <= m_rows.size())
        return;
    QSet<QString> kept;
    // The service's active categories decide, not the shown items, so rows hidden by a search
    // survive. With 10 rows cached and 3 matches, all 10 stay as long as their categories are
    // active.
    for (const Project& project : m_services.projectService.activeProjects())
        kept.insert(project.id);
    for (auto it = m_rowCache.begin(); it != m_rowCache.end();) {
        // A row still listed in m_rows is kept whatever the service says, since deleting it would
        // leave a dangling pointer there.
        if (kept.contains(it.key()) || m_rows.contains(it.value())) {
            ++it;
            continue;
        }
        discard(it.value());
        // erase() returns the next entry, so the iterator is advanced by hand only when a row is
        // kept.
        it = m_rowCache.erase(it);
    }
}

void ProjectListView::showHighlight()
{
    // An index that matches no item clears the highlight on every row made so far.
    const int highlighted = m_model->sortableList().selectedIndex();
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        if (m_rows[i])
            m_rows[i]->setActive(i == highlighted);
}

void ProjectListView::showSelection()
{
    for (ProjectListItem* row : std::as_const(m_rows))
        if (row)
            row->setSelected(m_model->isSelected(row->props().project));
    // Archived rows are made together with their section, so unlike the active ones this list
    // holds no nulls.
    for (ProjectListItem* row : std::as_const(m_archivedRows))
        row->setSelected(m_model->isSelected(row->props().project));
}

// The section ends up in one of three states: empty, a link that opens it, or a heading with the
// archived rows.
void ProjectListView::buildArchivedSection()
{
    QLayout* layout = m_archivedSection->layout();
    // takeAt() hands over the layout item, which is deleted here, while its widget waits for the
    // event loop: the link or row inside it may be the one handling the click.
    while (QLayoutItem* item = layout->takeAt(0)) {
        discard(item->widget());
        delete item;
    }
    // The discarded widgets live on for a moment, so the pointers to them are cleared now to keep
    // the accessors and showSelection away from them.
    m_archivedLink = nullptr;
    m_archivedRowsHost = nullptr;
    m_archivedRows.clear();
    if (!m_model->hasArchivedSection())
        return;
    if (!m_model->showArchived()) {
        auto* holder = new QWidget;
        auto* holderLayout = column(holder);
        holderLayout->setContentsMargins(headingPadding, archivedLinkSpacing, headingPadding, 0);
        m_archivedLink = new ui::Text(localizedString(QStringLiteral("$archived")),
                                      textStyle(CONSTANT::FONT_SIZE::SM, DSGray()));
        m_archivedLink->setContentsMargins(archivedLinkPadding.width(), archivedLinkPadding.height(),
                                           archivedLinkPadding.width(), archivedLinkPadding.height());
        m_archivedLink->setCursor(Qt::PointingHandCursor);
        // The reveal runs inside the change animation. If it makes the model report
        // showArchivedChanged, this link is discarded while its own handler is still running.
        tappable(m_archivedLink,
                 [this] { newWithAnimation(*m_animationSettings, [this] { m_model->revealArchived(); }); });
        holderLayout->addWidget(m_archivedLink, 0, Qt::AlignLeft);
        layout->addWidget(holder);
        return;
    }
    layout->addWidget(buildHeading(QStringLiteral("$archived")));
    m_archivedRowsHost = new QWidget;
    auto* rows = column(m_archivedRowsHost);
    for (const Project& project : m_model->archivedProjects()) {
        // Archived rows offer editing even when several categories can be picked, and a click on
        // the row itself opens the editor instead of picking. The handler holds its own copy of
        // the project.
        auto* item = renderProject(project, false, true);
        connect(item, &ProjectListItem::clicked, this,
                [this, project] { m_model->handleEditProject(project); });
        rows->addWidget(item);
        m_archivedRows << item;
    }
    // Set on the host rather than on each row, so the rows are dimmed as one group and the heading
    // stays at full strength.
    ui::layer(m_archivedRowsHost)->setOpacity(archivedOpacity);
    layout->addWidget(m_archivedRowsHost);
}

// The row is returned without a parent and without connections; the caller places it and wires its
// click. Leaving `onEdit` unset is what makes the row drop its edit action.
ProjectListItem* ProjectListView::renderProject(const Project& project, bool isActive, bool editable)
{
    ProjectListItem::Props row;
    row.project = project;
    if (editable)
        row.onEdit = [model = m_model](const Project& edited) { model->handleEditProject(edited); };
    row.isActive = isActive;
    row.isSelected = m_model->isSelected(project);
    return new ProjectListItem(m_services.editor.animator, row);
}

std::unique_ptr<QWidget> ProjectListView::buildEditor(const Project& project)
{
    // Each callback leads back to the model, so the editor closes by the model's state changing,
    // not by destroying itself. The intent is read once, when the editor is built.
    EditProject::Props props;
    props.intent = m_model->intent();
    props.originalProject = project;
    props.onSaveClick = [model = m_model](const Project& saved) { model->save(saved); };
    props.onArchive = [model = m_model](const Project& flipped) { model->archive(flipped); };
    props.onCancel = [model = m_model] { model->closeEditor(); };
    props.closePopup = [model = m_model] { model->closeEditor(); };
    return std::make_unique<EditProject>(m_services.editor, props);
}

} // namespace kairu
