// The profile editor sheet in the window the app and its delegate build, reached as a user reaches it (the
// tray's settings command, the sidebar's Profile row, a profile's row; or an indented row of the sidebar for
// the default profile), over the app's real profile store, event log and app state in the test's temporary
// folders: the pages of its menu, saving, Ctrl+Return, leaving with unsaved edits, and deleting.
#include "DelegateFixture.h"
#include "Environment/AppConstant.h"
#include "SettingPageDriver.h"
#include "SettingSidebarRow.h"
#include "app/design/types/ToastQueue.h"
#include "app/guards/WebsiteBlocker.h"
#include "app/model/Localization.h"
#include "app/preferences/ConditionEditorModel.h"
#include "app/preferences/ProfileEditorModel.h"
#include "app/settings/appstate/AppState.h"
#include "app/settings/profile/SettingModelContainer.h"
#include "gui/design/DSPicker.h"
#include "gui/design/FormSheetNavigationWrapper.h"
#include "gui/design/ModalPresenter.h"
#include "gui/design/TextArea.h"
#include "gui/design/ViewFixtures.h"
#include "gui/guards/ApplicationChooser.h"
#include "gui/guards/SessionAppBlockerView.h"
#include "gui/guards/SettingWebBlockerView.h"
#include "gui/preferences/ConditionItemRenderer.h"
#include "gui/preferences/ConditionNodeEditor.h"
#include "gui/preferences/LogicalConditionView.h"
#include "gui/preferences/SessionNotificationView.h"
#include "gui/preferences/SessionSettingView.h"
#include "gui/preferences/SettingAnyItem.h"
#include "gui/preferences/SettingButton.h"
#include "gui/preferences/SettingCustomizable.h"
#include "gui/preferences/SettingProfileView.h"
#include "gui/preferences/SettingTextField.h"
#include "gui/settings/SettingDetailPane.h"
#include "gui/settings/SettingProfileDetailView.h"
#include "platform/ui/Sync.h"
#include "platform/ui/Text.h"
#include "viewtest/ViewTest.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace kairu;
using namespace kairu::test;

namespace {

// A profile whose condition is one "and" group holding one rule. userProfile("P0", "Reading")
// gives the group "P0-root" and the rule "P0-rule", which looks for "reading" in the intention.
// Building the ids from the profile's id keeps them distinct between profiles.
Profile userProfile(const QString& id, const QString& name)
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
                                              .query = name.toLower(),
                                              .caseSensitive = false}}};
    return profile;
}

// The positions matter to the tests: the default profile is at 0, Reading at 1, Meetings at 2. The
// list is built anew on each call, so comparing stored() with it shows that nothing was written.
QList<Profile> storedProfiles()
{
    return {SettingModelContainer::DEFAULT_PROFILE(), userProfile(u"P0"_qs, u"Reading"_qs),
            userProfile(u"P1"_qs, u"Meetings"_qs)};
}

