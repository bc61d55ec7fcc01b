#pragma once

#include "app/design/types/DisplayText.h"
#include "platform/time/Scheduler.h"

#include <QWidget>
#include <functional>
#include <vector>

namespace kairu {

class ThemeProvider;

namespace ui {
class Animator;
class Text;
class TransitionSlot;
} // namespace ui

// One line of a progress list: its text and, in a 30-point box beside it, pulsing dots that turn into a round
// check mark in the accent colour. Each time it appears it runs its sequence: 1 s later the dots leave, 0.3 s
// after that the check mark comes, and 0.15 s later `onNext` is called. A sequence runs on when the line is
// hidden and stops only when the line goes away.
class TextLoadingToCheckmarkView final : public QWidget
{
    Q_OBJECT

public:
    enum class Stage { idle, loadingFinished, final };

    static constexpr Scheduler::Duration dotsDuration{1000};
    static constexpr Scheduler::Duration emptyDuration{300};
    static constexpr Scheduler::Duration checkmarkDuration{150};
    static constexpr qreal indicatorSide = 30;

    TextLoadingToCheckmarkView(ui::Animator& animator, Scheduler& scheduler, const ThemeProvider& appTheme,
                               Stage stage, DisplayText title, std::function<void()> onNext,
                               QWidget* parent = nullptr);
    ~TextLoadingToCheckmarkView() override;

    Stage stage() const { return m_stage; }
    void setStage(Stage stage);
    // The view the indicator box shows now (none while empty).
    QWidget* indicator() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    ui::Animator& m_animator;
    Scheduler& m_scheduler;
    const ThemeProvider& m_appTheme;
    Stage m_stage;
    std::function<void()> m_onNext;
    ui::Text* m_title;
    ui::TransitionSlot* m_indicator;
    std::vector<Cancellable> m_sequences;
};

} // namespace kairu
