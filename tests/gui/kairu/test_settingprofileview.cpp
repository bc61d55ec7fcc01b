// The Profile settings page in the window the app and its delegate build, reached as a user reaches it (the
// tray's settings command, then the sidebar's Profile row), over the app's real profile store, event log and
// app state in the test's temporary folders, on virtual time: what it lists, the examples, the rows and the
// add button opening the editor sheet, and the names shown as the user wrote them.
#include "DelegateFixture.h"
#include "SettingPageDriver.h"
#include "SettingSidebarRow.h"
#include "app/model/Localization.h"
#include "app/preferences/ProfileListModel.h"
#include "app/settings/appstate/AppState.h"
#include "app/settings/profile/SettingModelContainer.h"
#include "gui/design/ViewFixtures.h"
#include "gui/preferences/Checkmark.h"
#include "gui/preferences/SettingAnyItem.h"
#include "gui/preferences/SettingButton.h"
#include "gui/preferences/SettingPageScrolling.h"
#include "gui/preferences/SettingProfileView.h"
#include "gui/settings/SettingDetailPane.h"
#include "platform/ui/Sync.h"
#include "platform/ui/Text.h"
#include "viewtest/ViewTest.h"

#include <QScrollArea>

using namespace kairu;
using namespace kairu::test;

namespace {

// Builds a stored profile whose condition is an "and" group holding one rule, that the intention
// contains `query`. The group and rule ids are derived from the profile's id, so "P0" gives
// "P0-root" and "P0-rule" and two profiles with different ids do not share them. With the query
// "reading" the page words this as "And (Intention contains reading)".
Profile userProfile(const QString& id, const QString& name, const QString& query)
{
    Profile profile;
    profile.id = id;
    profile.name = name;
    profile.condition = LogicalConditionPayload{
        .id = id + u"-root"_qs,
        .type = LOGICAL_CONDITION_TYPE,
        .logicalOperator = LogicalOperator::and_,
        .conditions = {StringConditionPayload{.id = id + u"-rule"_qs,
                                              .type = STRING_CONDITION_TYPE,
                                              .property = SessionQueryProperty::intention,
                                              .matchType = MatchType::contains,
                                              .query = query,
                                              .caseSensitive = false}}};
    return profile;
}

// The default profile and `count` of the user's.
QList<Profile> storedProfiles(int count)
{
    // The default comes first, which lets listsTheStoredProfiles() drop it with mid(1). A count of
    // 2 gives the default, P0 "Reading" and P1 "Meetings".
    QList<Profile> profiles{SettingModelContainer::DEFAULT_PROFILE()};
    // Six names, so `count` may be at most 6; QStringList::at() does not accept an index past the
    // end.
    const QStringList names{u"Reading"_qs, u"Meetings"_qs, u"Writing"_qs,
                            u"Coding"_qs,  u"Review"_qs,   u"Evening"_qs};
    for (int i = 0; i < count; ++i)
        profiles << userProfile(u"P"_qs + QString::number(i), names.at(i), names.at(i).toLower());
    return profiles;
}

// A row's texts as the user reads them: "title | subtitle".
QString rowText(const SettingAnyItem* row)
{
    QStringList texts;
    // findChildren() walks the row's object tree in child order, so the title comes before the
    // subtitle as long as the row creates it first. Empty texts are skipped so that no stray
    // separator appears.
    for (const ui::Text* text : row->findChildren<ui::Text*>())
        if (!text->text().isEmpty())
            texts << text->text();
    return texts.join(u" | ");
}

} // namespace

class TestSettingProfileView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initViewTests(); }
    // Runs after a failed test or data row too, so the next launch starts with no app left over.
    void cleanup() { m_d.reset(); }

    void listsTheStoredProfiles_data();
    void listsTheStoredProfiles();
    void addButtonAddsARowAndOpensTheEditor();
    void rowsOpenTheEditor();
    void namesAndRulesShownAsWritten();
    void screenshots();

