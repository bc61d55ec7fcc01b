/*
 * Lays out and paints one menu entry and locks entries while the session state forbids navigation.
 * The geometry is computed anew from the current size on each paint, so a resize needs no extra
 * bookkeeping.
 */
#include "gui/main/MenuEntry.h"

#include "app/design/Palette.h"
#include "app/main/TabBarMenu.h"
#include "app/model/Localization.h"
#include "gui/design/AssetImages.h"
#include "gui/design/Boxes.h"
#include "gui/design/Disc.h"
#include "platform/ui/Theme.h"

#include <QPainter>
#include <cmath>

namespace kairu {

MenuEntryGeometry menuEntryGeometry(const QSizeF& size, qreal iconSide)
{
    MenuEntryGeometry g;
    g.icon = centredSquare(QRectF(QPointF(), size), iconSide);
    const qreal side = MenuEntry::dotSide;
    // In a 60 by 48 frame with a 24 point icon, the icon spans y 12 to 36, so the dot starts at
    // 28, 36 - 4 + 8 = 40 and ends at y 44.
    g.dot = QRectF(g.icon.center().x() - side / 2, g.icon.bottom() - side + MenuEntry::dotOffset, side, side);
    return g;
}

// The base class is initialised before the members, so model.action is copied out before the model
// is moved from.
MenuEntry::MenuEntry(ui::Animator& animator, MenuItemModel model, qreal iconSide, QWidget* parent)
    : Actionable(animator, model.action, BackgroundShapeParams(ui::NamedColor::fixed(Qt::transparent)),
                 Actionable::Variant::Button, nullptr, parent),
      m_textColor(DSBlack()), m_model(std::move(model)), m_iconSide(iconSide)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void MenuEntry::setModel(MenuItemModel model)
{
    m_model = std::move(model);
    // The base class keeps its own copy of the action, so it must be replaced along with the
    // model.
    setAction(m_model.action);
    update();
}

QSize MenuEntry::sizeHint() const
{
    // Rounded up, so a fractional icon side is not cut off.
    return QSize(int(std::ceil(m_iconSide)), int(entryHeight));
}

QSize MenuEntry::minimumSizeHint() const
{
    return QSize(0, int(entryHeight));
}

void MenuEntry::paintContent(QPainter& painter)
{
    const MenuEntryGeometry g = menuEntryGeometry(size(), m_iconSide);
    const ui::NamedColor icon = isEnabled() ? m_textColor : m_textColor.withOpacity(disabledOpacity);
    paintTemplateAsset(painter, g.icon, m_model.menu.iconName(), ui::color(icon, this));
    // Transparent rather than absent: active and inactive entries keep one layout.
    if (m_model.isActive)
        paintDisc(painter, g.dot, dotSide, ui::color(m_model.color, this));
}

void followMenuNavigation(QWidget* entry, SessionState state)
{
    const std::optional<QString> reason = blockedMenuNavigationReason(state);
    entry->setEnabled(!reason);
    entry->setToolTip(reason ? localizedString(*reason) : QString());
}

} // namespace kairu
