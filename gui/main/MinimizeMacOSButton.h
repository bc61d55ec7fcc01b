#pragma once

#include "gui/design/Actionable.h"

namespace kairu {

class MiniPlayerViewModel;

// The small square button that turns the main window into the mini player and back: the "minimize-2" icon,
// 14 points in a 28-point square, outlined; the white look serves on coloured screens.
class MinimizeMacOSButton : public Actionable
{
    Q_OBJECT

public:
    static constexpr qreal iconSide = 14;

    // The model outlives the button.
    MinimizeMacOSButton(ui::Animator& animator, MiniPlayerViewModel& miniPlayerViewModel,
                        bool isWhite = false, QWidget* parent = nullptr);

    bool isWhite() const { return m_isWhite; }
    QSize sizeHint() const override;

protected:
    void paintContent(QPainter& painter) override;

private:
    bool m_isWhite;
};

} // namespace kairu