// Installed applications in `folder`, read once: two to block, one hidden from pickers, and our own.
std::shared_ptr<DesktopApplicationCatalog> installedApplications(const QTemporaryDir& folder)
{
    const QString dir = folder.filePath(u"applications"_qs);
    if (!QDir().mkpath(dir))
        return nullptr;
    // The first of each pair becomes the file name and so the application's id: "chat" is written
    // as chat.desktop. Only the Editor entry names an icon, and Helper is the one marked
    // NoDisplay; the app-blocker test relies on both differences.
    const QList<std::pair<QString, QString>> entries{
        {u"org.example.Editor"_qs, u"Name=Editor\nIcon=text-x-generic\nExec=editor\n"_qs},
        {u"chat"_qs, u"Name=Chat\nExec=chat\n"_qs},
        {u"org.example.Video"_qs, u"Name=Video Player\nExec=video\n"_qs},
        {u"org.example.Helper"_qs, u"Name=Helper\nNoDisplay=true\nExec=helper\n"_qs},
        {AppConstant::bundleIdentifier(), u"Name=Kairu\nExec=kairu\n"_qs}};
    for (const auto& [id, body] : entries) {
        QFile out(dir + u'/' + id + u".desktop"_qs);
        if (!out.open(QIODevice::WriteOnly))
            return nullptr;
        out.write((u"[Desktop Entry]\nType=Application\n"_qs + body).toUtf8());
    }
    auto catalog = std::make_shared<DesktopApplicationCatalog>(QStringList{dir}, QStringList{});
    // The spy is connected before start(), and wait() needs an emission that comes after it is
    // called. If none arrives within ten seconds the caller gets null instead of a catalog that is
    // still empty.
    QSignalSpy loaded(catalog.get(), &DesktopApplicationCatalog::loaded);
    catalog->start();
    if (!loaded.wait(10'000))
        return nullptr;
    return catalog;
}

// Keeps the order of the items, so comparing the result with a list checks the order as well as
// the ids.
QStringList identifiers(const QList<ApplicationBlockModel>& items)
{
    QStringList ids;
    for (const ApplicationBlockModel& item : items)
        ids.append(item.bundleIdentifier);
    return ids;
}

} // namespace

// Each test launches a fixture into m_d, opens the editor through the window and then compares
// three things: the sheet on screen, the editor's model, and the profiles in the store. Two
// numberings meet here. openProfile() counts the rows of the Profile page, which leave out the
// default profile, while stored() includes it: row 0 is stored().at(1), row 1 is stored().at(2).
class TestSettingProfileDetailView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initViewTests(); }
    // Also runs after a failed test, so an editor left open with unsaved edits goes away with its
    // fixture and cannot hold up the next test.
    void cleanup() { m_d.reset(); }

    void userProfileShowsEachPageInTurn();
    void sidebarRowsOpenTheDefaultProfileAtTheirPage_data();
    void sidebarRowsOpenTheDefaultProfileAtTheirPage();
    void saveWritesTheEditAndCloses();
    void ctrlReturnSavesOnlyWithChanges();
    void closingWithChangesAsks_data();
    void closingWithChangesAsks();
    void menuSwitchWithChangesAsksAndStays();
    void deleteClosesAndRemovesTheProfile();
    void pagesShowTheDefaultProfilesValuesAsDefaults();
    void ruleRowOpensTheNodeEditorOverTheSheet();
    void websitePageEditsTheProfile();
    void appBlockerPageEditsTheProfile();
    void screenshots();

private:
    void launch(const QList<Profile>& profiles = storedProfiles(),
                const std::function<void(AppFixture&)>& prepare = {});
    SettingView* openSettings();
    SettingProfileDetailView* openProfile(int row);
    // Searches the window anew on each call. Null therefore means that the sheet has been
    // destroyed, not just hidden, which is why the tests settle before they ask.
    SettingProfileDetailView* sheet() const { return window().findChild<SettingProfileDetailView*>(); }
    void rename(SettingProfileDetailView& editor, const QString& name);
    void chooseSegment(DSPicker& picker, int index);
    QMessageBox* alert(SettingProfileDetailView& editor);
    void click(QWidget* widget);
    void settle();
    AppState& appState() { return *m_d->app->appState(); }
    MainWindow& window() const { return m_d->window(); }
    // Returns a copy, so a list taken before a save can be compared with the store after it.
    QList<Profile> stored() const { return m_d->app->settingModelContainer().profiles(); }

    std::unique_ptr<DelegateFixture> m_d;
};

// The profiles are put in the store between building the fixture and launching it, so the app
// starts over them. `prepare` is handed to the fixture itself, for what has to be replaced earlier
// still, such as the application catalog.
void TestSettingProfileDetailView::launch(const QList<Profile>& profiles,
                                          const std::function<void(AppFixture&)>& prepare)
{
    m_d = std::make_unique<DelegateFixture>(prepare);
    m_d->app->settingModelContainer().setProfiles(profiles);
    m_d->launched();
    window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window()));
}

SettingView* TestSettingProfileDetailView::openSettings()
{
    trayItem(*m_d->delegate, localizedString(u"$preferences"_qs))->trigger();
    settle();
    return window().findChild<SettingView*>();
}

// `row` counts the rows of the Profile page: 0 is Reading and 1 is Meetings in the standard list.
// Null is returned when a step on the way did not show what it should; the row itself must exist,
// as at() does not allow an index out of range.
SettingProfileDetailView* TestSettingProfileDetailView::openProfile(int row)
{
    SettingView* screen = openSettings();
    if (!screen)
        return nullptr;
    click(sidebarRow(*screen, PreferenceMenu::Profile));
    auto* page = qobject_cast<SettingProfileView*>(screen->detailPane()->page());
    if (!page)
        return nullptr;
    click(page->profileRows().at(row));
    return sheet();
}

