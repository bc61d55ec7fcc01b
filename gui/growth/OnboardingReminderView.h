#pragma once

#include "app/growth/OnboardingReminderModel.h"

#include <QList>
#include <QWidget>

class QTimeEdit;

namespace kairu {

class AppTheme;
class BaseCheckmarkView;
class DSButton;
class SecondaryButton;

namespace ui {
class Animator;
}

// The onboarding step that offers a daily reminder: a time of day in the user's own form and the seven
// weekdays, Sunday first as the stored reminders count, then the primary button and "Skip".
class OnboardingReminderView : public QWidget
{
    Q_OBJECT

public:
    // The animator and the theme outlive the step.
    OnboardingReminderView(ui::Animator& animator, const AppTheme& appTheme,
                           OnboardingReminderModel::Services services, bool isPageAfterOnboarding,
                           std::function<void()> onNext, QWidget* parent = nullptr);

    OnboardingReminderModel& model() const { return *m_model; }
    QTimeEdit* timePicker() const { return m_time; }
    // The weekday marks, Sunday first, and the widgets a click on which flips them.
    const QList<BaseCheckmarkView*>& weekdayMarks() const { return m_marks; }
    const QList<QWidget*>& weekdayColumns() const { return m_columns; }
    DSButton* primaryButton() const { return m_primary; }
    SecondaryButton* skipButton() const { return m_skip; }

private:
    void refresh();

    OnboardingReminderModel* m_model;
    QTimeEdit* m_time;
    QList<BaseCheckmarkView*> m_marks;
    QList<QWidget*> m_columns;
    DSButton* m_primary;
    SecondaryButton* m_skip;
};

} // namespace kairu
