#pragma once
class QWidget;
namespace kairu {
class ViewContext;
// Builds the mini player: the strip under a page, or the whole content of the floating window.
QWidget* buildMiniPlayer(const ViewContext& context, bool floating, QWidget* parent);
} // namespace kairu
