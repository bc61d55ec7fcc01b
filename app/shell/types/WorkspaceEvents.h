#pragma once

#include <QObject>

namespace kairu {

// What the desktop tells the app about the computer: it woke from sleep, the time zone changed. The
// program's sleep and time-zone watchers emit them; the composition root listens.
class WorkspaceEvents : public QObject
{
    Q_OBJECT

public:
    explicit WorkspaceEvents(QObject* parent = nullptr) : QObject(parent) {}

Q_SIGNALS:
    void didWake();
    void timeZoneChanged();
};

} // namespace kairu
