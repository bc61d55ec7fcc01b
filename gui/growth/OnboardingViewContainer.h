#pragma once

#include <QWidget>

namespace kairu {

class OnboardingView;
class ViewContext;

// What the main window shows a new user during the onboarding: the onboarding over the window's sign-in
// state, session machine and notification permission.
class OnboardingViewContainer : public QWidget
{
    Q_OBJECT

public:
    // The context outlives the container.
    explicit OnboardingViewContainer(const ViewContext& context, QWidget* parent = nullptr);

    OnboardingView* onboardingView() const { return m_view; }

private:
    OnboardingView* m_view;
};

} // namespace kairu
