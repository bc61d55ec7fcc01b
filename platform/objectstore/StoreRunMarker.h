#pragma once

#include <QString>

namespace kairu {

// "<store>-lock": tells the first process that opens a store whether the last one to use it shut down
// cleanly, and remembers a store found damaged until it is repaired. Every process holds a shared lock on it
// while the store is open; the first opener holds it exclusively until the store is ready, so later openers
// wait for a repair to finish.
class StoreRunMarker
{
public:
    enum class State { clean, running, damaged };

    explicit StoreRunMarker(const QString& path);
    // Marks the store clean when this is the last process to close it (unless it is damaged).
    ~StoreRunMarker();
    StoreRunMarker(const StoreRunMarker&) = delete;
    StoreRunMarker& operator=(const StoreRunMarker&) = delete;

    // True when no other process had the store open: `previous` then tells how the last one left it.
    bool first() const { return m_first; }
    State previous() const { return m_previous; }
    void set(State state);
    // Lets other processes open the store too.
    void share();

private:
    int m_fd = -1;
    bool m_first = false;
    State m_previous = State::clean;
    State m_state = State::clean;
};

} // namespace kairu
