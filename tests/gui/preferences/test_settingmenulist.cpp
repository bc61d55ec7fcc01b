// The settings sidebar's sections as the user sees and clicks them: rows of a card, the active page, the
// per-profile rows that open the editor, and the permission warnings following the managers' answers.
#include "app/calendar/types/CalendarManager.h"
#include "app/model/Localization.h"
#include "app/notify/NotificationManager.h"
#include "app/preferences/SettingMenuRules.h"
#include "app/preferences/types/PreferencesToMap.h"
#include "app/settings/AppStateFixture.h"
#include "app/settings/profile/SettingModelContainer.h"
#include "gui/design/MaybeSystemImageBadge.h"
#include "gui/design/WarningMessage.h"
#include "gui/preferences/SettingMenuBadge.h"
#include "gui/preferences/SettingMenuItem.h"
#include "gui/preferences/SettingMenuList.h"
#include "platform/ui/Icons.h"
#include "platform/ui/SlotFixture.h"
#include "viewtest/ViewTest.h"

#include "gui/design/ControlFixture.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

using namespace kairu;
using namespace kairu::test;
using ui::Appearance;
using NStatus = NotificationAuthorizationStatus;
using CStatus = CalendarAuthorizationStatus;

// Builds real sidebar lists over a fixture and reads back their rows, badges and the app state
// that clicks change. The fixture holds what a list refers to, so tests declare it before the
// lists they build and the lists are destroyed first. Geometry is read after a list has been sized
// and shown, and clicks go through a host window by position. Permission answers reach the lists
// through two managers: the notification answer is waited for, the calendar one is expected at
// once. The metatype declarations let both enums serve as columns of the QTest data tables.
Q_DECLARE_METATYPE(kairu::NotificationAuthorizationStatus)
Q_DECLARE_METATYPE(kairu::CalendarAuthorizationStatus)

namespace {

// A desktop whose answer the test sets; a change is announced as the desktop does.
class FakeNotificationCenter final : public UserNotificationCenter
{
public:
    // The future is already finished and carries the status held at the moment of the call; a
    // later change reaches the manager when it asks again.
    QFuture<NotificationAuthorizationStatus> authorizationStatus() override
    {
        return QtFuture::makeReadyFuture(status);
    }
    void registerForRemoteNotifications() override {}
    void setDelegate(UserNotificationCenterDelegate*) override {}
    // The value is stored before the signal goes out, so a listener that asks again from its slot
    // already reads the new answer.
    void answer(NotificationAuthorizationStatus value)
    {
        status = value;
        Q_EMIT authorizationMayHaveChanged();
    }

    // permissions() writes this directly, without the signal that answer() sends, and then makes
    // the manager ask.
    NotificationAuthorizationStatus status = NotificationAuthorizationStatus::notDetermined;
};

// The sidebar's surroundings: the real app state and profile list, the real notification manager over a
// desktop the test answers for, and a calendar gateway whose status the test sets.
struct SidebarFixture
{
    // The members are already built when this body runs. The stored defaults are cleared before
    // make() creates the app state, so that it does not start from values an earlier test left
    // behind.
    SidebarFixture()
    {
        AppStateFixture::clearDefaults();
        appState = &state.make(container);
    }

    // Both answers, and waits until the notification manager has read its one.
    void permissions(NStatus notification, CStatus calendar)
    {
        calendars.setAuthorizationStatus(calendar);
        center->status = notification;
        // Once asked, the manager hears of every later change on its own.
        notifications.reinvalidate();
        // The answer arrives through a future, so the manager's value is polled; QTRY_COMPARE
        // keeps the event loop running meanwhile. A list built after this starts from the new
        // answer.
        QTRY_COMPARE(notifications.authorizationStatus(), notification);
    }

    // The theme is handed over as a bare pointer into the fixture, so the fixture has to outlive a
    // list made from this.
    SettingMenuList::Environment environment()
    {
        return {*appState, *container, notifications, calendars, time.animator, theme.theme.get()};
    }
    // The list comes back without a parent and belongs to the caller, who puts it in a unique_ptr,
    // a host or a layout. The index is not checked: it has to lie within preferencesToMap().
    SettingMenuList* section(int index)
    {
        const SettingSectionStruct& section = preferencesToMap()[index];
        return new SettingMenuList(environment(), section.title, section.items, section.color);
    }

