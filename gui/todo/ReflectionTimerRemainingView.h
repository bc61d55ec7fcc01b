#pragma once

#include <QDateTime>
#include <QString>
#include <QWidget>

namespace kairu {

class ReflectionViewModel;

namespace ui {
class Text;
}

// How long until the reflection submits itself, with its caption; moves with each tick of the model and
// jumps back to the full delay on each edit.
class ReflectionTimerRemainingView final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int maxWidth = 260;

    // The model outlives the view.
    explicit ReflectionTimerRemainingView(ReflectionViewModel& model, QWidget* parent = nullptr);

    // The whole seconds from `now` to `autoSubmitAt`, truncated toward zero, as a clock ("1:00"); "0:00" once
    // the deadline has passed.
    static QString remainingText(const QDateTime& now, const QDateTime& autoSubmitAt);
    QString text() const;

private:
    void refresh();

    ReflectionViewModel& m_model;
    ui::Text* m_remaining = nullptr;
};

} // namespace kairu
