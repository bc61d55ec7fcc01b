#pragma once

#include <QByteArray>
#include <QFuture>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

namespace kairu {

class DataController;

// The distinct names of the stored focus sessions (breaks left out) per category, held in memory so that a
// typed intention matching none of them is answered without reading every stored session. Built on the
// store's worker at start and again after the store changed; it answers only while nothing was committed
// since the snapshot it was built from (by this process or another), otherwise its caller reads the store.
// GUI thread.
class SessionNameIndex : public QObject
{
    Q_OBJECT

public:
    explicit SessionNameIndex(DataController& dataController, QObject* parent = nullptr);

    // True when no focus session of `projectIds` has a name containing `text` (as unicode_contains
    // compares); false when one may have, or when the index is not current (a rebuild then starts).
    bool knowsNoMatch(const QString& text, const QStringList& projectIds);
    // Settles when the build in progress, if any, has been taken in or dropped (tests and benchmarks).
    QFuture<void> built() const { return m_built; }

private:
    // What the store had committed, as far as this process can tell: its own commits and the main
    // connection's data version, which moves when any other connection commits.
    struct Stamp
    {
        quint64 commits = 0;
        qint64 dataVersion = -1;
        friend bool operator==(const Stamp&, const Stamp&) = default;
    };
    using Names = QHash<QString, QList<QByteArray>>; // category id → distinct names (UTF-8)

    std::optional<Stamp> stamp() const;
    void rebuild();

    DataController& m_dataController;
    std::optional<Stamp> m_builtAt; // the index is current while the store's stamp equals this
    Names m_names;
    bool m_building = false;
    QFuture<void> m_built;
};

} // namespace kairu
