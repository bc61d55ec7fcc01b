/*
 * Unpacks the pill's arguments into the base pill, which supplies everything else.
 */
#include "gui/notify/DeadlinePill.h"

namespace kairu {

DeadlinePill::DeadlinePill(const DeadlinePillArgs& args, QWidget* parent)
    : BasePillText({.variant = args.variant, .text = args.text, .action = args.action.function()}, parent)
{
}

} // namespace kairu
