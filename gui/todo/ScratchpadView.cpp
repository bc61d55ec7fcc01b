/*
 * Keeps a scratchpad body in the pane while the notes flag is on, building or dropping it when the
 * flag changes.
 */
#include "gui/todo/ScratchpadView.h"

#include "app/growth/DebugFlagManager.h"
#include "gui/todo/ScratchpadViewBody.h"

#include <QVBoxLayout>

namespace kairu {

ScratchpadView::ScratchpadView(const ViewContext& context, ActivityMenu& workingMenu, bool isDoublePaneMode,
                               DebugFlagManager& UIDebug, QWidget* parent)
    : QWidget(parent), m_context(context), m_workingMenu(workingMenu), m_isDoublePaneMode(isDoublePaneMode),
      m_UIDebug(UIDebug)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    connect(&UIDebug, &DebugFlagManager::stateChanged, this, &ScratchpadView::followFlags);
    followFlags();
}

ScratchpadViewBody* ScratchpadView::body() const
{
    return m_body;
}

void ScratchpadView::followFlags()
{
    const bool shown = m_UIDebug.isOn(DebugFlagManager::Variant::showNotes);
    // A signal that leaves this flag as it was changes nothing, so the body and its model stay.
    if (shown == bool(m_body))
        return;
    if (!shown) {
        // Leaving the screen sends what the pane still holds.
        m_body->hide();
        m_body->deleteLater();
        // Deletion is deferred, so the pointer would stay set for a while; a flag turned on again
        // before then would find a body and build none.
        m_body = nullptr;
        return;
    }
    m_body = new ScratchpadViewBody(m_context, m_workingMenu, m_isDoublePaneMode, this);
    layout()->addWidget(m_body);
}

} // namespace kairu
