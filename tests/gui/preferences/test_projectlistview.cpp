// The category list on screen over the real category service, store and event log in a temporary folder, on
// virtual time: typing and keys, clicks in both modes, the clear button, the archived section, the editor,
// and rows that follow the service.
#include "app/growth/types/Instrumentable.h"
#include "app/model/Localization.h"
#include "app/preferences/ProjectListModel.h"
#include "app/store/SessionTaskQueryService.h"
#include "app/sync/CommitFixture.h"
#include "gui/design/ControlFixture.h"
#include "gui/design/DSButton.h"
#include "gui/design/FocusAwareTextField.h"
#include "gui/design/NativeTextField.h"
#include "gui/design/ViewFixtures.h"
#include "gui/design/XButton.h"
#include "gui/preferences/ProjectListItem.h"
#include "gui/preferences/ProjectListView.h"
#include "gui/preferences/ProjectSearchField.h"
#include "platform/ui/Sync.h"
#include "platform/ui/Text.h"

#include <QDragEnterEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace kairu;
using namespace kairu::test;
using namespace std::chrono_literals;

namespace {

// Each category gets the same colour, so the tests tell rows apart by id and title. `order`
// decides the place in the list: raising Reading from 0 to 10000 later moves it below Writing at
// 8192.
Project category(const QString& id, const QString& title, double order,
                 ProjectStatus status = ProjectStatus::active)
{
    return Project{id, title, order, status, ColorHash::three};
}

// Reading, Coding, Writing, and Old, archived.
QList<Project> standardCategories()
{
    // Old has order 1, between Reading at 0 and Coding at 4096. A list that sorted without looking
    // at the status would show it second, so the expected rows also prove that archived categories
    // are kept out.
    return {category(u"R"_qs, u"Reading"_qs, 0), category(u"C"_qs, u"Coding"_qs, 4096),
            category(u"W"_qs, u"Writing"_qs, 8192), category(u"O"_qs, u"Old"_qs, 1, ProjectStatus::archived)};
}

// A null `at` means the middle of the widget, so the exact point (0, 0) cannot be asked for.
// QVERIFY returns only from this helper: on a null widget the failure is recorded but the calling
// test runs on.
void click(QWidget* widget, QPoint at = {})
{
    QVERIFY(widget);
    QTest::mouseClick(widget, Qt::LeftButton, {}, at.isNull() ? widget->rect().center() : at);
    // Flushed here so that a caller can read the rows, picks or editor straight after the click.
    ui::flush();
}

// Where each active row draws its drop indicator: "." none, "-" present but clear, "^" on the top edge,
// "v" on the bottom edge; a shown bar must also be painted in the accent colour.
QString indicators(const QList<ProjectListItem*>& rows, QColor accent)
{
    // One character for each row, in list order: "^--" is a bar on the top edge of the first row,
    // with the other two rows holding a bar that is not shown.
    QString out;
    for (ProjectListItem* row : rows) {
        const DropIndicator& bar = row->dropIndicator();
        if (!bar.present) {
            out += u'.';
            continue;
        }
        if (!bar.visible()) {
            out += u'-';
            continue;
        }
        const QImage picture = row->grab().toImage();
        const QPoint middle(row->width() / 2, bar.atBottom ? row->rect().bottom() : 0);
        // The grabbed picture is measured in device pixels while the point is in widget units. At
        // a ratio of 2 the point (225, 0) has to be read at (450, 0).
        const QColor painted = picture.pixelColor(middle * picture.devicePixelRatio());
        // "?" is a bar that reports itself visible but is not painted in the accent colour at that
        // spot. No expected string contains it, so the comparison fails and shows which row is
        // wrong.
        out += painted == accent ? (bar.atBottom ? u'v' : u'^') : u'?';
    }
    return out;
}

// A press on `row` and a move past the desktop's drag distance: the drag begins (the desktop's own drag
// session ends at once offscreen).
void startDrag(QWidget* row)
{
    const QPoint start(60, row->height() / 2);
    QTest::mousePress(row, Qt::LeftButton, {}, start);
    // Built by hand so that the event reports the left button as held while no button caused it,
    // which is what a move during a press looks like. The 2 extra pixels put it clearly beyond the
    // drag distance.
    QMouseEvent move(QEvent::MouseMove, start + QPoint(QApplication::startDragDistance() + 2, 0),
                     row->mapToGlobal(start), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(row, &move);
    // The release ends the press on the widget, not the drag in the list model: dragAndDrop still
    // reads dragIndex() after this helper returns, and the indicators depend on it.
    QTest::mouseRelease(row, Qt::LeftButton, {}, start);
    ui::flush();
}

// A drag of `data` entering `row`; whether the row took it.
bool dragEnter(QWidget* row, const QMimeData& data)
{
    // Drag events start out ignored, so an accepted one means that the row took it. The event
    // keeps only a pointer to `data`, which must therefore live until the event has been handled.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(row, &enter);
    ui::flush();
    return enter.isAccepted();
}

// The list in a sheet-sized window over `CommitFixture`'s store; picks are written down.
struct ListFixture : VirtualAnimator
{
    // `multiple` decides whether the host passes onMultiClick, and that alone puts the view in
    // multiple pick. `initialSelection` holds ids and may name archived or unknown categories.
    explicit ListFixture(bool multiple = false, QSet<QString> initialSelection = {})
    {
        // setProjects alone is published only 50 ms later on the virtual clock. invalidateNow
        // publishes at once, so the view finds the four categories when it is built.
        store.projectService->setProjects(standardCategories());
        store.projectService->invalidateNow();
        window.resize(450, 700);
        ProjectListView::Props props;
        props.onClick = [this](const Project& project) { picks << project.id; };
        if (multiple)
            props.onMultiClick = [this](const QList<Project>& projects) {
                QStringList ids;
                // The test does not fix the id of the service's current category, so it is written
                // as "current" to keep the expected picks constant.
                const QString current = store.projectService->activeProject().id;
                for (const Project& project : projects)
                    ids << (project.id == current ? u"current"_qs : project.id);
                // The selection starts as a set, which has no order, so the ids are sorted before
                // they are joined. Capitals sort before small letters, which puts "current" last,
                // as in "done O,W,current".
                ids.sort();
                picks << u"done "_qs + ids.join(u',');
            };
        props.initialSelection = std::move(initialSelection);
        view = new ProjectListView(
            {*store.projectService,
             store.repository,
             {store.repository, query, instr, toasts, store.appState, *theme.theme, animator},
             store.appStateFixture.scheduler},
            props, &window);
        // The view is a plain child of the window with no layout to size it, so it is given the
        // window's size by hand.
        view->resize(window.size());
        window.show();
        // In a constructor a failed QVERIFY merely returns early. The test body still runs, on a
        // fixture that skipped the wait for the keyboard below.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The field asks for the keyboard a moment after it is shown.
        advance(200ms);
    }

    // There are two virtual clocks: the store's, on which the service publishes, and the
    // animator's. The store's goes first, so that a list published within the span has started its
    // fade before the animator's time moves.
    void advance(std::chrono::milliseconds span)
    {
        store.appStateFixture.scheduler.advance(span);
        scheduler.advance(span);
        ui::flush();
    }

    // Keys are sent to the line edit itself, Down, Up and Return included, because the list is
    // steered from the search field and not from the rows.
    QLineEdit* line() const { return view->searchField()->field()->textField(); }
    void type(const QString& text)
    {
        QTest::keyClicks(line(), text);
        ui::flush();
    }
    void key(Qt::Key key)
    {
        QTest::keyClick(line(), key);
        ui::flush();
    }

    // Writes each row as its title, then "*" if highlighted, then "+" if selected, so a row that
    // is both reads "Coding*+". Only for short lists: view->rows() holds null for rows not made
    // yet, and each entry is dereferenced here.
    QStringList rows() const
    {
        QStringList titles;
        for (const ProjectListItem* row : view->rows())
            titles << row->props().project.title +
                          (row->props().isActive.value_or(false) ? u"*"_qs : QString()) +
                          (row->props().isSelected ? u"+"_qs : QString());
        return titles;
    }

    // Declared first because `query` is built from its members, and destroyed last because the
    // view holds references into it.
    CommitFixture store;
    SessionTaskQueryService query{store.sessions, *store.projectService, store.dataController->context()};
    ThemeFixture theme;
    RecordingInstrumentation instr;
    RecordingToastManager toasts;
    QStringList picks;
    // Declared after the store, theme and toasts, so it is destroyed before them and takes the
    // view along while everything the view refers to still exists.
    QWidget window;
    // Owned by `window` as its child; it must not be deleted here.
    ProjectListView* view = nullptr;
};

} // namespace

class TestProjectListView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        initViewTests();
        // The button captions are compared with localizedString(), so the translations have to be
        // in place before the first view is built.
        QVERIFY(installTranslations(*QCoreApplication::instance()));
    }
    void typingAndKeys_data();
    void typingAndKeys();
    void clicksByMode_data();
    void clicksByMode();
    void clearButtonKeepsTheRows();
    void archivedSection();
    void editorSavedAndCancelled_data();
    void editorSavedAndCancelled();
    void republishedListReplacesTheSearch_data();
    void republishedListReplacesTheSearch();
    void leavingEmptiesTheRowsAndComingBackRefillsThem();
    void rowsAreKeptAsTheListChanges();
    void aLongListMakesOnlyTheRowsNearTheScreen();
    void dragAndDrop_data();
    void dragAndDrop();
    void leavingARowHidesTheIndicator();
    void screenshots();
};

