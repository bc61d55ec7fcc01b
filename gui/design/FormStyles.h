#pragma once

#include "platform/ui/Binding.h"
#include "platform/ui/TextStyle.h"

#include <QString>

class QAbstractSpinBox;
class QLineEdit;
class QWidget;

namespace kairu {

namespace ui {
class Text;
}

// Between the controls of one line of a form when the line names no spacing of its own. A line nested in a
// column would otherwise take the column's spacing.
inline constexpr int formLineSpacing = 8;

// The text fields, hour-and-minute and date editors of the forms: 14 px regular in DSBlack, plain, without
// frame or background.
void formField(QLineEdit* field);
void formField(QAbstractSpinBox* field);

// Brings the bound text into a line edit. One that shows it already is left alone: writing the same text
// again would move the caret and forget the undo history.
void showBoundText(QLineEdit* field, const ui::Binding<QString>& text);

// The labels in front of form rows: 11 px bold monospaced in DSGray, on one line.
ui::TextStyle formLabelStyle();
// Styles `text` as a form label `width` points wide, its text at the leading edge and cut to one line.
ui::Text* formLabel(ui::Text* text, qreal width);

// A labelled form row around `view` (a text area that takes the room it is given): the label of `labelKey`
// upper-cased, 60 points wide and 14 points down, in front of the view, the two 24 points in from the
// leading edge, a divider below. The row takes ownership of `view`.
QWidget* wrapTextAreaWithFormItem(QWidget* view, const QString& labelKey);

} // namespace kairu
