/*
 * Keeps the form for a new rule and the selection in memory, but reads the rules and the switch
 * straight from the application state, so there is no second copy to keep in step. Edits to the
 * rules build a whole new list and hand it to the state. When the state signals that its rules
 * changed, the selection is trimmed and changed() tells the page to read everything again.
 */
#include "app/guards/SettingWindowTrackerModel.h"

#include "app/design/types/ToastManagable.h"
#include "app/growth/types/Instrumentable.h"
#include "app/model/project/ProjectServicable.h"
#include "app/settings/appstate/AppState.h"

#include <algorithm>

namespace kairu {

// `m_project` is made from `m_services`, not from the parameter, which has been moved from by
// then; this relies on `m_services` being declared first. Without an `activeProject` function the
// form starts with a default Project.
SettingWindowTrackerModel::SettingWindowTrackerModel(Services services, QObject* parent)
    : QObject(parent), m_services(std::move(services)),
      m_project(m_services.activeProject ? m_services.activeProject() : Project{})
{
    connect(&m_services.appState, &AppState::windowTrackersChanged, this, [this] {
        // A selected rule that is gone is no longer selected.
        QSet<QString> ids;
        for (const WindowTrackerCombination& rule : rules())
            ids.insert(rule.id);
        // With a and b selected and the rules now b and c, only b stays selected.
        m_selectedItem.intersect(ids);
        Q_EMIT changed();
    });
    connect(&m_services.appState, &AppState::enableWindowTrackerChanged, this, &SettingWindowTrackerModel::changed);
}

bool SettingWindowTrackerModel::enableWindowTracker() const
{
    return m_services.appState.enableWindowTracker();
}

void SettingWindowTrackerModel::setEnableWindowTracker(bool enabled)
{
    // No screen-capture access to ask for here: the window list needs none.
    m_services.instr.track(UsageInstrumentation::EventName::SetWindowTracker,
                           QVariantMap{{QStringLiteral("enabled"), enabled}});
    // No changed() here: it follows from the state's own signal, connected in the constructor.
    m_services.appState.setEnableWindowTracker(enabled);
}

void SettingWindowTrackerModel::setWindowTitle(const QString& keyword)
{
    // An equal text ends here, so a field that writes its text back on changed() cannot start an
    // endless round.
    if (keyword == m_windowTitle)
        return;
    m_windowTitle = keyword;
    Q_EMIT changed();
}

void SettingWindowTrackerModel::setIntention(const QString& intention)
{
    if (intention == m_intention)
        return;
    m_intention = intention;
    Q_EMIT changed();
}

void SettingWindowTrackerModel::setProject(const Project& project)
{
    m_project = project;
    Q_EMIT changed();
}

void SettingWindowTrackerModel::pickHistorySuggestion(const QString& intention, const Project& project)
{
    // Both are set before the one signal, so no listener sees the new intention beside the old
    // category.
    m_intention = intention;
    m_project = project;
    Q_EMIT changed();
}

const QList<WindowTrackerCombination>& SettingWindowTrackerModel::rules() const
{
    return m_services.appState.windowTrackers();
}

Project SettingWindowTrackerModel::projectOf(const WindowTrackerCombination& rule) const
{
    return m_services.projectService.getProjectFromProjectIdFallbackToActiveIfNotExists(
        rule.windowTrackerSuggestion.projectId);
}

void SettingWindowTrackerModel::setSelectedItem(const QSet<QString>& ids)
{
    if (ids == m_selectedItem)
        return;
    m_selectedItem = ids;
    Q_EMIT changed();
}

void SettingWindowTrackerModel::handleAddCombination()
{
    // A copy, because rules() gives a const reference to the state's own list.
    QList<WindowTrackerCombination> next = rules();
    next.append(WindowTrackerCombination::make(m_windowTitle, m_intention, m_project.id));
    m_services.appState.setWindowTrackers(next);
}

void SettingWindowTrackerModel::handleSubmit()
{
    // A keyword of spaces would be found in nearly every title: refused like an empty one.
    if (m_windowTitle.trimmed().isEmpty()) {
        m_services.toasts.add({std::nullopt, DisplayText(QStringLiteral("$keyword_cant_be_empty")), {}});
        Q_EMIT focusKeywordField();
        return;
    }
    // Must come before the fields are emptied, since it reads them. The category is kept for the
    // next rule.
    handleAddCombination();
    m_windowTitle.clear();
    m_intention.clear();
    Q_EMIT changed();
    Q_EMIT focusKeywordField();
    m_services.toasts.add({std::nullopt, DisplayText(QStringLiteral("$window_tracker_added")), {}});
}

void SettingWindowTrackerModel::handleDelete(const QList<QString>& ids)
{
    const QSet<QString> gone(ids.cbegin(), ids.cend());
    QList<WindowTrackerCombination> rest;
    for (const WindowTrackerCombination& rule : rules())
        if (!gone.contains(rule.id))
            rest.append(rule);
    // Rules are only left out here, so an equal size means no id matched and there is nothing to
    // store.
    if (rest.size() != rules().size())
        m_services.appState.setWindowTrackers(rest);
    m_selectedItem.clear();
    Q_EMIT changed();
}

void SettingWindowTrackerModel::deleteSelection()
{
    handleDelete(m_selectedItem.values());
}

void SettingWindowTrackerModel::move(const QList<int>& offsets, int destination)
{
    const QList<WindowTrackerCombination>& current = rules();
    QList<int> sorted = offsets;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    // Offsets outside the list are ignored, and repeated ones were dropped above, so each rule
    // moves at most once.
    sorted.removeIf([&current](int i) { return i < 0 || i >= current.size(); });
    if (sorted.isEmpty())
        return;
    // A destination equal to the size means the end of the list.
    destination = std::clamp(destination, 0, int(current.size()));
    QList<WindowTrackerCombination> moved;
    QList<WindowTrackerCombination> rest;
    // `destination` counts in the old list, so each moved rule that stood before it shifts the
    // place down by one. For A B C D with offsets 0 and 2 and destination 3, A and C are taken
    // out, B and D remain, and 3 becomes 1: the result is B A C D.
    int insertAt = destination;
    for (int i = 0; i < current.size(); ++i) {
        if (sorted.contains(i)) {
            moved.append(current.at(i));
            if (i < destination)
                --insertAt;
        } else {
            rest.append(current.at(i));
        }
    }
    QList<WindowTrackerCombination> next = rest.mid(0, insertAt);
    next.append(moved);
    next.append(rest.mid(insertAt));
    // Rules dropped where they already stood give the same list, which is not stored again.
    if (next != current)
        m_services.appState.setWindowTrackers(next);
}

} // namespace kairu
