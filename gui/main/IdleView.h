#pragma once

#include "app/growth/types/Instrumentable.h"
#include "app/main/types/BaseType.h"
#include "platform/time/Scheduler.h"
#include "platform/ui/Animated.h"

#include <QWidget>

namespace kairu {

class BasePillText;
class DumbTimerView;
class DurationSuggestionBoxVariant;
class IdleDurationCard;
class MainButton;
struct Project;
class RemainingTimeView;
class SessionIndicatorContainer;
class ViewContext;

namespace ui {
class Text;
}

// The main window's screen while nothing runs: the day's session dots, the title, the category tag, the
// intention field, the draggable dial with the chosen duration and its start and end times, and the start
// button; the mini-player button on top, and the duration card that drops in while the dial is dragged. It
// keeps no state: what the user prepares lives in the idle model, the category in the category service. Its
// commands go to the timer service; a refused command is dropped without a word and records nothing. The
// whole screen turns grey while a break is chosen.
class IdleView : public QWidget
{
    Q_OBJECT

public:
    using Source = UsageInstrumentation::Source;

    // The card's rest position above the top: in sight during a drag, out of sight otherwise.
    static constexpr qreal cardDraggingOffset = -20;
    static constexpr qreal cardHiddenOffset = -600;

    // The context outlives the screen. `isDoublePaneMode` does not change the drawing.
    explicit IdleView(const ViewContext& context, bool isDoublePaneMode = false, QWidget* parent = nullptr);
    ~IdleView() override;

    // Starts what the model holds: a focus session or a break, by its kind.
    void handleSubmit(Source source);
    void incrementBy5();
    void decrementBy5();
    // The dial's callbacks.
    void onDragChange(qint64 seconds, BaseType type);
    void onDragEnd(qint64 seconds, BaseType type);
    // The intention field's callbacks.
    void onSetTypingDuration(const DurationSuggestionBoxVariant& variant);
    void onProjectChosen(const Project& project);
    // Opens the category list; the chosen one becomes the active category.
    void presentProjectList();

    bool isDoublePaneMode() const { return m_isDoublePaneMode; }
    SessionIndicatorContainer* sessionIndicator() const { return m_sessionIndicator; }
    QWidget* loginExpired() const { return m_loginExpired; }
    ui::Text* title() const { return m_title; }
    QWidget* projectTag() const { return m_projectTag; }
    QWidget* intentionInput() const { return m_intentionInput; }
    DumbTimerView* dial() const { return m_dial; }
    RemainingTimeView* clock() const { return m_clock; }
    BasePillText* timesPill() const { return m_timesPill; }
    // The start button of the kind chosen now.
    MainButton* startButton() const;
    QWidget* minimizeRow() const { return m_minimizeRow; }
    IdleDurationCard* durationCard() const { return m_card; }
    // Where the card sits now, above the top of the screen.
    qreal cardOffset() const { return m_cardOffset.value(); }
    double saturation() const { return m_saturation.value(); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* buildHead();
    QWidget* buildUnderDial();
    QWidget* buildStartButtons();
    void buildShortcuts();
    void buildMinimizeRow();
    void track(UsageInstrumentation::EventName name, QVariantMap properties);
    void followType();
    void followDuration();
    void followLogin();
    // The start and end times follow the clock while the screen is shown: redrawn on each new minute.
    void followClockMinute();
    void placeOverlays();

    const ViewContext& m_context;
    bool m_isDoublePaneMode;
    SessionIndicatorContainer* m_sessionIndicator = nullptr;
    QWidget* m_loginExpired = nullptr;
    ui::Text* m_title = nullptr;
    QWidget* m_projectTag = nullptr;
    QWidget* m_intentionInput = nullptr;
    DumbTimerView* m_dial = nullptr;
    RemainingTimeView* m_clock = nullptr;
    BasePillText* m_timesPill = nullptr;
    MainButton* m_startSession = nullptr;
    MainButton* m_startRest = nullptr;
    QWidget* m_minimizeRow = nullptr;
    IdleDurationCard* m_card = nullptr;
    ui::Animated<double> m_cardOffset;
    ui::Animated<double> m_saturation;
    Cancellable m_nextMinute;
};

} // namespace kairu
