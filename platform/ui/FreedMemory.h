#pragma once

#include <QByteArrayView>
#include <QList>
#include <QtGlobal>

#include <cstddef>
#include <memory>

namespace kairu::ui {

// Keeps the memory a window frees for its next pictures instead of handing it back after each one: a day's
// picture or a slide's cover, megabytes each, would otherwise be mapped afresh every time and fault in page
// by page, which on some machines costs more than painting it. Before anything large is allocated.
void keepFreedMemoryForReuse();

// Memory a coming change will need beyond what the app has used so far, faulted in ahead a slice at a time
// and then freed: the allocator keeps its pages for reuse (above), so the change finds them there instead of
// faulting in a whole picture's pages within one frame.
class HeapWarming
{
public:
    explicit HeapWarming(std::size_t bytes);
    ~HeapWarming();
    HeapWarming(const HeapWarming&) = delete;
    HeapWarming& operator=(const HeapWarming&) = delete;

    // Faults in the next `slice` bytes; whether some are left. With the last slice the block is freed.
    bool warmNext(std::size_t slice);

private:
    std::unique_ptr<char[]> m_block;
    std::size_t m_size;
    std::size_t m_warm = 0;
};

// Hands the pages the heap has freed back to the system. The allocator keeps freed pages for reuse otherwise,
// so what start-up or a shown window allocated stays counted against an app that sits at idle or in the tray
// for hours.
void returnFreedMemory();

// Lets go of the pages of read-only files the process has mapped: its own code and the libraries', their
// constants, fonts. Start-up runs much code an app waiting at idle or in the tray never runs again, and the
// system maps it in blocks of 64 KB around each page run, all of it counted against the process for as long
// as it lives. The pages stay in the system's file cache: what runs next maps them again without reading the
// disk.
void releaseMappedFilePages();

// One range of addresses, [begin, end).
struct MappedRange
{
    quintptr begin = 0;
    quintptr end = 0;

    friend bool operator==(const MappedRange&, const MappedRange&) = default;
};

// The mappings of a /proc/<pid>/smaps text whose pages the process may let go, to be mapped again from their
// file: private, read-only mappings of a file with no page of their own. A page once written, as the tables
// the loader relocates before making them read-only, exists nowhere else and would be lost.
QList<MappedRange> releasableFileMappings(QByteArrayView smaps);

// All of the above, for an app come to rest with what it shows painted: pictures kept for painting, mapped
// file pages, then the heap's freed pages.
void returnMemoryAtRest();

// Lets go of the pictures kept for painting: icons drawn from their SVGs, layer masks' alphas, the pictures views
// keep (shadows, the dial's layers) and what Qt keeps in its pixmap cache. For when no window shows them: the next paint draws
// again the few it needs.
void releaseKeptPictures();
// The same for one cache each, defined beside it.
void releaseDrawnIcons();
void releaseMaskAlphas();
void releaseKeptPictureCache();

} // namespace kairu::ui
