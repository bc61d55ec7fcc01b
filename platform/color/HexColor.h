#pragma once

#include <QColor>
#include <QStringView>

namespace kairu::ui {

// The colour of a hex text. Non-alphanumeric characters at both ends are dropped ("#", blanks, line breaks);
// the leading hex digits of what is left are its value, and its length in characters picks the form: 3 (RGB,
// each digit doubled), 6 (RRGGBB) or 8 (AARRGGBB, alpha first). Any other length gives an almost invisible
// colour (red and alpha 1/255) rather than an error: every text yields a colour.
QColor colorFromHex(QStringView text);

} // namespace kairu::ui
