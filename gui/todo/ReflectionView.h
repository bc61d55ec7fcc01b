#pragma once

#include "app/main/RenderPauses.h"
#include "app/model/session/SessionTaskType.h"
#include "platform/time/Scheduler.h"

#include <QDateTime>
#include <QWidget>
#include <functional>
#include <memory>

class QHBoxLayout;
class QMouseEvent;
class QVBoxLayout;

namespace kairu {

class DatePickerModel;
class ExpandingSlot;
class FormItem;
struct Project;
class MainButton;
class ReflectionTimerRemainingView;
class WarningMessage;
namespace ui {
class Text;
}
class MoodEmojiPicker;
class ReflectionFormModel;
class ReflectionViewDurationFormEditor;
class ReflectionViewModel;
class TextArea;
class ViewContext;
class XButton;

// The form after a focus session: notes written straight to the running session, the submission (the button,
// Ctrl+Return or the automatic one once the deadline passes without an edit) and, unless breaks start by
// themselves, the close button that goes back to the session. Submitting records the session with the
// countdown's start, the moment the form appeared as its end, the pauses inside those and the mood picked
// (the default mood unless changed), then replays what led here, or starts a break.
// A row that answers a click anywhere on it.
class ClickableRow final : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;
    std::function<void()> onClick;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

class ReflectionView : public QWidget
{
    Q_OBJECT

public:
    // The context and the model outlive the form.
    ReflectionView(const ViewContext& context, ReflectionViewModel& model, QWidget* parent = nullptr);
    // Over the given date model instead of the process's one.
    ReflectionView(const ViewContext& context, ReflectionViewModel& model, DatePickerModel& datePickerModel,
                   QWidget* parent = nullptr);
    ~ReflectionView() override;

    void handleSubmit();

    QDateTime startDate() const;
    QDateTime endDate() const;
    XButton* closeButton() const { return m_close; }
    TextArea* notes() const { return m_notes; }
    MoodEmojiPicker* moodPicker() const { return m_moodPicker; }
    // The mood the session is recorded with; the default mood until the user picks another.
    SessionTaskType sessionTaskType() const;
    ReflectionFormModel& form() const { return *m_form; }
    // None once the editor replaced it.
    ClickableRow* focusRow() const { return m_focusRow; }
    // None until the focus row is clicked.
    ReflectionViewDurationFormEditor* durationEditor() const;
    // Where the focus row and then the editor are shown.
    ExpandingSlot* focusSlot() const { return m_focusSlot; }
    ReflectionTimerRemainingView* countdown() const { return m_countdown; }
    MainButton* submitButton() const { return m_submit; }
    bool isPauseWarningShown() const;
    FormItem* categoryRow() const { return m_categoryRow; }
    QWidget* categoryTag() const { return m_categoryTag; }
    // Hidden while the session works on a todo.
    FormItem* intentionRow() const { return m_intentionRow; }
    QWidget* intentionInput() const { return m_intention; }
    bool isIntentionActive() const { return m_showTask; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refreshFooter();
    std::unique_ptr<QWidget> buildFocusRow();
    void expandDurationEditor();
    void buildCategoryRow(QWidget* column, QVBoxLayout* columnLayout);
    void buildIntentionRow(QWidget* column, QVBoxLayout* columnLayout);
    void openCategoryList();
    void chooseCategory(const Project& project);
    void refreshIntentionRow();

    const ViewContext& m_context;
    ReflectionViewModel& m_model;
    DatePickerModel& m_datePickerModel;
    ReflectionFormModel* m_form = nullptr;
    ExpandingSlot* m_focusSlot = nullptr;
    // Both gone with the row.
    ClickableRow* m_focusRow = nullptr;
    ui::Text* m_durationText = nullptr;
    QHBoxLayout* m_footer = nullptr;
    MainButton* m_submit = nullptr;
    WarningMessage* m_warning = nullptr;
    ReflectionTimerRemainingView* m_countdown = nullptr;
    XButton* m_close = nullptr;
    TextArea* m_notes = nullptr;
    MoodEmojiPicker* m_moodPicker = nullptr;
    FormItem* m_categoryRow = nullptr;
    QWidget* m_categoryTag = nullptr;
    FormItem* m_intentionRow = nullptr;
    QWidget* m_intention = nullptr;
    // The intention field has the keyboard.
    bool m_showTask = false;
    // As typed: the engine keeps the intention trimmed, the field keeps its trailing space while typing.
    QString m_typedTask;
    Cancellable m_focusIntention;
};

} // namespace kairu
