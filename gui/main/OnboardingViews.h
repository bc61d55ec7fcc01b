#pragma once

#include <QWidget>
#include <functional>

namespace kairu {

class ViewContext;

// The onboarding pages in their smallest forms: a title and one button each. Their survey, permission
// dialog and reminder form come with the onboarding's own views.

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

// A centred title over a description and one button that runs `onNext`: the notification and the reminder
// pages.
class OnboardingStepView : public QWidget
{
    Q_OBJECT

public:
    OnboardingStepView(const ViewContext& context, const QString& titleKey, const QString& descriptionKey,
                       const QString& buttonKey, std::function<void()> onNext, QWidget* parent = nullptr);
};

QWidget* OnboardingNotificationView(const ViewContext& context, std::function<void()> onNext,
                                    QWidget* parent = nullptr);
QWidget* OnboardingReminderView(const ViewContext& context, std::function<void()> onNext,
                                QWidget* parent = nullptr);

// The invitation to the phone edition: a line of text and the close button, which clears the app state's
// flag (and so stores that the card was dismissed). Its QR code comes with the onboarding's own views.
QWidget* ShowiOSDownloadView(const ViewContext& context, QWidget* parent = nullptr);

} // namespace kairu
