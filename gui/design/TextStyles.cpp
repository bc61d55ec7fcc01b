/*
 * Builds the text styles shared by the app, each as a fresh value the caller may change further.
 * The general builders start from textStyle, which sets size and colour and leaves the rest at the
 * defaults of ui::TextStyle. The onboarding styles pass such a style through wrapping for their
 * tracking and alignment.
 */
#include "gui/design/TextStyles.h"

#include "app/design/Constant.h"
#include "app/design/Palette.h"

namespace kairu {

namespace {

// Onboarding titles are drawn slightly tighter than other text.
constexpr qreal onboardingTitleTracking = -0.6;

// Works on its own copy of the style and overwrites the tracking and alignment it came with, so
// these two must be passed here rather than set before.
ui::TextStyle wrapping(ui::TextStyle style, qreal tracking, ui::TextAlignment alignment)
{
    style.tracking = tracking;
    style.alignment = alignment;
    style.fixedSizeVertical = true;
    return style;
}

} // namespace

ui::TextStyle textStyle(qreal size, const ui::NamedColor& color)
{
    ui::TextStyle result;
    result.size = size;
    result.color = color;
    return result;
}

ui::TextStyle lineStyle(qreal size, const ui::NamedColor& color, ui::FontWeight weight)
{
    ui::TextStyle result = textStyle(size, color);
    result.weight = weight;
    result.lineLimit = 1;
    return result;
}

// Unlike lineStyle this sets no line limit, so long text is not held to one line.
ui::TextStyle centredTextStyle(qreal size, ui::FontWeight weight, const ui::NamedColor& color)
{
    ui::TextStyle result = textStyle(size, color);
    result.weight = weight;
    result.alignment = ui::TextAlignment::center;
    return result;
}

ui::TextStyle titleStyle(const std::optional<ui::NamedColor>& color)
{
    return textStyle(CONSTANT::FONT_SIZE::XXXL, color.value_or(DSBlack()));
}

ui::TextStyle descriptionStyle(const std::optional<ui::NamedColor>& color)
{
    ui::TextStyle result = textStyle(CONSTANT::FONT_SIZE::BASE, color.value_or(DSGray()));
    result.lineSpacing = 2;
    return result;
}

ui::TextStyle onboardingTitleStyle()
{
    return wrapping(textStyle(CONSTANT::FONT_SIZE::XXXXL, DSBlack()), onboardingTitleTracking,
                    ui::TextAlignment::center);
}

// Passes a tracking of 0, as the tighter spacing is for titles.
ui::TextStyle onboardingSubtitleStyle()
{
    return wrapping(textStyle(CONSTANT::FONT_SIZE::XL, DSDarkGray()), 0, ui::TextAlignment::center);
}

ui::TextStyle onboardingSurveyTitleStyle()
{
    return wrapping(textStyle(CONSTANT::FONT_SIZE::XXXXL, DSBlack()), onboardingTitleTracking,
                    ui::TextAlignment::leading);
}

ui::TextStyle onboardingSurveySubtitleStyle()
{
    return wrapping(textStyle(CONSTANT::FONT_SIZE::XL, DSDarkGray()), 0, ui::TextAlignment::leading);
}

} // namespace kairu
