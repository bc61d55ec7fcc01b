#include "gui/design/TextStyles.h"

#include "app/design/Constant.h"
#include "app/design/Palette.h"

namespace kairu {

namespace {

// Onboarding titles are drawn slightly tighter than other text.
constexpr qreal onboardingTitleTracking = -0.6;

ui::TextStyle style(const ui::NamedColor& color, qreal size)
{
    ui::TextStyle result;
    result.color = color;
    result.size = size;
    return result;
}

ui::TextStyle wrapping(ui::TextStyle style, qreal tracking, ui::TextAlignment alignment)
{
    style.tracking = tracking;
    style.alignment = alignment;
    style.fixedSizeVertical = true;
    return style;
}

} // namespace

ui::TextStyle titleStyle(const std::optional<ui::NamedColor>& color)
{
    return style(color.value_or(DSBlack()), CONSTANT::FONT_SIZE::XXXL);
}

ui::TextStyle descriptionStyle(const std::optional<ui::NamedColor>& color)
{
    ui::TextStyle result = style(color.value_or(DSGray()), CONSTANT::FONT_SIZE::BASE);
    result.lineSpacing = 2;
    return result;
}

ui::TextStyle onboardingTitleStyle()
{
    return wrapping(style(DSBlack(), CONSTANT::FONT_SIZE::XXXXL), onboardingTitleTracking,
                    ui::TextAlignment::center);
}

ui::TextStyle onboardingSubtitleStyle()
{
    return wrapping(style(DSDarkGray(), CONSTANT::FONT_SIZE::XL), 0, ui::TextAlignment::center);
}

ui::TextStyle onboardingSurveyTitleStyle()
{
    return wrapping(style(DSBlack(), CONSTANT::FONT_SIZE::XXXXL), onboardingTitleTracking,
                    ui::TextAlignment::leading);
}

ui::TextStyle onboardingSurveySubtitleStyle()
{
    return wrapping(style(DSDarkGray(), CONSTANT::FONT_SIZE::XL), 0, ui::TextAlignment::leading);
}

} // namespace kairu
