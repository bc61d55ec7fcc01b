#pragma once

#include "platform/desktopapps/DesktopEntry.h"

#include <QByteArray>
#include <QStringList>
#include <tl/expected.hpp>

namespace kairu {

// Reads the [Desktop Entry] group of a desktop file. Strict: any other file type, a malformed line, a
// repeated key or group, text that is not UTF-8, or a file over `maxSize` is refused with the reason.
class DesktopEntryParser
{
public:
    static constexpr qsizetype maxSize = 64 * 1024;

    // `locales` are tried in order for Name[…], most specific first ("de_AT", "de").
    static tl::expected<DesktopEntry, QString> parse(const QByteArray& bytes, const QString& id,
                                                     const QStringList& locales);
    // The locale keys to try for the user's language: lang_COUNTRY@MODIFIER, lang_COUNTRY, lang@MODIFIER, lang.
    static QStringList localeKeys(const QString& posixLocale);
    // The first word of an Exec value with its quoting and escapes undone; empty when it has none.
    static QString execProgram(const QString& exec);
};

} // namespace kairu
