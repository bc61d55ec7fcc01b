/*
 * Wraps the suggestion field and turns its callbacks into update payloads for the owner's actions.
 * args() binds the field to this object's text and editing flag and installs callbacks that read
 * m_actions when they fire, so emptying m_actions silences them all. An action may end the editor
 * while it runs, which is why actions are called through copies and retire() delays the deletion.
 */
#include "gui/todo/EditTodoView.h"

#include "app/input/TypeaheadInputStyling.h"
#include "app/todo/TodoEditorPayloads.h"
#include "gui/shell/ViewBuilderArgs.h"
#include "gui/shell/ViewBuilders.h"
#include "gui/shell/ViewContext.h"

#include <QVBoxLayout>

namespace kairu {

EditTodoView::EditTodoView(const ViewContext& context, QString id, QString text, bool isActive,
                           TodoEditorActions actions, QWidget* parent)
    : QWidget(parent), m_id(std::move(id)), m_text(std::move(text)), m_isActive(isActive),
      m_actions(std::move(actions))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // args() binds m_text and m_isActive, so both already hold their starting values here.
    m_input = context.builders().taskSuggestionInput.build(context, this, args());
    column->addWidget(m_input);
    // Giving focus to the editor puts it in the field.
    setFocusProxy(m_input);
}

EditTodoView::~EditTodoView()
{
    // The field reports its end while it goes; by then nobody is to hear it.
    m_actions = {};
    // Deleted here rather than left to the QWidget destructor, which runs after m_text and
    // m_isActive are gone while the field is still bound to them.
    delete m_input;
}

TaskSuggestionInput::Options EditTodoView::inputOptions()
{
    TaskSuggestionInput::Options options;
    options.styling = TypeaheadInputStyling::empty();
    options.textAlignment = Qt::AlignLeading;
    options.makeFirstResponder = true;
    options.renderSuggestionVariant = RenderSuggestionVariant::popover;
    options.skipFirstFetchSuggestions = true;
    options.popoverShown = false;
    return options;
}

TaskSuggestionInputArgs EditTodoView::args()
{
    TaskSuggestionInputArgs args;
    args.isActive = ui::Binding<bool>::to(m_isActive);
    args.text = ui::Binding<QString>::to(m_text);
    args.options = inputOptions();
    // Return commits the text handed over by the field, whereas the category and duration
    // callbacks below read the bound m_text.
    args.options.onEnter = [this](const QString& text) {
        send(m_actions.onCommit, TodoEditorPayloads::title(m_id, text));
    };
    args.options.onBlur = [this](const QString&) {
        // A copy, as in `send`.
        if (const std::function<void()> cancel = m_actions.onCancel)
            cancel();
    };
    args.options.onSuggestionClick = [this](const TaskSuggestionInput::SessionSuggestion& item) {
        send(m_actions.onCommit, TodoEditorPayloads::suggestion(m_id, item));
    };
    args.options.onProjectSuggestionClick = [this](const Project& project) {
        send(m_actions.onProjectCommit, TodoEditorPayloads::project(m_id, m_text, project));
    };
    args.options.onSetTypingDuration = [this](const DurationSuggestionBoxVariant& variant) {
        // A length with no whole-second form changes nothing.
        if (const auto payload = TodoEditorPayloads::duration(m_id, m_text, variant))
            send(m_actions.onDurationCommit, *payload);
    };
    // No condition holds the field's Escape back.
    args.disableKSEscapeWhen = {};
    return args;
}

void EditTodoView::send(std::function<void(const UpdateTodoPayload&)> action,
                        const UpdateTodoPayload& payload)
{
    // A copy: the action may retire the editor, which forgets its own.
    if (action)
        action(payload);
}

void EditTodoView::retire()
{
    // The actions go first: hiding a focused field can make it report a blur, which would
    // otherwise reach onCancel.
    m_actions = {};
    hide();
    // Deletion waits for the event loop, so a field callback still on the stack can return.
    deleteLater();
}

} // namespace kairu
