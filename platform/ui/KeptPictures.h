#pragma once

#include <QPixmap>
#include <QString>

namespace kairu::ui {

// Pictures drawn once and painted again and again (shadows, tag outlines, chart lines, the dial's still layers),
// kept by key up to ten megabytes, the least recently used going first. Qt's pixmap cache would keep them as
// well, but it wakes the process every half minute for as long as it holds anything, and the widget host and an
// app in the tray wait for hours. GUI thread.
bool findKeptPicture(const QString& key, QPixmap* picture);
void keepPicture(const QString& key, const QPixmap& picture);

} // namespace kairu::ui
