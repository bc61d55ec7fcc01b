#pragma once

#include <QObject>
#include <QSet>
#include <QString>

namespace kairu {

// Announces, after each successful commit of the event log, the kinds of object the commit touched
// ("SESSION", "PROJECT", …). The event log posts; screens and the timer listen. GUI thread.
class DataControllerPublisher : public QObject
{
    Q_OBJECT

public:
    static DataControllerPublisher& shared();

    void commitEventSucceeds(const QSet<QString>& objectKinds) { Q_EMIT commitEventSucceeded(objectKinds); }

Q_SIGNALS:
    void commitEventSucceeded(const QSet<QString>& objectKinds);
};

} // namespace kairu