void TestProjectListView::typingAndKeys_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<Qt::Key>>("keys");
    QTest::addColumn<QStringList>("rows"); // * highlighted
    QTest::addColumn<QStringList>("picks");
    // The first row is highlighted from the start, so Return picks Reading without any arrow key.
    QTest::newRow("nothing typed, Return")
        << QString() << QList<Qt::Key>{Qt::Key_Return}
        << QStringList{u"Reading*"_qs, u"Coding"_qs, u"Writing"_qs} << QStringList{u"R"_qs};
    // The highlight goes from row 0 to 1, to 2 and back to 1, which is Coding. Moving it picks
    // nothing, so the list of picks stays empty.
    QTest::newRow("down twice, up once")
        << QString() << QList<Qt::Key>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}
        << QStringList{u"Reading"_qs, u"Coding*"_qs, u"Writing"_qs} << QStringList();
    // The filter leaves one row and the highlight moves to it, so Return picks Writing and not
    // Reading, which was highlighted before.
    QTest::newRow("capitals match") << u"WRI"_qs << QList<Qt::Key>{Qt::Key_Return}
                                    << QStringList{u"Writing*"_qs} << QStringList{u"W"_qs};
    // "ing" occurs in all three active titles, so no row goes away. Down then moves the highlight
    // from Reading to Coding, and Return picks it.
    QTest::newRow("search shared by two")
        << u"ing"_qs << QList<Qt::Key>{Qt::Key_Down, Qt::Key_Return}
        << QStringList{u"Reading"_qs, u"Coding*"_qs, u"Writing"_qs} << QStringList{u"C"_qs};
    // With no rows left there is nothing to highlight, and Return must not pick a category that
    // the search has hidden.
    QTest::newRow("no match") << u"zz"_qs << QList<Qt::Key>{Qt::Key_Return} << QStringList() << QStringList();
    QTest::newRow("archived never found") << u"old"_qs << QList<Qt::Key>{} << QStringList() << QStringList();
}

