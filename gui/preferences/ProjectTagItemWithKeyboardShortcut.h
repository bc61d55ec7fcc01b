#pragma once

#include "gui/design/ProjectTagItemWithKeyboardShortcutArgs.h"
#include "platform/ui/Animated.h"

#include <QWidget>

namespace kairu {

class AppState;
class ProjectTagItem;

namespace ui {
class Animator;
class Hover;
} // namespace ui

// The chip of the current category (its dot, title and caret) that runs its action on a click inside its
// rounded shape and on Ctrl+Shift+C, except while a text input has focus. It dims to 0.8 while the pointer
// is over it. The project is read again at each `ui::scheduleSync`.
class ProjectTagItemWithKeyboardShortcut : public QWidget
{
    Q_OBJECT

public:
    static constexpr qreal cornerRadius = 24;
    static constexpr double hoveredOpacity = 0.8;
    static constexpr double hoverAnimationSeconds = 0.15;

    // The app state and the animator outlive the view.
    ProjectTagItemWithKeyboardShortcut(const AppState& appState, ui::Animator& animator,
                                       ProjectTagItemWithKeyboardShortcutArgs args,
                                       QWidget* parent = nullptr);
    ~ProjectTagItemWithKeyboardShortcut() override;

    ProjectTagItem* tag() const { return m_tag; }
    const ProjectTagItemWithKeyboardShortcutArgs& args() const { return m_args; }
    bool isHovered() const { return m_args.hovered; }
    // The opacity drawn now: 1, or 0.8 while hovered, moving over 0.15 s.
    double opacity() const;

private:
    void sync();
    void hoverChanged(bool hovered);
    void showLevel();
    bool inShape(const QPointF& at) const;

    ui::Animator& m_animator;
    ProjectTagItemWithKeyboardShortcutArgs m_args;
    ProjectTagItem* m_tag = nullptr;
    ui::Animated<double> m_level; // 0 away, 1 hovered
    ui::Hover* m_hover;
};

} // namespace kairu
