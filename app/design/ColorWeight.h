#pragma once

#include "platform/codable/EnumText.h"
#include "platform/color/NamedColor.h"

namespace kairu {

// The weight of a palette colour; its text is the bare number ("50" … "900").
enum class ColorWeight { w50, w100, w200, w300, w400, w500, w600, w700, w800, w900 };
KAIRU_ENUM_TEXT(ColorWeight, {ColorWeight::w50, "50"}, {ColorWeight::w100, "100"}, {ColorWeight::w200, "200"},
                {ColorWeight::w300, "300"}, {ColorWeight::w400, "400"}, {ColorWeight::w500, "500"},
                {ColorWeight::w600, "600"}, {ColorWeight::w700, "700"}, {ColorWeight::w800, "800"},
                {ColorWeight::w900, "900"})

// A decorative colour by list position, for items without a category: the family at `idx` modulo 8 of the
// picker's families (so pink, the ninth, never comes up) in the given weight. A negative position counts
// as its absolute value.
ui::NamedColor getColorByIndex(qint64 idx, ColorWeight weight);

} // namespace kairu