// One step can lead to the next, such as a flush that posts events whose handling removes a
// widget, so the whole sequence runs three times before a last round of events.
void TestSettingProfileDetailView::settle()
{
    for (int i = 0; i < 3; ++i) {
        ui::flush();
        QCoreApplication::processEvents();
        // processEvents() leaves out objects waiting in deleteLater(). Without this line a closed
        // sheet could still be found by sheet(), and the checks that it is gone would fail.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QCoreApplication::processEvents();
}

void TestSettingProfileDetailView::click(QWidget* widget)
{
    QVERIFY(clickThroughWindow(widget, [this] { settle(); }));
}

// `index` counts the segments the picker shows now, not the values of the menu's enum. A user
// profile has General at 0, Session at 1, Notification at 2, the website blocker at 3 and the app
// blocker at 4; the default profile has no General, so there 1 is Notification.
void TestSettingProfileDetailView::chooseSegment(DSPicker& picker, int index)
{
    const auto segments = segmentedPickerGeometry(picker.size(), int(picker.labels().size())).segments;
    QWidget* top = picker.window();
    // The click goes to the top-level window at the segment's centre, mapped from the picker's
    // coordinates. Qt then finds the widget under that point itself, so a picker covered by
    // something else would not get the click.
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {},
                      picker.mapTo(top, segments.at(index).center().toPoint()));
    settle();
}

// Needs the editor to be on its General page, the one with the name field; the default profile has
// no such page and cannot be renamed this way.
void TestSettingProfileDetailView::rename(SettingProfileDetailView& editor, const QString& name)
{
    auto* general = qobject_cast<LogicalConditionView*>(editor.page());
    QVERIFY(general && general->nameField());
    auto* field = general->nameField()->findChild<QLineEdit*>();
    QVERIFY(field);
    field->setFocus();
    // With the old text selected the first key replaces it. Without this the new name would be
    // added to the old one.
    field->selectAll();
    QTest::keyClicks(field, name);
    settle();
}

// Settles first, since the box may come up only after the events of the click or menu switch that
// asked for it. Null means no question is open.
QMessageBox* TestSettingProfileDetailView::alert(SettingProfileDetailView& editor)
{
    settle();
    return editor.alertBox();
}

void TestSettingProfileDetailView::userProfileShowsEachPageInTurn()
{
    launch();
    SettingProfileDetailView* editor = openProfile(1);
    QVERIFY(editor);
    QCOMPARE(editor->model().originalProfile().name, u"Meetings"_qs);
    // The title and the model are checked apart: row 1 has to open Meetings, and the sheet has to
    // say so.
    QCOMPARE(qobject_cast<ui::Text*>(editor->wrapper()->pageTitleContent())->text(), u"Meetings"_qs);
    DSPicker* menu = editor->menuPicker();
    QCOMPARE(menu->labels(),
             (QStringList{localizedString(u"$general"_qs), localizedString(u"$session"_qs),
                          localizedString(u"$notification"_qs), localizedString(u"$website_blocker"_qs),
                          localizedString(u"$app_blocker"_qs)}));
    QVERIFY(qobject_cast<LogicalConditionView*>(editor->page()));
    QVERIFY(editor->deleteButton() && editor->deleteButton()->isVisible());
    // Nothing is edited yet, so the save button must not react. Either way of making it inert is
    // accepted: disabled, or letting mouse events pass through.
    QVERIFY(!editor->wrapper()->primaryView()->isEnabled() ||
            editor->wrapper()->primaryView()->testAttribute(Qt::WA_TransparentForMouseEvents));

    chooseSegment(*menu, 1);
    QCOMPARE(editor->selectedMenu(), SettingProfileDetailMenu::Session);
    QVERIFY(qobject_cast<SessionSettingView*>(editor->page()));
    // The cast shows that the page is of the right type, this line that it is really on view and
    // not just created.
    QVERIFY(editor->page()->isVisible());
    chooseSegment(*menu, 2);
    QVERIFY(qobject_cast<SessionNotificationView*>(editor->page()));
    QVERIFY(editor->page()->isVisible());
    chooseSegment(*menu, 0);
    QVERIFY(qobject_cast<LogicalConditionView*>(editor->page()));
    // Looking through the pages changes nothing.
    QVERIFY(!editor->model().hasChanges());
}

