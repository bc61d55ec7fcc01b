#pragma once

#include "app/model/project/Project.h"
#include "app/model/session/SessionTaskType.h"

#include <QList>
#include <QString>

namespace kairu {

class AnalyticsMenu;
class ProjectService;

// What the analytics filter panel shows and what its controls do. It keeps nothing of its own: every answer
// is read from the menu and the category service as they stand, and every action writes into the menu at
// once, so every screen that shows statistics follows without an apply step.
class AnalyticsFilterPopUpModel
{
public:
    // Both outlive the model.
    AnalyticsFilterPopUpModel(AnalyticsMenu& analyticsMenu, const ProjectService& projectService);

    // The kinds the panel offers, in their order; pauses and breaks are never filtered here.
    static const QList<SessionTaskType>& taskTypeRows();

    // The categories of the two groups as the service lists them, and what the active group ends with: the
    // break category.
    QList<Project> activeCategories() const;
    QList<Project> archivedCategories() const;
    static QList<Project> breakCategory();

    bool notesOnly() const;
    bool isTaskTypeShown(SessionTaskType type) const;
    bool isCategoryShown(const QString& id) const;
    // "$show_all_category" while some category is hidden, "$hide_all_category" otherwise.
    QString showOrHideAllText() const;

    void toggleNotesOnly();
    void toggleTaskType(SessionTaskType type);
    void toggleCategory(const QString& id);
    // Shows every category while one is hidden; otherwise hides every category, archived ones and the break
    // category included.
    void showOrHideAll();

private:
    AnalyticsMenu& m_menu;
    const ProjectService& m_projectService;
};

// The rows of one category group: `projects` by `order` ascending (none counts as 0), equal orders in their
// given order, then `lastItem` as given.
QList<Project> filterGroupRows(const QList<Project>& projects, const QList<Project>& lastItem);

} // namespace kairu
