#pragma once

#include "app/main/RunningTimerScreens.h"

#include "platform/ui/Animated.h"

#include <QWidget>

namespace kairu {

class ActivityMenu;
class BasePillText;
class DeadlineBlock;
class ViewContext;
class WorkingOrRestButton;

namespace ui {
class Text;
}

// The main window's screen while a break runs and after it has ended: what comes next, the time left (or
// since the end), the break's times with the ±5 buttons, the volume, start and end buttons, the compact menu
// and six hidden keys. It keeps no state: everything follows the session machine, its countdown and the app
// state.
class RestView : public QWidget
{
    Q_OBJECT

public:
    // The context and the menu outlive the screen.
    RestView(const ViewContext& context, ActivityMenu& workingMenu, bool isDoublePaneMode = false,
             QWidget* parent = nullptr);
    ~RestView() override;

    RestScreenHandlers& handlers() { return m_handlers; }
    // Hands the end-of-break pop-up to the app state; the root view presents it.
    void openEndBreakPopup();

    ui::Text* title() const { return m_title; }
    ui::Text* clock() const { return m_clock; }
    BasePillText* deadlinePill() const;
    const QList<WorkingOrRestButton*>& buttons() const { return m_buttons; }
    const RestFace& face() const { return m_face; }
    // The backdrop's black veil, as drawn now.
    double veilOpacity() const { return m_veil.value(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* buildTimerBlock(QWidget* parent);
    void buildShortcuts(QWidget* owner);
    void followState();
    void followClock();
    void followDeadline();
    void buttonClicked(TimerScreenButtonAction action);

    const ViewContext& m_context;
    ActivityMenu& m_workingMenu;
    bool m_isDoublePaneMode;
    RestScreenHandlers m_handlers;
    RestFace m_face;
    ui::Text* m_title = nullptr;
    ui::Text* m_clock = nullptr;
    DeadlineBlock* m_deadline = nullptr;
    QWidget* m_buttonRow = nullptr;
    QList<WorkingOrRestButton*> m_buttons;
    ui::Animated<double> m_veil;
    bool m_followsChanges = false;
};

} // namespace kairu
