#pragma once

#include <QLocale>
#include <QString>

namespace kairu {

// Whether `text` contains `part` as the locale's collation compares letters: at `primary` strength case and
// accents are ignored ("resume" finds "Résumé"), at `secondary` only case is. Empty `part` is never found,
// as the platform's own search answers.
enum class SearchStrength { primary, secondary };
bool localizedContains(const QString& text, const QString& part, SearchStrength strength,
                       const QLocale& locale = QLocale());

} // namespace kairu
