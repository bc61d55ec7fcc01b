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

// The program's and its libraries' code pages: mapped from their files, executable, never written. Once
// start-up has run, most of them are not needed again for hours; those that are come back from the file's
// cached pages when next run.
void forgetCodePages()
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return;
    // Each mapping is a line "start-end perms offset device inode path", then lines "Field: value".
    quintptr codeStart = 0;
    quintptr codeEnd = 0; // equal to the start: the mapping read last is no code
    for (const QByteArray& line : smaps.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 5 && !fields.at(0).endsWith(':')) {
            const QList<QByteArray> range = fields.at(0).split('-');
            const bool code = range.size() == 2 && fields.at(1) == "r-xp" && fields.value(5).startsWith('/');
            codeStart = code ? range.at(0).toULongLong(nullptr, 16) : 0;
            codeEnd = code ? range.at(1).toULongLong(nullptr, 16) : 0;
        } else if (codeEnd > codeStart && fields.size() >= 2 && fields.at(0) == "Anonymous:") {
            // A page written once (a debugger's breakpoint) lives only in memory: such a mapping stays.
            if (fields.at(1) == "0")
                madvise(reinterpret_cast<void*>(codeStart), codeEnd - codeStart, MADV_DONTNEED);
            codeEnd = codeStart;
        }
    }
}

} // namespace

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
