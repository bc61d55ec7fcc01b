#include "gui/main/SurveyLayer.h"

#include "gui/design/ToastView.h"
#include "gui/main/PageArea.h"
#include "gui/shell/ViewBuilders.h"
#include "gui/shell/ViewContext.h"
#include "platform/ui/TransitionSlot.h"

namespace kairu {

SurveyLayer::SurveyLayer(const ViewContext& context, QWidget* parent) : QWidget(parent)
{
    m_survey = context.builders().onboardingSurvey.build(context, this);
    m_toasts = new PageArea(context, this);
    m_toasts->page()->hide();
}

void SurveyLayer::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_survey->setGeometry(rect());
    // Only the band the toast comes down into, so the survey under it keeps its clicks.
    m_toasts->setGeometry(0, 0, width(), m_toasts->toast()->heightForWidth(width()));
    m_toasts->raise();
}

} // namespace kairu
