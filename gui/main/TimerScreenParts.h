#pragma once

#include "app/main/RunningTimerScreens.h"
#include "gui/design/KeyboardShortcuts.h"
#include "gui/shell/ViewBuilderArgs.h"
#include "platform/color/NamedColor.h"

#include <QWidget>
#include <functional>

class QVBoxLayout;

namespace kairu {

class ActivityMenu;
class AppTheme;
class ViewContext;
class BasePillText;
class WorkingOrRestButton;

namespace ui {
class Animator;
}

// The deadline pill of a timer screen with the round "-5" and "+5" laid over its ends. The pill's look is
// fixed when it is made, so a screen makes a new block when the look changes.
class DeadlineBlock : public QWidget
{
    Q_OBJECT

public:
    static constexpr int ROW_WIDTH = 280;

    // The context outlives the block.
    DeadlineBlock(const ViewContext& context, bool white, std::function<void()> pillAction,
                  std::function<void()> decrement, std::function<void()> increment,
                  QWidget* parent = nullptr);

    // The pill, when its owner has registered one.
    BasePillText* pill() const { return m_pill; }
    void setText(const QString& text);

private:
    BasePillText* m_pill;
};

// One round button of a timer screen's bottom row, drawn as its face asks.
WorkingOrRestButton* timerScreenButton(ui::Animator& animator, const TimerScreenButtonFace& face,
                                       const ui::NamedColor& color, std::function<void()> action,
                                       QWidget* parent);

// Puts a hidden key on the screen that lives as long as `owner`.
void bindHiddenKey(QWidget* owner, const AppState& appState, KSModifier modifier,
                   std::optional<KSDisableList> disableWhen, std::function<void()> action);

// Replaces the buttons of a screen's bottom row by those of `faces`. The old ones are hidden and deleted
// later: the click that changed the screen may still be running in one of them.
void rebuildTimerButtons(ui::Animator& animator, const std::array<TimerScreenButtonFace, 3>& faces,
                         const std::function<ui::NamedColor(const TimerScreenButtonFace&)>& color,
                         const std::function<void(TimerScreenButtonAction)>& clicked, QWidget* row,
                         QList<WorkingOrRestButton*>& buttons);

// Lays a timer screen out: its content alone; in double-pane mode with the scratchpad beside it behind a
// one-point divider; otherwise with the scratchpad in its place while the working menu shows it.
void layOutWithScratchpad(const ViewContext& context, QWidget* screen, QWidget* content,
                          ActivityMenu& workingMenu, bool isDoublePaneMode);

// A timer screen's content: `column` with the context buttons laid over its top corners.
QWidget* withContextButtons(const ViewContext& context, QWidget* column, QWidget* parent);

// The column every pop-up over the running timer is laid out in: centred, 24 points in from every side.
QVBoxLayout* timerPopupColumn(QWidget* popup, int spacing);

// One row of such a pop-up: a choice that runs its action.
QWidget* timerPopupItem(const ViewContext& context, PickerItemArgs::Variant variant, const QString& title,
                        const QString& icon, std::function<void()> action, QWidget* parent);

} // namespace kairu
