#pragma once

#include "platform/ui/TextStyle.h"

#include <optional>

namespace kairu {

// Regular text of `size` in `color`, on as many lines as it needs.
ui::TextStyle textStyle(qreal size, const ui::NamedColor& color);
// Text of `size` in `color` and `weight` on one line, cut when it has too little room.
ui::TextStyle lineStyle(qreal size, const ui::NamedColor& color,
                        ui::FontWeight weight = ui::FontWeight::regular);
// Text of `size`, `weight` and `color`, centred in its room.
ui::TextStyle centredTextStyle(qreal size, ui::FontWeight weight, const ui::NamedColor& color);
// Headings across the app: 21 px in DSBlack unless a colour is given.
ui::TextStyle titleStyle(const std::optional<ui::NamedColor>& color = std::nullopt);
// The explanatory lines under a heading: 12 px in DSGray unless a colour is given, 2 px between lines.
ui::TextStyle descriptionStyle(const std::optional<ui::NamedColor>& color = std::nullopt);
// Titles and subtitles of the onboarding introduction: centred, every line they need.
ui::TextStyle onboardingTitleStyle();
ui::TextStyle onboardingSubtitleStyle();
// The same for the survey, whose lines keep the alignment the surrounding view gives them.
ui::TextStyle onboardingSurveyTitleStyle();
ui::TextStyle onboardingSurveySubtitleStyle();

} // namespace kairu
