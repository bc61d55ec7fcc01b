#include "gui/design/Divider.h"

#include "app/design/Palette.h"
#include "platform/ui/Theme.h"

#include <QPainter>

namespace kairu {

Divider::Divider(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void Divider::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), ui::color(DSLineSeparator(), this));
}

} // namespace kairu
