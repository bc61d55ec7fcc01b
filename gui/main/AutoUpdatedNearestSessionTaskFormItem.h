#pragma once

#include "app/model/session/SessionTaskViewStruct.h"
#include "platform/time/Scheduler.h"
#include "platform/ui/Binding.h"

#include <QDateTime>
#include <QWidget>
#include <optional>

namespace kairu {

class ConvenienceButton;
class DatePickerModel;

namespace ui {
class Animator;
class Text;
class TransitionSlot;
} // namespace ui

// The add form's offer to start right after the session that ended closest before its start: which session,
// how long before the start it ended, and a button that moves the interval behind it. Shows nothing when
// there is nothing to offer. The "how long before" counts on by one second a tick from the start the form
// showed when the offer appeared; the tick runs only while the offer is in the form.
class AutoUpdatedNearestSessionTaskFormItem : public QWidget
{
    Q_OBJECT

public:
    using NearestSession = std::optional<SessionTaskViewStruct>;

    // The animator, scheduler and model outlive the row. The row only reads the binding; its owner calls
    // refresh() after changing it.
    AutoUpdatedNearestSessionTaskFormItem(ui::Animator& animator, Scheduler& scheduler,
                                          DatePickerModel& model,
                                          ui::Binding<NearestSession> nearestSessionStruct,
                                          QWidget* parent = nullptr);
    ~AutoUpdatedNearestSessionTaskFormItem() override;

    bool isShowingOffer() const;
    QDateTime currentDate() const { return m_currentDate; }
    bool isTicking() const { return m_tick.isActive(); }
    // The offer's sentence; empty while nothing is offered.
    QString text() const;
    ConvenienceButton* setStartDateButton() const { return m_button; }

    // Shows or hides the offer for the model's start and the bound record as they are now.
    void refresh();

private:
    std::unique_ptr<QWidget> buildOffer();
    void showText();
    void setStartDateToNearestSession();

    ui::Animator& m_animator;
    Scheduler& m_scheduler;
    DatePickerModel& m_model;
    ui::Binding<NearestSession> m_nearestSessionStruct;
    ui::TransitionSlot* m_slot;
    ui::Text* m_text = nullptr;
    ConvenienceButton* m_button = nullptr;
    QDateTime m_currentDate;
    Cancellable m_tick;
};

} // namespace kairu
