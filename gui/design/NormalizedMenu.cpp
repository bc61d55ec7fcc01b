/*
 * Lays a small menu trigger over a label that fills the whole widget, each with its own tap
 * action. The label also decides the size hint, and each resize places both again.
 */
#include "gui/design/NormalizedMenu.h"

#include "gui/design/MaybeSystemImage.h"
#include "gui/design/Tappable.h"
#include "platform/ui/Theme.h"

#include <QAction>
#include <QMenu>
#include <QPainter>

namespace kairu {

namespace {

class MenuTrigger final : public QWidget
{
public:
    MenuTrigger(ui::NamedColor color, QWidget* parent) : QWidget(parent), m_color(std::move(color))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintSystemImage(painter, rect(), QStringLiteral("ellipsis.circle"),
                         NormalizedMenu::triggerSymbolSize, ui::color(m_color, this));
    }

private:
    ui::NamedColor m_color;
};

} // namespace

NormalizedMenu::NormalizedMenu(Props props, QWidget* parent)
    : QWidget(parent), m_label(props.label), m_macPadding(props.macPadding)
{
    Q_ASSERT(m_label);
    m_label->setParent(this);
    tappable(m_label, [action = std::move(props.fallbackAction)] {
        if (action)
            action();
    });
    m_menu = new QMenu(this);
    for (QAction* action : props.content) {
        // Adding an action to a QMenu does not transfer ownership, so the parent is set here and
        // the actions are deleted with the menu.
        action->setParent(m_menu);
        m_menu->addAction(action);
    }
    m_trigger = new MenuTrigger(props.macTextColor, this);
    tappable(m_trigger, [this] { m_menu->popup(m_trigger->mapToGlobal(QPoint(0, m_trigger->height()))); });
}

QRectF NormalizedMenu::triggerFrame(const QSizeF& size, qreal macPadding)
{
    // With a padding of 2 the frame is 13 wide and 17 high, so in a label 100 wide it starts at x
    // 87. A padding below 2 would make the sides negative, hence the floor of 0.
    const qreal horizontal = std::max(0.0, macPadding - 2);
    const QSizeF frame(triggerSymbolSize + 2 * horizontal, triggerSymbolSize + 2 * macPadding);
    return {QPointF(size.width() - frame.width(), 0), frame};
}

QSize NormalizedMenu::sizeHint() const
{
    return m_label->sizeHint();
}

void NormalizedMenu::resizeEvent(QResizeEvent*)
{
    m_label->setGeometry(rect());
    m_trigger->setGeometry(triggerFrame(size(), m_macPadding).toRect());
    // The label covers the same corner and would take the trigger's clicks if it lay above.
    m_trigger->raise();
}

} // namespace kairu
