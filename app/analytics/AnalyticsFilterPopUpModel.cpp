/*
 * Translates between the filter panel and the menu. The menu stores what is hidden, so the
 * questions about what is shown are negated lookups in its sets. Changes go back into the menu,
 * whose setters announce them, and the next read here gives the new state.
 */
#include "app/analytics/AnalyticsFilterPopUpModel.h"

#include "app/analytics/AnalyticsMenu.h"
#include "app/analytics/ToggleTaskTypeToHide.h"
#include "app/analytics/types/BreakProject.h"
#include "app/store/ProjectService.h"

#include <algorithm>

namespace kairu {

AnalyticsFilterPopUpModel::AnalyticsFilterPopUpModel(AnalyticsMenu& analyticsMenu,
                                                     const ProjectService& projectService)
    : m_menu(analyticsMenu), m_projectService(projectService)
{
}

const QList<SessionTaskType>& AnalyticsFilterPopUpModel::taskTypeRows()
{
    static const QList<SessionTaskType> rows{SessionTaskType::fullFocus, SessionTaskType::partialFocus,
                                             SessionTaskType::endEarly};
    return rows;
}

QList<Project> AnalyticsFilterPopUpModel::activeCategories() const
{
    return m_projectService.activeProjects();
}

QList<Project> AnalyticsFilterPopUpModel::archivedCategories() const
{
    return m_projectService.archivedProjects();
}

QList<Project> AnalyticsFilterPopUpModel::breakCategory()
{
    return {BREAK_PROJECT()};
}

bool AnalyticsFilterPopUpModel::notesOnly() const
{
    return m_menu.notesOnly();
}

bool AnalyticsFilterPopUpModel::isTaskTypeShown(SessionTaskType type) const
{
    return !m_menu.sessionTaskTypeToHide().contains(type);
}

bool AnalyticsFilterPopUpModel::isCategoryShown(const QString& id) const
{
    return !m_menu.projectIdsToHide().contains(id);
}

QString AnalyticsFilterPopUpModel::showOrHideAllText() const
{
    // The same test as in showOrHideAll, so the text names what the next press will do.
    return m_menu.hasProjectToFilter() ? QStringLiteral("$show_all_category")
                                       : QStringLiteral("$hide_all_category");
}

void AnalyticsFilterPopUpModel::toggleNotesOnly()
{
    m_menu.setNotesOnly(!m_menu.notesOnly());
}

void AnalyticsFilterPopUpModel::toggleTaskType(SessionTaskType type)
{
    toggleTaskTypeToHide(m_menu, type);
}

void AnalyticsFilterPopUpModel::toggleCategory(const QString& id)
{
    m_menu.handleSetFilter(id);
}

void AnalyticsFilterPopUpModel::showOrHideAll()
{
    if (m_menu.hasProjectToFilter()) {
        m_menu.setProjectIdsToHide({});
        return;
    }
    // The break category is put in by hand, and the loop adds the service's projects: with a and b
    // the set holds REST_KEY, a and b.
    QSet<QString> every{REST_KEY};
    for (const Project& project : m_projectService.projects())
        every.insert(project.id);
    // One assignment for the whole set, so listeners are told once and not once per category.
    m_menu.setProjectIdsToHide(every);
}

QList<Project> filterGroupRows(const QList<Project>& projects, const QList<Project>& lastItem)
{
    QList<Project> rows = projects;
    // Equal orders must not swap places between builds, hence the stable sort. Orders 2, none, 0
    // come out as none, 0, 2; a negative order goes ahead of a missing one.
    std::stable_sort(rows.begin(), rows.end(), [](const Project& a, const Project& b) {
        return a.order.value_or(0) < b.order.value_or(0);
    });
    // Appended after the sort, so its own order value cannot move it from the end.
    rows.append(lastItem);
    return rows;
}

} // namespace kairu
