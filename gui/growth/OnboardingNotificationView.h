#pragma once

#include "app/growth/OnboardingNotificationFlow.h"

#include <QWidget>
#include <functional>

namespace kairu {

class AppTheme;
class DSButton;
class MacosNotificationDialogInDesktopView;

namespace ui {
class Animator;
class TransitionSlot;
} // namespace ui

// The onboarding step that asks for notifications: why they matter, the imitation of the desktop's prompt,
// and "Next". While the desktop is asked, the heading gives way to a hint to look at the prompt.
class OnboardingNotificationView : public QWidget
{
    Q_OBJECT

public:
    // The animator and the theme outlive the step.
    OnboardingNotificationView(ui::Animator& animator, const AppTheme& appTheme,
                               OnboardingNotificationFlow::Services services, std::function<void()> onNext,
                               QWidget* parent = nullptr);

    OnboardingNotificationFlow& flow() const { return *m_flow; }
    // The heading block before the desktop is asked, the hint after; the other slot is empty.
    ui::TransitionSlot* headingSlot() const { return m_heading; }
    ui::TransitionSlot* hintSlot() const { return m_hint; }
    MacosNotificationDialogInDesktopView* desktop() const { return m_desktop; }
    DSButton* nextButton() const { return m_next; }

private:
    void showDialogState(bool shown);

    ui::Animator& m_animator;
    OnboardingNotificationFlow* m_flow;
    ui::TransitionSlot* m_heading;
    ui::TransitionSlot* m_hint;
    MacosNotificationDialogInDesktopView* m_desktop;
    DSButton* m_next;
};

} // namespace kairu
