#pragma once

#include "app/design/types/DisplayText.h"

#include <QWidget>
#include <optional>

namespace kairu {

namespace ui {
class Text;
}

// The heading of a settings page or section: a 19-point title and under it, 8 points apart, an optional
// 14-point grey explanation, both wrapping in at most 400 points and placed, lines included, by the
// alignment (leading unless told; see AlignmentConversion).
class SettingTitle : public QWidget
{
    Q_OBJECT

public:
    static constexpr int maxWidth = 400;
    static constexpr int spacing = 8;
    static constexpr qreal titleSize = 19;    // CONSTANT.FONT_SIZE.XXL
    static constexpr qreal subtitleSize = 14; // CONSTANT.FONT_SIZE.LG

    SettingTitle(const DisplayText& title, const std::optional<DisplayText>& subtitle,
                 Qt::Alignment alignment = Qt::AlignLeading | Qt::AlignVCenter, QWidget* parent = nullptr);

    ui::Text* title() const { return m_title; }
    ui::Text* subtitle() const { return m_subtitle; }
    // The 400-point frame the texts are placed in.
    QWidget* frame() const { return m_frame; }

private:
    QWidget* m_frame;
    ui::Text* m_title;
    ui::Text* m_subtitle = nullptr;
};

} // namespace kairu
