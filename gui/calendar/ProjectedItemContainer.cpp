#include "gui/calendar/ProjectedItemContainer.h"

#include "app/growth/types/FeatureFlagManagable.h"
#include "gui/calendar/ProjectedTimerCalendar.h"
#include "gui/calendar/ProjectedTodoCalendar.h"
#include "gui/shell/ViewContext.h"

#include <QResizeEvent>
#include <QShowEvent>

namespace kairu {

ProjectedItemContainer::ProjectedItemContainer(const ViewContext& context, QWidget* parent)
    : QWidget(parent), m_context(context)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    choose();
}

void ProjectedItemContainer::choose()
{
    const bool todos = m_context.services().featureFlagManager.isTodoEnabled();
    // The first call has no content yet and must go on, even when the flag equals the initial
    // false.
    if (m_content && todos == m_showsTodos)
        return;
    delete m_content;
    m_showsTodos = todos;
    const ViewServices& s = m_context.services();
    if (todos)
        m_content = new ProjectedTodoCalendar(s.projectedTodoModel, s.calendarStateManager, this);
    else
        m_content = new ProjectedTimerCalendar(m_context, this);
    // No layout manages the child, so it is sized here and in resizeEvent(). A child made after
    // its parent is on screen stays hidden until shown.
    m_content->setGeometry(rect());
    m_content->show();
}

QSize ProjectedItemContainer::sizeHint() const
{
    return m_content->sizeHint();
}

void ProjectedItemContainer::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        choose();
}

void ProjectedItemContainer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_content->setGeometry(rect());
}

} // namespace kairu
