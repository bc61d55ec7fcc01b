// The Language page: the language names its translators' rows show, the rows themselves (profile icons that
// open the address as written, the principal's mark), the empty card, and the row that starts the desktop's
// region settings, there only when the table knows an installed program.
#include "app/design/Palette.h"
#include "app/model/Localization.h"
#include "app/notify/NotificationManager.h"
#include "gui/design/MaybeSystemImageBadge.h"
#include "gui/design/ViewFixtures.h"
#include "gui/preferences/SettingAnyItem.h"
#include "gui/preferences/SettingGroup.h"
#include "gui/preferences/SettingLanguageView.h"
#include "gui/preferences/TemplateImageView.h"
#include "platform/ui/SlotFixture.h"
#include "platform/ui/Text.h"
#include "viewtest/ViewTest.h"

#include <QDesktopServices>
#include <QTest>
#include <QUrl>

using namespace kairu;

namespace {

// Receives the addresses the page hands to QDesktopServices, so a click on a link ends up in a
// list instead of starting a browser.
class UrlRecorder : public QObject
{
    Q_OBJECT

public:
    // Addresses in the order they arrived. init() empties the list before each test function and
    // data row, so tests can compare it whole.
    QList<QUrl> opened;

public Q_SLOTS:
    // Registered by its name as a string, "open": after a rename the code still compiles, but the
    // handler is no longer found at run time.
    void open(const QUrl& url) { opened.append(url); }
};

// Registered in initTestCase() and released in cleanupTestCase(). An address with another scheme
// would bypass the recorder and go to the desktop.
const QStringList schemes{u"https"_qs, u"http"_qs};

// Object names of the icons at any depth below the row, in the order findChildren returns them.
// Callers compare with an ordered list, so the order of the icons is checked too.
QStringList icons(const SettingAnyItem* row)
{
    QStringList names;
    for (const TemplateImageView* icon : row->findChildren<TemplateImageView*>())
        names << icon->objectName();
    return names;
}

} // namespace

