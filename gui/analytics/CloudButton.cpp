/*
 * Builds the small rounded chips that run an action when clicked. The shared base sets up the row
 * and puts the localised caption in it; the derived chips then add their own piece to that same
 * row, a chevron after the caption or a check before it. Because the base constructor has finished
 * by then, the caption is already in place when they do.
 */
#include "gui/analytics/CloudButton.h"

#include "app/design/Constant.h"
#include "app/design/Palette.h"
#include "app/model/Localization.h"
#include "gui/analytics/SmallCheck.h"
#include "gui/design/MaybeSystemImage.h"
#include "platform/ui/Text.h"

#include <QHBoxLayout>

namespace kairu {

const BackgroundShapeParams& cloudButtonBackground()
{
    // Built at the first call and kept for the whole run, so the returned reference stays valid
    // for every chip.
    static const BackgroundShapeParams background{DSAccent(), CONSTANT::CORNER_RADIUS::LG,
                                                  BorderStroke{DSInput(), 1}};
    return background;
}

ui::TextStyle CloudButtonWrapper::captionStyle()
{
    ui::TextStyle style;
    style.size = CONSTANT::FONT_SIZE::XS;
    style.weight = ui::FontWeight::medium;
    style.color = DSAccentForeground();
    style.lineLimit = 1;
    return style;
}

CloudButtonWrapper::CloudButtonWrapper(ui::Animator& animator, const QString& title,
                                       std::function<void()> action, int spacing, QWidget* parent)
    : Actionable(animator, std::move(action), cloudButtonBackground(), Actionable::Variant::TapGesture,
                 nullptr, parent),
      m_row(new QHBoxLayout(this)), m_caption(new ui::Text(localizedString(title), captionStyle()))
{
    // The caption's natural width is the upper limit: a layout may squeeze the chip but not
    // stretch it, and its height is fixed.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    m_row->setContentsMargins(horizontalPadding, verticalPadding, horizontalPadding, verticalPadding);
    m_row->setSpacing(spacing);
    // The stretch of 1 hands spare width to the caption, since the chevron and the check are added
    // with 0.
    m_row->addWidget(m_caption, 1, Qt::AlignVCenter);
}

CloudButton::CloudButton(ui::Animator& animator, const QString& title, bool renderChevron,
                         std::function<void()> action, QWidget* parent)
    : CloudButtonWrapper(animator, title, std::move(action), chevronSpacing, parent),
      m_renderChevron(renderChevron)
{
    if (!renderChevron)
        return;
    // Starting from the caption's style keeps the chevron in the same weight and colour; only its
    // size is smaller.
    ui::TextStyle chevron = captionStyle();
    chevron.size = CONSTANT::FONT_SIZE::XXS;
    row()->addWidget(new MaybeSystemImage(QStringLiteral("chevron.down"), chevron), 0, Qt::AlignVCenter);
}

ToggleCloudButton::ToggleCloudButton(ui::Animator& animator, const QString& title, bool isActive,
                                     std::function<void()> action, QWidget* parent)
    : CloudButtonWrapper(animator, title, std::move(action), checkSpacing, parent),
      m_check(new SmallCheck(isActive))
{
    // Index 0 puts the check before the caption, which the base constructor has already added.
    row()->insertWidget(0, m_check, 0, Qt::AlignVCenter);
}

// The check holds the only copy of the state, so there is no second flag to keep in step.
bool ToggleCloudButton::isActive() const
{
    return m_check->isActive();
}

void ToggleCloudButton::setActive(bool isActive)
{
    m_check->setActive(isActive);
}

} // namespace kairu
