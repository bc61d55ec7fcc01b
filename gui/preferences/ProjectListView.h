#pragma once

#include "app/model/project/Project.h"
#include "app/preferences/ProjectListModel.h"
#include "gui/design/DropIndicator.h"
#include "gui/preferences/EditProject.h"
#include "platform/ui/Animated.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class QMimeData;
class QVBoxLayout;

namespace kairu {

class AppStateAnimationSettings;
class DSButton;
class EventControllerRepository;
class LLazyVStack;
class OverlayPresenter;
class ProjectListItem;
class ProjectSearchField;
class ProjectService;
class Scheduler;

// What the category list works with; every service outlives the list.
struct ProjectListServices
{
    ProjectService& projectService;
    EventControllerRepository& eventControllerRepository; // commits what the editor saves and archives
    EditProjectServices editor; // the editor's, whose usage events and theme the list shares
    Scheduler& scheduler;
};

// The category list and the app's one category picker: a search of the active categories, their rows,
// the archived section and the button under the list; one category is picked at a time unless the host asks
// for several. Adding and editing open the category editor over the list. The rows follow every list the
// category service publishes.
class ProjectListView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int headingPadding = 32;
    static constexpr int archivedLinkSpacing = 40; // above the link
    static constexpr QSize archivedLinkPadding{8, 4};
    static constexpr int buttonAreaPadding = 24;
    static constexpr int buttonAreaSpacing = 6;
    static constexpr double archivedOpacity = 0.8;
    static constexpr qreal editorMaxWidth = 380;

    struct Props
    {
        std::function<void(const Project&)> onClick{};
        std::function<void(const QList<Project>&)> onMultiClick{}; // none: one category at a time
        QSet<QString> initialSelection{};
    };

    ProjectListView(ProjectListServices services, Props props, QWidget* parent = nullptr);
    ~ProjectListView() override;

    ProjectListModel& model() const { return *m_model; }
    ProjectSearchField* searchField() const { return m_search; }
    // The active rows by the list model's items; none for an item far from the screen that was never near it.
    const QList<ProjectListItem*>& rows() const { return m_rows; }
    const QList<ProjectListItem*>& archivedRows() const { return m_archivedRows; }
    // The "$archived" link; none while the section is absent or already open.
    QWidget* archivedLink() const;
    DSButton* bottomButton() const { return m_button; }
    // The open category editor, if any.
    EditProject* editor() const;
    // What dragging `row` carries: the category's title. Asking for it starts the drag in the list model.
    std::unique_ptr<QMimeData> dragData(const ProjectListItem* row) const;
    // The active rows' opacity: a republished list fades in with the change animation.
    double rowsOpacity() const { return m_rowsOpacity.value(); }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* buildHeading(const QString& key);
    void buildArchivedSection();
    void showRows();
    // The row of the item at `index`, made if it is new, showing the list's state.
    QWidget* rowAt(int index);
    void forgetGoneRows();
    // A drag source and a drop target, answering for whichever index the row has at the time.
    void makeSortable(ProjectListItem* row);
    DropIndicator indicatorAt(int index) const;
    void showIndicators();
    void showHighlight();
    void showSelection();
    // One row; `editable` offers "$edit".
    ProjectListItem* renderProject(const Project& project, bool isActive, bool editable);
    std::unique_ptr<QWidget> buildEditor(const Project& project);

    ProjectListServices m_services;
    std::unique_ptr<AppStateAnimationSettings> m_animationSettings;
    QPointer<ProjectListModel> m_model; // the view's own; a drag may outlive it
    ProjectSearchField* m_search;
    LLazyVStack* m_rowsHost = nullptr;
    ui::Animated<double> m_rowsOpacity;
    QList<ProjectListItem*> m_rows;              // shown, in the order of the list model's items
    QHash<QString, ProjectListItem*> m_rowCache; // every row made, shown or not, by category id
    QWidget* m_archivedSection;
    QWidget* m_archivedLink = nullptr;
    QWidget* m_archivedRowsHost = nullptr;
    QList<ProjectListItem*> m_archivedRows;
    DSButton* m_button;
    OverlayPresenter* m_editor;
};

} // namespace kairu
