/*
 * Creates the mini player behind a plain `QWidget` pointer, so callers need not include its class.
 */
#include "gui/main/MiniPlayerSlot.h"

#include "gui/main/MiniPlayer.h"

namespace kairu {

QWidget* buildMiniPlayer(const ViewContext& context, bool floating, QWidget* parent)
{
    return new MiniPlayer(context, floating, parent);
}

} // namespace kairu
