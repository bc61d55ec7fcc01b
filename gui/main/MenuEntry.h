#pragma once

#include "app/engine/SessionState.h"
#include "gui/design/Actionable.h"
#include "gui/main/MenuItemModel.h"

namespace kairu {

// Where the parts of a menu entry go in a frame of `size`: the icon square centred, the dot's 4-point square
// aligned to the icon's bottom edge and moved 8 points further down.
struct MenuEntryGeometry
{
    QRectF icon;
    QRectF dot;
};
MenuEntryGeometry menuEntryGeometry(const QSizeF& size, qreal iconSide);

// A menu entry: the destination's icon as a template image in DSBlack with the active-entry dot beneath it,
// 48 points high and as wide as it is given, clickable over its whole area with the plain button's feedback.
// The dot shows and hides at once, never fading. Disabled, the icon is greyed and the entry takes no hover.
class MenuEntry : public Actionable
{
    Q_OBJECT

public:
    static constexpr qreal entryHeight = 48;
    static constexpr qreal dotSide = 4;
    static constexpr qreal dotOffset = 8;
    // How much of the icon's colour a disabled entry keeps.
    static constexpr double disabledOpacity = 0.3;

    MenuEntry(ui::Animator& animator, MenuItemModel model, qreal iconSide, QWidget* parent = nullptr);

    const MenuItemModel& model() const { return m_model; }
    void setModel(MenuItemModel model);
    qreal iconSide() const { return m_iconSide; }
    const ui::NamedColor& textColor() const { return m_textColor; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintContent(QPainter& painter) override;

private:
    ui::NamedColor m_textColor;
    MenuItemModel m_model;
    qreal m_iconSide;
};

// A destination entry (of the rail, the tab bar or the floating list) in `state`: enabled while navigation is
// allowed; otherwise disabled, with the reason as its tooltip.
void followMenuNavigation(QWidget* entry, SessionState state);

} // namespace kairu
