#include "platform/ui/PopoverWindow.h"

#include "platform/ui/Focus.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Theme.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

namespace kairu::ui {

PopoverWindow::PopoverWindow(QWidget* content, NamedColor background, QWidget* owner)
    : QWidget(owner, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint), m_content(content),
      m_background(std::move(background))
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(padding, padding, padding, padding);
    layout->addWidget(content);
    returnFocusOnClose(this);
}

QRect PopoverWindow::placement(const QRect& anchor, const QSize& size, const QRect& screen)
{
    QRect placed(QPoint(), size);
    placed.moveLeft(anchor.x() + (anchor.width() - size.width()) / 2);
    placed.moveTop(anchor.bottom() + 1 + gap);
    if (placed.bottom() > screen.bottom() && anchor.top() - gap - size.height() >= screen.top())
        placed.moveBottom(anchor.top() - 1 - gap);
    // Back inside the screen, the leading edge winning when it is too narrow.
    placed.moveLeft(std::max(screen.left(), std::min(placed.left(), screen.right() + 1 - size.width())));
    placed.moveTop(std::max(screen.top(), std::min(placed.top(), screen.bottom() + 1 - size.height())));
    return placed;
}

void PopoverWindow::showFrom(const QRect& anchor)
{
    adjustSize();
    const QScreen* screen = QGuiApplication::screenAt(anchor.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    setGeometry(
        placement(anchor, size(), screen ? screen->availableGeometry() : QRect(anchor.center(), size())));
    show();
    activateWindow();
}

void PopoverWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    fillRoundedRect(painter, QRectF(rect()), cornerRadius, color(m_background, this));
}

void PopoverWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    Q_EMIT closed();
}

} // namespace kairu::ui
