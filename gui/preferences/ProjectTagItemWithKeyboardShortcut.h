#pragma once

#include "gui/design/ProjectTagItemWithKeyboardShortcutArgs.h"

#include <QWidget>

namespace kairu {

class AppState;
class ProjectTagItem;

// The tag of a category (its dot and title) that runs its action on a click and on Ctrl+Shift+C; the
// project is read again at each `ui::scheduleSync`.
class ProjectTagItemWithKeyboardShortcut : public QWidget
{
    Q_OBJECT

public:
    // The app state outlives the view.
    ProjectTagItemWithKeyboardShortcut(const AppState& appState, ProjectTagItemWithKeyboardShortcutArgs args,
                                       QWidget* parent = nullptr);

    ProjectTagItem* tag() const { return m_tag; }
    const ProjectTagItemWithKeyboardShortcutArgs& args() const { return m_args; }

private:
    void sync();

    ProjectTagItemWithKeyboardShortcutArgs m_args;
    ProjectTagItem* m_tag = nullptr;
};

} // namespace kairu
