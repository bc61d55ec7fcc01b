#pragma once

#include <QByteArray>
#include <QString>

namespace kairu {

// What a removal changed, so that it can be undone: the file's content before and after (empty after when the
// file went).
struct RemovedItem
{
    QString file; // path under the calendar folder
    QByteArray before;
    QByteArray after;

    friend bool operator==(const RemovedItem&, const RemovedItem&) = default;
};

} // namespace kairu
