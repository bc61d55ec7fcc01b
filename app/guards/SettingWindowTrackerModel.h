#pragma once

#include "app/guards/types/WindowTrackerCombination.h"
#include "app/model/project/Project.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <functional>

namespace kairu {

class AppState;
class Instrumentable;
class ProjectServicable;
class ToastManagable;

// The window-tracker page's state and actions: the switch, the rule being composed (keyword, intention,
// category) and the ordered rules with their selection. Every change to the rules is stored at once; the
// list's order is the order the tracker tries them in. The composed rule and the selection live only as
// long as the page. GUI thread.
class SettingWindowTrackerModel final : public QObject
{
    Q_OBJECT

public:
    struct Services
    {
        AppState& appState;
        const ProjectServicable& projectService;
        // The category a new rule starts with: the active one when the page is built.
        std::function<Project()> activeProject;
        ToastManagable& toasts;
        Instrumentable& instr;
    };

    explicit SettingWindowTrackerModel(Services services, QObject* parent = nullptr);

    bool enableWindowTracker() const;
    // Reports the change, then stores it.
    void setEnableWindowTracker(bool enabled);

    const QString& windowTitle() const { return m_windowTitle; }
    void setWindowTitle(const QString& keyword);
    const QString& intention() const { return m_intention; }
    void setIntention(const QString& intention);
    const Project& project() const { return m_project; }
    void setProject(const Project& project);
    // A history suggestion brings its category along; a category suggestion only that.
    void pickHistorySuggestion(const QString& intention, const Project& project);

    const QList<WindowTrackerCombination>& rules() const;
    // The category a rule's row shows: its own, else the active one; the stored id stays as it is.
    Project projectOf(const WindowTrackerCombination& rule) const;

    const QSet<QString>& selectedItem() const { return m_selectedItem; }
    void setSelectedItem(const QSet<QString>& ids);

    // Appends the composed rule as it stands, checking nothing.
    void handleAddCombination();
    // Adds the composed rule unless its keyword is blank; either way the keyword field gets the focus back.
    void handleSubmit();
    // Drops the rules with these ids, keeping the order of the rest, and clears the selection.
    void handleDelete(const QList<QString>& ids);
    void deleteSelection();
    // Moves the rules at `offsets` to before the rule at `destination` (an offset in the list as it was),
    // keeping their order.
    void move(const QList<int>& offsets, int destination);

Q_SIGNALS:
    // The composed rule, the selection or the rules changed.
    void changed();
    // The page puts the cursor back into the keyword field.
    void focusKeywordField();

private:
    Services m_services;
    QString m_windowTitle;
    QString m_intention;
    Project m_project;
    QSet<QString> m_selectedItem;
};

} // namespace kairu
