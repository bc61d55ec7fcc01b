#pragma once

#include "gui/shell/ViewBuilderArgs.h"

#include <QWidget>

namespace kairu {

namespace ui {
class Text;
}

// One row of a pop-up menu: the title, a description under it if any, and the asset icon at the trailing
// end, in black, or in red for the danger variant. A plain row is exactly 44 points high with its line
// centred; a described one at least that, 8 points in at top and bottom, its icon standing on the title's
// baseline. It lights up under the pointer in a rounded highlight; a click runs its action.
class PickerItem : public QWidget
{
    Q_OBJECT

public:
    using Variant = PickerItemArgs::Variant;
    static constexpr qreal ICON_SIZE = 16;
    static constexpr int rowHeight = 44;
    static constexpr int horizontalInset = 12;
    static constexpr int describedVerticalInset = 8;

    explicit PickerItem(PickerItemArgs args, QWidget* parent = nullptr);

    const PickerItemArgs& args() const { return m_args; }
    ui::NamedColor rowColor() const;
    // Where the icon is painted.
    QRectF iconRect() const;
    bool isHovered() const { return m_hovered; }
    ui::Text* title() const { return m_title; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PickerItemArgs m_args;
    ui::Text* m_title;
    bool m_hovered = false;
};

} // namespace kairu
