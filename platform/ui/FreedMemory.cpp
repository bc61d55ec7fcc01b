#include "platform/ui/FreedMemory.h"

#include <QByteArray>
#include <QFile>
#include <cstdlib> // defines __GLIBC__ on glibc
#include <sys/mman.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace kairu::ui {

namespace {

// Code pages written once exist only in memory; the others come back from the page cache when next run.
void forgetCodePages()
{
    for (const CodeMapping& code : codeMappings())
        if (!code.written)
            madvise(reinterpret_cast<void*>(code.start), code.end - code.start, MADV_DONTNEED);
}

} // namespace

QList<CodeMapping> codeMappings()
{
    QList<CodeMapping> mappings;
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return mappings;
    // Each mapping is a line "start-end perms offset device inode path", then lines "Field: value kB".
    bool code = false;
    for (const QByteArray& line : smaps.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 5 && !fields.at(0).endsWith(':')) {
            const QList<QByteArray> range = fields.at(0).split('-');
            code = range.size() == 2 && fields.at(1) == "r-xp" && fields.value(5).startsWith('/');
            if (code)
                mappings.append(
                    {range.at(0).toULongLong(nullptr, 16), range.at(1).toULongLong(nullptr, 16), 0, false});
        } else if (code && fields.size() >= 2 && fields.at(0) == "Rss:") {
            mappings.last().residentKilobytes = fields.at(1).toLongLong();
        } else if (code && fields.size() >= 2 && fields.at(0) == "Anonymous:") {
            mappings.last().written = fields.at(1) != "0";
        }
    }
    return mappings;
}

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
    forgetCodePages();
}

} // namespace kairu::ui
