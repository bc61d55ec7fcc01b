/*
 * Tests containment by bringing both strings to one composed, case-folded form and then searching
 * one in the other exactly.
 */
#include "app/input/LocalizedCaseFolding.h"

#include "app/model/date/IcuSupport.h"

#include <unicode/uchar.h>

namespace kairu {

namespace {

QString caseFolded(const QString& text, const QLocale& locale)
{
    icu::UnicodeString folded = icu_support::toUnicode(text.normalized(QString::NormalizationForm_C));
    const bool turkic = locale.language() == QLocale::Turkish || locale.language() == QLocale::Azerbaijani;
    folded.foldCase(turkic ? U_FOLD_CASE_EXCLUDE_SPECIAL_I : U_FOLD_CASE_DEFAULT);
    // Folding can leave a letter and its accent as separate code points; composing again keeps
    // equal accents equal in the search.
    return icu_support::toQString(folded).normalized(QString::NormalizationForm_C);
}

} // namespace

bool localizedCaseInsensitiveContains(const QString& text, const QString& part, const QLocale& locale)
{
    return caseFolded(text, locale).contains(caseFolded(part, locale));
}

} // namespace kairu
