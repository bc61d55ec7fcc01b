/*
 * Lays a pill at the leading end of a dashed rule, both centred on the widget's height. The widget
 * paints the rule itself and the pill is its child, so the pill covers the first dashes.
 */
#include "gui/todo/TodoSectionMark.h"

#include "app/design/Palette.h"
#include "app/model/Localization.h"
#include "gui/todo/Line.h"
#include "gui/todo/TodoPill.h"
#include "platform/ui/Theme.h"

#include <QPainter>
#include <QPen>

namespace kairu {

TodoSectionMark::TodoSectionMark(const QString& label, QWidget* parent)
    : QWidget(parent), m_label(label), m_pill(new TodoPill(localizedString(label), this))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // This covers the child pill too, so a click on the mark goes to what lies beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QRectF TodoSectionMark::ruleFrame() const
{
    return QRectF(0, height() / 2.0 - 0.5, width(), 1);
}

QSize TodoSectionMark::sizeHint() const
{
    return {m_pill->sizeHint().width(), m_pill->sizeHint().height()};
}

void TodoSectionMark::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const QSize pill = m_pill->sizeHint();
    m_pill->setGeometry(0, (height() - pill.height()) / 2, pill.width(), pill.height());
}

void TodoSectionMark::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(ui::color(DSLightGray(), this), lineWidth);
    // With 5 and 2 this is 2.5 widths on and 2.5 off, so another lineWidth still gives dashes 5
    // long.
    pen.setDashPattern({dash / lineWidth, dash / lineWidth}); // Qt counts dashes in line widths
    pen.setCapStyle(Qt::FlatCap);
    pen.setMiterLimit(10);
    const QRectF frame = ruleFrame();
    painter.translate(frame.topLeft());
    painter.strokePath(Line::path(frame), pen);
}

} // namespace kairu
