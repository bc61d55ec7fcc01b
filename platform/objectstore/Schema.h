#pragma once

#include <QList>
#include <QStringList>

namespace kairu {

// The tables of a store as an ordered list of steps: step i brings a store of version i to version i + 1.
// A store remembers its version (SQLite's user_version), so opening runs only the steps it lacks.
// Steps are only ever appended; an existing step never changes once released.
struct Schema
{
    QList<QStringList> steps;

    int version() const { return static_cast<int>(steps.size()); }
};

} // namespace kairu