void TestProjectListView::typingAndKeys()
{
    QFETCH(QString, typed);
    QFETCH(QList<Qt::Key>, keys);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, picks);
    ListFixture f;
    // The keys below are worth something only if the field took the focus by itself, which happens
    // during the 200 ms that the fixture lets pass.
    QVERIFY(f.line()->hasFocus());
    // An empty text sends no key at all, so those cases see the list as it was first shown, not
    // the result of an empty search.
    f.type(typed);
    for (Qt::Key key : keys)
        f.key(key);
    QCOMPARE(f.rows(), rows);
    QCOMPARE(f.picks, picks);
}

void TestProjectListView::clicksByMode_data()
{
    QTest::addColumn<bool>("multiple");
    QTest::addColumn<QStringList>("picks");
    QTest::addColumn<QStringList>("rows"); // * highlighted, + selected
    QTest::addColumn<QString>("button");
    // Two clicks on Coding, one on Writing.
    QTest::newRow("single pick") << false << QStringList{u"C"_qs, u"C"_qs, u"W"_qs}
                                 << QStringList{u"Reading*"_qs, u"Coding"_qs, u"Writing"_qs}
                                 << u"$add_new_category"_qs;
    // Coding is clicked twice and ends up unselected, Writing once and stays selected. With the
    // initial O and the unknown id, "$done" reports O, W and the current category in one pick. The
    // highlight stays on Reading, because clicks do not move it.
    QTest::newRow("multiple pick") << true << QStringList{u"done O,W,current"_qs}
                                   << QStringList{u"Reading*"_qs, u"Coding"_qs, u"Writing+"_qs}
                                   << u"$done"_qs;
}

