#pragma once

#include "app/model/project/Project.h"

#include <QDateTime>
#include <QList>

namespace kairu {

// The category widget's entry: the categories it shows, resolved in the order the user picked them. Made once
// and never changed (the timeline keeps it by value).
struct SimpleEntry
{
    QDateTime date;
    QList<Project> project; // may be empty

    friend bool operator==(const SimpleEntry&, const SimpleEntry&) = default;
};

// The two sample categories of the placeholder and the snapshot.
const QList<Project>& default_project();

} // namespace kairu
