#pragma once

namespace kairu::ui {

// Hands the pages the heap has freed back to the system. The allocator keeps freed pages in the middle of its
// heap for reuse, so the window's pictures freed as it is put away would stay counted against an app that
// sits in the tray for hours.
void returnFreedMemory();

// Lets go of the pictures kept for painting: icons drawn from their SVGs, layer masks' alphas, the pictures
// views keep (shadows, the dial's layers) and what Qt keeps in its pixmap cache. For when no window shows
// them: the next paint draws again the few it needs.
void releaseKeptPictures();
// The same for one cache each, defined beside it.
void releaseDrawnIcons();
void releaseMaskAlphas();
void releaseKeptPictureCache();

} // namespace kairu::ui
