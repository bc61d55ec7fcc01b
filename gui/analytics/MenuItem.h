#pragma once

#include "app/analytics/types/CompactTextOrIcon.h"
#include "platform/ui/Animated.h"

#include <QRectF>
#include <QString>
#include <QWidget>

namespace kairu {

namespace ui {
class Animator;
class Hover;
} // namespace ui

// What an entry shows of its value, found beside the value's type.
template <CompactTextOrIcon Item> QString iconNameOf(const Item& item)
{
    return iconName(item);
}
template <CompactTextOrIcon Item> QString compactTextOf(const Item& item)
{
    return compactText(item);
}

// Where the parts of a menu entry go in its 52-point tile. With text preferred the glyph is a symbol over the
// compact text (the text alone without a symbol name); otherwise it is the asset image in a square.
struct MenuItemGeometry
{
    QRectF glyph;  // everything the glyph takes; with the dot, what the pointer lights
    QRectF symbol; // empty when none is drawn
    QRectF text;   // empty when no text is drawn
    QRectF icon;   // the asset image's square; empty with text preferred
    QRectF dot;
};
MenuItemGeometry menuItemGeometry(const QString& iconName, const QString& compactText,
                                  bool preferTextInsteadOfIcon, bool compact);

// One square entry of a header menu: a value shown as an asset icon, or as a symbol over its short text, in
// the menu's dark text colour on a light tile. The selected entry carries a dot under its glyph and a darker
// tile; an unselected one lights up while the pointer is over its glyph (not the tile's margin), on a short
// spring unless the user turned animation off. It has no action of its own: its container makes the tile
// clickable. The hover flag is its own and outlasts every change of the other properties.
class MenuItem : public QWidget
{
    Q_OBJECT

public:
    static constexpr int side = 52;
    static constexpr qreal symbolSize = 19;  // the symbol's font size
    static constexpr qreal captionSize = 8;  // the text under the symbol
    static constexpr qreal glyphSpacing = 4; // between the symbol and its text
    static constexpr qreal iconSide = 22;
    static constexpr qreal compactIconSide = 8;
    static constexpr qreal dotSide = 4;
    static constexpr qreal textDotOffset = 6;
    static constexpr qreal iconDotOffset = 8;
    static constexpr double hoveredOpacity = 0.4;

    template <CompactTextOrIcon Item>
    MenuItem(ui::Animator& animator, bool hovered, const Item& item, bool isActive,
             bool preferTextInsteadOfIcon, bool compact, QWidget* parent = nullptr)
        : MenuItem(animator, hovered, iconNameOf(item), compactTextOf(item), isActive,
                   preferTextInsteadOfIcon, compact, parent)
    {
    }
    MenuItem(ui::Animator& animator, bool hovered, const QString& iconName, const QString& compactText,
             bool isActive, bool preferTextInsteadOfIcon, bool compact, QWidget* parent = nullptr);
    ~MenuItem() override;

    const QString& iconName() const { return m_iconName; }
    const QString& renderedText() const { return m_compactText; }
    bool isActive() const { return m_isActive; }
    void setActive(bool isActive);
    bool isHovered() const { return m_hovered; }
    // 0 away from the glyph, 1 over it; between the two while the change moves.
    double hoverLevel() const { return m_hoverLevel.value(); }
    MenuItemGeometry parts() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void hoverChanged(bool hovered);

    ui::Animator& m_animator;
    QString m_iconName;
    QString m_compactText;
    bool m_isActive;
    bool m_preferTextInsteadOfIcon;
    bool m_compact;
    bool m_hovered;
    ui::Animated<double> m_hoverLevel;
    ui::Hover* m_hover;
};

} // namespace kairu
