#pragma once

#include <QHashFunctions>
#include <QString>

namespace kairu {

// A folder of named assets inside the program's resources.
struct CompiledAssetFolder
{
    QString root;

    QString imageFile(const QString& name) const { return root + u'/' + name + u".svg"; }

    friend bool operator==(const CompiledAssetFolder&, const CompiledAssetFolder&) = default;
};

inline size_t qHash(const CompiledAssetFolder& bundle, size_t seed = 0)
{
    return qHash(bundle.root, seed);
}

// The bundle that holds the asset catalogue, found once, on first use.
const CompiledAssetFolder& resourceBundle();

} // namespace kairu