private:
    void launch(const QList<Profile>& profiles);
    SettingProfileView* open();
    void click(QWidget* widget);
    void settle();
    AppState& appState() { return *m_d->app->appState(); }
    MainWindow& window() { return m_d->window(); }
    QStringList rows(const SettingProfileView& page) const
    {
        QStringList texts;
        for (const SettingAnyItem* row : page.profileRows())
            texts << rowText(row);
        return texts;
    }

    std::unique_ptr<DelegateFixture> m_d;
};

// Starts the app on the given profiles. They go into the store before launched(), so the window
// comes up with them already there, and the wait for activation lets the clicks that follow reach
// an active window.
void TestSettingProfileView::launch(const QList<Profile>& profiles)
{
    m_d = std::make_unique<DelegateFixture>();
    m_d->app->settingModelContainer().setProfiles(profiles);
    m_d->launched();
    window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window()));
}

// Walks the user's way to the page and returns null when a step does not get there. QVERIFY
// returns without a value and cannot be used in a function that returns a pointer, so the callers
// check the result.
SettingProfileView* TestSettingProfileView::open()
{
    trayItem(*m_d->delegate, localizedString(u"$preferences"_qs))->trigger();
    settle();
    auto* screen = window().findChild<SettingView*>();
    if (!screen)
        return nullptr;
    click(sidebarRow(*screen, PreferenceMenu::Profile));
    // Without this check a click that left another page in the pane would show up only as a failed
    // cast.
    if (screen->detailPane()->shownPage() != std::optional(PreferenceMenu::Profile))
        return nullptr;
    // The page is the pane's view itself: it brings its own frame.
    return qobject_cast<SettingProfileView*>(screen->detailPane()->page());
}

