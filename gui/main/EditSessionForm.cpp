/*
 * Hosts the session form in edit mode over a plain background, building a new form whenever it is
 * given another session.
 */
#include "gui/main/EditSessionForm.h"

#include "app/design/Palette.h"
#include "app/store/ProjectService.h"
#include "gui/main/AddSessionForm.h"
#include "gui/shell/ViewContext.h"
#include "platform/ui/Theme.h"

#include <QPaintEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace kairu {

EditSessionForm::EditSessionForm(const ViewContext& context, const QString& sessionId, QWidget* parent)
    : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("EditSessionForm"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    setSessionId(sessionId);
}

void EditSessionForm::setSessionId(const QString& sessionId)
{
    // The form check lets the constructor's call through even for an empty id, which would equal
    // the member's initial value.
    if (m_form && sessionId == m_sessionId)
        return;
    m_sessionId = sessionId;
    // Deleting the old form also takes it out of the layout, so the new one is the only item
    // there.
    delete m_form;
    m_form = new AddSessionForm(m_context, sessionId, AddSessionFormType::edit, std::nullopt, std::nullopt,
                                m_context.services().projectService.activeProject(), this);
    layout()->addWidget(m_form);
}

void EditSessionForm::paintEvent(QPaintEvent* event)
{
    QPainter(this).fillRect(event->rect(), ui::color(DSBackground(), this));
}

} // namespace kairu
