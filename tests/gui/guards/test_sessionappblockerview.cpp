/*
 * Drives the page that lists blocked applications for the session and the break, and checks both
 * what it shows and what it writes back. Desktop entries written once into a temporary folder are
 * scanned into a shared application list; each test then seeds the working record, builds a page
 * over it, acts with simulated mouse and keyboard input, lets the view settle and compares record
 * and rows. The record must be seeded before the page is built, and the page is destroyed after
 * each test before the record is reset. The chooser tests go through the page's own button, so
 * they cover the way from click to stored list.
 */
#include "app/model/Localization.h"
#include "app/preferences/ProfileDetailViewParams.h"
#include "gui/design/AnalyticsIconButton.h"
#include "gui/design/ControlFixture.h"
#include "gui/design/DSToggle.h"
#include "gui/guards/ApplicationChooser.h"
#include "gui/guards/SessionAppBlockerView.h"
#include "gui/preferences/ProfileRecordFixture.h"
#include "gui/preferences/SettingAnyItem.h"
#include "gui/preferences/SettingButton.h"
#include "gui/preferences/SettingCustomizableToggle.h"
#include "platform/ui/SlotFixture.h"
#include "platform/ui/Sync.h"
#include "platform/ui/Theme.h"
#include "viewtest/ViewTest.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace kairu;
using Phase = SessionAppBlockerView::Phase;

// QTest keeps column values as QVariants, so the enum has to be known to the meta-type system
// before addColumn and QFETCH can carry it.
Q_DECLARE_METATYPE(Phase)

namespace {
// Serves both as the id handed to the page as its own and as the name of a real desktop entry, so
// the tests show that an installed application is left out because of its id and not because it is
// absent.
const QString ownId = QStringLiteral("org.kairu.Kairu");
}

// The app-blocker page over a working record the way the profile editor holds one and over installed
// applications read from a temporary data folder: its rows, their removal and what the chooser appends.
class TestSessionAppBlockerView : public QObject
{
    Q_OBJECT

    test::ProfileRecordFixture m_editor;
    // A reference into m_editor, so m_editor has to be declared first. Resetting the record
    // assigns through the reference, and the page's parameters keep pointing at the same object.
    UserSettingOptional& m_record = m_editor.record; // what the page wrote
    QTemporaryDir m_home;
    std::shared_ptr<const DesktopApplications> m_apps;
    // Read by the page through a callback. Empty stands for blocking being possible, other text is
    // the reason it is not.
    QString m_unavailable;
    // Declared last and therefore destroyed first, while the record, the applications and the
    // reason its callbacks reach are still alive.
    std::unique_ptr<SessionAppBlockerView> m_page;

    // The file name without its suffix becomes the application's id. The applications folder must
    // exist already, as QFile creates no directories. A failed QVERIFY returns from this helper
    // only: the test is marked failed, but the caller carries on.
    void writeEntry(const QString& id, const QString& body)
    {
        QFile out(m_home.filePath(QStringLiteral("applications/") + id + QStringLiteral(".desktop")));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(("[Desktop Entry]\nType=Application\n" + body).toUtf8());
    }