// Each row pairs a sidebar entry with the page the editor must open at, so that landing on the
// first page by default would not pass for both.
void TestSettingProfileDetailView::sidebarRowsOpenTheDefaultProfileAtTheirPage_data()
{
    QTest::addColumn<PreferenceMenu>("row");
    QTest::addColumn<SettingProfileDetailMenu>("page");
    QTest::newRow("session") << PreferenceMenu::Session << SettingProfileDetailMenu::Session;
    QTest::newRow("notification") << PreferenceMenu::SessionNotification
                                  << SettingProfileDetailMenu::Notification;
}

void TestSettingProfileDetailView::sidebarRowsOpenTheDefaultProfileAtTheirPage()
{
    QFETCH(PreferenceMenu, row);
    QFETCH(SettingProfileDetailMenu, page);
    launch();
    SettingView* screen = openSettings();
    QVERIFY(screen);
    click(sidebarRow(*screen, row));
    SettingProfileDetailView* editor = sheet();
    QVERIFY(editor);
    QVERIFY(editor->model().isDefault());
    QCOMPARE(editor->selectedMenu(), page);
    QVERIFY(editor->page() && editor->page()->isVisible());
    // No General page and no delete for the default profile.
    QVERIFY(!editor->menuPicker()->labels().contains(localizedString(u"$general"_qs)));
    // The user profile's five pages less General.
    QCOMPARE(editor->menuPicker()->labels().size(), 4);
    QVERIFY(!editor->deleteButton());
}

void TestSettingProfileDetailView::saveWritesTheEditAndCloses()
{
    launch();
    SettingProfileDetailView* editor = openProfile(0);
    QVERIFY(editor);
    rename(*editor, u"Deep reading"_qs);
    QVERIFY(editor->model().hasChanges());
    // The title follows the name as typed.
    auto* title = qobject_cast<ui::Text*>(editor->wrapper()->pageTitleContent());
    QCOMPARE(title->text(), u"Deep reading"_qs);
    // Laid out again for the longer name, not cut to the old one's width.
    QVERIFY2(title->width() >= title->sizeHint().width(), qPrintable(QString::number(title->width())));
    // Taken after typing but before saving. The rename must change the name of the profile at 1
    // and leave its condition, its neighbour at 2 and the number of profiles as they were.
    const QList<Profile> before = stored();
    click(editor->wrapper()->primaryView());
    QVERIFY(!sheet());
    QVERIFY(!appState().sheet());
    QCOMPARE(stored().size(), before.size());
    QCOMPARE(stored().at(1).name, u"Deep reading"_qs);
    QCOMPARE(stored().at(1).condition, before.at(1).condition);
    QCOMPARE(stored().at(2), before.at(2));
    QVERIFY(!m_d->app->mainToastQueue().messages().isEmpty());
    // The toast carries the text's key, not its translation, so the comparison does not depend on
    // the language.
    QCOMPARE(m_d->app->mainToastQueue().messages().last().message, DisplayText(u"$profile_updated"_qs));
}

void TestSettingProfileDetailView::ctrlReturnSavesOnlyWithChanges()
{
    launch();
    SettingProfileDetailView* editor = openProfile(0);
    QVERIFY(editor);
    // First with nothing edited: the key must leave the same sheet open, the store as it was and
    // the toast queue empty. The key is sent to the window, which passes it on as it would a real
    // one.
    QTest::keyClick(editor->window()->windowHandle(), Qt::Key_Return, Qt::ControlModifier);
    settle();
    QCOMPARE(sheet(), editor);
    QCOMPARE(stored(), storedProfiles());
    QVERIFY(m_d->app->mainToastQueue().messages().isEmpty());

    rename(*editor, u"Reading!"_qs);
    // The name field has the keyboard: the save key still works there.
    QTest::keyClick(editor->window()->windowHandle(), Qt::Key_Return, Qt::ControlModifier);
    settle();
    QVERIFY(!sheet());
    QCOMPARE(stored().at(1).name, u"Reading!"_qs);
}

