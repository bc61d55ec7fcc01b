#pragma once

class QScrollArea;
class QWidget;

namespace kairu {

// A vertical scroll area without a frame or a background of its own, holding `content` (owned from now on)
// at the area's width; as any scroll area does, it has the content fill its background.
QScrollArea* plainScrollArea(QWidget* content, QWidget* parent = nullptr);

} // namespace kairu
