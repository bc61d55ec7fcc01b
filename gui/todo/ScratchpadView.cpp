#include "gui/todo/ScratchpadView.h"

namespace kairu {

ScratchpadView::ScratchpadView(bool isDoublePaneMode, QWidget* parent)
    : QWidget(parent), m_isDoublePaneMode(isDoublePaneMode)
{
}

} // namespace kairu
