/*
 * Turns the addresses set at build time into the groups of support links. `fromBuild()` reads the
 * raw settings, `supportSections()` puts them into a fixed table and filters it, and
 * `supportItems()` keeps the result for the rest of the run. An address that can't be used travels
 * as an empty string from the small helpers to the filter, which drops its link, so no error has
 * to be passed along.
 */
#include "app/preferences/SupportStruct.h"

#include "Environment/ProcessEnvironment.h"
#include "app/design/Constant.h"
#include "app/model/Localization.h"
#include "app/model/WebsitePage.h"
#include "app/model/project/SettingColorTheme.h"

#include <QUrlQuery>

namespace kairu {

namespace {

// Fully encoded, so a space in the path comes out as %20.
QString text(const std::optional<QUrl>& url)
{
    return url ? url->toString(QUrl::FullyEncoded) : QString();
}

QString websitePage(const std::optional<QString>& website, const QString& path)
{
    return website ? text(websitePageUrl(*website, path)) : QString();
}

// The maker's site learns that the visit came from the app.
QString makerLink(const std::optional<QString>& setting)
{
    QUrl url = webLinkFromSetting(setting, "MAKER_WEBSITE_URL");
    // An empty link has to stop here: with a query set it would no longer be empty and would get
    // past the filter in `supportSections()`.
    if (url.isEmpty())
        return {};
    QUrlQuery query(url);
    // Removed first because `addQueryItem()` appends and does not replace: `?utm_source=x&a=1`
    // becomes `?a=1&utm_source=kairu_app`, with the other parameters kept.
    query.removeAllQueryItems(QStringLiteral("utm_source"));
    query.addQueryItem(QStringLiteral("utm_source"), QStringLiteral("kairu_app"));
    url.setQuery(query);
    return text(url);
}

} // namespace

SupportStruct supportStruct(QString title, QString subtitle, QString systemName, QStringView colorName,
                            QString url)
{
    return {std::move(title), std::move(subtitle), std::move(systemName), settingColorTheme(colorName),
            std::move(url)};
}

SupportAddresses SupportAddresses::fromBuild()
{
    const auto setting = [](const char* key) { return ProcessEnv::infoValue(QString::fromLatin1(key)); };
    // Filled by position, so this order must match the order in which the struct declares its
    // fields; all five have the same type, and a swap would still compile.
    return {setting("WEBSITE_URL"), setting("MAIL_TO_URL"), setting("TL_WEB_URL"), setting("SOCIAL_URL"),
            setting("MAKER_WEBSITE_URL")};
}

QList<QList<SupportStruct>> supportSections(const SupportAddresses& addresses)
{
    const QList<QList<SupportStruct>> table{
        {supportStruct(u"$whats_new"_qs, u"$whats_new_details"_qs, u"arrow.up.arrow.down.square"_qs,
                       u"purple400", websitePage(addresses.website, u"changelog"_qs))},
        {supportStruct(u"$contact_us"_qs, u"$contact_us_details"_qs, u"envelope"_qs, u"purple400",
                       text(supportMailLinkFromSetting(addresses.mailTo))),
         supportStruct(u"$faq"_qs, u"$faq_details"_qs, u"questionmark"_qs, u"purple500",
                       websitePage(addresses.website, u"support"_qs)),
         supportStruct(u"$feature_request"_qs, u"$feature_request_subtitle"_qs, u"sparkles"_qs, u"purple600",
                       websitePage(addresses.website, u"feature-request"_qs))},
        {supportStruct(u"$follow_twitter"_qs, u"$follow_twitter_details"_qs, u"text.bubble"_qs, u"purple400",
                       text(webLinkFromSetting(addresses.social, "SOCIAL_URL"))),
         supportStruct(u"$community_at_discord"_qs, u"$community_at_discord_details"_qs, u"paperplane"_qs,
                       u"purple500", text(communityLinkFromSetting(addresses.community))),
         supportStruct(u"$kairu_website"_qs, u"$kairu_website_details"_qs, u"globe"_qs, u"purple600",
                       websitePage(addresses.website, QString())),
         supportStruct(u"$maker_website"_qs, u"$maker_website_details"_qs, u"globe"_qs, u"purple700",
                       makerLink(addresses.makerWebsite))},
    };
    // With `mailTo` as the one usable address, the first and third groups vanish and the result is
    // a single group holding the mail link.
    QList<QList<SupportStruct>> sections;
    for (const QList<SupportStruct>& group : table) {
        QList<SupportStruct> kept;
        for (const SupportStruct& item : group)
            if (!item.url.isEmpty())
                kept << item;
        if (!kept.isEmpty())
            sections << kept;
    }
    return sections;
}

const QList<QList<SupportStruct>>& supportItems()
{
    static const QList<QList<SupportStruct>> items = supportSections(SupportAddresses::fromBuild());
    return items;
}

std::optional<SupportStruct> supportItemTitled(const QList<QList<SupportStruct>>& groups,
                                               const QString& title)
{
    // Titles are stored as keys and translated at each comparison, so `title` has to be the text
    // as shown in the language `localizedString()` uses at that moment, not the key.
    for (const QList<SupportStruct>& group : groups)
        for (const SupportStruct& item : group)
            if (localizedString(item.title) == title)
                return item;
    return std::nullopt;
}

} // namespace kairu
