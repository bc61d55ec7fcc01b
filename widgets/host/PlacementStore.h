#pragma once

#include "widgets/host/Placement.h"

#include <QList>
#include <QString>

namespace kairu {

// The host's placements in a file of its own: JSON, replaced atomically, readable by the user alone. A file
// that cannot be read as placements is set aside beside it (".damaged-<time>"), logged, and the host starts
// with none, so the user's next placement never overwrites what might be recovered.
class Clock;

class PlacementStore
{
public:
    PlacementStore(QString filePath, const Clock& clock);

    // "<XDG config>/kairu/widget-placements.json".
    static QString defaultFilePath();

    QString filePath() const { return m_filePath; }
    // An absent file reads as no placements.
    QList<Placement> load();
    // False (logged) when the file could not be written; the old file then stays as it was.
    bool save(const QList<Placement>& placements);
    // Where the last damaged file was set aside; empty when none was.
    QString setAsidePath() const { return m_setAside; }

private:
    void setAside(const QString& reason);

    QString m_filePath;
    const Clock& m_clock;
    QString m_setAside;
    bool m_stuckDamaged = false; // a damaged file that could not be moved is never written over
};

} // namespace kairu
