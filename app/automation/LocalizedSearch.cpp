#include "app/automation/LocalizedSearch.h"

#include "app/model/date/IcuSupport.h"

#include <memory>
#include <unicode/coll.h>
#include <unicode/stsearch.h>
#include <unicode/tblcoll.h>

namespace kairu {

bool localizedContains(const QString& text, const QString& part, SearchStrength strength,
                       const QLocale& locale)
{
    if (part.isEmpty() || text.isEmpty())
        return false;
    UErrorCode status = U_ZERO_ERROR;
    // The POSIX collation orders capitals apart from small letters at the first level, so a C locale
    // compares by the root collation, which folds case like every language does.
    const icu::Locale where =
        locale.language() == QLocale::C ? icu::Locale::getRoot() : icu_support::locale(locale);
    std::unique_ptr<icu::Collator> collator(icu::Collator::createInstance(where, status));
    auto* ruleBased = dynamic_cast<icu::RuleBasedCollator*>(collator.get());
    if (U_FAILURE(status) || !ruleBased)
        return text.contains(part, Qt::CaseInsensitive);
    ruleBased->setStrength(strength == SearchStrength::primary ? icu::Collator::PRIMARY
                                                               : icu::Collator::SECONDARY);
    const icu::UnicodeString pattern = icu_support::toUnicode(part);
    const icu::UnicodeString target = icu_support::toUnicode(text);
    icu::StringSearch search(pattern, target, ruleBased, nullptr, status);
    if (U_FAILURE(status))
        return text.contains(part, Qt::CaseInsensitive);
    return search.first(status) != USEARCH_DONE && U_SUCCESS(status);
}

} // namespace kairu
