#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <tl/expected.hpp>

namespace kairu::privatefile {

// Replaces `path` whole with `data`: a reader sees the old or the new bytes, never a mix. The file gets mode
// 0600 and the folder is made with 0700 when missing. The new file's modification time is set strictly after
// the replaced file's, so a reader that compares (inode, size, mtime) never mistakes it for the old one.
tl::expected<void, QString> write(const QString& path, const QByteArray& data);

// Renames an unreadable file out of the way without replacing anything already there ("name.corrupt",
// "name.corrupt.1", ...). Returns the new path, or nothing when the file could not be moved.
std::optional<QString> moveAside(const QString& path);

// Makes the folder (and its parents) when missing; new folders get mode 0700.
bool makeFolder(const QString& folder);

} // namespace kairu::privatefile
