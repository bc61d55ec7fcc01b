#include "gui/main/ContentView.h"

#include "app/design/Palette.h"
#include "platform/ui/Theme.h"

#include <QPaintEvent>
#include <QPainter>

namespace kairu {

ContentView::ContentView(const ViewContext& context, QWidget* parent) : QWidget(parent), m_context(context) {}

void ContentView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), ui::color(DSBackground(), this));
}

} // namespace kairu
