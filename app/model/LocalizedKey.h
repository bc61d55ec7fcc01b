#pragma once

#include <QString>
#include <QStringList>

namespace kairu {

// A localisation key with its format arguments, resolved to text only where it is shown.
struct LocalizedKey
{
    QString key;
    QStringList arguments;

    bool isEmpty() const { return key.isEmpty(); }
    // The translated text with the arguments filled in; empty for the empty key.
    QString text() const;
    friend bool operator==(const LocalizedKey&, const LocalizedKey&) = default;
};

} // namespace kairu
