/*
 * Resolves image and colour names against the catalogue's lists, which are consulted only for
 * resources of the app's own bundle. An image's path is put together from its bundle and name
 * without any lookup.
 */
#include "app/design/AssetCatalogue.h"

#include <QLoggingCategory>
#include <QMutex>
#include <QSet>
#include <algorithm>

namespace kairu {

namespace {
Q_LOGGING_CATEGORY(lcAssets, "kairu.design.assets")
} // namespace

QString imageFile(const ImageResource& resource)
{
    return resource.bundle.imageFile(resource.name);
}

bool isTemplateImage(const ImageResource& resource)
{
    // An image of another bundle is never a template, even if it shares a listed name.
    if (resource.bundle != resourceBundle())
        return false;
    const QList<CatalogueImage>& images = catalogueImages();
    const auto found = std::find_if(images.begin(), images.end(),
                                    [&](const CatalogueImage& image) { return image.name == resource.name; });
    return found != images.end() && found->isTemplate;
}

ui::NamedColor namedColor(const ColorResource& resource)
{
    if (resource.bundle == resourceBundle()) {
        for (const CatalogueColor& entry : catalogueColors()) {
            if (entry.name == resource.name)
                return entry.color;
        }
    }
    // Shared by all threads, so one lock covers both the test and the insert; otherwise two
    // threads could log the same colour. Colours that are found return before the lock is taken.
    static QMutex mutex;
    static QSet<ColorResource> warned;
    const QMutexLocker lock(&mutex);
    if (!warned.contains(resource)) {
        warned.insert(resource);
        qCWarning(lcAssets) << "The asset catalogue has no colour" << resource.name << "in"
                            << resource.bundle.root;
    }
    return ui::NamedColor::fixed(Qt::transparent);
}

} // namespace kairu
