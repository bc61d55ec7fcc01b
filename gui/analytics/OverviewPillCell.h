#pragma once

#include "app/analytics/types/RatioDirection.h"

#include <QWidget>

namespace kairu {

namespace ui {
class Text;
}

// One figure of the overview pill: the change figure (green only for a rise; a hyphen when none is to be
// shown; an empty 7-point line for a figure that has no change), the value and its upper-case name, each on
// one line, centred in the width the cell is given.
class OverviewPillCell : public QWidget
{
    Q_OBJECT

public:
    static constexpr int spacing = 2;
    static constexpr qreal metaSize = 12; // CONSTANT.FONT_SIZE.BASE
    static constexpr qreal unknownMetaSize = 7;
    static constexpr qreal titleSize = 19;   // CONSTANT.FONT_SIZE.XXL
    static constexpr qreal subtitleSize = 9; // CONSTANT.FONT_SIZE.XXS

    // `meta`, `title` and `subtitle` are looked up; text without a translation shows as it is.
    OverviewPillCell(const QString& meta, RatioDirection metaType, const QString& title,
                     const QString& subtitle, QWidget* parent = nullptr);

    ui::Text* metaText() const { return m_meta; }
    ui::Text* titleText() const { return m_title; }
    ui::Text* subtitleText() const { return m_subtitle; }

private:
    ui::Text* m_meta;
    ui::Text* m_title;
    ui::Text* m_subtitle;
};

} // namespace kairu
