/*
 * Reads the environment anew on each call, keeps absolute paths in cleaned form and otherwise
 * hands back the caller's fallback as given.
 */
#include "platform/files/XdgDirectories.h"

#include <QDir>

namespace kairu::xdg {

QString baseDirectory(const char* variable, const QString& fallback)
{
    const QString value = qEnvironmentVariable(variable);
    return !value.isEmpty() && QDir::isAbsolutePath(value) ? QDir::cleanPath(value) : fallback;
}

QStringList directoryList(const char* variable, const QStringList& fallback)
{
    QStringList folders;
    // From "/a/:b::/c" the relative "b" and the empty entry drop out, leaving "/a" and "/c".
    for (const QString& folder : qEnvironmentVariable(variable).split(u':', Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(folder))
            folders << QDir::cleanPath(folder);
    return folders.isEmpty() ? fallback : folders;
}

} // namespace kairu::xdg