void TestProjectListView::clicksByMode()
{
    QFETCH(bool, multiple);
    QFETCH(QStringList, picks);
    QFETCH(QStringList, rows);
    QFETCH(QString, button);
    // An archived id comes back from "$done" as that category, an unknown one as the current category.
    ListFixture f(multiple, {u"O"_qs, u"nope"_qs});
    click(f.view->rows()[1]);
    click(f.view->rows()[1]);
    click(f.view->rows()[2]);
    // Checked before the button is used. In single pick the same button opens the editor for a new
    // category, so only multiple pick clicks it below.
    QCOMPARE(f.view->bottomButton()->caption(), localizedString(button));
    if (multiple)
        click(f.view->bottomButton());
    QCOMPARE(f.picks, picks);
    QCOMPARE(f.rows(), rows);
    // "$edit" and the archived section only in single pick; the editor never opened from a row click.
    QCOMPARE(bool(f.view->rows()[0]->props().onEdit), !multiple);
    QCOMPARE(f.view->archivedLink() != nullptr, !multiple);
    QVERIFY(!f.view->editor());
}

void TestProjectListView::clearButtonKeepsTheRows()
{
    ListFixture f;
    XButton* clear = f.view->searchField()->clearButton();
    QVERIFY(!clear->isVisible());
    // "wr" is found in Writing alone, which makes the filtered list easy to tell from the full
    // one.
    f.type(u"wr"_qs);
    QVERIFY(clear->isVisible());
    click(clear);
    QCOMPARE(f.line()->text(), QString());
    QVERIFY(!clear->isVisible());
    // Clearing runs no search: the filtered rows stay until the next edit.
    QCOMPARE(f.rows(), QStringList{u"Writing*"_qs});
    // The field really is empty by now: had "wr" been left in it, the search would be for "wrc"
    // and find nothing instead of Coding.
    f.type(u"c"_qs);
    QCOMPARE(f.rows(), QStringList{u"Coding*"_qs});
}

void TestProjectListView::archivedSection()
{
    ListFixture f;
    QVERIFY(f.view->archivedRows().isEmpty());
    click(f.view->archivedLink());
    // The link is gone once the section is open, so archivedLink() is null from here on and must
    // not be clicked again.
    QVERIFY(!f.view->archivedLink());
    QCOMPARE(f.view->archivedRows().size(), 1);
    ProjectListItem* old = f.view->archivedRows().first();
    QCOMPARE(old->props().project.id, u"O"_qs);
    QVERIFY(old->isVisible());
    // A click anywhere on an archived row edits it.
    click(old, QPoint(40, old->rect().center().y()));
    QVERIFY(f.view->editor());
    QCOMPARE(f.view->model().intent(), ProjectListIntent::Edit);
    QCOMPARE(f.view->editor()->nameField()->text(), u"Old"_qs);
    // A republished list keeps the section open.
    f.store.projectService->invalidateNow();
    // 60 ms is just past the 50 ms after which the service publishes a change.
    f.advance(60ms);
    QCOMPARE(f.view->archivedRows().size(), 1);
}

