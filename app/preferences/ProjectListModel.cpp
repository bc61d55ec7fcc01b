/*
 * Shows the categories of ProjectService as searchable rows and commits what the category editor
 * hands back. m_originalProjectEdited ties the editor steps together: setEditor fills it, save and
 * archive do nothing while it is empty, and they clear it only once the event log has taken the
 * change. Save and archive leave the rows alone; a change reaches them when the service publishes,
 * between handleOnAppear and handleOnDisappear. A refused commit and a category deleted while it
 * is edited both end in the one refusal text.
 */
#include "app/preferences/ProjectListModel.h"

#include "app/growth/types/Instrumentable.h"
#include "app/growth/types/UsageCatalogue.h"
#include "app/preferences/ProjectListDropEnd.h"
#include "app/store/ProjectService.h"
#include "app/sync/EventControllerRepository.h"

#include <QVariantMap>
#include <algorithm>

namespace kairu {

namespace {

QVariantMap statusProperty(const Project& project)
{
    return {{QStringLiteral("status"), toString(project.status)}};
}

} // namespace

ProjectListModel::ProjectListModel(ProjectService& projectService,
                                   EventControllerRepository& eventControllerRepository,
                                   Instrumentable& instr, Props props, QObject* parent)
    : QObject(parent), m_projectService(projectService),
      m_eventControllerRepository(eventControllerRepository), m_instr(instr), m_props(std::move(props)),
      m_sortableList({projectService.activeProjects(), true, nullptr},
                     projectListDropEnd(eventControllerRepository))
{
    // Held for the model's whole life, unlike m_following, so an open editor still learns of a
    // deletion after handleOnDisappear.
    connect(&m_projectService, &ProjectService::projectsChanged, this,
            [this](const QList<Project>& projects) { noticeDeletedCategory(projects); });
}

ProjectListModel::~ProjectListModel() = default;

Project ProjectListModel::newCategoryTemplate()
{
    return Project::create(QString(), ColorHash::one);
}

bool ProjectListModel::hasArchivedSection() const
{
    return !isMultiplePick() && !m_projectService.archivedProjects().isEmpty();
}

QList<Project> ProjectListModel::archivedProjects() const
{
    return m_projectService.archivedProjects();
}

void ProjectListModel::handleOnAppear()
{
    // Each appearance starts again from the initial selection; picks made during an earlier one
    // are dropped.
    m_selectedProject = m_props.initialSelection;
    Q_EMIT selectionChanged();
    m_sortableList.setItems(m_projectService.activeProjects());
    // Ends an earlier subscription first. Without this, a second appearance with no disappearance
    // between would replace the rows twice for each published list.
    disconnect(m_following);
    m_following = connect(&m_projectService, &ProjectService::activeProjectsChanged, this,
                          [this](const QList<Project>& projects) {
                              // Holds the published list by reference, so m_replaceRows must run
                              // it before returning; kept for later, it would read a list that is
                              // gone.
                              const auto replace = [this, &projects] {
                                  m_sortableList.setSuggestions(projects);
                                  Q_EMIT rowsReplaced();
                              };
                              if (m_replaceRows)
                                  m_replaceRows(replace);
                              else
                                  replace();
                          });
    // The current list at once, as a subscriber is given it.
    m_sortableList.setSuggestions(m_projectService.activeProjects());
}

void ProjectListModel::handleOnDisappear()
{
    disconnect(m_following);
}

// Takes effect from the next published list. The first fill in handleOnAppear goes past it and
// emits no rowsReplaced.
void ProjectListModel::setReplaceRows(std::function<void(const std::function<void()>&)> replaceRows)
{
    m_replaceRows = std::move(replaceRows);
}

void ProjectListModel::handleSearchCategories(const QString& text)
{
    const QList<Project> active = m_projectService.activeProjects();
    if (text.isEmpty()) {
        m_sortableList.setItems(active);
        return;
    }
    // Both sides are lowered, so "WO" finds "Homework". The text is not trimmed: a single space
    // finds only titles that contain one. Matches keep the service's order.
    const QString needle = text.toLower();
    QList<Project> matching;
    for (const Project& project : active)
        if (project.title.toLower().contains(needle))
            matching << project;
    m_sortableList.setItems(matching);
}

void ProjectListModel::handleMultiClick(const Project& project)
{
    // The removal reports whether the id was there, so one call both tests and deselects: clicking
    // A with {A, B} picked leaves {B}, and clicking it again puts A back.
    if (!m_selectedProject.remove(project.id))
        m_selectedProject.insert(project.id);
    Q_EMIT selectionChanged();
}

void ProjectListModel::handleEditProject(const Project& project)
{
    // Set before setEditor, which emits editorChanged and checks for a deleted category. Both rely
    // on the intent, and a leftover Add would skip that check.
    m_intent = ProjectListIntent::Edit;
    setEditor(project);
}

void ProjectListModel::clickRow(const Project& project)
{
    if (isMultiplePick())
        handleMultiClick(project);
    else if (const auto onClick = m_props.onClick)
        onClick(project);
}

void ProjectListModel::handleBottomButton()
{
    if (isMultiplePick()) {
        done();
        return;
    }
    m_intent = ProjectListIntent::Add;
    setEditor(newCategoryTemplate());
}

void ProjectListModel::revealArchived()
{
    if (m_showArchived)
        return;
    m_showArchived = true;
    Q_EMIT showArchivedChanged();
}

bool ProjectListModel::handleKey(int key)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // Enter acts as a click on the highlighted row, so in multiple pick it toggles that
        // category and does not finish the pick. With no highlight the key is left to the field.
        const std::optional<Project> highlighted = m_sortableList.getSelectedItem();
        if (!highlighted)
            return false;
        clickRow(*highlighted);
        return true;
    }
    case Qt::Key_Down:
        return m_sortableList.resolveDown();
    case Qt::Key_Up:
        return m_sortableList.resolveUp();
    default:
        // Tab, Escape and Backspace belong to the field and the sheet.
        return false;
    }
}

