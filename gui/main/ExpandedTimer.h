#pragma once

#include "gui/design/ColorFill.h"

namespace kairu {

class AppState;

// The expanded timer's sheet: a click that nothing inside takes collapses the timer.
class ExpandedTimer : public ColorFill
{
public:
    explicit ExpandedTimer(AppState& appState);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    AppState& m_appState;
};

} // namespace kairu
