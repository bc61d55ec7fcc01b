#pragma once

#include "app/growth/SurveyModel.h"

#include <QUrl>
#include <QWidget>
#include <memory>
#include <optional>

namespace kairu {

class ViewContext;

// The survey's slides that are built from fixed texts and the model's buttons: the welcome, the text slides
// (the prompt, the profile introduction, the personalization) and the profile summary. Each is read from the
// model when built.
namespace surveyslides {

// The welcome: titles, a decorative dial, "Start your focus journey", the second button by sign-in, and the
// legal line with its links when the build names a website.
std::unique_ptr<QWidget> intro(const ViewContext& context, SurveyModel& model);
// A heading between flexible spaces and "Next"; for the three text slides.
std::unique_ptr<QWidget> textSlide(const ViewContext& context, SurveyModel& model, SurveyModel::Slide slide);
std::unique_ptr<QWidget> summary(const ViewContext& context, SurveyModel& model);

// The text of a text slide, as its translation key.
QString textSlideKey(SurveyModel::Slide slide);
// The legal line's pages on `website`; none without an https site.
std::optional<QUrl> privacyPolicyUrl(const QString& website);
std::optional<QUrl> termsConditionsUrl(const QString& website);

} // namespace surveyslides

} // namespace kairu
