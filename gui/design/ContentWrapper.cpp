/*
 * Keeps one child widget at the rectangle a subclass computes in contentRect. A resize and a
 * layout request from the content both lead to place(), which asks for that rectangle again.
 * contentSize helps subclasses by turning the content's size policy and hints into a size.
 */
#include "gui/design/ContentWrapper.h"

#include <QEvent>
#include <algorithm>

namespace kairu {

ContentWrapper::ContentWrapper(QWidget* content, QWidget* parent) : QWidget(parent), m_content(content)
{
    content->setParent(this);
    // Changing a widget's parent hides it, so it is shown again. It is not placed here, as
    // contentRect is pure virtual until the subclass is constructed.
    content->show();
}

void ContentWrapper::place()
{
    m_content->setGeometry(contentRect(QSizeF(size())).toAlignedRect());
}

QSizeF ContentWrapper::contentSize(const QSizeF& available) const
{
    const QSizePolicy policy = m_content->sizePolicy();
    const QSize hint = m_content->sizeHint().expandedTo(m_content->minimumSizeHint());
    const qreal width = std::max<qreal>(0, (policy.horizontalPolicy() & QSizePolicy::ExpandFlag)
                                               ? available.width()
                                               : std::min<qreal>(hint.width(), available.width()));
    qreal height = hint.height();
    // The height is asked for the width settled above, so the width has to come first.
    if (m_content->hasHeightForWidth())
        height = m_content->heightForWidth(int(width));
    else if (policy.verticalPolicy() & QSizePolicy::ExpandFlag)
        height = std::max<qreal>(height, available.height());
    return {width, height};
}

void ContentWrapper::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

bool ContentWrapper::event(QEvent* event)
{
    // The content's size hint changed: the wrapper's own hint follows, and the content is placed anew.
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        place();
    }
    return QWidget::event(event);
}

} // namespace kairu
