/*
 * A strip's note button with a popover for quick notes. The owner's active flag drives it: a sync
 * compares the flag with the popover and opens or closes it, and a popover closed by the user
 * writes the flag back. Notes pass through the view model, which is set up before the editor opens
 * and cleaned and persisted after it closes. The engine's state decides only the icon's colour.
 */
#include "gui/todo/ScratchpadMiniView.h"

#include "app/design/Palette.h"
#include "app/engine/SessionMachineObservable.h"
#include "app/engine/machine/SessionMachineService.h"
#include "app/todo/ScratchpadViewModel.h"
#include "gui/design/CircularButton.h"
#include "gui/design/TextArea.h"
#include "gui/shell/ViewContext.h"
#include "platform/ui/Focus.h"
#include "platform/ui/PopoverWindow.h"
#include "platform/ui/Sync.h"

#include <QHBoxLayout>
#include <QHideEvent>

namespace kairu {

namespace {

constexpr double onColourOpacity = 0.7;

} // namespace

ScratchpadMiniView::ScratchpadMiniView(const ViewContext& context, ScratchpadViewModel& vm,
                                       ui::Binding<bool> isActive, std::function<void()> onNoteButtonClick,
                                       QWidget* parent)
    : QWidget(parent), m_context(context), m_vm(vm), m_isActive(std::move(isActive)),
      m_onNoteButtonClick(std::move(onNoteButtonClick))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    connect(&vm.store(), &SessionMachineObservable::stateChanged, this, &ScratchpadMiniView::followState);
    // The open editor shows the engine's changes in place; it is never rebuilt.
    connect(&vm, &ScratchpadViewModel::notesChanged, this, [this] {
        if (m_editor)
            ui::scheduleSync(m_editor);
    });
    // The owner's flag sends no signal of its own, so it is compared again whenever this widget is
    // synced.
    ui::onSync(this, [this] { followActive(); });
    followState();
    // The widget is not visible yet, so this cannot open the popover even when the flag is already
    // set.
    followActive();
}

ScratchpadMiniView::~ScratchpadMiniView()
{
    // Torn down with its window: nothing is sent into an engine whose listeners may be going too.
    if (m_popover) {
        // A closed signal during the deletion would run popoverClosed, which persists the notes
        // and writes the owner's flag.
        disconnect(m_popover, nullptr, this, nullptr);
        delete m_popover;
    }
    // Also runs when no popover was ever opened, so clean has to accept a call without a setup
    // before it.
    m_vm.clean();
}

ui::NamedColor ScratchpadMiniView::iconColor(SessionState state)
{
    if (state == SessionState::breathe || state == SessionState::session_end || isRest(state))
        return ui::NamedColor::fixed(Qt::white).withOpacity(onColourOpacity);
    return DSGray();
}

ui::NamedColor ScratchpadMiniView::iconColor() const
{
    return iconColor(m_vm.store().state());
}

ui::PopoverWindow* ScratchpadMiniView::popover() const
{
    return m_popover;
}

TextArea* ScratchpadMiniView::editor() const
{
    return m_editor;
}

// The colour is fixed when the button is made, so a new colour means a new button. States that
// share a colour keep the present one.
void ScratchpadMiniView::followState()
{
    const ui::NamedColor color = iconColor();
    if (m_button && color == m_buttonColor)
        return;
    m_buttonColor = color;
    if (m_button) {
        // Hiding takes the old button out of the layout's reckoning at once, while the deferred
        // deletion lets a click handler still running on it finish.
        m_button->hide();
        m_button->deleteLater();
    }
    m_button = new CircularButton(m_context.animator(),
                                  {CircularButton::ImageName{QStringLiteral("edit"), color},
                                   ui::NamedColor::fixed(Qt::transparent), buttonRadius,
                                   [this] {
                                       if (m_onNoteButtonClick)
                                           m_onNoteButtonClick();
                                   }},
                                  this);
    m_button->setObjectName(QStringLiteral("ScratchpadMiniButton"));
    // A click must not take the keyboard from the strip's fields.
    ui::newFocusable(m_button, false);
    layout()->addWidget(m_button);
}

// Acts only when the flag and the popover disagree, so repeated syncs do no harm. A hidden view
// does not open one, as there would be no button on screen to point at.
void ScratchpadMiniView::followActive()
{
    const bool active = m_isActive.get && m_isActive.get();
    if (active && !m_popover && isVisible())
        open();
    else if (!active && m_popover)
        m_popover->close();
}

void ScratchpadMiniView::open()
{
    // Before the editor reads the notes, so it starts from the engine's.
    m_vm.setup();
    auto* field = new QWidget;
    auto* column = new QVBoxLayout(field);
    column->setContentsMargins(0, 0, 0, 0);
    TextArea::Params params;
    params.placeholder = QStringLiteral("$write_your_thoughts_placeholder");
    params.text = {[vm = &m_vm] { return vm->notes(); },
                   [vm = &m_vm](const QString& text) { vm->setNotes(text); }};
    params.autoFocus = true;
    m_editor = new TextArea(m_context.scheduler(), std::move(params), field);
    column->addWidget(m_editor);
    field->setMinimumSize(popoverMinimumWidth, popoverMinimumHeight);
    m_popover = new ui::PopoverWindow(field, DSPopover(), this);
    m_popover->setObjectName(QStringLiteral("ScratchpadMiniPopover"));
    // The window deletes itself once closed, so popoverClosed has to drop both pointers to it and
    // its editor.
    m_popover->setAttribute(Qt::WA_DeleteOnClose);
    m_popover->setArrowEdge(Qt::BottomEdge);
    connect(m_popover, &ui::PopoverWindow::closed, this, &ScratchpadMiniView::popoverClosed);
    // The anchor is given in screen coordinates because the popover is a window of its own.
    m_popover->showFrom(QRect(m_button->mapToGlobal(QPoint()), m_button->size()));
}

void ScratchpadMiniView::popoverClosed()
{
    if (m_popover)
        disconnect(m_popover, nullptr, this, nullptr);
    // Cleared before the notes are persisted and the flag is set: either may signal back into this
    // view, which must then find no editor to sync and no popover to close again.
    m_popover = nullptr;
    m_editor = nullptr;
    m_vm.clean();
    m_vm.persistNotesToStore();
    // Closed by a click outside or Escape: the owner's flag follows.
    if (m_isActive.get && m_isActive.get() && m_isActive.set)
        m_isActive.set(false);
}

// Only a hide from within the application closes the popover; one from the window system, such as
// minimising, leaves it open.
void ScratchpadMiniView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // The popover is a window of its own and would stay behind.
    if (!event->spontaneous() && m_popover)
        m_popover->close();
}

} // namespace kairu
