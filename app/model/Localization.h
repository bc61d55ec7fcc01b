#pragma once

#include <QString>
#include <QStringList>

class QCoreApplication;

namespace kairu {

// Texts shown to the user are looked up by "$" keys in the app's id-based translation table; a key without a
// translation shows as itself.
QString localizedString(const QString& key);

// The translation used as a format with %1, %2, … filled in one pass, so an argument that itself contains
// "%1" is never substituted again.
QString localized(const QString& key, const QStringList& arguments);

template <typename... Args> QString localized(const QString& key, const Args&... arguments)
{
    return localized(key, QStringList{QString(arguments)...});
}

// The undo label: the leftwards arrow with hook, a blank, and the "$undo_action" text.
QString& undoString();

// Loads the bundled table of the desktop session's language, else the English one, into the application; call
// once at start-up.
bool installTranslations(QCoreApplication& app);

} // namespace kairu
