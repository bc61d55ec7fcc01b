#pragma once

#include "app/growth/OnboardingViewModel.h"

#include <QPointer>
#include <QWidget>
#include <functional>

namespace kairu {

class OnboardingViewModel;
class SurveyView;
class ViewContext;

// The onboarding: one model, made once from the given factory when the view is made and kept for the view's
// life, and the survey, whose end goes to the model while it still exists.
class OnboardingView : public QWidget
{
    Q_OBJECT

public:
    // The context outlives the view; the view owns the model the factory makes.
    OnboardingView(const ViewContext& context, const std::function<OnboardingViewModel*()>& viewModel,
                   QWidget* parent = nullptr);

    OnboardingViewModel* viewModel() const { return m_viewModel; }
    SurveyView* survey() const { return m_survey; }

    // The survey's end: the model's `endOnboarding()`, or nothing once the model is gone.
    static std::function<void()> endAction(QPointer<OnboardingViewModel> model);

private:
    QPointer<OnboardingViewModel> m_viewModel;
    SurveyView* m_survey;
};

} // namespace kairu
