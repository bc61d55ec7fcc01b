/*
 * Supplies the Language page with its translators, readable language names and the translation
 * site's address. Name lookup goes through ICU and falls back to the code as given, so callers get
 * something to show even for an unknown language.
 */
#include "app/preferences/LanguageContributor.h"

#include "Environment/ProcessEnvironment.h"
#include "app/design/Constant.h"
#include "app/model/date/IcuSupport.h"

#include <unicode/locid.h>

namespace kairu {

const QList<LanguageContributor>& languageContributors()
{
    static const QList<LanguageContributor> contributors;
    return contributors;
}

QString stringLocale(const QString& code, const QLocale& displayLocale)
{
    UErrorCode status = U_ZERO_ERROR;
    QString tag = code;
    // Language tags are separated by hyphens, so "pt_BR" is looked up as "pt-BR"; `code` itself
    // stays untouched for the fallbacks.
    tag.replace(u'_', u'-');
    const icu::Locale locale = icu::Locale::forLanguageTag(tag.toStdString(), status);
    // An empty code parses without an error but has no language, which the last test catches.
    if (U_FAILURE(status) || locale.isBogus() || !*locale.getLanguage())
        return code;
    icu::UnicodeString name;
    locale.getDisplayLanguage(icu_support::locale(displayLocale), name);
    const QString shown = icu_support::toQString(name);
    // ICU hands back the code itself when it knows no name.
    if (shown.isEmpty() || shown == QString::fromLatin1(locale.getLanguage()))
        return code;
    return shown;
}

std::optional<QString> translationSiteUrl(const std::optional<QString>& setting)
{
    const QUrl url = webLinkFromSetting(setting, "TRANSLATION_URL");
    if (url.isEmpty())
        return std::nullopt;
    return url.toString(QUrl::FullyEncoded);
}

std::optional<QString> translationSiteUrl()
{
    return translationSiteUrl(ProcessEnv::infoValue(QStringLiteral("TRANSLATION_URL")));
}

} // namespace kairu
