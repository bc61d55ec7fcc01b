#pragma once

#include "app/main/RenderPauses.h"
#include "app/model/session/SessionTaskType.h"

#include <QDateTime>
#include <QWidget>

namespace kairu {

class MoodEmojiPicker;
class ReflectionViewModel;
class TextArea;
class ViewContext;
class XButton;

// The form after a focus session: notes written straight to the running session, the submission (the button,
// Ctrl+Return or the automatic one once the deadline passes without an edit) and, unless breaks start by
// themselves, the close button that goes back to the session. Submitting records the session with the
// countdown's start, the moment the form appeared as its end, the pauses inside those and the mood picked
// (the default mood unless changed), then replays what led here, or starts a break.
class ReflectionView : public QWidget
{
    Q_OBJECT

public:
    // The context and the model outlive the form.
    ReflectionView(const ViewContext& context, ReflectionViewModel& model, QWidget* parent = nullptr);
    ~ReflectionView() override;

    void handleSubmit();

    const QDateTime& startDate() const { return m_startDate; }
    const QDateTime& endDate() const { return m_endDate; }
    XButton* closeButton() const { return m_close; }
    TextArea* notes() const { return m_notes; }
    MoodEmojiPicker* moodPicker() const { return m_moodPicker; }
    // The mood the session is recorded with; the default mood until the user picks another.
    SessionTaskType sessionTaskType() const { return m_sessionTaskType; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void resetDeadline();

    const ViewContext& m_context;
    ReflectionViewModel& m_model;
    QDateTime m_startDate;
    QDateTime m_endDate;
    XButton* m_close = nullptr;
    TextArea* m_notes = nullptr;
    MoodEmojiPicker* m_moodPicker = nullptr;
    SessionTaskType m_sessionTaskType = SessionTaskType::partialFocus;
    quint64 m_arming = 0;
};

} // namespace kairu
