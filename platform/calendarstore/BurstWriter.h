#pragma once

#include "platform/files/PrivateFile.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <tl/expected.hpp>

namespace kairu {

// New files of a burst of writes (a re-sync brings thousands). Each is written to a temporary file beside its
// place as it comes; commit() then makes them durable together: their data synced, then each moved in under
// its name, then each folder synced once. A file appears whole or not at all, as with privatefile::write, but
// the folder is synced once per burst instead of once per file.
class BurstWriter
{
public:
    BurstWriter() = default;
    BurstWriter(const BurstWriter&) = delete;
    BurstWriter& operator=(const BurstWriter&) = delete;
    // Removes what was staged and never committed.
    ~BurstWriter();

    // Writes `data` to a private temporary file beside `path`, which must not exist yet.
    tl::expected<void, QString> add(const QString& path, const QByteArray& data,
                                    const privatefile::FaultHook& fault);
    bool contains(const QString& path) const;
    bool isEmpty() const { return m_staged.isEmpty(); }
    // Each staged file's outcome, in the order added; afterwards nothing is staged. A file that could not be
    // moved in leaves no temporary behind; one whose folder could not be synced is in place but reported
    // failed.
    QList<tl::expected<void, QString>> commit(const privatefile::FaultHook& fault);

private:
    struct Staged
    {
        QString path;
        QByteArray temporary;
    };
    QList<Staged> m_staged;
    QSet<QString> m_paths; // of m_staged, for contains()
};

} // namespace kairu