void TestProjectListView::editorSavedAndCancelled_data()
{
    QTest::addColumn<bool>("adding");
    QTest::addColumn<bool>("save");
    QTest::addColumn<QStringList>("rows");
    // Empty means that the service's current category must be the one it was before the editor
    // opened.
    QTest::addColumn<QString>("current");
    // A saved new category goes to the end and becomes the service's current one. The highlight
    // stays on Reading all the same: the highlighted row and the current category are two
    // different things.
    QTest::newRow("add, saved") << true << true
                                << QStringList{u"Reading*"_qs, u"Coding"_qs, u"Writing"_qs, u"Knitting"_qs}
                                << u"Knitting"_qs;
    QTest::newRow("add, cancelled") << true << false
                                    << QStringList{u"Reading*"_qs, u"Coding"_qs, u"Writing"_qs} << QString();
    // A saved edit keeps its place in the list and, like a new category, becomes the current one.
    QTest::newRow("edit, saved") << false << true
                                 << QStringList{u"Reading*"_qs, u"Knitting"_qs, u"Writing"_qs}
                                 << u"Knitting"_qs;
    QTest::newRow("edit, cancelled") << false << false
                                     << QStringList{u"Reading*"_qs, u"Coding"_qs, u"Writing"_qs} << QString();
}

void TestProjectListView::editorSavedAndCancelled()
{
    QFETCH(bool, adding);
    QFETCH(bool, save);
    QFETCH(QStringList, rows);
    QFETCH(QString, current);
    ListFixture f;
    // Read before anything is clicked, because a save changes the current category and the
    // cancelled cases compare against the earlier one.
    const QString before = f.store.projectService->activeProject().title;
    if (adding) {
        click(f.view->bottomButton());
    } else {
        ProjectListItem* coding = f.view->rows()[1];
        // The target is worked out from the row's own width and props, so the click follows the
        // layout instead of relying on fixed numbers.
        const QRectF edit = ProjectListItem::geometry(coding->width(), coding->props()).edit;
        // "$edit" is a target of its own over the row.
        QWidget* target = coding->childAt(edit.center().toPoint());
        QVERIFY(target);
        click(target);
    }
    // Lets everything the click set going within half a second finish on both clocks before the
    // editor is used. The same wait follows the closing click, after which editor() must be null.
    f.advance(500ms);
    EditProject* editor = f.view->editor();
    QVERIFY(editor);
    QCOMPARE(f.view->model().intent(), adding ? ProjectListIntent::Add : ProjectListIntent::Edit);
    // Typing then replaces the name. Without the selection, an edit of Coding would add the new
    // text to the old name.
    editor->nameField()->selectAll();
    QTest::keyClicks(editor->nameField(), u"Knitting"_qs);
    click(editor->control(save ? u"save"_qs : u"close"_qs));
    f.advance(500ms);
    // Closing must also clear the category the model was editing, whether the editor was saved or
    // cancelled.
    QVERIFY(!f.view->model().originalProjectEdited());
    QVERIFY(!f.view->editor());
    QCOMPARE(f.rows(), rows);
    QCOMPARE(f.store.projectService->activeProject().title, current.isEmpty() ? before : current);
}

void TestProjectListView::republishedListReplacesTheSearch_data()
{
    QTest::addColumn<bool>("disableAnimation");
    QTest::addColumn<double>("opacityOnArrival"); // -1: on its way from 0 to 1
    QTest::newRow("animated") << false << -1.0;
    QTest::newRow("animation off") << true << 1.0;
}

void TestProjectListView::republishedListReplacesTheSearch()
{
    QFETCH(bool, disableAnimation);
    QFETCH(double, opacityOnArrival);
    ListFixture f;
    f.store.appState.setDisableAnimation(disableAnimation);
    f.type(u"wr"_qs);
    QCOMPARE(f.rows(), QStringList{u"Writing*"_qs});
    QList<Project> more = standardCategories();
    // 12288 is three steps of 4096, which places Sketching after Writing at 8192.
    more << category(u"S"_qs, u"Sketching"_qs, 12288);
    f.store.projectService->setProjects(more);
    // The service publishes 50 ms after the change; the rows then fade in over 0.15 s.
    f.store.appStateFixture.scheduler.advance(50ms);
    // The two clocks are moved one by one to stop inside the fade: 70 ms of its 150 ms have
    // passed, so the opacity must lie strictly between 0 and 1. With animation off it is 1 at
    // once.
    f.scheduler.advance(70ms);
    QCOMPARE(f.rows(), (QStringList{u"Reading*"_qs, u"Coding"_qs, u"Writing"_qs, u"Sketching"_qs}));
    if (opacityOnArrival < 0)
        QVERIFY2(f.view->rowsOpacity() > 0 && f.view->rowsOpacity() < 1,
                 qPrintable(QString::number(f.view->rowsOpacity())));
    else
        QCOMPARE(f.view->rowsOpacity(), opacityOnArrival);
    // Together with the 70 ms this is 270 ms, well past the end of the fade.
    f.advance(200ms);
    QCOMPARE(f.view->rowsOpacity(), 1.0);
    // The field keeps what was typed.
    QCOMPARE(f.line()->text(), u"wr"_qs);
}