void ProjectListModel::done()
{
    // The ids come from a hash set, so the categories are handed on in no defined order. An empty
    // selection is handed on too, as an empty list.
    QList<Project> picked;
    for (const QString& id : std::as_const(m_selectedProject))
        picked << m_projectService.getProjectFromProjectIdFallbackToActiveIfNotExists(id);
    // Calls a copy, which stays alive through the call even if the callback destroys this model.
    if (const auto onMultiClick = m_props.onMultiClick)
        onMultiClick(picked);
}

// The intent decides between an update against the original and an added category. After a
// successful save the editor is closed, so a repeated call finds no original and commits nothing.
void ProjectListModel::save(const Project& saved)
{
    if (!m_originalProjectEdited)
        return;
    if (m_intent == ProjectListIntent::Edit) {
        if (!committed(m_eventControllerRepository.updateProject(saved, *m_originalProjectEdited)))
            return;
        m_instr.track(UsageInstrumentation::EventName::EditCategory, statusProperty(saved));
    } else {
        Project placed = saved;
        // Taken at the moment of saving, so the place follows from the list as it is now and not
        // as it was when the editor opened.
        placed.order = m_sortableList.getNewOrder();
        if (!committed(m_eventControllerRepository.handleEvent(
                EventObject::Project(ProjectType::AddProject{placed}))))
            return;
        m_instr.track(
            UsageInstrumentation::EventName::AddCategory,
            QVariantMap{{QStringLiteral("source"), toString(UsageInstrumentation::Source::AddCategoryForm)}});
    }
    // As the editor handed it over: a new category becomes current without its order.
    if (saved.status == ProjectStatus::active)
        m_projectService.setActiveProject(saved);
    closeEditor();
}

void ProjectListModel::archive(const Project& flipped)
{
    if (!m_originalProjectEdited)
        return;
    // Read before the commit: the service republishes its lists only later, so the changed category is left
    // out by hand, and the current category is never one that no picker offers.
    const QList<Project> active = m_projectService.activeProjects();
    if (!committed(m_eventControllerRepository.updateProject(flipped, *m_originalProjectEdited)))
        return;
    m_instr.track(UsageInstrumentation::EventName::EditCategory, statusProperty(flipped));
    // Takes the first active category other than the changed one: with A, B and C active, changing
    // A gives B and changing B gives A. If A was the only one, the default category is used.
    std::optional<Project> next;
    for (const Project& project : active)
        if (project.id != flipped.id) {
            next = project;
            break;
        }
    m_projectService.setActiveProject(next.value_or(m_projectService.defaultProject()));
    closeEditor();
}

// Callers return on false before they track, change the current category or close the editor, so a
// refusal leaves all three undone.
bool ProjectListModel::committed(const tl::expected<void, EventCommitError>& result)
{
    if (result)
        return true;
    // The editor stays open with the user's edits; nothing counts as done.
    setRefusal(result.error().localizedDescription());
    return false;
}

void ProjectListModel::setRefusal(const QString& refusal)
{
    // The same refusal twice in a row is signalled once, and clearing an empty one stays silent.
    if (m_refusal == refusal)
        return;
    m_refusal = refusal;
    Q_EMIT refusalChanged();
}

// A new category is left out because its id is not in the service's list before it is saved, so it
// would look deleted. The list passed in must include archived categories, or an archived one open
// in the editor would look deleted too.
void ProjectListModel::noticeDeletedCategory(const QList<Project>& projects)
{
    if (!m_originalProjectEdited || m_intent != ProjectListIntent::Edit)
        return;
    const QString& id = m_originalProjectEdited->id;
    if (std::none_of(projects.cbegin(), projects.cend(), [&id](const Project& p) { return p.id == id; }))
        setRefusal(deletedElsewhereMessage());
}

QString ProjectListModel::deletedElsewhereMessage()
{
    return QStringLiteral("This category was deleted on another device; it can no longer be changed.");
}

void ProjectListModel::closeEditor()
{
    setEditor(std::nullopt);
}

// The order matters: the old refusal is cleared before the deletion check, which may set a new one
// that a later clearing would wipe out. On closing, the empty original makes that check return at
// once.
void ProjectListModel::setEditor(std::optional<Project> project)
{
    m_originalProjectEdited = std::move(project);
    setRefusal(QString());
    Q_EMIT editorChanged();
    // Opened on a category that went meanwhile: it says so at once.
    noticeDeletedCategory(m_projectService.projects());
}

} // namespace kairu
