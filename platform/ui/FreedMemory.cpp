#include "platform/ui/FreedMemory.h"

#include <QPixmapCache>

#include <cstdlib> // defines __GLIBC__ on glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace kairu::ui {

void returnFreedMemory()
{
#if defined(__GLIBC__)
    // Every arena, not only the main thread's: the app's workers allocate too.
    malloc_trim(0);
#endif
}

void releaseKeptPictures()
{
    QPixmapCache::clear();
    releaseDrawnIcons();
    releaseMaskAlphas();
    releaseKeptPictureCache();
}

} // namespace kairu::ui
