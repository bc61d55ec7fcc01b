#pragma once

#include "app/engine/SessionState.h"
#include "platform/color/NamedColor.h"
#include "platform/ui/Binding.h"

#include <QPointer>
#include <QWidget>
#include <functional>

namespace kairu {

class CircularButton;
class ScratchpadViewModel;
class TextArea;
class ViewContext;
namespace ui {
class PopoverWindow;
}

// The mini player's notes button: a round "edit" button that only tells its owner it was clicked, and,
// while the owner's flag says so, a popover under it with the running session's notes. The popover's editor
// mirrors the engine's notes from opening to closing; closing sends what the last second's typing left.
class ScratchpadMiniView : public QWidget
{
    Q_OBJECT

public:
    static constexpr qreal buttonRadius = 28;
    static constexpr int popoverMinimumWidth = 320;
    static constexpr int popoverMinimumHeight = 120;

    // The context and the model outlive the view. The owner of `isActive` tells the view of its changes
    // with `ui::scheduleSync`.
    ScratchpadMiniView(const ViewContext& context, ScratchpadViewModel& vm, ui::Binding<bool> isActive,
                       std::function<void()> onNoteButtonClick, QWidget* parent = nullptr);
    ~ScratchpadMiniView() override;

    // White at 70 % on the coloured strips of breathing, a session's end and breaks; grey otherwise.
    static ui::NamedColor iconColor(SessionState state);
    ui::NamedColor iconColor() const;

    CircularButton* button() const { return m_button; }
    // The open popover and its editor; none while closed.
    ui::PopoverWindow* popover() const;
    TextArea* editor() const;

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void followState();
    void followActive();
    void open();
    void popoverClosed();

    const ViewContext& m_context;
    ScratchpadViewModel& m_vm;
    ui::Binding<bool> m_isActive;
    std::function<void()> m_onNoteButtonClick;
    CircularButton* m_button = nullptr;
    ui::NamedColor m_buttonColor;
    QPointer<ui::PopoverWindow> m_popover;
    QPointer<TextArea> m_editor;
};

} // namespace kairu