    // Replaces the page with one over the current record; defaults plays the default profile. The
    // returned reference is good until the next build or cleanup.
    SessionAppBlockerView& build(const UserSettingOptional& defaults = {})
    {
        // The callbacks capture this and read the members when called, so the page gets the values
        // of that moment rather than copies taken here.
        m_page = std::make_unique<SessionAppBlockerView>(
            SessionAppBlockerView::Services{m_editor.time.animator, *m_editor.theme.theme,
                                            [this] { return m_apps; }, ownId,
                                            [this] { return m_unavailable; }},
            m_editor.params(defaults));
        // The size is set before showing, and the page is shown because the tests click at real
        // widget positions and ask for visibility.
        m_page->resize(560, 900);
        m_page->show();
        settle();
        return *m_page;
    }
    static void settle() { test::ProfileRecordFixture::settle(); }
    static QStringList identifiers(const QList<ApplicationBlockModel>& items)
    {
        QStringList ids;
        for (const ApplicationBlockModel& item : items)
            ids.append(item.bundleIdentifier);
        return ids;
    }
    // Returns a reference to the optional itself, so the same helper seeds a list before the build
    // and reads back afterwards whether it is unset, empty or filled.
    static std::optional<QStringList>& listOf(UserSettingOptional& record, Phase phase)
    {
        return phase == Phase::session ? record.sessionBundleIdentifiersToBlock
                                       : record.breakBundleIdentifiersToBlock;
    }
    // Opens the chooser with the phase's button, picks the ids shown after typing `filter`, confirms.
    ApplicationChooser* openChooser(Phase phase)
    {
        // Only the button is pressed here; typing a filter, picking and confirming are left to the
        // caller. The page must have been built first.
        SettingButton* button = m_page->selectButton(phase);
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        settle();
        return m_page->chooser();
    }
    // Sets the state of each item in the list, so items not named are deselected and an empty ids
    // clears the selection. An id that is not in the list is passed over without an error, which
    // the filter tests rely on.
    static void pick(ApplicationChooser* chooser, const QStringList& ids)
    {
        QListWidget* list = chooser->list();
        for (int i = 0; i < list->count(); ++i)
            list->item(i)->setSelected(ids.contains(list->item(i)->data(Qt::UserRole).toString()));
    }

private Q_SLOTS:
    // Runs once before the tests. A failure in here makes QTest skip the test functions, so they
    // need not check the folder or the translations again.
    void initTestCase()
    {
        initViewTests();
        QVERIFY(installTranslations(*QCoreApplication::instance()));
        QVERIFY(m_home.isValid());
        // Has to come before the first writeEntry, which opens files inside this folder.
        QVERIFY(QDir(m_home.path()).mkpath(QStringLiteral("applications")));
        writeEntry(QStringLiteral("org.example.Editor"),
                   QStringLiteral("Name=Editor\nIcon=text-x-generic\nExec=editor\n"));
        writeEntry(QStringLiteral("chat"), QStringLiteral("Name=Chat\nExec=chat\n"));
        writeEntry(QStringLiteral("org.example.Video"), QStringLiteral("Name=Video Player\nExec=video\n"));
        // NoDisplay=true makes this an installed application that the chooser is expected not to
        // offer.
        writeEntry(QStringLiteral("org.example.Helper"),
                   QStringLiteral("Name=Helper\nNoDisplay=true\nExec=helper\n"));
        writeEntry(ownId, QStringLiteral("Name=Kairu\nExec=kairu\n"));
        // Scanned after the entries are written, since the result is kept and used by the tests as
        // it stands. Entries added later would need a new scan.
        m_apps = std::make_shared<DesktopApplications>(
            DesktopApplications::scan({m_home.filePath(QStringLiteral("applications"))}, {}));
    }
    // One test object serves all tests and data rows, so whatever the previous one left in the
    // record or the reason is wiped here.
    void init()
    {
        m_record = {};
        m_unavailable.clear();
    }
    // Drops the page before the next init assigns over the record it works on.
    void cleanup() { m_page.reset(); }

