#pragma once

class QHBoxLayout;
class QWidget;

namespace kairu {

// `text` at most `maxWidth` wide at the leading edge of a line, wrapping within that width. A wrapping text
// kept narrower than the line by its own maximum width alone would be given the height of the whole line's
// width, and lose its last lines.
QHBoxLayout* leadingWithin(QWidget* text, int maxWidth);

} // namespace kairu
