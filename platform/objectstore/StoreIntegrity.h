#pragma once

#include <QString>

namespace kairu {

// What the quick check of a store found.
struct StoreIntegrity
{
    enum class State {
        unchecked, // not checked yet, or the check could not run (`detail` says why)
        sound,
        recovered, // damaged: kept aside and replaced by what could be read of it; writable again
        damaged,   // damaged and still in use for reading; nothing is written into it
    };
    State state = State::unchecked;
    QString detail;    // the first problem the check named
    QString keptAside; // the copy of the damaged file (and its "-wal"), when one was made now
    int recoveredRows = 0;
    bool newlyFound = false; // found now, not known from an earlier run: report it

    bool isDamage() const { return state == State::recovered || state == State::damaged; }
};

} // namespace kairu
