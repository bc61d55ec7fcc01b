#pragma once

#include <QObject>

namespace kairu {

// The sync status the screens show: how many changes wait to be sent. Counting them and watching the
// network come with the sync issue.
class Reachable : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int itemsToSync READ itemsToSync NOTIFY itemsToSyncChanged)

public:
    explicit Reachable(QObject* parent = nullptr) : QObject(parent) {}

    int itemsToSync() const { return m_itemsToSync; }
    void setItemsToSync(int count);
    // Nothing waits any more.
    void reset() { setItemsToSync(0); }

Q_SIGNALS:
    void itemsToSyncChanged(int count);

private:
    int m_itemsToSync = 0;
};

} // namespace kairu
