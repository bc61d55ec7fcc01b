#pragma once

#include "app/design/types/DisplayText.h"
#include "gui/preferences/SettingAnyItemLook.h"
#include "gui/preferences/SettingShell.h"
#include "platform/ui/Animated.h"

#include <optional>

namespace kairu {

class ThemeProvider;

namespace ui {
class Hover;
}

// One line of a settings page and of the settings sidebar: an optional leading icon and symbol badge, the
// title with an optional description under it, then at the trailing side the row's control, a trailing view
// and the symbol of where a click leads. The row sits in a shell at least 40 points high; each indentation
// level starts it 8 points further in. With hover on (asked for, or a row that leads somewhere) it lights up
// while the pointer is over its line, in 0.15 s unless the user turned animation off. The click itself is
// the page's.
class SettingAnyItem : public SettingShell
{
    Q_OBJECT

public:
    using ItemType = SettingItemType;
    using Variant = SettingItemVariant;

    static constexpr int spacing = 8; // between the items of the line
    // How far the line reaches into the row's side padding: an outlined control at its end strokes its
    // outline up to 2 points outside itself, and the line would cut that off.
    static constexpr int strokeRoom = 2;
    static constexpr int subtitleWidth = 320;
    static constexpr int titleSpacing = 4;
    static constexpr qreal subtitleSize = 11; // CONSTANT.FONT_SIZE.SM
    static constexpr double hoverFade = 0.15;

    struct Params
    {
        DisplayText title{}; // a localisation key, or text shown as written
        // The title on at most this many lines, cut with an ellipsis; it then never widens the row.
        std::optional<int> titleLineLimit{};
        std::optional<DisplayText> subtitle{}; // the same
        QWidget* iconView = nullptr;
        QWidget* trailingView = nullptr;
        std::optional<QString> systemName{}; // a badge with this symbol before the title
        std::optional<ui::NamedColor> backgroundTint{};
        std::optional<ui::NamedColor> tintColor{}; // the badge's; clear without one
        ItemType itemType = ItemType::Base;
        Variant variant = Variant::Base;
        bool withHover = false;
        int indentation = 0;
        QWidget* content = nullptr;
    };

    // Takes ownership of the views it is given. `theme` gives a selected row its colour and outlives the
    // row; a row without one is never drawn selected in anything but the theme's resting grey.
    SettingAnyItem(ui::Animator& animator, Params params, QWidget* parent = nullptr);
    SettingAnyItem(ui::Animator& animator, const ThemeProvider* theme, Params params,
                   QWidget* parent = nullptr);
    ~SettingAnyItem() override;

    QWidget* content() const { return m_content; }
    ItemType itemType() const { return m_itemType; }
    Variant variant() const { return m_variant; }
    bool tracksHover() const { return m_hoverTracker != nullptr; }
    bool isHovered() const { return m_hovered; }
    // How strongly the hover background shows, 0 to 1.
    double hoverLevel() const { return m_hover.value(); }
    // The line inside the margin, where the pointer counts.
    QRect lineRect() const;
    // The colours of the row now (the hover as reported, not as far as its fade has come).
    SettingAnyItemLook look() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setHovered(bool hovered);
    ui::NamedColor activeColor() const;

    ui::Animator& m_animator;
    const ThemeProvider* m_theme;
    QWidget* m_line;
    QWidget* m_content;
    ItemType m_itemType;
    Variant m_variant;
    std::optional<ui::NamedColor> m_backgroundTint;
    bool m_hovered = false;
    ui::Animated<double> m_hover;
    ui::Hover* m_hoverTracker = nullptr;
};

} // namespace kairu
