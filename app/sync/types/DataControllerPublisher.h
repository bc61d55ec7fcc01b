#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <memory>

namespace kairu {

// Announces, after each commit of the event log, the kinds of object the commit touched ("SESSION",
// "PROJECT", …). The event log posts on the GUI thread; screens and the timer listen.
class DataControllerPublisher : public QObject
{
    Q_OBJECT

public:
    // The process's publisher, made on first use. GUI thread.
    static DataControllerPublisher& shared();
    // Makes `publisher` the one `shared()` gives from now on. Holders of the earlier one keep plain
    // references to it, so it is kept alive (and keeps announcing to them whatever is posted on it).
    static void setShared(std::shared_ptr<DataControllerPublisher> publisher);

    void commitEventSucceeds(const QSet<QString>& objectKinds) { Q_EMIT commitEventSucceeded(objectKinds); }

Q_SIGNALS:
    void commitEventSucceeded(const QSet<QString>& objectKinds);
};

} // namespace kairu