    AppStateFixture state;
    std::shared_ptr<SettingModelContainer> container = std::make_shared<SettingModelContainer>();
    // Points at the object state.make() returned and is not owned here; null until the constructor
    // body has run.
    AppState* appState = nullptr;
    std::shared_ptr<FakeNotificationCenter> center = std::make_shared<FakeNotificationCenter>();
    // Has to stay below center: members are initialised in declaration order, and this one's
    // initialiser reads it.
    NotificationManager notifications{center};
    NullCalendarManager calendars;
    VirtualAnimator time;
    ThemeFixture theme;
};

// No page becomes "-", so a failed comparison prints readable text and a missing page cannot be
// mistaken for a named one.
QString pageText(const std::optional<PreferenceMenu>& page)
{
    return page ? toString(*page) : u"-"_qs;
}

// The pages whose rows carry the warning.
QStringList warned(const SettingMenuList& list)
{
    // Rows and items are read with the same index, which relies on the list keeping one row per
    // item in the same order. A badge counts if it exists anywhere below the row, visible or not,
    // so merely hiding it would still be reported as a warning.
    QStringList pages;
    for (int i = 0; i < list.rows().size(); ++i)
        if (list.rows()[i]->findChild<SettingMenuBadge*>())
            pages << toString(list.items()[i].variant);
    return pages;
}

QStringList selected(const SettingMenuList& list)
{
    // Gathers the rows that look selected instead of stopping at the first, so comparing with a
    // one-page list also fails when two rows claim the selection.
    QStringList pages;
    for (int i = 0; i < list.rows().size(); ++i)
        if (list.rows()[i]->variant() == SettingItemVariant::Selected)
            pages << toString(list.items()[i].variant);
    return pages;
}

// Hosts and panes are made 20 wider than this, 260 in all, which leaves 10 on either side of a
// list.
constexpr int sidebarWidth = 240;

} // namespace

// Slots that build a list start from a SidebarFixture of their own, so no selection, sheet or
// permission carries over. A slot ending in _data fills the table for the slot named without that
// ending, which then runs once per table row.
class TestSettingMenuList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        initViewTests();
        // A failure here ends the run early: QtTest runs no test function once initTestCase() has
        // failed.
        QVERIFY(installTranslations(*QCoreApplication::instance()));
    }
    void rowsOfASection();
    void cardStacksRowsWithoutSpacing();
    void everyListedSymbolIsDrawn();
    void click_data();
    void click();
    void clickOverAnOpenSheetNests();
    void warnings_data();
    void warnings();
    void warningFollowsTheManagers();
    void onScreen_data();
    void onScreen();
};

void TestSettingMenuList::rowsOfASection()
{
    SidebarFixture f;
    // Set before the list is built, so the selection checked below is the one a list starts with,
    // not one that follows a later change.
    f.appState->setSettingMenu(PreferenceMenu::Profile);
    std::unique_ptr<SettingMenuList> list(f.section(1));
    // Checked first because the code below indexes rows up to 5; QCOMPARE leaves the test on a
    // mismatch.
    QCOMPARE(list->rows().size(), 6);
    for (int i = 0; i < 6; ++i) {
        const SettingStruct& item = preferencesToMap()[1].items[i];
        SettingMenuItem* row = list->rows()[i];
        QCOMPARE(row->isPage(), item.indentation == 0);
        QCOMPARE(row->itemType(), item.indentation == 0 ? SettingItemType::Page : SettingItemType::Modal);
        // The line above has just fixed the type as Page or Modal, so hover tracking is expected
        // on all six rows.
        QCOMPARE(row->tracksHover(),
                 row->itemType() != SettingItemType::Base); // only where it leads somewhere
        QCOMPARE(row->findChild<MaybeSystemImageBadge*>()->systemName(), item.systemName);
    }
    QCOMPARE(selected(*list), QStringList{u"Profile"_qs});
    QCOMPARE(list->colorScheme(), u"indigo"_qs);
    // Compares the text key and not its translation, so the check does not depend on the installed
    // language.
    QCOMPARE(list->title().source(), u"$distraction_blocker"_qs);

    // A sub-row starts one level (8 points) further in than a row of its own.
    list->resize(sidebarWidth, list->sizeHint().height());
    list->show();
    // Showing the list leaves layout requests in the event queue; they have to be delivered before
    // positions mean anything.
    QCoreApplication::sendPostedEvents();
    // An icon's own position is relative to its parent, so it is mapped to the list to make
    // different rows comparable.
    const auto iconX = [&](int i) {
        auto* icon = list->rows()[i]->findChild<MaybeSystemImageBadge*>();
        return icon->mapTo(list.get(), QPoint()).x();
    };
    QCOMPARE(iconX(1) - iconX(0), 8);
    // Row 5 follows the sub-rows but is a page of its own, so its icon is back in line with row 0.
    QCOMPARE(iconX(5), iconX(0));
}

