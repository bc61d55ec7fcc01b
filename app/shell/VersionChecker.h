#pragma once

#include "app/shell/types/VersionError.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <tl/expected.hpp>

namespace kairu {

// The version texts the update check compares.
class VersionChecker
{
public:
    VersionChecker() = delete;

    // Each piece between dots as at least three zero-filled digits, joined without dots, so the feed can
    // tell whether it changed: 1.2.3 gives 001002003, 1.2.beta gives 001002000, an empty text an empty text.
    static QString appendVersionSectionWithPadding(const QString& version);

    // The running app's short version ("CFBundleShortVersionString"), padded; invalidBundleInfo without one.
    static tl::expected<QString, VersionError>
    getLocalVersionString(const std::optional<QString>& shortVersion);
    // The build's short version.
    static std::optional<QString> bundleShortVersion();

    // Compares versions piece by piece as numbers, a missing piece being 0 and a piece that is no number 0:
    // negative when `a` is older, 0 when equal (1.2 and 1.2.0), positive when newer.
    static int compareVersions(const QString& a, const QString& b);

    // Whether `remote` is ahead of `local` by its major or, with equal majors, its minor number. Both need at
    // least two pieces, each a decimal whole number; otherwise neither is ahead.
    static bool isMajorOrMinorAhead(const QString& local, const QString& remote);

    // The pieces between dots; empty pieces are dropped.
    static QStringList pieces(const QString& version);
    // A piece read as a decimal whole number (an optional sign, then digits); none when it is not one.
    static std::optional<qint64> wholeNumber(const QString& piece);
};

} // namespace kairu
