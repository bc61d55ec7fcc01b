#pragma once

#include "gui/shell/ViewBuilderArgs.h"

#include <QWidget>
#include <memory>

namespace kairu {

class AppState;
class NativeTextField;
class Scheduler;

// The intention field in its smallest form: one line in a rounded, outlined box, bound to the owner's text.
// It takes the keyboard while `isActive` is true and hands it back when it goes false; Return submits the
// text, Escape leaves the field. While it has the keyboard the in-app shortcuts that a text input switches
// off stay off, and a field destroyed while focused (Return may start a session and remove it mid-edit)
// switches them back on. Suggestions come later.
class TaskSuggestionInputView : public QWidget
{
    Q_OBJECT

public:
    // The app state and the scheduler outlive the view.
    TaskSuggestionInputView(AppState& appState, Scheduler& scheduler, TaskSuggestionInputArgs args,
                            QWidget* parent = nullptr);
    ~TaskSuggestionInputView() override;

    NativeTextField* field() const { return m_field; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void sync();
    bool escape();

    AppState& m_appState;
    TaskSuggestionInputArgs m_args;
    NativeTextField* m_field;
    bool m_focused = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace kairu
