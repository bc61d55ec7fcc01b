#pragma once

#include "app/engine/SessionState.h"
#include "app/growth/types/TutorialItemKey.h"
#include "app/input/TaskSuggestionInput.h"
#include "app/input/TypeaheadInputStyling.h"

#include <QMetaObject>
#include <QPointer>
#include <QWidget>

namespace kairu {

class TutorialTooltip;
class ViewContext;

namespace ui {
class Text;
}

// The head of the focus and break screens. For a session with a typed intention: the category as a tag
// (a click or Ctrl+Shift+C opens the category list) and under it the intention, as typed, with an
// "$edit_session" link (a click or Ctrl+I turns it into the intention field). Each control first shows its
// first-use tip until that is finished. Every change goes to the running session through the timer service;
// one it refuses is dropped and the screen keeps the engine's values. For a session bound to a todo: the
// running todo's row, not editable here. White on the coloured screens (break, ended focus or break).
class ActivityTaskProvider : public QWidget
{
    Q_OBJECT

public:
    static constexpr int rowSpacing = 8;
    static constexpr int textSpacing = 5;
    static constexpr int todoTopPadding = 24;

    // The context outlives the view.
    explicit ActivityTaskProvider(const ViewContext& context, QWidget* parent = nullptr);
    ~ActivityTaskProvider() override;

    // The look of the intention field in `state`: white on the break screens, the app's background else.
    static TypeaheadInputStyling taskStyling(SessionState state);

    // The text as typed (the engine trims it) with the category now active.
    void handleSubmit(const QString& text);
    // The chosen past intention with its category.
    void handleSubmitSuggestion(const TaskSuggestionInput::SessionSuggestion& result);

    // Null while the session is not a free one.
    QWidget* tag() const { return m_tag; }
    ui::Text* intention() const { return m_intention; }
    ui::Text* editLink() const { return m_editLink; }
    // The clickable intention and link.
    QWidget* intentionButton() const { return m_intentionButton; }
    // The intention field while it is shown, else null.
    QWidget* intentionField() const { return m_field; }
    // The todo's row while a todo session runs, else null.
    QWidget* todoRow() const { return m_todoRow; }
    bool showEditTaskName() const { return m_showEditTaskName; }
    const QString& taskName() const { return m_taskName; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    enum class Kind { none, free, todo };

    void follow();
    void clear();
    void buildFree();
    void restyle();
    void rebuildTag();
    void setShowEditTaskName(bool show);
    void chooseCategory();
    void applyProject(const Project& project);
    TutorialItemKey categoryKey() const;
    TutorialItemKey intentionKey() const;

    const ViewContext& m_context;
    Kind m_kind = Kind::none;
    QWidget* m_body = nullptr;
    QWidget* m_tagSlot = nullptr;
    QWidget* m_tag = nullptr;
    QWidget* m_intentionButton = nullptr;
    ui::Text* m_intention = nullptr;
    ui::Text* m_editLink = nullptr;
    TutorialTooltip* m_tagTip = nullptr;
    TutorialTooltip* m_editTip = nullptr;
    QPointer<QWidget> m_field;
    QWidget* m_todoRow = nullptr;
    bool m_showEditTaskName = false;
    QString m_taskName;
    bool m_tagOnColour = false;
    QMetaObject::Connection m_subscription;
};

} // namespace kairu