void TestSettingMenuList::cardStacksRowsWithoutSpacing()
{
    SidebarFixture f;
    std::unique_ptr<SettingMenuList> list(f.section(0));
    list->resize(sidebarWidth, list->sizeHint().height());
    list->show();
    QCoreApplication::sendPostedEvents();
    const QList<SettingMenuItem*> rows = list->rows();
    QCOMPARE(rows.first()->mapTo(list->card(), QPoint()),
             QPoint(SettingMenuList::padding, SettingMenuList::padding));
    // QRect::bottom() is top + height - 1, hence the + 1. A row at top 4 with height 30 has bottom
    // 33, and the next one has to start at 34: no gap and no overlap.
    for (int i = 1; i < rows.size(); ++i)
        QCOMPARE(rows[i]->geometry().top(), rows[i - 1]->geometry().bottom() + 1);
    for (SettingMenuItem* row : rows) {
        QCOMPARE(row->width(), sidebarWidth - 2 * SettingMenuList::padding);
        QCOMPARE(row->focusPolicy(), Qt::NoFocus);
    }
    // bottom() + 1 is the first free line under the last row; adding the padding gives the card's
    // height, so the space below the rows equals the space above them.
    QCOMPARE(list->card()->height(), rows.last()->geometry().bottom() + 1 + SettingMenuList::padding);
}

void TestSettingMenuList::everyListedSymbolIsDrawn()
{
    // Walks the table itself, with no widgets. The symbol's name is the failure message, so an
    // entry without a file can be found at once.
    for (const SettingSectionStruct& section : preferencesToMap())
        for (const SettingStruct& item : section.items)
            QVERIFY2(!ui::Icons::symbolFile(item.systemName).isEmpty(), qPrintable(item.systemName));
}

void TestSettingMenuList::click_data()
{
    using enum PreferenceMenu;
    // Optional, so that a row can start with no page selected.
    QTest::addColumn<std::optional<PreferenceMenu>>("before");
    QTest::addColumn<int>("sectionIndex");
    QTest::addColumn<int>("rowIndex");
    QTest::addColumn<QString>("afterwards");
    QTest::addColumn<QStringList>("selectedRows");
    QTest::addColumn<bool>("opensEditor");
    QTest::newRow("a row with nothing selected")
        << std::optional<PreferenceMenu>() << 0 << 3 << "Calendar" << QStringList{"Calendar"} << false;
    QTest::newRow("another row") << std::optional(General) << 0 << 1 << "Notification"
                                 << QStringList{"Notification"} << false;
    // Clicking the page that is already active must leave it selected, not clear it.
    QTest::newRow("the active row") << std::optional(BackgroundSound) << 0 << 2 << "BackgroundSound"
                                    << QStringList{"BackgroundSound"} << false;
    // A sub-row is no page: the click moves from General to Profile, marks the Profile row and not
    // the clicked one, and opens the editor.
    QTest::newRow("session under profile")
        << std::optional(General) << 1 << 1 << "Profile" << QStringList{"Profile"} << true;
    QTest::newRow("app blocker under profile")
        << std::optional(Profile) << 1 << 4 << "Profile" << QStringList{"Profile"} << true;
    // This row sits in the profile section too, but it switches the page like the rows of section
    // 0 and opens no editor.
    QTest::newRow("slack is a page") << std::optional(Profile) << 1 << 5 << "SlackBlocker"
                                     << QStringList{"SlackBlocker"} << false;
}

