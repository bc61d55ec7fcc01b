// The Support page over the support links: one group per section and one row per link in order, each icon
// in its tint or grey, and a click opening the row's address in the desktop's handler.
#include "app/design/Palette.h"
#include "app/model/Localization.h"
#include "gui/design/MaybeSystemImageBadge.h"
#include "gui/preferences/SettingAnyItem.h"
#include "gui/preferences/SettingGroup.h"
#include "gui/preferences/SupportListView.h"
#include "platform/ui/SlotFixture.h"
#include "viewtest/ViewTest.h"

#include <QDesktopServices>
#include <QTest>
#include <QUrl>

using namespace kairu;

// Builds the page from hand-made addresses and reads it back through its rows, badges and the
// recorded URLs. The addresses go through supportSections, whose sections are both the page's
// input and the expected values for icon and tint, while titles and group sizes are written out by
// hand. The URL handlers are set once for the whole run and lead to one recorder, which is emptied
// before each test. Each page takes its animator from a VirtualAnimator declared before it, so the
// animator is destroyed after the page.
Q_DECLARE_METATYPE(SupportAddresses)

namespace {

// Stands in for the desktop's browser and mail program.
class UrlRecorder : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> opened;

public Q_SLOTS:
    // QDesktopServices calls this by the name "open" given to setUrlHandler, so a rename compiles
    // but leaves the clicks unrecorded.
    void open(const QUrl& url) { opened.append(url); }
};

// A scheme missing here would send a clicked address to the real desktop instead of the recorder.
const QStringList schemes{u"https"_qs, u"http"_qs, u"mailto"_qs};

// Filled by position, so the order must follow the fields of SupportAddresses; the third is the
// community address.
const SupportAddresses everything{u"https://kairu.example"_qs, u"mailto:help@kairu.example"_qs,
                                  u"https://chat.example/invite/k"_qs, u"https://social.example/kairu"_qs,
                                  u"https://maker.example"_qs};

} // namespace

class TestSupportListView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        initViewTests();
        QVERIFY(installTranslations(*QCoreApplication::instance()));
        for (const QString& scheme : schemes)
            QDesktopServices::setUrlHandler(scheme, &m_links, "open");
    }
    void cleanupTestCase()
    {
        // The handlers are global to the process and point at m_links, so they go before the test
        // object does.
        for (const QString& scheme : schemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }
    // Runs before each test function and each data row, so the counts and indexes into opened
    // start from zero.
    void init() { m_links.opened.clear(); }

    void groupsAndRows_data()
    {
        QTest::addColumn<SupportAddresses>("addresses");
        QTest::addColumn<QList<int>>("groupSizes");
        QTest::addColumn<QStringList>("titles");
        // Five addresses give 1 + 3 + 4 = 8 rows, because one address can serve several rows: the
        // FAQ row opens the first address with /support added. The titles run on across the
        // groups.
        QTest::newRow("all set")
            << everything << QList<int>{1, 3, 4}
            << QStringList{u"$whats_new"_qs,       u"$contact_us"_qs,     u"$faq"_qs,
                           u"$feature_request"_qs, u"$follow_twitter"_qs, u"$community_at_discord"_qs,
                           u"$kairu_website"_qs,   u"$maker_website"_qs};
        // With no address set there is no group at all, not three empty ones.
        QTest::newRow("none") << SupportAddresses{} << QList<int>{} << QStringList{};
        // One address leaves a single group of one row; sections without rows must not show up as
        // a size of 0.
        SupportAddresses community;
        community.community = u"https://chat.example/invite/k"_qs;
        QTest::newRow("only the community")
            << community << QList<int>{1} << QStringList{u"$community_at_discord"_qs};
    }

    void groupsAndRows()
    {
        QFETCH(SupportAddresses, addresses);
        QFETCH(QList<int>, groupSizes);
        QFETCH(QStringList, titles);
        test::VirtualAnimator time;
        const QList<QList<SupportStruct>> sections = supportSections(addresses);
        SupportListView page(time.animator, sections);
        QList<int> sizes;
        for (SettingGroup* group : page.groups())
            sizes << int(group->card()->findChildren<SettingAnyItem*>().size());
        QCOMPARE(sizes, groupSizes);
        QStringList shown;
        // rows() is one flat list over all groups, so the index is not reset at a new section.
        int index = 0;
        for (const QList<SupportStruct>& section : sections)
            for (const SupportStruct& item : section) {
                SettingAnyItem* row = page.rows().at(index++);
                shown << row->objectName();
                QCOMPARE(row->itemType(), SettingAnyItem::ItemType::ExternalLink);
                auto* badge = row->findChild<MaybeSystemImageBadge*>();
                QVERIFY(badge);
                QCOMPARE(badge->systemName(), item.systemName);
                // The colour is optional: the check leaves the test before an empty one is
                // dereferenced below.
                QVERIFY(item.color);
                QCOMPARE(badge->tintColor(), *item.color);
            }
        QCOMPARE(shown, titles);
    }

    void unknownTintIsGrey()
    {
        test::VirtualAnimator time;
        // The outer braces are the list of sections and the inner ones a section of one row. The
        // tint name is one that must not resolve to a colour.
        SupportListView page(time.animator,
                             {{supportStruct(u"$faq"_qs, u"$faq_details"_qs, u"questionmark"_qs, u"violet450",
                                             u"https://kairu.example/support"_qs)}});
        QCOMPARE(page.rows().size(), 1);
        QCOMPARE(page.rows().at(0)->findChild<MaybeSystemImageBadge*>()->tintColor(), DSGray());
    }

    void contactUsOpensTheMailLink()
    {
        test::VirtualAnimator time;
        SupportListView page(time.animator, supportSections(everything));
        page.resize(520, page.sizeHint().height());
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // Rows are found by object name, which is the untranslated title key, so the lookup does
        // not depend on the language.
        SettingAnyItem* contact = page.findChild<SettingAnyItem*>(u"$contact_us"_qs);
        QVERIFY(contact);
        QTest::mouseClick(contact, Qt::LeftButton, {}, contact->rect().center());
        // Polls while the event loop runs, so the address may also arrive some turns after the
        // click.
        QTRY_COMPARE(m_links.opened, QList<QUrl>{QUrl(u"mailto:help@kairu.example"_qs)});
        // Another row, another address.
        SettingAnyItem* faq = page.findChild<SettingAnyItem*>(u"$faq"_qs);
        QTest::mouseClick(faq, Qt::LeftButton, {}, faq->rect().center());
        // The size is awaited first, since at(1) on a shorter list would assert.
        QTRY_COMPARE(m_links.opened.size(), 2);
        QCOMPARE(m_links.opened.at(1), QUrl(u"https://kairu.example/support"_qs));
    }

private:
    UrlRecorder m_links;
};

QTEST_MAIN(TestSupportListView)
#include "test_supportlistview.moc"