    void rowsShowTheProfilesOwnList_data()
    {
        QTest::addColumn<Phase>("phase");
        QTest::addColumn<std::optional<QStringList>>("own");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("titles");
        // Runs the same two cases for both phases, giving four data rows. The tag prefix keeps
        // their names distinct, and newRow copies the name, so the temporary byte array may go.
        for (const auto& [phase, name] :
             {std::pair{Phase::session, "session"}, std::pair{Phase::breakTime, "break"}}) {
            const QByteArray tag(name);
            QTest::newRow(QByteArray(tag + ": unset, the default list not shown").constData())
                << phase << std::optional<QStringList>() << QStringList{} << QStringList{};
            // Four stored ids give three rows: ownId drops out, while org.example.Missing, which
            // has no desktop entry, stays in its place with an empty title so that it can still be
            // removed.
            QTest::newRow(QByteArray(tag + ": an unknown id and our own").constData())
                << phase
                << std::optional(QStringList{"chat", "org.example.Missing", ownId, "org.example.Editor"})
                << QStringList{"chat", "org.example.Missing", "org.example.Editor"}
                << QStringList{"Chat", "", "Editor"};
        }
    }
    // Both default lists name org.example.Video, which appears in no expected result. A page that
    // fell back to the default profile would therefore fail, for the phase under test as well as
    // for the other one.
    void rowsShowTheProfilesOwnList()
    {
        QFETCH(Phase, phase);
        QFETCH(std::optional<QStringList>, own);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, titles);
        listOf(m_record, phase) = own;
        UserSettingOptional defaults;
        defaults.sessionBundleIdentifiersToBlock = QStringList{"org.example.Video"};
        defaults.breakBundleIdentifiersToBlock = QStringList{"org.example.Video"};
        SessionAppBlockerView& page = build(defaults);
        QCOMPARE(identifiers(page.items(phase)), rows);
        QStringList shownTitles;
        for (const ApplicationBlockModel& item : page.items(phase))
            shownTitles.append(item.title);
        QCOMPARE(shownTitles, titles);
        QCOMPARE(page.rows(phase).size(), rows.size());
        // The other phase is unset in the record, so it must stay without rows even though one
        // list was seeded and both defaults are filled.
        const Phase other = phase == Phase::session ? Phase::breakTime : Phase::session;
        QVERIFY(page.rows(other).isEmpty());
        // Index 1 is the missing application because chat comes before it. The check for own comes
        // first, as the unset rows have no list to look into.
        if (own && own->contains(QStringLiteral("org.example.Missing")))
            QVERIFY(!page.items(phase).at(1).image.has_value());
    }

    void removingARowWritesTheRest_data()
    {
        QTest::addColumn<Phase>("phase");
        QTest::addColumn<QStringList>("own");
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("rest");
        QTest::newRow("session: middle")
            << Phase::session << QStringList{"chat", "org.example.Editor", "org.example.Video"} << 1
            << QStringList{"chat", "org.example.Video"};
        QTest::newRow("break: an unknown id")
            << Phase::breakTime << QStringList{"org.example.Missing", "chat"} << 0 << QStringList{"chat"};
        // Removing the only entry must leave an engaged optional holding an empty list, which
        // compares unequal to the unset state.
        QTest::newRow("the last leaves an empty set list")
            << Phase::session << QStringList{"chat"} << 0 << QStringList{};
        // The row number counts visible rows, not stored ids. With ownId and chat stored, row 0 is
        // chat; removing it leaves ownId in the record although it was never shown.
        QTest::newRow("our own id hidden, kept")
            << Phase::breakTime << QStringList{ownId, "chat"} << 0 << QStringList{ownId};
    }
    // Clicks the real remove button and then reads the record. The rows are fetched anew after
    // settling, because the removal changes them.
    void removingARowWritesTheRest()
    {
        QFETCH(Phase, phase);
        QFETCH(QStringList, own);
        QFETCH(int, row);
        QFETCH(QStringList, rest);
        listOf(m_record, phase) = own;
        SessionAppBlockerView& page = build();
        // The row's content is expected to be the button itself; qobject_cast gives null for
        // another kind of widget, and the check below stops the test before the click.
        auto* remove = qobject_cast<AnalyticsIconButton*>(page.rows(phase).at(row)->content());
        QVERIFY(remove);
        QTest::mouseClick(remove, Qt::LeftButton, {}, remove->rect().center());
        settle();
        QCOMPARE(listOf(m_record, phase), std::optional(rest));
        // The expected count is worked out from the remaining ids rather than taken from their
        // number, since hidden ids have no row: with only ownId left, one id is stored and no row
        // is shown.
        QCOMPARE(page.rows(phase).size(), identifiers(appBlockerItems(rest, m_apps.get(), ownId)).size());
    }

    void chosenApplicationsAreAppended_data()
    {
        QTest::addColumn<Phase>("phase");
        QTest::addColumn<std::optional<QStringList>>("own");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("picked");
        QTest::addColumn<std::optional<QStringList>>("result");
        QTest::newRow("unset: one creates the list")
            << Phase::session << std::optional<QStringList>() << QString() << QStringList{"chat"}
            << std::optional(QStringList{"chat"});
        // The picks are named as Video, chat, Editor but stored as chat, Editor, Video: a
        // selection carries no order, so the chooser's list order decides.
        QTest::newRow("several in list order")
            << Phase::breakTime << std::optional(QStringList{}) << QString()
            << QStringList{"org.example.Video", "chat", "org.example.Editor"}
            << std::optional(QStringList{"chat", "org.example.Editor", "org.example.Video"});
        // chat is both stored and picked. It must appear once, keeping its place ahead of the new
        // Editor.
        QTest::newRow("a listed one skipped") << Phase::session << std::optional(QStringList{"chat"})
                                              << QString() << QStringList{"chat", "org.example.Editor"}
                                              << std::optional(QStringList{"chat", "org.example.Editor"});
        QTest::newRow("filtered by name")
            << Phase::session << std::optional<QStringList>() << QStringLiteral("vid")
            << QStringList{"org.example.Video"} << std::optional(QStringList{"org.example.Video"});
        // The text example.e occurs in the id org.example.Editor but not in the name Editor, so
        // the filter has to look at ids too. chat is named in the picks but filtered away, and
        // must not be added.
        QTest::newRow("filtered away rows are not added")
            << Phase::session << std::optional<QStringList>() << QStringLiteral("example.e")
            << QStringList{"chat", "org.example.Editor"} << std::optional(QStringList{"org.example.Editor"});
        // Picking nothing must not turn an unset list into an empty one.
        QTest::newRow("nothing new leaves unset")
            << Phase::breakTime << std::optional<QStringList>() << QString() << QStringList{}
            << std::optional<QStringList>();
    }
    // Filter first, then pick: the selection is made on the list as the filter left it.
    void chosenApplicationsAreAppended()
    {
        QFETCH(Phase, phase);
        QFETCH(std::optional<QStringList>, own);
        QFETCH(QString, filter);
        QFETCH(QStringList, picked);
        QFETCH(std::optional<QStringList>, result);
        listOf(m_record, phase) = own;
        build();
        ApplicationChooser* chooser = openChooser(phase);
        QVERIFY(chooser);
        QVERIFY(chooser->isVisible());
        if (!filter.isEmpty())
            QTest::keyClicks(chooser->filterField(), filter);
        pick(chooser, picked);
        // When there is nothing to add the button may be disabled and a click on it would do
        // nothing, leaving the chooser open; it is then dismissed by rejecting it.
        if (chooser->addButton()->isEnabled())
            QTest::mouseClick(chooser->addButton(), Qt::LeftButton);
        else
            chooser->reject();
        settle();
        // Accepts a chooser that is gone as well as one that is merely hidden.
        QVERIFY(!m_page->chooser() || !m_page->chooser()->isVisible());
        QCOMPARE(listOf(m_record, phase), result);
        // An unset list shows no rows, hence the empty fallback. Ids and rows can be compared
        // directly because no result contains ownId, which would be hidden.
        QCOMPARE(identifiers(m_page->items(phase)), result.value_or(QStringList()));
    }

    // Five entries are installed and three are offered: Helper is marked NoDisplay and Kairu is
    // the application itself.
    void theChooserOffersVisibleApplicationsButOurs()
    {
        build();
        ApplicationChooser* chooser = openChooser(Phase::session);
        QCOMPARE(chooser->shownIdentifiers(),
                 (QStringList{"chat", "org.example.Editor", "org.example.Video"}));
        // The upper-case text matches the lower-case ids, so case does not count. chat has no such
        // part in its id and falls out.
        QTest::keyClicks(chooser->filterField(), QStringLiteral("EXAMPLE"));
        QCOMPARE(chooser->shownIdentifiers(), (QStringList{"org.example.Editor", "org.example.Video"}));
        // Cancelling changes nothing.
        pick(chooser, {"org.example.Editor"});
        chooser->reject();
        settle();
        QCOMPARE(m_record.sessionBundleIdentifiersToBlock, std::optional<QStringList>());
    }

    void alsoOnSessionEndFollowsTheBreakFlag_data()
    {
        QTest::addColumn<std::optional<bool>>("ownFlag");
        QTest::addColumn<bool>("offered");
        QTest::newRow("unset") << std::optional<bool>() << false;
        QTest::newRow("off") << std::optional(false) << false;
        QTest::newRow("on") << std::optional(true) << true;
    }
    // The toggle for blocking at session end follows the profile's own break flag, while the break
    // toggle itself falls back to the default profile. The unset row shows the difference between
    // the two.
    void alsoOnSessionEndFollowsTheBreakFlag()
    {
        QFETCH(std::optional<bool>, ownFlag);
        QFETCH(bool, offered);
        m_record.enableBreakAppBlocker = ownFlag;
        UserSettingOptional defaults;
        defaults.enableBreakAppBlocker = true; // the default profile's flag does not count
        SessionAppBlockerView& page = build(defaults);
        QCOMPARE(page.alsoOnSessionEndToggle() != nullptr, offered);
        DSToggle* toggle = page.enableToggle(Phase::breakTime)->toggle();
        QTest::mouseClick(toggle, Qt::LeftButton, {}, toggle->rect().center());
        settle();
        // An unset flag starts out as the default's true, so the click stores false; off becomes
        // true and on becomes false. After the click the flag is set in each case, which lets the
        // next line dereference it.
        QCOMPARE(m_record.enableBreakAppBlocker, std::optional(!ownFlag.value_or(true)));
        QCOMPARE(page.alsoOnSessionEndToggle() != nullptr, *m_record.enableBreakAppBlocker);
    }

    void sayWhyBlockingCannotWorkHere()
    {
        QVERIFY(!build().unavailableRow());
        m_unavailable = QStringLiteral("No window list on this desktop.");
        // The page is built again after the reason changes, so this covers a page that finds the
        // reason on opening, not one that is told while open.
        SessionAppBlockerView& page = build();
        QVERIFY(page.unavailableRow());
        QVERIFY(page.unavailableRow()->isVisible());
    }

    void removeButtonsAreDrawnWhole_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("settings pane") << 560;
        QTest::newRow("narrow sheet") << 380;
    }
    // Each row's remove button strokes its outline just outside itself: the row's line keeps room for it at
    // the card's edge, so the outline shows whole on the screen.
    void removeButtonsAreDrawnWhole()
    {
        QFETCH(int, width);
        m_record.sessionBundleIdentifiersToBlock = QStringList{"chat", "org.example.Editor"};
        SessionAppBlockerView& page = build();
        page.resize(width, 900);
        settle();
        const QList<SettingAnyItem*> rows = page.rows(Phase::session);
        QCOMPARE(rows.size(), 2);
        // Taken after the resize has settled, so that the picture and the button positions read
        // below belong to the same layout.
        const QImage picture = grabView(page, ui::Appearance::light);
        for (SettingAnyItem* row : rows) {
            auto* remove = qobject_cast<AnalyticsIconButton*>(row->content());
            QVERIFY(remove && remove->isVisible());
            // The button's rectangle in page coordinates, which the scan below uses directly as
            // positions in the picture.
            const QRect shown(remove->mapTo(&page, QPoint(0, 0)), remove->size());
            const QColor outline = AnalyticsIconButton::colors(false).outline.color.light;
            // The outline's right edge, half-way down: drawn, not the row's background.
            bool drawn = false;
            // Looks at four columns around the edge and accepts one close match. QRect::right() is
            // the last column inside the button, so right + 1 and right + 2 lie outside it; the
            // tolerance of 16 allows for blended edge pixels.
            for (int x = shown.right() - 1; x <= shown.right() + 2; ++x)
                drawn = drawn || colorsMatch(picture.pixelColor(x, shown.center().y()), outline, 16);
            QVERIFY2(drawn, qPrintable(u"no outline at the right of the button at "_qs +
                                       QString::number(shown.right())));
            // Each ancestor clips what its children paint, so the button widened by the stroke's
            // room on both sides has to fit into each one, from its parent up to and including the
            // row.
            for (QWidget* ancestor = remove->parentWidget(); ancestor != row->parentWidget();
                 ancestor = ancestor->parentWidget()) {
                const QRect placed(remove->mapTo(ancestor, QPoint(0, 0)), remove->size());
                QVERIFY(ancestor->rect().contains(
                    placed.adjusted(-SettingAnyItem::strokeRoom, 0, SettingAnyItem::strokeRoom, 0)));
            }
        }
    }

    // Saves pictures without comparing them. The record is filled so that one picture shows known
    // and unknown applications, both phases and the notice, and the chooser is opened once and
    // kept for both appearances.
    void screenshots()
    {
        m_record.enableSessionAppBlocker = true;
        m_record.enableBreakAppBlocker = true;
        m_record.sessionBundleIdentifiersToBlock =
            QStringList{"chat", "org.example.Editor", "org.example.Missing"};
        m_record.breakBundleIdentifiersToBlock = QStringList{"org.example.Video"};
        m_unavailable = QStringLiteral("No window list on this desktop.");
        SessionAppBlockerView& page = build();
        ApplicationChooser* chooser = openChooser(Phase::session);
        pick(chooser, {"org.example.Video"});
        for (const ui::Appearance appearance : {ui::Appearance::light, ui::Appearance::dark}) {
            ui::Theme::forceAppearance(&page, appearance);
            saveScreenshot(page, u"page"_qs);
            saveScreenshot(*chooser, u"chooser"_qs);
        }
    }
};

QTEST_MAIN(TestSessionAppBlockerView)
#include "test_sessionappblockerview.moc"
