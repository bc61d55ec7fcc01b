#pragma once

#include <QtGlobal>

namespace kairu::ui {

// Keeps the memory a window frees for its next pictures instead of handing it back after each one: a day's
// picture or a slide's cover, megabytes each, would otherwise be mapped afresh every time and fault in page
// by page, which on some machines costs more than painting it. Before anything large is allocated.
void keepFreedMemoryForReuse();

// Hands the pages the heap has freed back to the system. The allocator keeps freed pages for reuse otherwise,
// so what start-up or a shown window allocated stays counted against an app that sits at idle or in the tray
// for hours.
void returnFreedMemory();

// Lets go of the pictures kept for painting: icons drawn from their SVGs, layer masks' alphas, and what views
// keep in Qt's pixmap cache (shadows, the dial's layers). For when no window shows them: the next paint draws
// again the few it needs.
void releaseKeptPictures();
// The same for one cache each, defined beside it.
void releaseDrawnIcons();
void releaseMaskAlphas();

} // namespace kairu::ui