void TestProjectListView::leavingEmptiesTheRowsAndComingBackRefillsThem()
{
    ListFixture f(true, {u"W"_qs});
    f.type(u"cod"_qs);
    // Coding is selected by the user on top of Writing, which came from the host. After the return
    // only Writing may be selected, so a kept selection would show up as "Coding+".
    click(f.view->rows()[0]);
    QCOMPARE(f.rows(), QStringList{u"Coding*+"_qs});
    f.view->hide();
    ui::flush();
    QVERIFY(f.rows().isEmpty());
    QCOMPARE(f.view->model().sortableList().selectedIndex(), -1);
    // Nothing followed while away.
    QList<Project> more = standardCategories();
    // A fourth category is published while the view is hidden. It must not bring rows back now,
    // but has to be there once the view is shown again.
    more << category(u"S"_qs, u"Sketching"_qs, 12288);
    f.store.projectService->setProjects(more);
    f.advance(60ms);
    QVERIFY(f.rows().isEmpty());
    // Back: every active category from the first, the selection the host handed in, and following again.
    f.view->show();
    ui::flush();
    QCOMPARE(f.rows(), (QStringList{u"Reading*"_qs, u"Coding"_qs, u"Writing+"_qs, u"Sketching"_qs}));
    // Going back from four categories to three shows that the view follows the service again and
    // did not just read the list once on being shown.
    f.store.projectService->setProjects(standardCategories());
    f.advance(60ms);
    QCOMPARE(f.rows().size(), 3);
}

void TestProjectListView::rowsAreKeptAsTheListChanges()
{
    ListFixture f;
    // These pointers are compared further down, so the test is about the row widgets themselves
    // and not only their titles.
    const QList<ProjectListItem*> first = f.view->rows();
    f.type(u"wr"_qs);
    QCOMPARE(f.view->rows(), QList<ProjectListItem*>{first[2]});
    // The filtered-out row is hidden, not deleted; otherwise `first` would hold dangling pointers
    // and typing would build rows anew.
    QVERIFY(!first[0]->isVisible());
    f.key(Qt::Key_Backspace);
    // Deleting the two letters is an edit, unlike the clear button, so the empty search runs and
    // brings all rows back.
    f.key(Qt::Key_Backspace);
    QCOMPARE(f.view->rows(), first);
    // Renamed and reordered by the service: the same rows, in the new order, top to bottom.
    QList<Project> changed = standardCategories();
    // The orders are now 4096 for the renamed Coding, 8192 for Writing and 10000 for Reading,
    // hence the order of rows expected below.
    changed[0].order = 10000;
    changed[1].title = u"Knitting"_qs;
    f.store.projectService->setProjects(changed);
    f.advance(300ms);
    QCOMPARE(f.rows(), (QStringList{u"Knitting*"_qs, u"Writing"_qs, u"Reading"_qs}));
    QCOMPARE(f.view->rows(), (QList<ProjectListItem*>{first[1], first[2], first[0]}));
    QVERIFY(first[1]->y() < first[2]->y() && first[2]->y() < first[0]->y());
    // A category gone from the list takes its row with it.
    const QPointer<ProjectListItem> writing = first[2];
    // Index 2 is Writing here: `changed` keeps the order in which it was written, not the one on
    // screen.
    changed.removeAt(2);
    f.store.projectService->setProjects(changed);
    f.advance(300ms);
    // An object given to deleteLater() dies only when its deferred delete is delivered. This
    // delivers it, so the check below does not depend on an event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(f.view->rows().size(), 2);
    QVERIFY(!writing);
}