// Both answers to the same question, each on a fresh launch.
void TestSettingProfileDetailView::closingWithChangesAsks_data()
{
    QTest::addColumn<bool>("discard");
    QTest::newRow("cancel keeps the edits") << false;
    QTest::newRow("discard drops them") << true;
}

void TestSettingProfileDetailView::closingWithChangesAsks()
{
    QFETCH(bool, discard);
    launch();
    SettingProfileDetailView* editor = openProfile(0);
    QVERIFY(editor);
    rename(*editor, u"Skimming"_qs);
    click(editor->wrapper()->closeModalView());
    QMessageBox* box = alert(*editor);
    QVERIFY(box);
    QCOMPARE(box->text(), localizedString(u"$change_leave_title"_qs));
    QAbstractButton* button =
        alertButton(box, discard ? QMessageBox::DestructiveRole : QMessageBox::RejectRole);
    QVERIFY(button);
    button->click();
    settle();
    if (discard) {
        QVERIFY(!sheet());
        QCOMPARE(stored(), storedProfiles());
    } else {
        // Cancelling must bring back the same editor with "Skimming" still in its working profile,
        // and must clear the model's alert along with the box. A leftover alert would mean the
        // question is still pending.
        QCOMPARE(sheet(), editor);
        QVERIFY(!editor->alertBox());
        QCOMPARE(editor->model().workingProfile().profile().name, u"Skimming"_qs);
        QVERIFY(!editor->model().alertType());
    }
}

// The menu is changed through the app state here, not through the sheet's own close button, so
// this covers the check made when something outside the editor wants to leave. It goes through
// three cases in one launch: no edits, edits, and no sheet.
void TestSettingProfileDetailView::menuSwitchWithChangesAsksAndStays()
{
    launch();
    SettingProfileDetailView* editor = openProfile(0);
    QVERIFY(editor);
    // Kept as a value from while the editor is open, to return to the settings below and to
    // compare with after the refused switch.
    const MainMenuSelector settings = appState().activeMenu();
    // Without changes the switch happens and the sheet closes.
    appState().navigateToActiveMenu(MainMenuSelector::Calendar());
    settle();
    QVERIFY(!sheet());
    QCOMPARE(appState().activeMenu(), MainMenuSelector::Calendar());

    appState().navigateToActiveMenu(settings);
    editor = openProfile(0);
    QVERIFY(editor);
    rename(*editor, u"Skimming"_qs);
    // Turns null if the editor is destroyed. Comparing sheet() with the plain pointer would not
    // tell the same editor from a new one created at the same address.
    const QPointer<SettingProfileDetailView> guarded(editor);
    appState().navigateToActiveMenu(MainMenuSelector::Calendar());
    settle();
    QVERIFY(guarded);
    QCOMPARE(sheet(), editor);
    QVERIFY(alert(*editor));
    // Only the kind is compared, so the check is that the settings are still the active menu,
    // whatever else the selector carries.
    QCOMPARE(appState().activeMenu().kind(), settings.kind());
    alertButton(editor->alertBox(), QMessageBox::DestructiveRole)->click();
    settle();
    // Dropping the edits closes the sheet; the held-back switch is not resumed.
    QVERIFY(!sheet());
    QCOMPARE(appState().activeMenu().kind(), settings.kind());
    QCOMPARE(stored(), storedProfiles());
    // With the sheet gone, nothing guards the switch any more.
    appState().navigateToActiveMenu(MainMenuSelector::Calendar());
    // Read without settling first: an unguarded switch takes effect within the call.
    QCOMPARE(appState().activeMenu(), MainMenuSelector::Calendar());
}

void TestSettingProfileDetailView::deleteClosesAndRemovesTheProfile()
{
    launch();
    SettingProfileDetailView* editor = openProfile(0);
    QVERIFY(editor);
    click(editor->deleteButton());
    QMessageBox* box = alert(*editor);
    QVERIFY(box);
    // The question has to name the profile about to be deleted.
    QVERIFY(box->text().contains(u"Reading"_qs));
    // Cancel first: nothing happens.
    alertButton(box, QMessageBox::RejectRole)->click();
    settle();
    QCOMPARE(sheet(), editor);
    QCOMPARE(stored().size(), 3);

    // The second click also shows that cancelling left the delete button working and that the
    // question can be asked again.
    click(editor->deleteButton());
    box = alert(*editor);
    QVERIFY(box);
    alertButton(box, QMessageBox::DestructiveRole)->click();
    settle();
    QVERIFY(!sheet());
    QCOMPARE(stored().size(), 2);
    // With Reading gone from position 1, Meetings moves up from 2 to 1; finding P1 there shows
    // that the right profile was removed.
    QCOMPARE(stored().at(1).id, u"P1"_qs);
    QCOMPARE(m_d->app->mainToastQueue().messages().last().message, DisplayText(u"$profile_deleted"_qs));
}

