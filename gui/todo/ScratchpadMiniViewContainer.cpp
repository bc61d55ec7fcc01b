#include "gui/todo/ScratchpadMiniViewContainer.h"

#include "app/todo/ScratchpadViewModel.h"
#include "gui/shell/ViewContext.h"
#include "gui/shell/ViewServices.h"
#include "gui/todo/ScratchpadMiniView.h"
#include "platform/ui/Sync.h"

#include <QHBoxLayout>

namespace kairu {

ScratchpadMiniViewContainer::ScratchpadMiniViewContainer(const ViewContext& context,
                                                         const ScratchpadMiniArgs& args, QWidget* parent)
    : QWidget(parent),
      m_vm(new ScratchpadViewModel(context.services().sessionMachine, context.services().sessionTimerService,
                                   context.clock(), context.scheduler(), this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = new ScratchpadMiniView(context, *m_vm, args.isActive, args.onNoteButtonClick, this);
    layout->addWidget(m_view);
    // The owner's changes of the flag reach the button through this container.
    ui::onSync(this, [view = m_view] { ui::scheduleSync(view); });
}

ScratchpadMiniViewContainer::~ScratchpadMiniViewContainer()
{
    // The view uses the model to its end; the model, made first, would otherwise go first.
    delete m_view;
}

} // namespace kairu
