#pragma once

#include <QHashFunctions>
#include <QString>

namespace kairu {

// A folder of named assets inside the program's resources.
struct ResourceBundle
{
    QString root;

    QString imageFile(const QString& name) const { return root + u'/' + name + u".svg"; }

    friend bool operator==(const ResourceBundle&, const ResourceBundle&) = default;
};

inline size_t qHash(const ResourceBundle& bundle, size_t seed = 0)
{
    return qHash(bundle.root, seed);
}

// The bundle that holds the asset catalogue, found once, on first use.
const ResourceBundle& resourceBundle();

} // namespace kairu
