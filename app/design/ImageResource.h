#pragma once

#include "app/design/CompiledAssetFolder.h"

namespace kairu {

// An image of the asset catalogue, by name and bundle.
struct ImageResource
{
    QString name;
    CompiledAssetFolder bundle;

    friend bool operator==(const ImageResource&, const ImageResource&) = default;

    // One accessor per image, named in lower camel case (bar-chart-2 is barChart2()), generated from the
    // catalogue's list; each is made once, on first use.
#include "app/design/ImageResourceAccessors.inc"
};

inline size_t qHash(const ImageResource& resource, size_t seed = 0)
{
    return qHashMulti(seed, resource.name, resource.bundle);
}

} // namespace kairu
