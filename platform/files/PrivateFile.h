#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <tl/expected.hpp>

namespace kairu::privatefile {

// The steps of replacing a file, in order (`lock` is taken by callers that lock around the replacement).
enum class Step { lock, createTemporary, write, sync, rename, syncFolder };
QString toString(Step step);

// Asked before each step; an error text makes that step fail with it. Tests use it to fail the N-th step.
using FaultHook = std::function<std::optional<QString>(Step)>;

// Replaces `path` whole with `data`: a reader sees the old or the new bytes, never a mix, and after success
// the new bytes and the rename are on the disk. The file gets mode 0600; missing folders are made 0700. The
// new file's modification time is set strictly after the replaced file's, so a reader that compares
// (inode, size, mtime) never mistakes it for the old one. On failure `path` is untouched and no temporary
// file is left behind.
tl::expected<void, QString> write(const QString& path, const QByteArray& data, const FaultHook& fault = {});

// Removes the temporary files that writes of `path` left behind when the process ended in the middle of
// one. Only call it when no other write of `path` can be under way. Gives how many went.
int removeTemporaries(const QString& path);

// Renames an unreadable file out of the way without replacing anything already there ("name.corrupt",
// "name.corrupt.1", ...) and makes it private (0600). Returns the new path, or nothing when it could not be
// moved.
std::optional<QString> moveAside(const QString& path);

// Copies `path` byte for byte to a new private file beside it, named like moveAside's, together with each
// companion file that exists (path + suffix, copied to the new name + suffix). `path` is not changed.
// Returns the copy's path, or nothing when no complete copy could be made.
std::optional<QString> copyAside(const QString& path, const QStringList& companionSuffixes = {});

// Makes the folder and every missing parent with mode 0700; an existing folder keeps its mode.
bool makeFolder(const QString& folder);

// Creates `path` as a new empty file with mode 0600 (its folder as makeFolder does). False when something
// is already there or it cannot be made.
bool createEmpty(const QString& path);

// Sets an existing file to 0600 when it is more open than that; false when that was needed and failed.
bool restrictToOwner(const QString& path);

} // namespace kairu::privatefile
