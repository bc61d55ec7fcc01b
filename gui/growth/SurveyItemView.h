#pragma once

#include "app/growth/types/SurveyPage.h"
#include "gui/growth/SurveyItemShell.h"

namespace kairu {

namespace ui {
class Text;
}

// One answer of a survey page as a tile: its emoji ("😅" when it has none), its title and, when it has one,
// its subtitle capped at 320 wide, all shown as written.
class SurveyItemView : public SurveyItemShell
{
    Q_OBJECT

public:
    static constexpr int subtitleMaxWidth = 320;
    static inline const QString fallbackEmoji = QStringLiteral("😅");

    SurveyItemView(ui::Animator& animator, const SurveyItem& item, bool isActive, const ui::NamedColor& color,
                   BaseCheckmarkView::Variant variant, std::function<void()> action,
                   QWidget* parent = nullptr);

    const SurveyItem& item() const { return m_item; }
    ui::Text* emoji() const { return m_emoji; }
    ui::Text* title() const { return m_title; }
    // None when the item has no subtitle.
    ui::Text* subtitle() const { return m_subtitle; }

private:
    SurveyItemView(ui::Animator& animator, SurveyItem item, bool isActive, const ui::NamedColor& color,
                   BaseCheckmarkView::Variant variant, std::function<void()> action, ui::Text* emoji,
                   ui::Text* title, ui::Text* subtitle, QWidget* parent);

    SurveyItem m_item;
    ui::Text* m_emoji;
    ui::Text* m_title;
    ui::Text* m_subtitle;
};

} // namespace kairu
