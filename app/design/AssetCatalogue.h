#pragma once

#include "app/design/ColorResource.h"
#include "app/design/ImageResource.h"
#include "platform/color/NamedColor.h"

#include <QList>

namespace kairu {

struct CatalogueImage
{
    QString name;
    bool isTemplate = false; // an interface icon, drawn in the colour around it
};

struct CatalogueColor
{
    QString name;
    ui::NamedColor color;
};

// What the catalogue holds, in the order of its list.
const QList<CatalogueImage>& catalogueImages();
const QList<CatalogueColor>& catalogueColors();

// The SVG an image is drawn from. An image the catalogue lacks names a file that does not exist, which the
// drawing leaves out.
QString imageFile(const ImageResource& resource);
bool isTemplateImage(const ImageResource& resource);
// The light and dark values of a colour; a colour the catalogue lacks is clear and logged once. A missing
// asset is a broken build, which the tests catch, but it must not stop a user's program.
ui::NamedColor namedColor(const ColorResource& resource);

} // namespace kairu
