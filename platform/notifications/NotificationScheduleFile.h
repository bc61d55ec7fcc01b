#pragma once

#include "platform/notifications/NotificationRequest.h"

#include <QByteArray>
#include <QFuture>
#include <QString>
#include <QThreadPool>
#include <tl/expected.hpp>

namespace kairu {

// The repeating requests, kept in a small private file of their own so they are armed again at the next
// start. Writes are atomic (mode 0600) and run one after another on a thread of the file's own.
class NotificationScheduleFile
{
public:
    explicit NotificationScheduleFile(QString path);
    // Waits for the last write.
    ~NotificationScheduleFile();

    const QString& path() const { return m_path; }
    // The stored requests; none when there is no file. A file that cannot be read whole is moved aside and
    // reported as an error: nothing of it is used.
    tl::expected<QList<NotificationRequest>, QString> load();
    // Replaces the file with these requests (weekly triggers only).
    QFuture<void> save(const QList<NotificationRequest>& requests);

    static QByteArray encode(const QList<NotificationRequest>& requests);
    static tl::expected<QList<NotificationRequest>, QString> decode(const QByteArray& data);

private:
    QString m_path;
    QThreadPool m_writer;
};

} // namespace kairu
