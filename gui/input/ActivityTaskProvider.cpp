#include "gui/input/ActivityTaskProvider.h"

#include "app/design/Constant.h"
#include "app/design/Palette.h"
#include "app/engine/machine/SessionMachineService.h"
#include "app/store/ProjectService.h"
#include "gui/design/ProjectTagItem.h"
#include "gui/shell/ViewContext.h"
#include "platform/ui/Text.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kairu {

namespace {

constexpr int rowSpacing = 8;

bool onColour(SessionState state)
{
    return state == SessionState::rest || state == SessionState::rest_end ||
           state == SessionState::session_end;
}

} // namespace

ActivityTaskProvider::ActivityTaskProvider(const ViewContext& context, QWidget* parent)
    : QWidget(parent), m_context(context), m_tagSlot(new QWidget(this)),
      m_intention(new ui::Text({}, {}, this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(rowSpacing);
    auto* slot = new QHBoxLayout(m_tagSlot);
    slot->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_tagSlot, 0, Qt::AlignHCenter);
    column->addWidget(m_intention);

    const ViewServices& services = context.services();
    connect(&services.sessionMachine, &SessionMachineObservable::stateChanged, this,
            &ActivityTaskProvider::follow);
    connect(&services.sessionMachine, &SessionMachineObservable::activeSessionChanged, this,
            &ActivityTaskProvider::follow);
    connect(&services.projectService, &ProjectService::activeProjectChanged, this,
            &ActivityTaskProvider::follow);
    follow();
}

void ActivityTaskProvider::follow()
{
    const ViewServices& services = m_context.services();
    const ui::NamedColor color =
        onColour(services.sessionMachine.state()) ? ui::NamedColor::fixed(Qt::white) : DSBlack();
    ui::TextStyle style;
    style.size = CONSTANT::FONT_SIZE::XXXL;
    style.color = color;
    style.alignment = ui::TextAlignment::center;
    m_intention->setTextStyle(style);
    m_intention->setText(services.sessionMachine.displayedMainTaskName());

    // The chip's look is fixed when it is made.
    const ProjectTagItem::Props props{.project = services.projectService.activeProject(), .color = color};
    if (m_tag && m_tag->props().project == props.project && m_tag->props().color == props.color)
        return;
    delete m_tag;
    m_tag = new ProjectTagItem(props, m_tagSlot);
    m_tagSlot->layout()->addWidget(m_tag);
}

} // namespace kairu
