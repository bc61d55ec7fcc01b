#include "app/design/ResourceBundle.h"

// Q_INIT_RESOURCE must be used outside any namespace; the static library would otherwise drop the catalogue.
static void initAssetCatalogue()
{
    Q_INIT_RESOURCE(kairu_assets);
}

namespace kairu {

const ResourceBundle& resourceBundle()
{
    static const ResourceBundle bundle = [] {
        initAssetCatalogue();
        return ResourceBundle{QStringLiteral(":/kairu/assets")};
    }();
    return bundle;
}

} // namespace kairu
