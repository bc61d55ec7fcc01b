#pragma once

#include "platform/ui/TextStyle.h"

class QHBoxLayout;
class QString;
class QWidget;

namespace kairu {

namespace ui {
class Text;
}

// The one-line texts of the suggestion rows: black, at `size` points, cut short to the room the row leaves
// rather than wrapped or widening the row. A user's text is drawn as it is, never read as markup.
ui::TextStyle suggestionRowTextStyle(qreal size = ui::TextStyle{}.size);
ui::Text* suggestionRowText(const QString& text, qreal size = ui::TextStyle{}.size);
// Lays the row's content out as a horizontal row, vertically centred, that takes the row's whole width.
QHBoxLayout* suggestionRowLayout(QWidget* content);

} // namespace kairu
