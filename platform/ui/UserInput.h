#pragma once

#include <QEvent>
#include <QObject>
#include <functional>

class QCoreApplication;

namespace kairu::ui {

// Whether an event is the person using the app: a key or typed text, the mouse (a press, a release, a move),
// the wheel, touch or a pen.
bool isUserInput(QEvent::Type type);

// Tells of the person's input to any window of the app. On the application, it sees every event of the
// process, so it only looks at the event's type; `used` runs for each input event, possibly more than once
// as the event passes from a window to its widgets.
class UserInputFilter final : public QObject
{
public:
    UserInputFilter(QCoreApplication& application, std::function<void()> used);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> m_used;
};

} // namespace kairu::ui