// Brings the window up to date after an action. processEvents() called from outside an event loop
// leaves deleteLater() requests pending, so they are sent by hand, and the last round handles what
// the deletions posted.
void TestSettingProfileView::settle()
{
    ui::flush();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void TestSettingProfileView::click(QWidget* widget)
{
    // The click goes through this test's own settle(), so widgets the click replaces are deleted
    // before the caller looks at the page again.
    QVERIFY(clickThroughWindow(widget, [this] { settle(); }));
}

// The examples show for up to two stored profiles, the default included: one of the user's makes 2
// and keeps them, two make 3 and hide them.
void TestSettingProfileView::listsTheStoredProfiles_data()
{
    QTest::addColumn<int>("userProfiles");
    QTest::addColumn<bool>("examples");
    QTest::newRow("the default alone") << 0 << true;
    QTest::newRow("one of the user's") << 1 << true;
    QTest::newRow("two of the user's") << 2 << false;
    QTest::newRow("six of the user's") << 6 << false;
}

void TestSettingProfileView::listsTheStoredProfiles()
{
    QFETCH(int, userProfiles);
    QFETCH(bool, examples);
    launch(storedProfiles(userProfiles));
    SettingProfileView* page = open();
    QVERIFY(page);
    // The page frames itself: the pane shows no second frame round it.
    QVERIFY(page->frame());
    // findChildren() does not count the page itself, so this asks for exactly one scrolling frame
    // inside it.
    QCOMPARE(page->findChildren<SettingPageScrolling*>().size(), 1);
    QCOMPARE(page->exampleList()->isVisible(), examples);
    // The four example marks are counted in every row of the table, since findChildren() also
    // finds the children of a hidden list.
    QCOMPARE(page->exampleList()->findChildren<Checkmark*>().size(), 4);
    QCOMPARE(rowText(page->defaultRow()),
             u"Default | Session (min): 25, Short break (min): 5, Long break (min): 20, "
             u"Long break after focus (min): 90, ..."_qs);
    // The expected rows come from the same helper that filled the store, without the default,
    // which has a row of its own. For the first profile this gives "Reading | And (Intention
    // contains reading)"; with no user profiles both lists are empty.
    QStringList expected;
    for (const Profile& profile : storedProfiles(userProfiles).mid(1))
        expected << profile.name + u" | And (Intention contains "_qs + profile.name.toLower() + u')';
    QCOMPARE(rows(*page), expected);
    QVERIFY(page->addButton()->isVisible());
    QCOMPARE(page->addButton()->title(), DisplayText(u"$add_profile"_qs));
}

// Adding stores the profile at once and then opens the editor on it, so the row is there before
// anything has been edited. The new profile's rule uses its own name as the query.
void TestSettingProfileView::addButtonAddsARowAndOpensTheEditor()
{
    launch(storedProfiles(1));
    SettingProfileView* page = open();
    QVERIFY(page);
    click(page->addButton());
    QCOMPARE(rows(*page), (QStringList{u"Reading | And (Intention contains reading)"_qs,
                                       u"New profile | And (Intention contains New profile)"_qs}));
    // A new profile goes to the end of the stored list, after "Reading".
    const Profile added = m_d->app->settingModelContainer().profiles().last();
    QCOMPARE(added.name, u"New profile"_qs);
    QVERIFY(appState().sheet());
    const auto* editor = appState().sheet()->payload<SheetType::ProfileDetail>();
    QVERIFY(editor);
    // The sheet carries the profile as it was stored, compared as a whole value and not just by
    // name.
    QCOMPARE(*editor->profile, added);
    QCOMPARE(editor->initialMenu, std::nullopt);
    // Three profiles now: the examples are gone.
    QVERIFY(!page->exampleList()->isVisible());
}

void TestSettingProfileView::rowsOpenTheEditor()
{
    launch(storedProfiles(2));
    SettingProfileView* page = open();
    QVERIFY(page);
    // profileRows() leaves out the default row, so index 1 is the second of the user's profiles,
    // "Meetings".
    click(page->profileRows().at(1));
    QVERIFY(appState().sheet());
    QCOMPARE(appState().sheet()->payload<SheetType::ProfileDetail>()->profile->name, u"Meetings"_qs);
    // The first sheet has to go before the next click; otherwise the check after it could be met
    // by the sheet still open.
    appState().dismissSheet();
    settle();
    click(page->defaultRow());
    QVERIFY(appState().sheet());
    QVERIFY(appState().sheet()->payload<SheetType::ProfileDetail>()->profile->isDefault());
}

// "$add_profile" is a real key, the add button's title, so looking up the user's words would
// replace the query with that title and fail the comparison.
void TestSettingProfileView::namesAndRulesShownAsWritten()
{
    // A name or query that happens to be a key of the texts is still the user's own words.
    launch(
        {SettingModelContainer::DEFAULT_PROFILE(), userProfile(u"K"_qs, u"$profile"_qs, u"$add_profile"_qs)});
    SettingProfileView* page = open();
    QVERIFY(page);
    QCOMPARE(rows(*page), QStringList{u"$profile | And (Intention contains $add_profile)"_qs});
}

void TestSettingProfileView::screenshots()
{
    // One user profile shows the page with the examples, six show it without them and with the
    // longest list the helper can make.
    for (const int count : {1, 6}) {
        launch(storedProfiles(count));
        SettingProfileView* page = open();
        QVERIFY(page);
        saveScreenshots(window(), u"settings-Profile-"_qs + QString::number(count));
        // launch() builds the new fixture before it assigns it over the old one, so without this
        // reset two apps would be alive at the same time.
        m_d.reset();
    }
}

// The screen is configured before the application object is made, and the translations need that
// object, so the three steps keep this order. The application comes from the shared helper, which
// is why QTEST_MAIN is not used.
int main(int argc, char** argv)
{
    useOffscreenScreens({QRect(0, 0, 1440, 900)});
    installTranslations(keptGuiApplication(argc, argv));
    TestSettingProfileView test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_settingprofileview.moc"
