/*
 * Reduces a two-dimensional alignment to a horizontal one by exact comparison, so
 * Qt::AlignTrailing | Qt::AlignTop falls through to leading.
 */
#include "gui/preferences/AlignmentConversion.h"

namespace kairu {

AlignmentConversion convertAlignment(Qt::Alignment alignment)
{
    if (alignment == Qt::AlignCenter)
        return {ui::TextAlignment::center, Qt::AlignHCenter};
    if (alignment == (Qt::AlignTrailing | Qt::AlignVCenter))
        return {ui::TextAlignment::trailing, Qt::AlignTrailing};
    return {ui::TextAlignment::leading, Qt::AlignLeading};
}

} // namespace kairu
