/*
 * Joins one onboarding model to the survey view that fills this widget. The survey gets the
 * model's sign-in provider and an end callback that leads back to the model.
 */
#include "gui/growth/OnboardingView.h"

#include "app/growth/OnboardingViewModel.h"
#include "gui/growth/SurveyView.h"
#include "gui/shell/ViewContext.h"
#include "platform/time/Clock.h"

#include <QVBoxLayout>

namespace kairu {

namespace {

// The survey's first "Next" is always accepted: the last accepted one lies well in the past.
constexpr qint64 lastPressedSecondsAgo = 1000;

} // namespace

std::function<void()> OnboardingView::endAction(QPointer<OnboardingViewModel> model)
{
    // The guarded pointer is copied into the callback, so the test is made when the survey ends,
    // not when the callback is created.
    return [model] {
        if (model)
            model->endOnboarding();
    };
}

OnboardingView::OnboardingView(const ViewContext& context,
                               const std::function<OnboardingViewModel*()>& viewModel, QWidget* parent)
    : QWidget(parent), m_viewModel(viewModel())
{
    setObjectName(QStringLiteral("OnboardingView"));
    // The factory must not return null: the model is used here without a test.
    m_viewModel->setParent(this);
    m_survey = new SurveyView(context, m_viewModel->loginStatusProvider(), endAction(m_viewModel),
                              context.clock().now().addSecs(-lastPressedSecondsAgo), this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_survey);
}

} // namespace kairu
