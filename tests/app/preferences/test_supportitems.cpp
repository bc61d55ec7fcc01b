// The support links as the build's addresses make them: which rows and groups exist, in what order, with
// which address; a link without a usable address is left out, and so is a group left empty.
#include "app/model/project/SettingColorTheme.h"
#include "app/preferences/SupportStruct.h"

#include <QTest>

using namespace kairu;

// Lets the whole set of addresses travel through a data column and QFETCH as one value.
Q_DECLARE_METATYPE(SupportAddresses)

namespace {

// Filled by position, so the order of the fields matters: the website first and the mail link
// second, as the single-field cases below confirm. The last address has a query already, to show
// that adding a parameter keeps it.
const SupportAddresses everything{u"https://kairu.example"_qs, u"mailto:help@kairu.example"_qs,
                                  u"https://chat.example/invite/k"_qs, u"https://social.example/kairu"_qs,
                                  u"https://maker.example/?ref=1"_qs};

// Each group as "title=address" entries, groups apart by " | ".
QString describe(const QList<QList<SupportStruct>>& sections)
{
    // Flattening to one string lets a single comparison cover titles, addresses, order and
    // grouping. No groups join to an empty string, which QString compares as equal to the null
    // QString() in the rows below.
    QStringList groups;
    for (const QList<SupportStruct>& section : sections) {
        QStringList rows;
        for (const SupportStruct& item : section)
            rows << item.title + u'=' + item.url;
        groups << rows.join(u", ");
    }
    return groups.join(u" | ");
}

} // namespace

class TestSupportItems : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sections_data()
    {
        QTest::addColumn<SupportAddresses>("addresses");
        QTest::addColumn<QString>("shown");
        // One website address yields four rows: /changelog, /support, /feature-request and the
        // bare root, which gains its slash. The maker's address keeps ?ref=1 and gets
        // &utm_source=kairu_app after it.
        QTest::newRow("all set: 1, 3 and 4 rows")
            << everything
            << u"$whats_new=https://kairu.example/changelog | "
               "$contact_us=mailto:help@kairu.example, $faq=https://kairu.example/support, "
               "$feature_request=https://kairu.example/feature-request | "
               "$follow_twitter=https://social.example/kairu, "
               "$community_at_discord=https://chat.example/invite/k, "
               "$kairu_website=https://kairu.example/, "
               "$maker_website=https://maker.example/?ref=1&utm_source=kairu_app"_qs;
        QTest::newRow("none: no group") << SupportAddresses{} << QString();
        SupportAddresses mailOnly;
        mailOnly.mailTo = u"mailto:help@kairu.example"_qs;
        // The first and third groups have no rows here, so they must vanish without leaving a
        // separator behind.
        QTest::newRow("only the mail link: one group, one row")
            << mailOnly << u"$contact_us=mailto:help@kairu.example"_qs;
        SupportAddresses websiteOnly;
        websiteOnly.website = u"https://kairu.example/some/page?x=1#top"_qs;
        // The path, query and fragment are dropped before the pages are added: /some/page?x=1#top
        // plays no part in /changelog.
        QTest::newRow("only the website: its pages from the site root")
            << websiteOnly
            << u"$whats_new=https://kairu.example/changelog | $faq=https://kairu.example/support, "
               "$feature_request=https://kairu.example/feature-request | $kairu_website=https://kairu.example/"_qs;
        // Settings that are no link of the kind their row needs are a build's mistake: left out, not opened.
        const SupportAddresses unusable{u"http://kairu.example"_qs, u"https://kairu.example/mail"_qs,
                                        u"javascript:alert(1)"_qs, u"file:///etc/passwd"_qs,
                                        u"not a link"_qs};
        // The kind is checked per row: http is refused for the website, and an https address,
        // though a proper link, is refused where a mailto one is needed.
        QTest::newRow("unusable settings: nothing") << unusable << QString();
        SupportAddresses maker;
        maker.makerWebsite = u"https://maker.example/?utm_source=elsewhere"_qs;
        // The parameter is replaced, not added a second time: utm_source=elsewhere becomes
        // utm_source=kairu_app.
        QTest::newRow("the maker's own source replaced")
            << maker << u"$maker_website=https://maker.example/?utm_source=kairu_app"_qs;
    }

    void sections()
    {
        QFETCH(SupportAddresses, addresses);
        QFETCH(QString, shown);
        QCOMPARE(describe(supportSections(addresses)), shown);
    }

    // Every row's icon and tint as the table names them; each tint is a palette colour.
    void iconsAndTints()
    {
        // Starts from the full set of addresses, since a row left out would shift the icons and
        // the positions used below.
        const QList<QList<SupportStruct>> sections = supportSections(everything);
        QStringList icons;
        for (const QList<SupportStruct>& section : sections)
            for (const SupportStruct& item : section) {
                icons << item.systemName;
                // The title is the failure message, so the log tells which row has a tint name the
                // palette does not know.
                QVERIFY2(item.color, qPrintable(item.title));
            }
        // Eight icons for groups of 1, 3 and 4 rows, in display order. Both website rows, the
        // app's and the maker's, use the globe.
        QCOMPARE(icons, (QStringList{u"arrow.up.arrow.down.square"_qs, u"envelope"_qs, u"questionmark"_qs,
                                     u"sparkles"_qs, u"text.bubble"_qs, u"paperplane"_qs, u"globe"_qs,
                                     u"globe"_qs}));
        // The very first and very last rows stand for the mapping from tint name to colour; the
        // loop above has shown only that each row has some colour.
        QCOMPARE(sections.at(0).at(0).color, settingColorTheme(u"purple400"));
        QCOMPARE(sections.at(2).at(3).color, settingColorTheme(u"purple700"));
    }

    // A tint name outside the palette leaves the colour empty but still gives a usable item, whose
    // id is its title.
    void unknownTintGivesNone()
    {
        const SupportStruct item = supportStruct(u"$faq"_qs, u"$faq_details"_qs, u"questionmark"_qs,
                                                 u"purple1000", u"https://x.example"_qs);
        QVERIFY(!item.color);
        QCOMPARE(item.id(), u"$faq"_qs);
    }
};

QTEST_GUILESS_MAIN(TestSupportItems)
#include "test_supportitems.moc"