void TestSettingProfileDetailView::pagesShowTheDefaultProfilesValuesAsDefaults()
{
    m_d = std::make_unique<DelegateFixture>();
    QList<Profile> profiles = storedProfiles();
    // Set on the default profile alone and before launching. Reading has no session length of its
    // own, so the 50 in its field below can come only from here.
    profiles[0].setting.sessionDuration = 50;
    m_d->app->settingModelContainer().setProfiles(profiles);
    m_d->launched();
    window().activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window()));
    SettingProfileDetailView* editor = openProfile(0);
    QVERIFY(editor);
    // The editor gets the default profile's whole setting to fall back on, not just the one value
    // changed above.
    QCOMPARE(editor->model().defaultSetting(), profiles[0].setting);
    chooseSegment(*editor->menuPicker(), 1);
    auto* session = qobject_cast<SessionSettingView*>(editor->page());
    QVERIFY(session);
    // The profile sets no session length of its own: the row shows the default profile's.
    auto* field = session->rows().first()->findChild<QLineEdit*>();
    QVERIFY(field);
    QCOMPARE(field->text(), u"50"_qs);
}

void TestSettingProfileDetailView::ruleRowOpensTheNodeEditorOverTheSheet()
{
    launch();
    SettingProfileDetailView* editor = openProfile(0);
    QVERIFY(editor);
    auto* general = qobject_cast<LogicalConditionView*>(editor->page());
    QVERIFY(general);
    // The sheet has its own presenter for the node editor. It must be empty first, or the overlay
    // found after the click would prove nothing.
    QVERIFY(!editor->nodeModal()->overlay());
    // The group row, then its one rule.
    const QList<SettingAnyItem*> rows = general->root()->findChildren<SettingAnyItem*>();
    // Guards the at(1) below, which needs a second row.
    QVERIFY(rows.size() >= 2);
    click(rows.at(1));
    QVERIFY(appState().modalType());
    QVERIFY(editor->nodeModal()->overlay());
    auto* node = editor->nodeModal()->overlay()->findChild<ConditionNodeEditor*>();
    QVERIFY(node);
    // The second row is the rule inside the group, so the editor has to open for a rule and not
    // for a group.
    QCOMPARE(node->kind(), ConditionEditorModel::EditorKind::rule);
    // Lets the panel come in before it is shot.
    m_d->f.scheduler->advance(std::chrono::seconds(1));
    settle();
    QVERIFY(editor->nodeModal()->overlay());
    // Looked up again after the time step, because the overlay's content may have been replaced
    // while it settled.
    node = editor->nodeModal()->overlay()->findChild<ConditionNodeEditor*>();
    QVERIFY(node && node->isVisible());
    QWidget* sheetWindow = editor->window();
    // isVisible() is also true for a widget placed outside its window. Mapping the panel's centre
    // into the sheet's window shows that it has arrived inside it.
    QVERIFY(sheetWindow->rect().contains(node->mapTo(sheetWindow, node->rect().center())));
    saveScreenshots(*editor->window(), u"profile-editor-node-editor"_qs);
    // Closes the popup and nothing more: the overlay goes, while the editor below stays the same
    // object.
    appState().clearViewSpecificPopup();
    settle();
    QVERIFY(!editor->nodeModal()->overlay());
    QCOMPARE(sheet(), editor);
}

