#pragma once

#include <QObject>
#include <memory>

namespace kairu {

class SessionTaskManager;

// The day calendar's interaction state (zoom, selection, drags). The calendar issue gives it its state;
// until then it keeps the session manager its edits will go through.
class CalendarStateManager : public QObject
{
    Q_OBJECT

public:
    explicit CalendarStateManager(std::unique_ptr<SessionTaskManager> sessionTaskManager,
                                  QObject* parent = nullptr);
    ~CalendarStateManager() override;

    SessionTaskManager& sessionTaskManager() const { return *m_sessionTaskManager; }

private:
    std::unique_ptr<SessionTaskManager> m_sessionTaskManager;
};

} // namespace kairu
