#pragma once

#include "app/design/CompiledAssetFolder.h"

namespace kairu {

// A colour of the asset catalogue, by name and bundle.
struct ColorResource
{
    QString name;
    CompiledAssetFolder bundle;

    friend bool operator==(const ColorResource&, const ColorResource&) = default;

    // Generated from the catalogue's list like the image accessors (HourMark is hourMark()).
#include "app/design/ColorResourceAccessors.inc"
};

inline size_t qHash(const ColorResource& resource, size_t seed = 0)
{
    return qHashMulti(seed, resource.name, resource.bundle);
}

} // namespace kairu
