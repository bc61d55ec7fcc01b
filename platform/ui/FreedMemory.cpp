#include "platform/ui/FreedMemory.h"

#include <QFile>
#include <QPixmapCache>

#include <algorithm>
#include <cstdlib> // defines __GLIBC__ on glibc
#include <iterator>
#include <optional>
#include <sys/mman.h>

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

HeapWarming::HeapWarming(std::size_t bytes)
    : m_block(std::make_unique_for_overwrite<char[]>(bytes)), m_size(bytes)
{
}

HeapWarming::~HeapWarming() = default;

bool HeapWarming::warmNext(std::size_t slice)
{
    if (!m_block)
        return false;
    const std::size_t end = m_size - m_warm <= slice ? m_size : m_warm + slice;
    // One write a page is what makes the system back it; volatile, so the writes to a block freed unread
    // stay.
    constexpr std::size_t page = 4096;
    volatile char* block = m_block.get();
    for (std::size_t at = m_warm; at < end; at += page)
        block[at] = 0;
    m_warm = end;
    if (m_warm < m_size)
        return true;
    m_block.reset();
    return false;
}

void returnFreedMemory()
{
#if defined(__GLIBC__)
    // Every arena, not only the main thread's: the app's workers allocate too.
    malloc_trim(0);
#endif
}

namespace {

// The next word of `line` from `at` on, spaces skipped; `at` moves past it.
QByteArrayView nextWord(QByteArrayView line, qsizetype& at)
{
    while (at < line.size() && line[at] == ' ')
        ++at;
    const qsizetype start = at;
    while (at < line.size() && line[at] != ' ')
        ++at;
    return line.sliced(start, at - start);
}

// A mapping's first line, "<begin>-<end> <perms> <offset> <device> <inode> [<path>]": its range when it may
// be let go as far as this line tells.
std::optional<MappedRange> candidateMapping(QByteArrayView line)
{
    qsizetype at = 0;
    const QByteArrayView range = nextWord(line, at);
    const QByteArrayView perms = nextWord(line, at);
    for (int skipped = 0; skipped < 3; ++skipped)
        nextWord(line, at);
    const QByteArrayView path = line.sliced(at).trimmed();
    // Read-only and private: nothing in the process can have written to it since it was last read.
    if (perms.size() < 4 || perms[0] != 'r' || perms[1] != '-' || perms[3] != 'p' || !path.startsWith('/'))
        return std::nullopt;
    const qsizetype dash = range.indexOf('-');
    bool beginRead = false;
    bool endRead = false;
    const MappedRange mapped{range.first(dash < 0 ? 0 : dash).toULongLong(&beginRead, 16),
                             range.sliced(dash + 1).toULongLong(&endRead, 16)};
    if (dash < 0 || !beginRead || !endRead || mapped.end <= mapped.begin)
        return std::nullopt;
    return mapped;
}

} // namespace

QList<MappedRange> releasableFileMappings(QByteArrayView smaps)
{
    QList<MappedRange> releasable;
    std::optional<MappedRange> current;
    // Only a mapping whose counts were both read is known to have no page of its own. A dirty page alone may
    // be the file's, written by someone and not yet on disk.
    const QByteArrayView counts[] = {"Anonymous:", "Swap:"};
    int counted = 0;
    bool ownPages = false;
    const auto endMapping = [&] {
        if (current && counted == std::ssize(counts) && !ownPages)
            releasable.append(*current);
        current.reset();
        counted = 0;
        ownPages = false;
    };
    qsizetype from = 0;
    while (from < smaps.size()) {
        qsizetype to = smaps.indexOf('\n', from);
        if (to < 0)
            to = smaps.size();
        const QByteArrayView line = smaps.sliced(from, to - from);
        from = to + 1;
        qsizetype at = 0;
        const QByteArrayView key = nextWord(line, at);
        if (key.isEmpty())
            continue;
        if (!key.endsWith(':')) {
            endMapping();
            current = candidateMapping(line);
            continue;
        }
        // Pages of the process's own: written ones, and written ones since swapped out.
        if (std::find(std::begin(counts), std::end(counts), key) != std::end(counts)) {
            const QByteArrayView kilobytes = nextWord(line, at);
            bool read = false;
            if (kilobytes.toULongLong(&read) != 0 || !read)
                ownPages = true;
            ++counted;
        }
    }
    endMapping();
    return releasable;
}

void releaseMappedFilePages()
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return;
    const QByteArray text = smaps.readAll();
#if defined(Q_OS_LINUX)
    for (const MappedRange& range : releasableFileMappings(text)) {
        // Only the process's page table entries go: the next read finds the same bytes in the file cache.
        madvise(reinterpret_cast<void*>(range.begin), range.end - range.begin, MADV_DONTNEED);
    }
#endif
}

void returnMemoryAtRest()
{
    releaseKeptPictures();
    releaseMappedFilePages();
    // Last: reading the mappings allocated too.
    returnFreedMemory();
}

void releaseKeptPictures()
{
    QPixmapCache::clear();
    releaseDrawnIcons();
    releaseMaskAlphas();
    releaseKeptPictureCache();
}

} // namespace kairu::ui
