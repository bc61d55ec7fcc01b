/*
 * Draws a fixed square icon button whose click asks the model to toggle the mini player window.
 * The base class gets the action and the background, while this class supplies the size and paints
 * the icon; `m_isWhite` picks the symbol colour to match that background.
 */
#include "gui/main/MinimizeMacOSButton.h"

#include "app/design/ButtonHeight.h"
#include "app/design/Constant.h"
#include "app/main/MiniPlayerViewModel.h"
#include "gui/design/AnalyticsIconButton.h"
#include "gui/design/AssetImages.h"
#include "gui/design/Boxes.h"
#include "platform/ui/Theme.h"

namespace kairu {

MinimizeMacOSButton::MinimizeMacOSButton(ui::Animator& animator, MiniPlayerViewModel& miniPlayerViewModel,
                                         bool isWhite, QWidget* parent)
    : Actionable(
          animator, [&miniPlayerViewModel] { miniPlayerViewModel.toggleMiniPlayerWindow(); },
          AnalyticsIconButton::squareBackground(isWhite), Actionable::Variant::Button, nullptr, parent),
      m_isWhite(isWhite)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize MinimizeMacOSButton::sizeHint() const
{
    return squareHint(BUTTON_HEIGHT);
}

void MinimizeMacOSButton::paintContent(QPainter& painter)
{
    // Converting to `QRectF` first keeps the centre exact: a 28-point square gives 14, where the
    // integer `QRect::center` gives 13. The icon then spans 7 to 21.
    const QPointF centre = QRectF(rect()).center();
    const QRectF box(centre.x() - iconSide / 2, centre.y() - iconSide / 2, iconSide, iconSide);
    paintTemplateAsset(painter, box, QStringLiteral("minimize-2"),
                       ui::color(AnalyticsIconButton::colors(m_isWhite).symbol, this));
}

} // namespace kairu
