#pragma once

#include "gui/todo/ScratchpadContent.h"

#include <QPointer>
#include <QWidget>

namespace kairu {

class ActivityMenu;
class ScratchpadPanel;
class ScratchpadViewModel;
class ViewContext;

// The scratchpad pane while its notes are shown: on the card colour, the notes panel or the day calendar
// and the compact menu, as the todo feature, the window's layout and the working pane's choice decide (see
// ScratchpadContent). Its model mirrors the engine's notes from the moment the pane comes on screen until it
// leaves it, when whatever was typed in the last second is sent at once.
class ScratchpadViewBody : public QWidget
{
    Q_OBJECT

public:
    // The context and the menu outlive the pane.
    ScratchpadViewBody(const ViewContext& context, ActivityMenu& workingMenu, bool isDoublePaneMode,
                       QWidget* parent = nullptr);
    ~ScratchpadViewBody() override;

    bool isTodoEnabled() const;
    bool isDoublePaneMode() const { return m_isDoublePaneMode; }
    ScratchpadViewModel& model() const { return *m_model; }
    const ScratchpadContent& content() const { return m_content; }
    // The notes panel, when the pane shows it.
    ScratchpadPanel* panel() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void followContent();
    QWidget* buildContent();

    const ViewContext& m_context;
    ActivityMenu& m_workingMenu;
    bool m_isDoublePaneMode;
    ScratchpadViewModel* m_model;
    ScratchpadContent m_content;
    QPointer<QWidget> m_shown;
    QPointer<ScratchpadPanel> m_panel;
    bool m_built = false;
    bool m_onScreen = false;
};

} // namespace kairu
