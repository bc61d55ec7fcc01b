#include "app/design/CompiledAssetFolder.h"

// Q_INIT_RESOURCE must be used outside any namespace; the static library would otherwise drop the catalogue.
static void initAssetCatalogue()
{
    Q_INIT_RESOURCE(kairu_assets);
}

namespace kairu {

const CompiledAssetFolder& resourceBundle()
{
    static const CompiledAssetFolder bundle = [] {
        initAssetCatalogue();
        return CompiledAssetFolder{QStringLiteral(":/kairu/assets")};
    }();
    return bundle;
}

} // namespace kairu
