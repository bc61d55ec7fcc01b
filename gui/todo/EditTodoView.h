#pragma once

#include "app/input/TaskSuggestionInput.h"
#include "gui/todo/TodoItemVariant.h"

#include <QString>
#include <QWidget>

namespace kairu {

struct TaskSuggestionInputArgs;
class ViewContext;

// The inline editor of a todo: the intention field reused for the todo's title, with its past intentions,
// its categories (after "@") and its typed lengths. Each choice becomes an update of this todo for one of
// the four actions: Return commits the title, a past intention commits its text and category, a category
// or a length is saved with the text typed so far while editing goes on, and leaving the field gives up
// without saving. The text and the editing flag are the editor's own, starting from what it is given.
class EditTodoView : public QWidget
{
    Q_OBJECT

public:
    // The context outlives the editor.
    EditTodoView(const ViewContext& context, QString id, QString text, bool isActive,
                 TodoEditorActions actions, QWidget* parent = nullptr);
    ~EditTodoView() override;

    // How the editor sets up the intention field.
    static TaskSuggestionInput::Options inputOptions();

    const QString& id() const { return m_id; }
    const QString& text() const { return m_text; }
    bool isActive() const { return m_isActive; }
    // The intention field.
    QWidget* input() const { return m_input; }
    // Calls nothing back any more, goes out of sight now and is deleted later: its owner may be inside one
    // of its callbacks.
    void retire();

private:
    TaskSuggestionInputArgs args();
    void send(std::function<void(const UpdateTodoPayload&)> action, const UpdateTodoPayload& payload);

    QString m_id;
    QString m_text;
    bool m_isActive;
    TodoEditorActions m_actions;
    QWidget* m_input = nullptr;
};

} // namespace kairu
