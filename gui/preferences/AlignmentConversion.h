#pragma once

#include "platform/ui/TextStyle.h"

#include <Qt>

namespace kairu {

// A two-dimensional alignment as the toolkit spells it; the three standard ones of a settings heading are
// vertically centred: leading (left, centre), centre, trailing (right, centre).
struct AlignmentConversion
{
    ui::TextAlignment text;
    Qt::Alignment horizontal;
};

// How a heading placed by `alignment` lines up its wrapped lines and its parts. Only the three standard
// alignments count as themselves; any other (top-leading, bottom and the like) counts as leading.
AlignmentConversion convertAlignment(Qt::Alignment alignment);
inline ui::TextAlignment toTextAlignment(Qt::Alignment alignment)
{
    return convertAlignment(alignment).text;
}
inline Qt::Alignment toHorizontalAlignment(Qt::Alignment alignment)
{
    return convertAlignment(alignment).horizontal;
}

} // namespace kairu
