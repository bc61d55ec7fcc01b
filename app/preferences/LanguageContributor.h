#pragma once

#include <QList>
#include <QLocale>
#include <QString>
#include <optional>

namespace kairu {

// One translator of the app, listed on the Language page with links to their profiles.
struct LanguageContributor
{
    // A language code, optionally followed by a region or script after "_" or "-".
    QString countryLanguage;
    // Shown as written: it is a person's name, not a text to translate.
    QString name;
    // Whole addresses, opened as they are.
    std::optional<QString> instagram;
    std::optional<QString> twitter;
    std::optional<QString> website;
    bool isPrincipal = false;

    // Two entries with the same name and language are the same translator.
    QString id() const { return name + countryLanguage; }

    friend bool operator==(const LanguageContributor&, const LanguageContributor&) = default;
};

// The translators in display order. It names real people, so it ships empty until they agree to be listed.
const QList<LanguageContributor>& languageContributors();

// The name of `code`'s language in `displayLocale`'s language ("pt_BR" in English: "Portuguese"); the code
// itself when ICU has no name for it.
QString stringLocale(const QString& code, const QLocale& displayLocale = QLocale());

// The website where the app is translated, from the build setting "TRANSLATION_URL"; none when the build
// names no http(s) address.
std::optional<QString> translationSiteUrl(const std::optional<QString>& setting);
std::optional<QString> translationSiteUrl();

} // namespace kairu