// The website page through the menu: a list typed there is the profile's own once saved, the other profiles
// untouched.
void TestSettingProfileDetailView::websitePageEditsTheProfile()
{
    launch();
    SettingProfileDetailView* editor = openProfile(1);
    QVERIFY(editor);
    // Segment 3 is the website blocker, after General, Session and Notification.
    chooseSegment(*editor->menuPicker(), 3);
    QCOMPARE(editor->selectedMenu(), SettingProfileDetailMenu::WebBlocker);
    auto* page = qobject_cast<SettingWebBlockerView*>(editor->page());
    QVERIFY(page);
    QVERIFY(page->isVisible());
    // The line on how blocking works here.
    QVERIFY(page->statusLine());
    QCOMPARE(page->statusLine()->text(), m_d->app->websiteBlocker().statusLine());
    TextArea* sites = page->textArea(SettingWebBlockerView::Phase::session);
    // The click gives the text view the keyboard before the address is typed.
    click(sites->textView());
    QTest::keyClicks(sites->textView(), u"news.example"_qs);
    settle();
    QVERIFY(editor->model().hasChanges());
    const QList<Profile> before = stored();
    click(editor->wrapper()->primaryView());
    QVERIFY(!sheet());
    // The default profile is stored first and has no row: the second row is the third profile.
    QCOMPARE(stored().at(2).setting.sessionWebsiteToDeny, std::optional(u"news.example"_qs));
    // The other two profiles are compared whole, so an edit written to the default profile instead
    // of this one would show.
    QCOMPARE(stored().at(0), before.at(0));
    QCOMPARE(stored().at(1), before.at(1));
}

// The app-blocker page through the menu, over applications installed in a temporary folder: the profile's
// own rows by name (an id no application has by the id alone, ours never), a row's removal, two applications
// chosen in the chooser; all of it the profile's own once saved. The break list is unset, so the default
// profile's applications show no rows there.
void TestSettingProfileDetailView::appBlockerPageEditsTheProfile()
{
    using Phase = SessionAppBlockerView::Phase;
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const std::shared_ptr<DesktopApplicationCatalog> catalog = installedApplications(folder);
    QVERIFY(catalog);
    // Our own id is put in the profile's list below and also has an entry in the catalog, so
    // leaving it out has to be the page's doing and not the result of an unknown application.
    const QString ownId = AppConstant::bundleIdentifier();
    QList<Profile> profiles = storedProfiles();
    // A value for the page to inherit by mistake: if it listed the default profile's break
    // applications, "chat" would appear where no rows are expected.
    profiles[0].setting.breakBundleIdentifiersToBlock = QStringList{u"chat"_qs};
    profiles[2].setting.sessionBundleIdentifiersToBlock =
        QStringList{u"org.example.Editor"_qs, u"org.example.Gone"_qs, ownId};
    // The lambda shares ownership of the catalog, which has already loaded, so the page has its
    // names and icons from the start.
    launch(profiles, [catalog](AppFixture& f) { f.applicationCatalog = catalog; });
    SettingProfileDetailView* editor = openProfile(1);
    QVERIFY(editor);
    chooseSegment(*editor->menuPicker(), 4);
    QCOMPARE(editor->selectedMenu(), SettingProfileDetailMenu::AppBlocker);
    auto* page = qobject_cast<SessionAppBlockerView*>(editor->page());
    QVERIFY(page);
    QVERIFY(page->isVisible());
    // The test's desktop has no window list, so nothing can be hidden: the page says so.
    QVERIFY(page->unavailableRow() && page->unavailableRow()->isVisible());

    const QList<ApplicationBlockModel> rows = page->items(Phase::session);
    // Three ids are stored but two rows appear: Editor and the one no application has, in stored
    // order, without our own.
    QCOMPARE(identifiers(rows), (QStringList{u"org.example.Editor"_qs, u"org.example.Gone"_qs}));
    QCOMPARE(rows.at(0).title, u"Editor"_qs);
    QCOMPARE(rows.at(0).image, std::optional(u"text-x-generic"_qs));
    // An id the catalog does not know keeps its row, with an empty title and no icon, so the user
    // can still remove it.
    QCOMPARE(rows.at(1).title, QString());
    QCOMPARE(rows.at(1).image, std::nullopt);
    QVERIFY(page->items(Phase::breakTime).isEmpty());

    // Clicking a row's content removes it; what goes here is the id that has no application.
    click(page->rows(Phase::session).at(1)->content());
    QCOMPARE(identifiers(page->items(Phase::session)), QStringList{u"org.example.Editor"_qs});

    // The last button of a page taller than the sheet: reached by scrolling.
    click(page->selectButton(Phase::breakTime));
    ApplicationChooser* chooser = page->chooser();
    QVERIFY(chooser && chooser->isVisible());
    // Installed, shown in menus, and not ours.
    QCOMPARE(chooser->shownIdentifiers(),
             (QStringList{u"chat"_qs, u"org.example.Editor"_qs, u"org.example.Video"_qs}));
    QListWidget* list = chooser->list();
    // The list is sorted as checked above, so these are Video first and then Chat, against the
    // list's order on purpose for the check after adding.
    for (const int row : {2, 0}) {
        const QRect place = list->visualItemRect(list->item(row));
        // visualItemRect() is in the viewport's coordinates, so the click goes to the viewport.
        // Control adds the second row to the selection; a plain click would replace the first.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, place.center());
    }
    settle();
    saveScreenshots(*chooser, u"app-chooser"_qs);
    click(chooser->addButton());
    // The chooser may be destroyed or just hidden once it is done; either counts as closed.
    QVERIFY(!page->chooser() || !page->chooser()->isVisible());
    // In the chooser's order, not the order of the clicks.
    QCOMPARE(identifiers(page->items(Phase::breakTime)), (QStringList{u"chat"_qs, u"org.example.Video"_qs}));
    saveScreenshots(*editor->window(), u"profile-editor-app-blocker"_qs);

    QVERIFY(editor->model().hasChanges());
    // Taken before saving, to show that neither the default profile nor Reading is touched when
    // Meetings is saved.
    const QList<Profile> before = stored();
    click(editor->wrapper()->primaryView());
    QVERIFY(!sheet());
    // Our own id was listed and stays listed: it is only never shown.
    QCOMPARE(stored().at(2).setting.sessionBundleIdentifiersToBlock,
             std::optional(QStringList{u"org.example.Editor"_qs, ownId}));
    // The break list was unset until the chooser added to it. It now holds just the two chosen
    // applications, with nothing merged in from the default profile beyond the "chat" chosen here.
    QCOMPARE(stored().at(2).setting.breakBundleIdentifiersToBlock,
             std::optional(QStringList{u"chat"_qs, u"org.example.Video"_qs}));
    QCOMPARE(stored().at(0), before.at(0));
    QCOMPARE(stored().at(1), before.at(1));
}

