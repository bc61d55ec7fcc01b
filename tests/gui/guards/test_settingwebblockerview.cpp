/*
 * Checks the website-blocking page: how its picker, text areas and toggles change the working
 * record, and which stored list or default decides what is shown. Each test seeds the record,
 * builds a shown page over it, changes a control through the helpers, which let the view settle,
 * and compares the record with the visible text. One test also connects a real blocker whose
 * desktop has no proxy settings. The record is reset before each test and the page dropped after
 * it, so data rows do not affect one another.
 */
#include "app/guards/WebsiteBlocker.h"
#include "app/model/Localization.h"
#include "app/preferences/ProfileDetailViewParams.h"
#include "gui/design/ControlFixture.h"
#include "gui/design/DSPicker.h"
#include "gui/design/DSToggle.h"
#include "gui/design/TextArea.h"
#include "gui/guards/SettingWebBlockerView.h"
#include "gui/preferences/ProfileRecordFixture.h"
#include "gui/preferences/SettingCustomizablePicker.h"
#include "gui/preferences/SettingCustomizableToggle.h"
#include "platform/ui/SlotFixture.h"
#include "platform/ui/Sync.h"
#include "platform/ui/Text.h"
#include "platform/ui/Theme.h"
#include "platform/webfilter/DesktopProxySettings.h"
#include "viewtest/ViewTest.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace kairu;
using Phase = SettingWebBlockerView::Phase;

Q_DECLARE_METATYPE(Phase)

// The website-blocker page over a working record the way the profile editor holds one: what its rows and
// lists leave in the record and which list each phase shows.
class TestSettingWebBlockerView : public QObject
{
    Q_OBJECT

    test::ProfileRecordFixture m_editor;
    // Bound to the record inside m_editor, which must be declared before it. Tests seed and read
    // the same object the page is given.
    UserSettingOptional& m_record = m_editor.record; // what the page wrote
    std::unique_ptr<SettingWebBlockerView> m_page;

    // The defaults play the default profile. Without a blocker the page has no status line, which
    // is what most tests here use. The returned reference lasts until the next build or cleanup.
    SettingWebBlockerView& build(const UserSettingOptional& defaults = {}, WebsiteBlocker* blocker = nullptr)
    {
        m_page = std::make_unique<SettingWebBlockerView>(
            SettingWebBlockerView::Services{m_editor.time.animator, *m_editor.theme.theme,
                                            m_editor.time.scheduler, blocker},
            m_editor.params(defaults));
        m_page->resize(560, 1400);
        m_page->show();
        settle();
        return *m_page;
    }
    static void settle() { test::ProfileRecordFixture::settle(); }
    // Replaces the whole text instead of adding to it, then settles so that the edit has reached
    // the record when the caller compares.
    static void type(TextArea* area, const QString& text)
    {
        area->textView()->setPlainText(text);
        settle();
    }
    static QString shown(TextArea* area) { return area->textView()->toPlainText(); }
    void choose(Phase phase, WebsiteBlockerType type)
    {
        // The picker works by position: 0 is the deny list and 1 the allow list. A change in the
        // order of its segments has to be made here too.
        m_page->typePicker(phase)->picker()->choose(type == WebsiteBlockerType::AllowList ? 1 : 0);
        settle();
    }

private Q_SLOTS:
    void initTestCase()
    {
        initViewTests();
        QVERIFY(installTranslations(*QCoreApplication::instance()));
    }
    void init() { m_record = {}; }
    void cleanup() { m_page.reset(); }

    void switchingTheKindKeepsBothLists_data()
    {
        QTest::addColumn<Phase>("phase");
        QTest::newRow("session") << Phase::session;
        QTest::newRow("break") << Phase::breakTime;
    }

    // Each kind has its own list: the other is hidden, not emptied, and comes back unchanged.
    void switchingTheKindKeepsBothLists()
    {
        QFETCH(Phase, phase);
        const bool session = phase == Phase::session;
        // Both kinds are stored in the record itself, so the starting list does not depend on the
        // default profile.
        m_record.sessionWebsiteBlockerType = WebsiteBlockerType::DenyList;
        m_record.breakWebsiteBlockerType = WebsiteBlockerType::DenyList;
        SettingWebBlockerView& page = build();
        type(page.textArea(phase), u"news.example\nvideo.example"_qs);
        choose(phase, WebsiteBlockerType::AllowList);
        QCOMPARE(session ? m_record.sessionWebsiteBlockerType : m_record.breakWebsiteBlockerType,
                 std::optional(WebsiteBlockerType::AllowList));
        // The allow list has not been written yet, so the area must be empty rather than keep the
        // deny text just typed.
        QCOMPARE(shown(page.textArea(phase)), QString());
        type(page.textArea(phase), u"docs.example"_qs);
        choose(phase, WebsiteBlockerType::DenyList);
        // Going back to the deny kind must bring back both lines, although the same area has held
        // docs.example in between.
        QCOMPARE(shown(page.textArea(phase)), u"news.example\nvideo.example"_qs);
        QCOMPARE(session ? m_record.sessionWebsiteToDeny : m_record.breakWebsiteToDeny,
                 std::optional(u"news.example\nvideo.example"_qs));
        QCOMPARE(session ? m_record.sessionWebsiteToAllow : m_record.breakWebsiteToAllow,
                 std::optional(u"docs.example"_qs));
        // The other phase was left alone.
        QCOMPARE(session ? m_record.breakWebsiteToDeny : m_record.sessionWebsiteToDeny, std::nullopt);
    }

