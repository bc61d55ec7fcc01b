#pragma once

#include <QList>
#include <QtGlobal>

namespace kairu::ui {

// A file's executable mapping (the program's or a library's code) as /proc/self/smaps lists it.
struct CodeMapping
{
    quintptr start = 0;
    quintptr end = 0;
    qint64 residentKilobytes = 0;
    // Some page was written (a debugger's breakpoint): it lives only in memory.
    bool written = false;
};
QList<CodeMapping> codeMappings();

// Keeps the memory a window frees for its next pictures instead of handing it back after each one: a day's
// picture or a slide's cover, megabytes each, would otherwise be mapped afresh every time and fault in page
// by page, which on some machines costs more than painting it. Before anything large is allocated.
void keepFreedMemoryForReuse();

// Hands the pages the heap has freed back to the system, and lets go of the code pages mapped so far (they
// are read again from the page cache when next run). The allocator keeps freed pages for reuse otherwise, and
// code stays mapped once run, so what start-up or a shown window touched stays counted against an app that
// sits at idle or in the tray for hours.
void returnFreedMemory();

} // namespace kairu::ui
