#pragma once

#include "app/design/SortableList.h"
#include "app/model/project/Project.h"
#include "app/preferences/ProjectListIntent.h"
#include "app/sync/types/EventCommitError.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>
#include <tl/expected.hpp>

namespace kairu {

class EventControllerRepository;
class Instrumentable;
class ProjectService;

// The state and rules of the category list: the rows shown (a search of the active categories, or all of
// them), the keyboard highlight, the multiple-pick selection, the archived section and the category open in
// the editor, whose save and archive it commits, and the drag state, whose drops it commits as new orders.
// GUI thread only.
class ProjectListModel final : public QObject
{
    Q_OBJECT

public:
    struct Props
    {
        std::function<void(const Project&)> onClick{};
        std::function<void(const QList<Project>&)> onMultiClick{}; // none: one category at a time
        QSet<QString> initialSelection{};
    };

    // The services outlive the model.
    ProjectListModel(ProjectService& projectService, EventControllerRepository& eventControllerRepository,
                     Instrumentable& instr, Props props, QObject* parent = nullptr);
    ~ProjectListModel() override;

    // A new category before the user names it: a fresh id, active, the first colour.
    static Project newCategoryTemplate();

    bool isMultiplePick() const { return bool(m_props.onMultiClick); }
    SortableList<Project>& sortableList() { return m_sortableList; }
    const SortableList<Project>& sortableList() const { return m_sortableList; }
    const QSet<QString>& selectedProject() const { return m_selectedProject; }
    bool isSelected(const Project& project) const { return m_selectedProject.contains(project.id); }
    ProjectListIntent intent() const { return m_intent; }
    const std::optional<Project>& originalProjectEdited() const { return m_originalProjectEdited; }
    bool showArchived() const { return m_showArchived; }
    // The archived section: only in single pick, and only while something is archived.
    bool hasArchivedSection() const;
    QList<Project> archivedProjects() const;

    // Fills the rows from the active categories and follows every list the service publishes from then on.
    void handleOnAppear();
    // Stops following the service.
    void handleOnDisappear();
    // How a republished list replaces the rows: the screen runs `replace` inside its change animation.
    // Without one the rows change at once.
    void setReplaceRows(std::function<void(const std::function<void()>& replace)> replaceRows);
    // The user edited the search: the active categories whose title contains the text, letter case aside;
    // the highlight stays where it was.
    void handleSearchCategories(const QString& text);
    void handleMultiClick(const Project& project);
    void handleEditProject(const Project& project);
    // A click on an active row, by mode.
    void clickRow(const Project& project);
    // The button under the list: a new category in single pick, the selection handed on in multiple pick.
    void handleBottomButton();
    void revealArchived();
    // The search field's keys; whether the key was taken.
    bool handleKey(int key);

    // What the editor hands back. A change the event log refuses leaves the editor open, records no usage
    // event and sets `refusal`.
    void save(const Project& saved);
    void archive(const Project& flipped);
    void closeEditor();
    // Why the editor's last change was not saved, or that its category was deleted (on another device)
    // while it was open; empty otherwise. Cleared when the editor opens or closes.
    const QString& refusal() const { return m_refusal; }
    static QString deletedElsewhereMessage();

Q_SIGNALS:
    void editorChanged();
    void showArchivedChanged();
    void selectionChanged();
    // The service published a new active list and the rows took it.
    void rowsReplaced();
    void refusalChanged();

private:
    void setEditor(std::optional<Project> project);
    void done();
    bool committed(const tl::expected<void, EventCommitError>& result);
    void setRefusal(const QString& refusal);
    void noticeDeletedCategory(const QList<Project>& projects);

    ProjectService& m_projectService;
    EventControllerRepository& m_eventControllerRepository;
    Instrumentable& m_instr;
    Props m_props;
    SortableList<Project> m_sortableList;
    QSet<QString> m_selectedProject;
    ProjectListIntent m_intent = ProjectListIntent::Add;
    std::optional<Project> m_originalProjectEdited;
    bool m_showArchived = false;
    QString m_refusal;
    QMetaObject::Connection m_following;
    std::function<void(const std::function<void()>&)> m_replaceRows;
};

} // namespace kairu
