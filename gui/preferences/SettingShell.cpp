/*
 * Sizes a settings row, places its content and paints the fill behind it. The constructor fixes
 * the height or sets a minimum, and the layout then places the content. In a fixed row
 * centreContent corrects that placement after a resize or a layout request. Painting takes the
 * fill from the content's geometry at that moment, so the fill follows the content.
 */
#include "gui/preferences/SettingShell.h"

#include "app/design/Constant.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Theme.h"

#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace kairu {

QRectF settingShellFill(const QRectF& shell, const QRectF& content)
{
    const qreal pad = SettingShell::itemPadding;
    // Content 16 high at y 12 in a 40-high row gives a fill from y 4 to y 36.
    return QRectF(shell.left(), content.top() - pad, shell.width(), content.height() + 2 * pad);
}

SettingShell::SettingShell(ui::NamedColor backgroundColor, bool flexibleHeight, QWidget* content,
                           QWidget* parent)
    : QWidget(parent), m_backgroundColor(std::move(backgroundColor)), m_flexibleHeight(flexibleHeight),
      m_layout(new QVBoxLayout(this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_layout->setContentsMargins(itemPadding, itemPadding, itemPadding, itemPadding);
    m_layout->setSpacing(0);
    if (flexibleHeight)
        setMinimumHeight(itemHeight);
    else
        setFixedHeight(itemHeight);
    if (content)
        setShellContent(content);
}

void SettingShell::setShellContent(QWidget* content)
{
    m_content = content;
    // Centred in the row's height at its own height, never stretched.
    m_layout->addWidget(content, 0, Qt::AlignVCenter);
}

void SettingShell::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    centreContent();
}

bool SettingShell::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    // The layout can move the content without the row changing size, and then no resize event
    // comes, so the centring is repeated here.
    if (event->type() == QEvent::LayoutRequest)
        centreContent();
    return handled;
}

void SettingShell::centreContent()
{
    // The layout puts content taller than a fixed row at the top; the row's frame centres it, so it reaches
    // out over both edges alike.
    if (!m_content || m_flexibleHeight)
        return;
    QRect placed = m_content->geometry();
    // Content 60 high in a 40-high row gets top -10 and so overhangs by 10 at either edge.
    placed.moveTop((height() - placed.height()) / 2);
    m_content->setGeometry(placed);
}

QRectF SettingShell::fillRect() const
{
    if (!m_content)
        return QRectF(rect());
    return settingShellFill(QRectF(rect()), QRectF(m_content->geometry()));
}

void SettingShell::paintEvent(QPaintEvent*)
{
    const QColor fill = ui::color(m_backgroundColor, this);
    if (fill.alpha() == 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    ui::fillRoundedRect(painter, fillRect(), CONSTANT::CORNER_RADIUS::MD, fill);
}

} // namespace kairu