void TestProjectListView::aLongListMakesOnlyTheRowsNearTheScreen()
{
    ListFixture f;
    QList<Project> many;
    for (int i = 0; i < 200; ++i)
        many << category(u"c%1"_qs.arg(i), u"Category %1"_qs.arg(i), i * 4096.0);
    f.store.projectService->setProjects(many);
    f.advance(300ms);
    // rows() has one entry for each category, null where no widget was made, so the size alone
    // does not tell how many rows exist.
    const auto made = [&f] {
        return std::count_if(f.view->rows().begin(), f.view->rows().end(),
                             [](const ProjectListItem* row) { return row != nullptr; });
    };
    QCOMPARE(f.view->rows().size(), 200);
    // The sheet shows about a dozen rows; one more screen below is made ahead.
    QVERIFY2(made() > 10 && made() < 50, qPrintable(QString::number(made())));
    QVERIFY(!f.view->rows().last());
    auto* scroll = f.view->findChild<QScrollArea*>();
    QVERIFY(scroll);
    // Jumps straight to the end, past rows that were never made, so the last row has to be made on
    // arrival.
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    ui::flush();
    ProjectListItem* last = f.view->rows().last();
    QVERIFY(last);
    QVERIFY(last->isVisible());
    // The last row sits at its index times the row height, even though many rows above it have no
    // widget. Were only the made rows counted, it would stand too high.
    QCOMPARE(last->y(), 199 * int(ProjectListItem::height));
    // The first row was made earlier and is kept but hidden once it is far from the screen.
    QVERIFY(!f.view->rows().first()->isVisible());
    click(last);
    QCOMPARE(f.picks, QStringList{u"c199"_qs});
}

void TestProjectListView::dragAndDrop_data()
{
    QTest::addColumn<int>("from"); // -1: text dragged in from another application
    QTest::addColumn<int>("over");
    QTest::addColumn<QString>("indicators");
    // After the drop and the service's republication: the highlight follows the moved category.
    QTest::addColumn<QStringList>("rows");
    // Writing goes up from 2 to 0, so the bar is on the top edge of Reading and the drop puts it
    // before Reading.
    QTest::newRow("moving up: top edge of the target")
        << 2 << 0 << u"^--"_qs << QStringList{u"Writing*"_qs, u"Reading"_qs, u"Coding"_qs};
    // Reading goes down from 0 to 1, so the bar is on the bottom edge of Coding and the drop puts
    // it after Coding.
    QTest::newRow("moving down: bottom edge of the target")
        << 0 << 1 << u"-v-"_qs << QStringList{u"Coding"_qs, u"Reading*"_qs, u"Writing"_qs};
    QTest::newRow("over the dragged row: never marked")
        << 1 << 1 << u"---"_qs << QStringList{u"Reading"_qs, u"Coding*"_qs, u"Writing"_qs};
    // With no dragged row the bar takes the bottom edge. The drop leaves order and titles alone
    // and only moves the highlight to Coding, the row it landed on.
    QTest::newRow("text from elsewhere: bottom edge, nothing renamed or added")
        << -1 << 1 << u"-v-"_qs << QStringList{u"Reading"_qs, u"Coding*"_qs, u"Writing"_qs};
}

