#pragma once

#include <QWidget>

namespace kairu {

class ViewContext;

// The onboarding survey in its smallest form: a title and one button. The survey itself comes with the
// onboarding's own views.

// The survey; its button ends it, asking for notifications first while nobody has decided on them.
class OnboardingViewContainer : public QWidget
{
    Q_OBJECT

public:
    // The context outlives the page.
    explicit OnboardingViewContainer(const ViewContext& context, QWidget* parent = nullptr);

    // What the survey's end does.
    void endOnboarding();

private:
    const ViewContext& m_context;
};

} // namespace kairu