void TestSettingMenuList::click()
{
    QFETCH(std::optional<PreferenceMenu>, before);
    QFETCH(int, sectionIndex);
    QFETCH(int, rowIndex);
    QFETCH(QString, afterwards);
    QFETCH(QStringList, selectedRows);
    QFETCH(bool, opensEditor);
    SidebarFixture f;
    f.appState->setSettingMenu(before);
    Host host(QSize(sidebarWidth + 20, 320));
    SettingMenuList* list = host.place(f.section(sectionIndex), QPoint(10, 10));
    list->resize(sidebarWidth, list->sizeHint().height());
    QVERIFY(host.showExposed());
    // The click is sent to the window at the row's centre in host coordinates, so Qt picks the
    // receiver by position; a widget lying over the row would take it instead.
    const QPoint at = list->rows()[rowIndex]->mapTo(&host, list->rows()[rowIndex]->rect().center());
    QTest::mouseClick(host.windowHandle(), Qt::LeftButton, {}, at);
    // A widget discarded with deleteLater() can still be found as a child until its deletion is
    // delivered, so pending deletions run before the rows are read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QCOMPARE(pageText(f.appState->settingMenu()), afterwards);
    QCOMPARE(selected(*list), selectedRows);
    QCOMPARE(bool(f.appState->sheet()), opensEditor);
    if (opensEditor) {
        // payload() is checked before use, as the sheet could be of another kind. The test chose
        // no profile, so the editor is expected on the default one.
        const auto* detail = f.appState->sheet()->payload<SheetType::ProfileDetail>();
        QVERIFY(detail);
        QCOMPARE(detail->profile->id, Profile::DEFAULT_KEY);
        // The expected page comes from the app's own mapping for the clicked row;
        // clickOverAnOpenSheetNests() compares one such page with a fixed value.
        QVERIFY(detail->initialMenu == profileEditorPage(list->items()[rowIndex].variant));
    }
    // Clicks leave the keyboard where it was.
    QVERIFY(!list->isAncestorOf(QApplication::focusWidget()));
}

void TestSettingMenuList::clickOverAnOpenSheetNests()
{
    SidebarFixture f;
    // With a sheet already open the editor must not replace it: sheet() has to stay whatsNew, and
    // the editor belongs in nestedSheet().
    f.appState->navigateToSheet(SheetType::whatsNew());
    Host host(QSize(sidebarWidth + 20, 320));
    SettingMenuList* list = host.place(f.section(1), QPoint(10, 10));
    list->resize(sidebarWidth, list->sizeHint().height());
    QVERIFY(host.showExposed());
    // Row 2 of the profile section is a sub-row whose editor opens at the Notification page, as
    // checked at the end.
    SettingMenuItem* sessionRow = list->rows()[2];
    QTest::mouseClick(host.windowHandle(), Qt::LeftButton, {},
                      sessionRow->mapTo(&host, sessionRow->rect().center()));

    QCOMPARE(f.appState->sheet()->kind(), SheetType::Kind::whatsNew);
    QVERIFY(f.appState->nestedSheet());
    QVERIFY(f.appState->nestedSheet()->payload<SheetType::ProfileDetail>()->initialMenu ==
            SettingProfileDetailMenu::Notification);
}

// Only authorized for notifications and fullAccess for the calendar count as granted; provisional
// and writeOnly still warn. Apart from the first row, at least one side is granted, so a warning
// can be traced to a single manager.
void TestSettingMenuList::warnings_data()
{
    QTest::addColumn<NStatus>("notification");
    QTest::addColumn<CStatus>("calendar");
    QTest::addColumn<QStringList>("warnedPages");
    QTest::newRow("nothing asked yet")
        << NStatus::notDetermined << CStatus::notDetermined << QStringList{"Notification", "Calendar"};
    QTest::newRow("both granted") << NStatus::authorized << CStatus::fullAccess << QStringList{};
    QTest::newRow("provisional notifications")
        << NStatus::provisional << CStatus::fullAccess << QStringList{"Notification"};
    QTest::newRow("notifications denied")
        << NStatus::denied << CStatus::fullAccess << QStringList{"Notification"};
    QTest::newRow("calendar write-only")
        << NStatus::authorized << CStatus::writeOnly << QStringList{"Calendar"};
    QTest::newRow("calendar restricted")
        << NStatus::authorized << CStatus::restricted << QStringList{"Calendar"};
    QTest::newRow("calendar denied") << NStatus::authorized << CStatus::denied << QStringList{"Calendar"};
}

void TestSettingMenuList::warnings()
{
    QFETCH(NStatus, notification);
    QFETCH(CStatus, calendar);
    QFETCH(QStringList, warnedPages);
    SidebarFixture f;
    // The answers are in place before the lists are built, so this checks the badges a list starts
    // with; later changes are left to warningFollowsTheManagers().
    f.permissions(notification, calendar);
    // Every section: only the two permission pages ever warn.
    QStringList all;
    for (int i = 0; i < preferencesToMap().size(); ++i) {
        std::unique_ptr<SettingMenuList> list(f.section(i));
        // Pages are added in section and row order, so the comparison also fails on a wrong order
        // or a repeated page.
        all << warned(*list);
    }
    QCOMPARE(all, warnedPages);
}

