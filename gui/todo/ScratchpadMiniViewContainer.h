#pragma once

#include "gui/shell/ViewBuilderArgs.h"

#include <QWidget>

namespace kairu {

class ScratchpadMiniView;
class ScratchpadViewModel;
class ViewContext;

// The mini player's notes button over a notes model of its own, which lives as long as the button: each
// opening of the popover mirrors the engine's notes again.
class ScratchpadMiniViewContainer : public QWidget
{
    Q_OBJECT

public:
    // The context outlives the container.
    ScratchpadMiniViewContainer(const ViewContext& context, const ScratchpadMiniArgs& args,
                                QWidget* parent = nullptr);
    ~ScratchpadMiniViewContainer() override;

    ScratchpadViewModel& vm() const { return *m_vm; }
    ScratchpadMiniView* view() const { return m_view; }

private:
    ScratchpadViewModel* m_vm;
    ScratchpadMiniView* m_view;
};

} // namespace kairu
