/*
 * Shared building blocks for the timer screens and their pop-ups. Most functions make a widget, or
 * fill one the caller passes in, and leave its lifetime to the Qt parent; what a click does comes
 * in as a callback. Screens combine them: withContextButtons() wraps a column, and
 * layOutWithScratchpad() puts content such as that on the screen. Pieces that other modules
 * supply, such as the pill, the scratchpad and the picker rows, come from the context's builders.
 */
#include "gui/main/TimerScreenParts.h"

#include "app/design/Palette.h"
#include "app/main/ActivityMenu.h"
#include "app/model/Localization.h"
#include "gui/design/BasePillText.h"
#include "gui/design/Divider.h"
#include "gui/design/WorkingOrRestButton.h"
#include "gui/main/ActivityContextButtons.h"
#include "gui/main/CircularTimerExtendButton.h"
#include "gui/shell/ViewBuilders.h"
#include "gui/shell/ViewContext.h"
#include "platform/ui/Layer.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <utility>

namespace kairu {

namespace {

constexpr int popupPadding = 24;
constexpr int contextButtonsInset = 12;
// The buttons sit 8 points above the screen's 12-point top padding.
constexpr int contextButtonsTop = 12 - 8;

} // namespace

DeadlineBlock::DeadlineBlock(const ViewContext& context, bool white, std::function<void()> pillAction,
                             std::function<void()> decrement, std::function<void()> increment,
                             QWidget* parent)
    : QWidget(parent)
{
    QWidget* pill = context.builders().deadlinePill.build(
        context, this,
        {.variant = white ? BasePillTextVariant::White : BasePillTextVariant::Normal,
         .action = std::move(pillAction)});
    // Null if the builder returned some other kind of widget. That widget is still shown, but
    // setText() then has no effect.
    m_pill = qobject_cast<BasePillText*>(pill);
    ui::Animator& animator = context.animator();
    // The size is fixed before the button row copies rect() below. The row is in no layout and is
    // placed just once, which is enough because the block never changes size.
    setFixedSize(ROW_WIDTH, int(CircularTimerExtendButton::RADIUS));
    auto* centre = new QHBoxLayout(this);
    centre->setContentsMargins(0, 0, 0, 0);
    centre->addWidget(pill, 0, Qt::AlignCenter);
    // The buttons lie over the pill's row, at its two ends.
    auto* row = new QWidget(this);
    auto* buttons = new QHBoxLayout(row);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(
        new CircularTimerExtendButton(animator, white, QStringLiteral("-5"), std::move(decrement), row));
    // Pushes the two buttons apart to the ends of the 280-point row.
    buttons->addStretch();
    buttons->addWidget(
        new CircularTimerExtendButton(animator, white, QStringLiteral("+5"), std::move(increment), row));
    row->setGeometry(rect());
    // Keeps the round buttons in front of the pill.
    row->raise();
}

void DeadlineBlock::setText(const QString& text)
{
    if (m_pill)
        m_pill->setText(text);
}

// The face's help is a localization key; an empty one leaves the button without a tooltip. The
// layer is touched only for a scale other than 1.
WorkingOrRestButton* timerScreenButton(ui::Animator& animator, const TimerScreenButtonFace& face,
                                       const ui::NamedColor& color, std::function<void()> action,
                                       QWidget* parent)
{
    auto* button = new WorkingOrRestButton(animator, {face.icon, color, std::move(action)}, parent);
    if (!face.help.isEmpty())
        button->setToolTip(localizedString(face.help));
    if (face.scale != 1)
        ui::layer(button)->setScale(face.scale);
    return button;
}

void bindHiddenKey(QWidget* owner, const AppState& appState, KSModifier modifier,
                   std::optional<KSDisableList> disableWhen, std::function<void()> action)
{
    // The shortcut needs a widget to hang on. This one is a child of the owner, in no layout, and
    // is deleted with it.
    auto* button = new QWidget(owner);
    button->setFixedSize(1, 1);
    applyKS(modifier, button, appState, std::move(disableWhen), std::move(action));
}

// The row must already have a layout, as it is used without a check. The color function is called
// during this call only, while clicked is copied into each button and so outlives the argument.
void rebuildTimerButtons(ui::Animator& animator, const std::array<TimerScreenButtonFace, 3>& faces,
                         const std::function<ui::NamedColor(const TimerScreenButtonFace&)>& color,
                         const std::function<void(TimerScreenButtonAction)>& clicked, QWidget* row,
                         QList<WorkingOrRestButton*>& buttons)
{
    // The exchange empties the caller's list first, so it never holds a button that is waiting to
    // be deleted. Hiding the old ones also takes them out of the layout's space until then.
    for (WorkingOrRestButton* button : std::exchange(buttons, {})) {
        button->hide();
        button->deleteLater();
    }
    for (const TimerScreenButtonFace& face : faces) {
        const TimerScreenButtonAction action = face.action;
        WorkingOrRestButton* button = timerScreenButton(
            animator, face, color(face), [clicked, action] { clicked(action); }, row);
        row->layout()->addWidget(button);
        buttons << button;
    }
}

void layOutWithScratchpad(const ViewContext& context, QWidget* screen, QWidget* content,
                          ActivityMenu& workingMenu, bool isDoublePaneMode)
{
    auto* row = new QHBoxLayout(screen);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Both panes get stretch 1, so in double-pane mode a width of 801 less the one-point divider
    // leaves 400 for each, if their minimum sizes allow it.
    row->addWidget(content, 1);
    if (isDoublePaneMode) {
        row->addWidget(new Divider(DSBorder(), Qt::Vertical, screen));
        row->addWidget(context.builders().scratchpad.build(context, screen, workingMenu, true), 1);
        return;
    }
    QWidget* scratchpad = context.builders().scratchpad.build(context, screen, workingMenu, false);
    row->addWidget(scratchpad, 1);
    // Exactly one of the two is visible at a time, and a hidden widget takes no room in the row,
    // so the visible one fills the screen.
    const auto follow = [content, scratchpad, &workingMenu] {
        const bool showScratchpad = workingMenu.activeMenu() == MainMenuSelector::Scratchpad();
        content->setVisible(!showScratchpad);
        scratchpad->setVisible(showScratchpad);
    };
    // The screen is the connection's context, so the closure's pointers are not used after the
    // screen is destroyed.
    QObject::connect(&workingMenu, &ActivityMenu::activeMenuChanged, screen, follow);
    // The signal reports changes only, so the starting state has to be applied by hand.
    follow();
}

// Column and buttons share grid cell 0,0, which makes them overlap. The column joins the content
// first, so the buttons created after it are stacked in front; a top alignment keeps them to their
// own height instead of covering the column.
QWidget* withContextButtons(const ViewContext& context, QWidget* column, QWidget* parent)
{
    auto* content = new QWidget(parent);
    auto* stack = new QGridLayout(content);
    stack->setContentsMargins(0, 0, 0, 0);
    column->setParent(content);
    stack->addWidget(column, 0, 0);
    auto* buttons = new ActivityContextButtons(context, content);
    buttons->setContentsMargins(contextButtonsInset, contextButtonsTop, contextButtonsInset, 0);
    stack->addWidget(buttons, 0, 0, Qt::AlignTop);
    return content;
}

// The padding applies on both sides, so the pop-up asks for 48 points more than its widest row.
// The popup must not have a layout yet, since Qt refuses a second one.
QVBoxLayout* timerPopupColumn(QWidget* popup, int spacing)
{
    auto* column = new QVBoxLayout(popup);
    column->setContentsMargins(popupPadding, popupPadding, popupPadding, popupPadding);
    column->setSpacing(spacing);
    column->setAlignment(Qt::AlignHCenter);
    return column;
}

// Passes the choice on to the registered picker-item builder; the action is moved into its
// arguments.
QWidget* timerPopupItem(const ViewContext& context, PickerItemArgs::Variant variant, const QString& title,
                        const QString& icon, std::function<void()> action, QWidget* parent)
{
    return context.builders().pickerItem.build(
        context, parent,
        {.variant = variant, .title = title, .systemImage = icon, .action = std::move(action)});
}

} // namespace kairu