void TestSettingMenuList::warningFollowsTheManagers()
{
    SidebarFixture f;
    f.permissions(NStatus::provisional, CStatus::writeOnly);
    std::unique_ptr<SettingMenuList> list(f.section(0));
    QCOMPARE(warned(*list), (QStringList{"Notification", "Calendar"}));

    // This answer passes through the manager's future, so the badge is waited for.
    f.center->answer(NStatus::authorized);
    QTRY_COMPARE(warned(*list), QStringList{"Calendar"});
    f.calendars.setAuthorizationStatus(CStatus::fullAccess);
    // No events are processed since the calendar's change, so the list has to follow within the
    // call. The badge must already be gone from the row, because one awaiting deletion as its
    // child would still be found.
    QCOMPARE(warned(*list), QStringList{});
    f.calendars.setAuthorizationStatus(CStatus::denied);
    QCOMPARE(warned(*list), QStringList{"Calendar"});
}

void TestSettingMenuList::onScreen_data()
{
    QTest::addColumn<bool>("granted");
    QTest::addColumn<Appearance>("appearance");
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        const char* name = appearance == Appearance::light ? "light" : "dark";
        QTest::newRow(qPrintable(u"warnings "_qs + QLatin1StringView(name))) << false << appearance;
        QTest::newRow(qPrintable(u"granted "_qs + QLatin1StringView(name))) << true << appearance;
    }
}

void TestSettingMenuList::onScreen()
{
    QFETCH(bool, granted);
    QFETCH(Appearance, appearance);
    SidebarFixture f;
    // Makes the Calendar row the selected one, so its warning is checked on a selected row's
    // background.
    f.appState->setSettingMenu(PreferenceMenu::Calendar);
    // Without the grant the fixture keeps its starting answers, under which the Calendar row is
    // expected to warn.
    if (granted)
        f.permissions(NStatus::authorized, CStatus::fullAccess);
    QWidget pane;
    auto* column = new QVBoxLayout(&pane);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(12);
    QList<SettingMenuList*> lists;
    // The layout gives the lists to pane, which is declared after the fixture and therefore
    // destroyed before it.
    for (int i = 0; i < preferencesToMap().size(); ++i)
        column->addWidget(lists.emplace_back(f.section(i)));
    pane.resize(sidebarWidth + 20, pane.sizeHint().height());
    pane.show();
    const QImage image = grabView(pane, appearance);
    saveScreenshot(pane, granted ? u"sections-granted"_qs : u"sections-warnings"_qs);

    // The first card's rows take its family's weights down the card.
    for (int i = 0; i < 4; ++i) {
        auto* icon = lists[0]->rows()[i]->findChild<MaybeSystemImageBadge*>();
        const QRect box(icon->mapTo(&pane, QPoint()), icon->size());
        QVERIFY2(findColor(image, box, resolved(settingMenuTint(u"blue"_qs, i), appearance), 24),
                 qPrintable(QString::number(i)));
    }
    // The warning's yellow disc, on the Calendar row only when it warns.
    SettingMenuItem* calendarRow = lists[0]->rows()[3];
    const QRect rowBox(calendarRow->mapTo(&pane, QPoint()), calendarRow->size());
    // Works both ways: the yellow must be found without the grant and must be absent from the
    // whole row with it.
    QCOMPARE(bool(findColor(image, rowBox, resolved(warningYellow(), appearance))), !granted);
    if (!granted) {
        auto* badge = calendarRow->findChild<SettingMenuBadge*>();
        const QPoint centre = badge->mapTo(&pane, badge->disc().center().toPoint());
        // The disc is as wide as the badge's shorter side: a badge of 16 by 20 has a disc of 16.
        QCOMPARE(badge->disc().width(), qMin(badge->width(), badge->height()));
        // White mark in the middle, yellow at the disc's edge.
        QVERIFY(findColor(image, QRect(centre - QPoint(2, 4), QSize(5, 9)), Qt::white, 40));
        // Samples 2 pixels inside the disc's lower edge: with a height of 16 that is 8 - 2 = 6
        // below the centre, away from the white mark.
        QCOMPARE(checkPixels(image, {{"disc edge", centre + QPoint(0, int(badge->disc().height() / 2) - 2),
                                      resolved(warningYellow(), appearance)}}),
                 QString());
    }
}

QTEST_MAIN(TestSettingMenuList)
#include "test_settingmenulist.moc"
