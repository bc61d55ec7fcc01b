#pragma once

#include "platform/objectstore/StoreError.h"

#include <QMutex>
#include <optional>

namespace kairu {

// Makes the store refuse an operation on demand, the way a full or failing disk does, so that tests can
// show every write path reporting the failure and leaving the file whole. The store asks it before each
// SQLite statement and row step, each commit and each file operation; it counts them and fails the one
// chosen. Given to a store through its options; shared by the store's contexts on their threads.
class FaultInjector
{
public:
    // `fromThenOn`: the chosen operation and every later one fail, like a disk that stopped taking writes.
    enum class Mode { once, fromThenOn };
    struct Fault
    {
        StoreError error;
        // SQLite gave up the open transaction, as it may on a full disk or an I/O error.
        bool rollsBack = false;
    };

    // Counts anew from the next operation and fails the `n`-th (1 is the next one).
    void failAt(int n, Fault fault, Mode mode = Mode::once);
    // Counts anew and fails nothing.
    void disarm();
    // Operations asked about, and faults given, since the last failAt() or disarm().
    int count() const;
    int injected() const;

    // The fault to report instead of running the next operation, if it is one to fail.
    std::optional<Fault> next();

private:
    mutable QMutex m_mutex;
    int m_count = 0;
    int m_injected = 0;
    int m_failAt = 0; // 0: none
    Mode m_mode = Mode::once;
    Fault m_fault;
};

// Asks `faults` (when there is one) about the next operation. A fault that gives up the transaction rolls
// back the one open on `connection` (an sqlite3*, null for a file operation) before it is reported.
std::optional<StoreError> injectedFault(FaultInjector* faults, void* connection = nullptr);

} // namespace kairu
