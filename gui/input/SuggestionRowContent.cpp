/*
 * Gives the suggestion rows one text style and one horizontal layout, so that rows with different
 * contents line up alike.
 */
#include "gui/input/SuggestionRowContent.h"

#include "app/design/Palette.h"
#include "platform/ui/Text.h"

#include <QHBoxLayout>
#include <QWidget>

namespace kairu {

ui::TextStyle suggestionRowTextStyle(qreal size)
{
    ui::TextStyle style;
    style.size = size;
    style.color = DSBlack();
    style.lineLimit = 1;
    return style;
}

ui::Text* suggestionRowText(const QString& text, qreal size)
{
    auto* label = new ui::Text(text, suggestionRowTextStyle(size));
    // A long word must not keep the row wider than its list.
    label->setMinimumWidth(1);
    // With Ignored, the layout disregards the text's own width and hands the label whatever room
    // is left, even less than the text needs.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

QHBoxLayout* suggestionRowLayout(QWidget* content)
{
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->setAlignment(Qt::AlignVCenter);
    return row;
}

} // namespace kairu