void TestProjectListView::dragAndDrop()
{
    QFETCH(int, from);
    QFETCH(int, over);
    QFETCH(QString, indicators);
    QFETCH(QStringList, rows);
    ListFixture f;
    const QColor accent = ui::color(f.theme.theme->activeColor(), f.view);
    const SortableList<Project>& list = f.view->model().sortableList();
    // The fetched column `indicators` hides the function of the same name in this test, hence the
    // `::`. Before a drag no row holds a bar at all, so the rows read "..." and not "---".
    QCOMPARE(::indicators(f.view->rows(), accent), u"..."_qs);
    // Kept for the whole test because the enter and drop events point to it without owning it.
    std::unique_ptr<QMimeData> data = std::make_unique<QMimeData>();
    if (from >= 0) {
        startDrag(f.view->rows()[from]);
        QCOMPARE(list.dragIndex(), from);
        QCOMPARE(list.dragItem()->id, f.view->rows()[from]->props().project.id);
        // What the drag carries: the title, as plain text.
        data = f.view->dragData(f.view->rows()[from]);
        QCOMPARE(data->text(), f.view->rows()[from]->props().project.title);
        QVERIFY(!data->hasHtml());
    } else {
        // The markup is there to be taken literally: nothing from the dropped text may end up in a
        // title.
        data->setText(u"<b>Dropped</b> from another application"_qs);
    }
    QVERIFY(dragEnter(f.view->rows()[over], *data));
    QCOMPARE(::indicators(f.view->rows(), accent), indicators);
    // Taken just before the drop, so that only what the drop itself records is counted.
    const int logged = f.store.logSize();
    QDropEvent drop(QPointF(10, 10), Qt::MoveAction, data.get(), Qt::LeftButton, {});
    QApplication::sendEvent(f.view->rows()[over], &drop);
    QVERIFY(drop.isAccepted());
    ui::flush();
    QCOMPARE(::indicators(f.view->rows(), accent), u"..."_qs);
    // A drop on the dragged row itself records nothing. The others record one entry, the outside
    // text too, since its -1 differs from the target's 1.
    QCOMPARE(f.store.logSize() - logged, from == over ? 0 : 1);
    // The rows never move by themselves: the new order is the list the service republishes.
    f.advance(300ms);
    QCOMPARE(f.rows(), rows);
    QCOMPARE(f.view->archivedRows().size(), 0);
}

void TestProjectListView::leavingARowHidesTheIndicator()
{
    ListFixture f;
    const QColor accent = ui::color(f.theme.theme->activeColor(), f.view);
    startDrag(f.view->rows()[0]);
    QMimeData data;
    data.setText(u"Reading"_qs);
    // Row 0 was dragged and row 2 lies below it, so the bar is on the bottom edge of Writing.
    QVERIFY(dragEnter(f.view->rows()[2], data));
    QCOMPARE(indicators(f.view->rows(), accent), u"--v"_qs);
    QDragLeaveEvent leave;
    QApplication::sendEvent(f.view->rows()[2], &leave);
    ui::flush();
    QCOMPARE(indicators(f.view->rows(), accent), u"..."_qs);
    // Released outside: nothing recorded, the rows as they were.
    const int logged = f.store.logSize();
    f.advance(300ms);
    QCOMPARE(f.store.logSize(), logged);
    // Archived rows take no drop.
    click(f.view->archivedLink());
    QVERIFY(!dragEnter(f.view->archivedRows()[0], data));
}

void TestProjectListView::screenshots()
{
    {
        ListFixture f;
        saveScreenshots(f.window, u"single"_qs);
        f.type(u"ing"_qs);
        saveScreenshots(f.window, u"search"_qs);
    }
    {
        // Coding comes selected from the host, so the picture shows a selected row next to the
        // highlighted one.
        ListFixture f(true, {u"C"_qs});
        saveScreenshots(f.window, u"multiple"_qs);
    }
    {
        ListFixture f;
        click(f.view->archivedLink());
        f.advance(500ms);
        saveScreenshots(f.window, u"archived"_qs);
        click(f.view->bottomButton());
        f.advance(500ms);
        QVERIFY(f.view->editor());
        saveScreenshots(f.window, u"editor"_qs);
    }
    // The same two moves as the first cases of dragAndDrop, one for each edge the bar can take.
    for (const auto& [from, over, name] :
         {std::tuple{2, 0, u"drag-up"_qs}, std::tuple{0, 1, u"drag-down"_qs}}) {
        ListFixture f;
        startDrag(f.view->rows()[from]);
        QMimeData data;
        data.setText(f.view->rows()[from]->props().project.title);
        QVERIFY(dragEnter(f.view->rows()[over], data));
        // Taken between entering and dropping, the only time the bar is on screen. `data` is still
        // alive here.
        saveScreenshots(f.window, name);
    }
}

QTEST_MAIN(TestProjectListView)
#include "test_projectlistview.moc"