class TestSettingLanguageView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        initViewTests();
        QVERIFY(installTranslations(*QCoreApplication::instance()));
        // URL handlers apply to the whole process, so one registration serves all tests here.
        for (const QString& scheme : schemes)
            QDesktopServices::setUrlHandler(scheme, &m_links, "open");
    }
    void cleanupTestCase()
    {
        // Released while m_links still exists, since the registry would otherwise outlast the
        // object it calls.
        for (const QString& scheme : schemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }
    // Clears only the opened addresses; the started commands are cleared in pageServices().
    void init() { m_links.opened.clear(); }

    // Region and script are dropped, so pt_BR gives just "Portuguese". A code with no known
    // language comes back unchanged, and an empty one stays empty.
    void stringLocale_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("language") << u"de"_qs << u"German"_qs;
        QTest::newRow("with a region") << u"pt_BR"_qs << u"Portuguese"_qs;
        QTest::newRow("with a script") << u"zh-Hant"_qs << u"Chinese"_qs;
        QTest::newRow("unknown code") << u"qqx"_qs << u"qqx"_qs;
        QTest::newRow("no code at all") << u"??"_qs << u"??"_qs;
        QTest::newRow("empty") << QString() << QString();
    }

    void stringLocale()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        // The kairu:: prefix is needed because this test slot has the same name and would hide the
        // function. The fixed English locale keeps the result independent of the machine's
        // language.
        QCOMPARE(kairu::stringLocale(code, QLocale(QLocale::English, QLocale::UnitedStates)), name);
    }

    // In the user's language: German names its own language.
    void stringLocaleInTheDisplayLanguage()
    {
        QCOMPARE(kairu::stringLocale(u"de"_qs, QLocale(QLocale::German, QLocale::Germany)), u"Deutsch"_qs);
    }

    void contributorRows()
    {
        test::VirtualAnimator time;
        // The rows cover three cases: only the third address plus the flag (globe and star), only
        // the first two addresses (two profile icons), and neither address nor flag (no icons).
        const QList<LanguageContributor> contributors{
            {u"de"_qs, u"$general"_qs, std::nullopt, std::nullopt, u"https://jo.example/?a=1&b=%20"_qs, true},
            {u"pt_BR"_qs, u"Ana"_qs, u"https://insta.example/ana"_qs, u"https://birds.example/ana"_qs,
             std::nullopt, false},
            {u"qqx"_qs, u"Nobody"_qs, std::nullopt, std::nullopt, std::nullopt, false},
        };
        SettingLanguageView page(pageServices(time, std::nullopt, contributors));
        QCOMPARE(page.translatorRows().size(), 3);
        // The first count is of the rows the page reports, this one of those really placed in the
        // card. Both must be 3, so a row left outside the card fails here.
        QCOMPARE(page.translators()->card()->findChildren<SettingAnyItem*>().size(), 3);

        // The name as written, even one that is also a key of the app's texts; the language by name.
        const SettingAnyItem* jo = page.translatorRows().at(0);
        // The object name is the contributor's name followed by the language code: "$general" +
        // "de".
        QCOMPARE(jo->objectName(), u"$generalde"_qs);
        const QList<ui::Text*> joTexts = jo->findChildren<ui::Text*>();
        QStringList joShown;
        for (const ui::Text* text : joTexts)
            joShown << text->text();
        QVERIFY2(joShown.contains(u"$general"_qs), qPrintable(joShown.join(u", ")));
        QVERIFY(joShown.contains(u"German"_qs));
        // The expected text goes through the same lookup as the app's, so rewording the
        // translation doesn't break the test.
        QVERIFY(joShown.contains(localizedString(u"$initial_translator"_qs)));
        QCOMPARE(icons(jo), (QStringList{u"globe"_qs, u"star"_qs}));
        QCOMPARE(jo->findChild<TemplateImageView*>(u"globe"_qs)->tint(), DSGray());
        // Read before the page is resized or shown, so the icons must have their sizes as soon as
        // the page is built.
        QCOMPARE(jo->findChild<TemplateImageView*>(u"globe"_qs)->size(), QSize(18, 18));
        QCOMPARE(jo->findChild<TemplateImageView*>(u"star"_qs)->size(), QSize(10, 10));

        const SettingAnyItem* ana = page.translatorRows().at(1);
        QCOMPARE(icons(ana), (QStringList{u"twitter"_qs, u"instagram"_qs}));
        QVERIFY(!ana->findChild<ui::Text*>(u"initialTranslator"_qs));
        QCOMPARE(icons(page.translatorRows().at(2)), QStringList());

        // Only a website: one globe, which opens the address as it is.
        page.resize(520, page.sizeHint().height());
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        auto* globe = jo->findChild<TemplateImageView*>(u"globe"_qs);
        QTest::mouseClick(globe, Qt::LeftButton, {}, globe->rect().center());
        QTRY_COMPARE(m_links.opened.size(), 1);
        // The fully encoded form keeps %20 visible: an address encoded twice would end in %2520, a
        // decoded one in a space.
        QCOMPARE(m_links.opened.at(0).toString(QUrl::FullyEncoded), u"https://jo.example/?a=1&b=%20"_qs);
    }

    // The whole page as a desktop with a known settings program and a build with a translation site shows it.
    void screenshots()
    {
        test::VirtualAnimator time;
        // The command is given directly rather than looked up, so the picture doesn't depend on
        // the programs installed where the test runs.
        SettingLanguageView::Services services = pageServices(
            time, QStringList{u"gnome-control-center"_qs, u"region"_qs},
            {{u"de"_qs, u"Jo Example"_qs, std::nullopt, std::nullopt, u"https://jo.example"_qs, true},
             {u"pt_BR"_qs, u"Ana Example"_qs, u"https://insta.example/ana"_qs,
              u"https://birds.example/ana"_qs, u"https://ana.example"_qs, false}});
        services.translationSite = u"https://translate.example/kairu"_qs;
        auto* page = new SettingLanguageView(services);
        test::Backdrop backdrop(page, 20, 560);
        QVERIFY(test::showActive(backdrop));
        test::saveScreenshots(backdrop, u"language-page"_qs);
    }

    void emptyListGivesAnEmptyCard()
    {
        test::VirtualAnimator time;
        SettingLanguageView page(pageServices(time, std::nullopt, {}));
        QVERIFY(page.translatorRows().isEmpty());
        // A failed QVERIFY returns from the test, so the next line never dereferences a null card.
        QVERIFY(page.translators()->card());
        QVERIFY(page.translators()->card()->findChildren<SettingAnyItem*>().isEmpty());
    }

    // The first row comes from the table of the desktops' settings programs: with a program it knows
    // installed, the row starts it with its arguments; without one the row is left out.
    void changeLanguageRow_data()
    {
        // An empty "started" list also means that no row is expected.
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QStringList>("started");
        QTest::newRow("GNOME's program") << QStringList{u"gnome-control-center"_qs}
                                         << QStringList{u"gnome-control-center"_qs, u"region"_qs};
        QTest::newRow("no known program") << QStringList{u"xfce4-notifyd-config"_qs} << QStringList();
    }

    void changeLanguageRow()
    {
        QFETCH(QStringList, installed);
        QFETCH(QStringList, started);
        test::VirtualAnimator time;
        // The desktop name and the check for installed programs are both supplied here, so the
        // real machine isn't consulted. With gnome-control-center installed, the command is that
        // program followed by "region".
        const std::optional<QStringList> command = NotificationManager::settingsCommand(
            NotificationManager::SettingsPage::region, {u"GNOME"_qs},
            [&installed](const QString& program) { return installed.contains(program); });
        SettingLanguageView page(pageServices(time, command, {}));
        // Compares presence in both directions: a row without a command fails just as a command
        // without a row does.
        QCOMPARE(page.changeLanguage() != nullptr, !started.isEmpty());
        if (!page.changeLanguage())
            return;
        QCOMPARE(page.changeLanguage()->findChild<MaybeSystemImageBadge*>()->systemName(),
                 u"quote.bubble"_qs);
        // The subtitle says where the language really comes from.
        QStringList texts;
        for (const ui::Text* text : page.changeLanguage()->findChildren<ui::Text*>())
            texts << text->text();
        QVERIFY2(texts.join(u' ').contains(u"LC_MESSAGES"_qs), qPrintable(texts.join(u" / ")));
        page.resize(520, page.sizeHint().height());
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        SettingAnyItem* row = page.changeLanguage();
        QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
        // One entry holding program and arguments together, so a command split in two or started
        // twice by then doesn't match.
        QTRY_COMPARE(m_started, QList<QStringList>{started});
        QVERIFY(m_links.opened.isEmpty());
    }

    // An empty "opened" means no row is expected. The ftp address is a setting that is present but
    // still gives no row.
    void helpTranslateRow_data()
    {
        QTest::addColumn<std::optional<QString>>("setting");
        QTest::addColumn<QString>("opened");
        QTest::newRow("a translation site")
            << std::optional(u"https://translate.example/kairu"_qs) << u"https://translate.example/kairu"_qs;
        QTest::newRow("none") << std::optional<QString>() << QString();
        QTest::newRow("no web address") << std::optional(u"ftp://translate.example"_qs) << QString();
    }

    void helpTranslateRow()
    {
        QFETCH(std::optional<QString>, setting);
        QFETCH(QString, opened);
        test::VirtualAnimator time;
        SettingLanguageView::Services services = pageServices(time, std::nullopt, {});
        // The raw setting passes through translationSiteUrl() first, so the rows test that filter
        // together with the page.
        services.translationSite = translationSiteUrl(setting);
        SettingLanguageView page(services);
        QCOMPARE(page.helpTranslate() != nullptr, !opened.isEmpty());
        // No settings program either: the group shows only with its row.
        QCOMPARE(page.general()->isHidden(), opened.isEmpty());
        if (!page.helpTranslate())
            return;
        page.resize(520, page.sizeHint().height());
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        SettingAnyItem* row = page.helpTranslate();
        QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
        QTRY_COMPARE(m_links.opened, QList<QUrl>{QUrl(opened)});
    }

private:
    // Builds the page's services with a start callback that records instead of launching. The
    // translation site stays unset; tests that need one assign it afterwards.
    SettingLanguageView::Services pageServices(test::VirtualAnimator& time,
                                               std::optional<QStringList> command,
                                               QList<LanguageContributor> contributors)
    {
        // Cleared here, so a test that builds a page begins with no commands from an earlier one.
        m_started.clear();
        return {time.animator, std::move(command), [this](const QStringList& c) { m_started << c; },
                std::nullopt, std::move(contributors)};
    }

    // A member rather than a local, because it stays registered as handler from initTestCase() to
    // cleanupTestCase().
    UrlRecorder m_links;
    // One entry per start, with the program first and its arguments after it.
    QList<QStringList> m_started;
};

// The classes with Q_OBJECT are defined in this .cpp, so their moc output has to be included after
// them.
QTEST_MAIN(TestSettingLanguageView)
#include "test_settinglanguageview.moc"
