#pragma once

#include <QString>

namespace kairu {

// One month of a month list, identified by its "yyyy/MM" key.
struct IterMonth
{
    QString monthID;
    QString monthString;
    QString yearString;
    double totalFocusSecond = 0;

    const QString& id() const { return monthID; }
    friend bool operator==(const IterMonth&, const IterMonth&) = default;
};

} // namespace kairu
