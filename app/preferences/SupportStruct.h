#pragma once

#include "platform/color/NamedColor.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

namespace kairu {

// A link of the support page and of the Help menu.
struct SupportStruct
{
    // A localisation key; also the link's identity.
    QString title;
    QString subtitle;
    // The icon's symbol name.
    QString systemName;
    // None: the row draws its icon grey.
    std::optional<ui::NamedColor> color;
    QString url;

    const QString& id() const { return title; }
};

// A link tinted by the palette colour named `colorName`; a name the palette lacks gives no tint.
SupportStruct supportStruct(QString title, QString subtitle, QString systemName, QStringView colorName,
                            QString url);

// The product's addresses as the build settings name them; each none when the build names none.
struct SupportAddresses
{
    std::optional<QString> website;      // "WEBSITE_URL", https
    std::optional<QString> mailTo;       // "MAIL_TO_URL", a mailto: link
    std::optional<QString> community;    // "TL_WEB_URL"
    std::optional<QString> social;       // "SOCIAL_URL"
    std::optional<QString> makerWebsite; // "MAKER_WEBSITE_URL"

    static SupportAddresses fromBuild();
};

// The support links in their groups, in the order they are shown: change log; mail, help pages, feature
// requests; social account, community, website, maker. A link whose address is missing or unusable is left
// out, and so is a group left empty. The store's review page has no counterpart on this desktop.
QList<QList<SupportStruct>> supportSections(const SupportAddresses& addresses);

// `supportSections` over the build's addresses, made on first use and kept.
const QList<QList<SupportStruct>>& supportItems();

// The link whose translated title is `title`, first in group order; none when no title matches.
std::optional<SupportStruct> supportItemTitled(const QList<QList<SupportStruct>>& groups,
                                               const QString& title);

} // namespace kairu
