#pragma once

#include "app/main/RunningTimerScreens.h"

#include "platform/ui/Animated.h"

#include <QWidget>

namespace kairu {

class ActivityMenu;
class BasePillText;
class DeadlineBlock;
class SessionEndTimerView;
class TimerViewWithStore;
class ViewContext;
class WorkingOrRestButton;

// The main window's screen while a focus session runs, is paused or has ended: the dial (grey while paused),
// the start and expected end under it with the ±5 buttons, the row of three round buttons whose meaning
// changes once the countdown is over, the compact menu, and eight hidden Ctrl+Shift keys that work in every
// state (the timer service decides whether a command applies). It keeps no state: everything follows the
// session machine, its countdown, the theme and the app state.
class WorkingView : public QWidget
{
    Q_OBJECT

public:
    // The context and the menu outlive the screen.
    WorkingView(const ViewContext& context, ActivityMenu& workingMenu, bool isDoublePaneMode = false,
                QWidget* parent = nullptr);
    ~WorkingView() override;

    WorkingScreenHandlers& handlers() { return m_handlers; }
    // Hands the pop-ups to the app state; the root view presents them.
    void openEndSessionPopup();
    void openRepeatSessionPopup();

    TimerViewWithStore* dial() const { return m_dial; }
    // Shown instead of the dial once the countdown is over.
    SessionEndTimerView* sessionEndDial() const { return m_sessionEndDial; }
    // The category colour behind the screen, as drawn now.
    double backgroundOpacity() const { return m_background.value(); }
    BasePillText* deadlinePill() const;
    const QList<WorkingOrRestButton*>& buttons() const { return m_buttons; }
    const WorkingFace& face() const { return m_face; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* buildContent();
    QWidget* buildDialBlock(QWidget* parent);
    void openStartDateEditor();
    void buildShortcuts(QWidget* owner);
    void followState();
    void followDeadline();
    void rebuildButtons();
    void buttonClicked(TimerScreenButtonAction action);

    const ViewContext& m_context;
    ActivityMenu& m_workingMenu;
    bool m_isDoublePaneMode;
    WorkingScreenHandlers m_handlers;
    WorkingFace m_face;
    TimerViewWithStore* m_dial = nullptr;
    SessionEndTimerView* m_sessionEndDial = nullptr;
    QWidget* m_deadlineSlot = nullptr;
    DeadlineBlock* m_deadline = nullptr;
    QWidget* m_buttonRow = nullptr;
    QList<WorkingOrRestButton*> m_buttons;
    ui::Animated<double> m_background;
    bool m_followsChanges = false;
};

} // namespace kairu
