#pragma once

#include "platform/color/NamedColor.h"
#include "platform/ui/Animated.h"

#include <QWidget>
#include <optional>

namespace kairu {

namespace ui {
class Hover;
}

// One line of a settings page: an optional leading icon and symbol, the title with an optional description
// under it, then at the trailing side the row's control and a trailing view. The row is at least 40 points
// high inside an 8-point margin; with hover on, it lights up while the pointer is over its line (0.15 s
// unless the user turned animation off). Each indentation level starts the line 8 points further in.
class SettingAnyItem : public QWidget
{
    Q_OBJECT

public:
    static constexpr int itemPadding = 8; // the shell's margin
    static constexpr int itemHeight = 40; // the least height of a row
    static constexpr int spacing = 8;     // between the items of the line
    static constexpr int indentStep = 8;
    static constexpr int symbolSide = 24; // the symbol's square in front of the title
    static constexpr int subtitleWidth = 320;
    static constexpr int titleSpacing = 4;

    struct Params
    {
        QString title{};                   // a localisation key
        std::optional<QString> subtitle{}; // a localisation key
        QWidget* iconView = nullptr;
        QWidget* trailingView = nullptr;
        std::optional<QString> systemName{}; // a symbol shown before the title
        std::optional<ui::NamedColor> tintColor{};
        bool withHover = false;
        int indentation = 0;
        QWidget* content = nullptr;
    };

    // Takes ownership of the views it is given.
    SettingAnyItem(ui::Animator& animator, Params params, QWidget* parent = nullptr);
    ~SettingAnyItem() override;

    QWidget* content() const { return m_content; }
    bool isHovered() const { return m_hovered; }
    // How strongly the hover background shows, 0 to 1.
    double hoverLevel() const { return m_hover.value(); }
    // The line inside the margin, where the pointer counts.
    QRect lineRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setHovered(bool hovered);

    ui::Animator& m_animator;
    QWidget* m_content;
    bool m_hovered = false;
    ui::Animated<double> m_hover;
    ui::Hover* m_hoverTracker = nullptr;
};

} // namespace kairu
