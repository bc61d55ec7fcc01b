#include "platform/ui/FreedMemory.h"

#include <QPixmapCache>

#include <cstdlib> // defines __GLIBC__ on glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace kairu::ui {

void keepFreedMemoryForReuse()
{
#if defined(__GLIBC__)
    // The ceilings the allocator's own adjustment reaches once a block that large has been freed; fixed from
    // the start, so whether pictures are mapped afresh no longer depends on what happened to be freed before.
    // A whole window's picture stays below the first; the second bounds what stays kept while shown.
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
#endif
}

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
}

} // namespace kairu::ui
