#pragma once

#include <QPointer>
#include <QWidget>

namespace kairu {

class ActivityMenu;
class DebugFlagManager;
class ScratchpadViewBody;
class ViewContext;

// The scratchpad of the running session, beside the timer screens in a wide window or in their place when
// chosen from the menu. While the notes debug flag is off it is an empty pane with no model at all.
class ScratchpadView : public QWidget
{
    Q_OBJECT

public:
    // The context, the menu and the flags outlive the pane.
    ScratchpadView(const ViewContext& context, ActivityMenu& workingMenu, bool isDoublePaneMode,
                   DebugFlagManager& UIDebug, QWidget* parent = nullptr);

    bool isDoublePaneMode() const { return m_isDoublePaneMode; }
    // The pane's content; none while the notes flag is off.
    ScratchpadViewBody* body() const;

private:
    void followFlags();

    const ViewContext& m_context;
    ActivityMenu& m_workingMenu;
    bool m_isDoublePaneMode;
    DebugFlagManager& m_UIDebug;
    QPointer<ScratchpadViewBody> m_body;
};

} // namespace kairu