// Takes the pictures in two launches: first a user profile's pages and the question about unsaved
// edits, then the default profile's pages.
void TestSettingProfileDetailView::screenshots()
{
    launch();
    SettingProfileDetailView* editor = openProfile(0);
    QVERIFY(editor);
    const QStringList names{u"general"_qs, u"session"_qs, u"notification"_qs};
    // The names stand in the order of the menu's segments, so `i` serves as the segment to choose
    // and as the name of its picture.
    for (int i = 0; i < names.size(); ++i) {
        chooseSegment(*editor->menuPicker(), i);
        saveScreenshots(*editor->window(), u"profile-editor-user-"_qs + names.at(i));
    }
    chooseSegment(*editor->menuPicker(), 0);
    rename(*editor, u"Reading more"_qs);
    click(editor->wrapper()->closeModalView());
    QVERIFY(alert(*editor));
    saveScreenshots(*editor->window(), u"profile-editor-discard-alert"_qs);
    // Drops the whole app with the question still open, so the second part starts from the stored
    // profiles and not from the renamed one.
    m_d.reset();

    launch();
    SettingView* screen = openSettings();
    QVERIFY(screen);
    click(sidebarRow(*screen, PreferenceMenu::Session));
    editor = sheet();
    QVERIFY(editor);
    saveScreenshots(*editor->window(), u"profile-editor-default-session"_qs);
    // The default profile's menu starts at Session, so segment 1 is Notification here, while in
    // the loop above it was Session.
    chooseSegment(*editor->menuPicker(), 1);
    saveScreenshots(*editor->window(), u"profile-editor-default-notification"_qs);
}

int main(int argc, char** argv)
{
    // The offscreen screen has to be described before the application object is created, and the
    // translations need that object. Tray items, menu labels and the alert's title are compared
    // with localized strings, so they are installed before the first test runs.
    useOffscreenScreens({QRect(0, 0, 1440, 900)});
    installTranslations(keptGuiApplication(argc, argv));
    TestSettingProfileDetailView test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_settingprofiledetailview.moc"