    void unsetKindFollowsTheDefaultProfile_data()
    {
        QTest::addColumn<std::optional<WebsiteBlockerType>>("defaultType");
        QTest::addColumn<bool>("allowListShown");
        QTest::newRow("default profile allows") << std::optional(WebsiteBlockerType::AllowList) << true;
        QTest::newRow("default profile denies") << std::optional(WebsiteBlockerType::DenyList) << false;
        // With no kind in the profile or in the default profile, the deny list is the one shown.
        QTest::newRow("neither sets it: deny") << std::optional<WebsiteBlockerType>() << false;
    }

    void unsetKindFollowsTheDefaultProfile()
    {
        QFETCH(std::optional<WebsiteBlockerType>, defaultType);
        QFETCH(bool, allowListShown);
        UserSettingOptional defaults;
        defaults.sessionWebsiteBlockerType = defaultType;
        // Both lists are filled with different texts, so the text shown tells which kind the page
        // settled on. The session kind itself stays unset.
        m_record.sessionWebsiteToAllow = u"allowed.example"_qs;
        m_record.sessionWebsiteToDeny = u"denied.example"_qs;
        SettingWebBlockerView& page = build(defaults);
        QCOMPARE(shown(page.textArea(Phase::session)),
                 allowListShown ? u"allowed.example"_qs : u"denied.example"_qs);
    }

    // An emptied list is stored empty, not unset; a profile without its own list shows an empty one.
    void clearedListIsStoredEmpty()
    {
        SettingWebBlockerView& page = build();
        QCOMPARE(shown(page.textArea(Phase::session)), QString());
        // Building and showing the page must not write to the record: the list is still unset
        // until something is typed.
        QCOMPARE(m_record.sessionWebsiteToDeny, std::nullopt);
        type(page.textArea(Phase::session), u"a.example"_qs);
        QCOMPARE(m_record.sessionWebsiteToDeny, std::optional(u"a.example"_qs));
        type(page.textArea(Phase::session), QString());
        // The optional must hold an empty string; a page that turned empty text back into nullopt
        // would fail here.
        QCOMPARE(m_record.sessionWebsiteToDeny, std::optional(QString()));
    }

    void alsoOnSessionEndFollowsTheBreakFlag_data()
    {
        QTest::addColumn<std::optional<bool>>("ownFlag");
        QTest::addColumn<bool>("offered");
        QTest::newRow("unset") << std::optional<bool>() << false;
        QTest::newRow("off") << std::optional(false) << false;
        QTest::newRow("on") << std::optional(true) << true;
    }

    // Offered while the profile itself turns break blocking on; switching the flag shows or hides it at once.
    void alsoOnSessionEndFollowsTheBreakFlag()
    {
        QFETCH(std::optional<bool>, ownFlag);
        QFETCH(bool, offered);
        m_record.enableBreakWebsiteBlocker = ownFlag;
        UserSettingOptional defaults;
        defaults.enableBreakWebsiteBlocker = true; // the default profile's flag does not count
        SettingWebBlockerView& page = build(defaults);
        QCOMPARE(page.alsoOnSessionEndToggle() != nullptr, offered);
        // The unset row ends here, as the comparison below reads the flag's own value and there is
        // none.
        if (!ownFlag)
            return;
        DSToggle* toggle = page.enableToggle(Phase::breakTime)->toggle();
        QTest::mouseClick(toggle, Qt::LeftButton, {}, toggle->rect().center());
        settle();
        QCOMPARE(m_record.enableBreakWebsiteBlocker, std::optional(!*ownFlag));
        // The click turns off into on and on into off, so the extra toggle appears in the one case
        // and goes away in the other, on the same page without a rebuild.
        QCOMPARE(page.alsoOnSessionEndToggle() != nullptr, !offered);
    }

    // The line on how blocking works here follows the blocker: a desktop without proxy settings says why.
    void statusLineFollowsTheBlocker()
    {
        QCOMPARE(build().statusLine(), nullptr);
        // Declared before the blocker, so the folder is removed only after the blocker that was
        // given its path is gone.
        QTemporaryDir state;
        WebsiteBlocker blocker(
            [] { return std::make_unique<NullProxySettings>(u"No desktop proxy settings"_qs); }, state.path(),
            m_editor.time.scheduler);
        SettingWebBlockerView& page = build({}, &blocker);
        // Compared once before the blocker starts and again after it has settled, so the line must
        // be right at construction and also follow later changes.
        QCOMPARE(page.statusLine()->text(), blocker.statusLine());
        QSignalSpy settled(&blocker, &WebsiteBlocker::settled);
        blocker.start();
        // Runs the event loop until the blocker has settled with a reason, or fails at the
        // timeout. Both parts are needed, since the final check would hold for an empty reason
        // whatever the line said.
        QTRY_VERIFY(blocker.isSettled() && !blocker.unavailableReason().isEmpty());
        settle();
        QCOMPARE(page.statusLine()->text(), blocker.statusLine());
        QVERIFY(page.statusLine()->text().contains(blocker.unavailableReason()));
    }

    void screenshots()
    {
        m_record.enableBreakWebsiteBlocker = true;
        m_record.sessionWebsiteToDeny = u"news.example\nvideo.example"_qs;
        SettingWebBlockerView& page = build();
        // The same page is switched between appearances, so both pictures show the same content.
        // Nothing is compared here.
        for (const ui::Appearance appearance : {ui::Appearance::light, ui::Appearance::dark}) {
            ui::Theme::forceAppearance(&page, appearance);
            saveScreenshot(page, u"page"_qs);
        }
    }
};

QTEST_MAIN(TestSettingWebBlockerView)
#include "test_settingwebblockerview.moc"
