#pragma once

#include "app/shell/types/CodableFrame.h"

#include <QList>
#include <QRect>
#include <optional>

class QWidget;

namespace kairu {

// Where a window frame goes so that all of it can be seen: unchanged when the screens' available areas
// cover it; otherwise onto the area it overlaps most (overlapping none, the nearest one), shrunk to that
// area when larger. With no screen at all it stays as it is.
QRect frameOnScreens(const QRect& frame, const QList<QRect>& availableAreas);

// A stored frame as a window frame; nothing when none was stored (the zero frame read in its place) or it
// has no area.
std::optional<QRect> storedWindowFrame(const CodableFrame& frame);

// The available areas of the connected screens.
QList<QRect> availableScreenAreas();

// Gives a top-level widget a frame (its own area, without the window system's decorations), moved onto a
// connected screen.
void applyWindowFrame(QWidget& window, const QRect& frame);

// Changes a top-level widget's window flags. A shown window gets them in place, so it stays shown and keeps
// the keyboard. Otherwise Qt re-creates the native window, which may lose its place, so its frame, state and
// visibility are put back.
void setWindowFlagsKeepingPlacement(QWidget& window, Qt::WindowFlags flags);

} // namespace kairu
