#include "platform/ui/KitResources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace.
static void initKairuUiResource()
{
    Q_INIT_RESOURCE(kairu_ui);
    Q_INIT_RESOURCE(kairu_fonts);
}

namespace kairu::ui {

void initKitResources()
{
    static const bool done = [] {
        initKairuUiResource();
        return true;
    }();
    Q_UNUSED(done);
}

} // namespace kairu::ui
