#pragma once

#include <QStringView>
#include <optional>

namespace kairu {

// The whole text read as a double, or nothing: an optional sign, then decimal digits with an optional point
// and exponent ("12", ".5", "1e9"), a hexadecimal number with an optional point and binary exponent
// ("0x1p3"), or the words "inf", "infinity" and "nan" in any case. Anything else (a blank, a comma, another
// script's digits, an empty text) fails. A value too large reads as infinity, one too small as zero; the
// user's locale plays no part.
std::optional<double> strictDouble(QStringView text);

} // namespace kairu
