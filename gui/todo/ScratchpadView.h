#pragma once

#include <QWidget>

namespace kairu {

// The scratchpad of the running session, beside the timer screens in a wide window or in their place when
// chosen from the menu. Its notes come with the todo issue; until then it is an empty pane.
class ScratchpadView : public QWidget
{
    Q_OBJECT

public:
    explicit ScratchpadView(bool isDoublePaneMode, QWidget* parent = nullptr);

    bool isDoublePaneMode() const { return m_isDoublePaneMode; }

private:
    bool m_isDoublePaneMode;
};

} // namespace kairu
