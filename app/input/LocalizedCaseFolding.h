#pragma once

#include <QLocale>
#include <QString>

namespace kairu {

// Whether `text` contains `part` when both are case-folded the way the locale's language folds them (full
// folding: "STRASSE" contains "ß"; Turkish folds "I" to a dotless "ı"). Accents still count, whether typed
// precomposed or as combining marks.
bool localizedCaseInsensitiveContains(const QString& text, const QString& part,
                                      const QLocale& locale = QLocale());

} // namespace kairu
