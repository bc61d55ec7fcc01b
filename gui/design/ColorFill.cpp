/*
 * Fills just the area each paint event asks for, with the named colour looked up at that moment.
 */
#include "gui/design/ColorFill.h"

#include "platform/ui/Theme.h"

#include <QPaintEvent>
#include <QPainter>

namespace kairu {

ColorFill::ColorFill(ui::NamedColor color, QWidget* parent) : QWidget(parent), m_color(std::move(color)) {}

void ColorFill::paintEvent(QPaintEvent* event)
{
    QPainter(this).fillRect(event->rect(), ui::color(m_color, this));
}

} // namespace kairu
