// The category list's rules over the real category service, store and event log in a temporary folder, on
// virtual time: rows, search, keys, multiple pick, and what saving and archiving commit and make current.
#include "app/growth/types/Instrumentable.h"
#include "app/preferences/ProjectListModel.h"
#include "app/sync/CommitFixture.h"

#include <QTest>

using namespace kairu;
using namespace kairu::test;
using namespace std::chrono_literals;

Q_DECLARE_METATYPE(kairu::ProjectListIntent)

namespace {

Project category(const QString& id, const QString& title, std::optional<double> order,
                 ProjectStatus status = ProjectStatus::active)
{
    // The colour is the same for every stored category and differs from the one a new category
    // starts with, which addDuringSearchFollowsTheLastRowShown checks.
    return Project{id, title, order, status, ColorHash::three};
}

// Reading (0), Coding (4096), Writing (8192), and Old, archived.
QList<Project> standardCategories()
{
    // Old has order 1, between Reading at 0 and Coding at 4096. If the archived status were
    // ignored, it would turn up as the second row and not unnoticed at the end.
    return {category(u"R"_qs, u"Reading"_qs, 0), category(u"C"_qs, u"Coding"_qs, 4096),
            category(u"W"_qs, u"Writing"_qs, 8192), category(u"O"_qs, u"Old"_qs, 1, ProjectStatus::archived)};
}

// W, X, Y and Z at `orders`, with "Old" archived at 1.05 among them.
QList<Project> wxyz(const QList<std::optional<double>>& orders)
{
    // Ids double as titles, so expected rows and written orders read alike. `orders` has to hold
    // at least four entries, one for each id, since it is indexed without a check.
    QList<Project> list;
    const QStringList ids{u"W"_qs, u"X"_qs, u"Y"_qs, u"Z"_qs};
    for (qsizetype i = 0; i < ids.size(); ++i)
        list << category(ids[i], ids[i], orders[i]);
    list << category(u"O"_qs, u"Old"_qs, 1.05, ProjectStatus::archived);
    return list;
}

// "Y:-4096" for each category a reorder writes, in the event's order.
QStringList written(const QList<OptionalProject>& projects)
{
    // Turns an event into short strings so that a whole reorder compares in one step. A project
    // carrying a title, status or colour adds a line of its own, which makes the comparison fail
    // even when the orders are right.
    QStringList out;
    for (const OptionalProject& project : projects) {
        // A reorder carries the order alone.
        if (project.title || project.status || project.hexColor)
            out << u"more than the order"_qs;
        out << project.id + u':' + (project.order ? QString::number(*project.order) : u"none"_qs);
    }
    return out;
}

// The model over `CommitFixture`'s store holding `categories`; picks are written down.
struct ListFixture
{
    // The callbacks capture `this`, so a fixture has to stay where it was built. The model is
    // declared last and therefore destroyed first, while the service, repository and
    // instrumentation it was given still exist.
    explicit ListFixture(const QList<Project>& categories = standardCategories(), bool multiple = false,
                         QSet<QString> initialSelection = {})
    {
        store.projectService->setProjects(categories);
        // Comes before the model is built and told it has appeared, so that the tests can read the
        // rows straight away, without advancing the virtual clock first.
        store.projectService->invalidateNow();
        ProjectListModel::Props props;
        props.onClick = [this](const Project& project) { picks << project.id; };
        if (multiple)
            props.onMultiClick = [this](const QList<Project>& projects) {
                // Writes the pick as one string with the ids sorted, because the order in which a
                // selection is handed over is not part of what the tests claim. The "done" prefix
                // sets it apart from single picks and makes an empty selection visible.
                QStringList ids;
                for (const Project& project : projects)
                    ids << project.id;
                ids.sort();
                picks << u"done "_qs + ids.join(u',');
            };
        props.initialSelection = std::move(initialSelection);
        // Setting onMultiClick or leaving it out is what decides between multiple and single pick,
        // so the props have to be complete before the model gets them.
        model = std::make_unique<ProjectListModel>(*store.projectService, store.repository, instr, props);
        model->handleOnAppear();
    }

    QStringList rows() const
    {
        QStringList titles;
        for (const Project& project : model->sortableList().items())
            titles << project.title;
        return titles;
    }
    // This is an index into the rows shown. It can be -1, or lie past the last row after a search,
    // so it is not a valid row by itself.
    int highlight() const { return model->sortableList().selectedIndex(); }
    // Lets the service republish its lists.
    void republish() { store.appStateFixture.scheduler.advance(60ms); }

    CommitFixture store;
    RecordingInstrumentation instr;
    QStringList picks;
    std::unique_ptr<ProjectListModel> model;
};

} // namespace

// Each test drives the model as the view would, through clicks, keys, search text and drag steps,
// then reads the outcome in three places: the rows shown, the event log with the stored
// categories, and the current category. Changes reach the rows when the service republishes, so
// tests that look at rows after a commit call republish() first.
class TestProjectListModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void noCategories();
    void search_data();
    void search();
    void highlightKeepsItsPlace();
    void keys_data();
    void keys();
    void addDuringSearchFollowsTheLastRowShown();
    void save_data();
    void save();
    void archive_data();
    void archive();
    void multiplePick();
    void republishedListReplacesSearch();
    void dragStates_data();
    void dragStates();
    void reorder_data();
    void reorder();
};

void TestProjectListModel::noCategories()
{
    ListFixture f({});
    QVERIFY(f.rows().isEmpty());
    QVERIFY(!f.model->sortableList().getSelectedItem());
    // False means the key was not taken. With no row under the highlight, Return must neither pick
    // nor claim the key.
    QVERIFY(!f.model->handleKey(Qt::Key_Return));
    QVERIFY(f.picks.isEmpty());
    // A new category still comes, first in the list.
    f.model->handleBottomButton();
    QCOMPARE(f.model->intent(), ProjectListIntent::Add);
    QVERIFY(f.model->originalProjectEdited());
    // Takes a copy before saving, because save() clears the edited project and the id is still
    // needed for the lookup.
    Project saved = *f.model->originalProjectEdited();
    saved.title = u"First"_qs;
    f.model->save(saved);
    // With no last row to follow, the order starts at 0 and not at a step of 4096.
    QCOMPARE(f.store.categoryById(saved.id)->order, std::optional(0.0));
}

void TestProjectListModel::search_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("empty: every active category")
        << QString() << QStringList{u"Reading"_qs, u"Coding"_qs, u"Writing"_qs};
    QTest::newRow("part of titles, in order")
        << u"ing"_qs << QStringList{u"Reading"_qs, u"Coding"_qs, u"Writing"_qs};
    QTest::newRow("letter case aside") << u"wRI"_qs << QStringList{u"Writing"_qs};
    QTest::newRow("titles only, not ids") << u"W"_qs << QStringList{u"Writing"_qs};
    // "old" would match the title Old with letter case aside, so the empty result comes from the
    // archived status and not from the text.
    QTest::newRow("archived never match") << u"old"_qs << QStringList{};
    QTest::newRow("nothing matches") << u"zzz"_qs << QStringList{};
}

void TestProjectListModel::search()
{
    QFETCH(QString, text);
    QFETCH(QStringList, rows);
    ListFixture f;
    f.model->handleSearchCategories(text);
    QCOMPARE(f.rows(), rows);
    // Return picks the highlighted row, and only when there is one.
    QCOMPARE(f.model->handleKey(Qt::Key_Return), !rows.isEmpty());
    QCOMPARE(f.picks.size(), rows.isEmpty() ? 0 : 1);
}

void TestProjectListModel::highlightKeepsItsPlace()
{
    // The highlight is an index and not a category. Two presses of Down put it on 2; searching "i"
    // still matches all three titles and leaves it there, while "cod" leaves one row and the index
    // 2 points past it.
    ListFixture f;
    QCOMPARE(f.highlight(), 0);
    f.model->handleSearchCategories(u"ing"_qs);
    QCOMPARE(f.highlight(), 0);
    QVERIFY(f.model->handleKey(Qt::Key_Down));
    QVERIFY(f.model->handleKey(Qt::Key_Down));
    f.model->handleSearchCategories(u"i"_qs);
    QCOMPARE(f.highlight(), 2);
    // Fewer rows than the highlight: it stays, and Return has nothing to pick.
    f.model->handleSearchCategories(u"cod"_qs);
    QCOMPARE(f.highlight(), 2);
    QVERIFY(!f.model->handleKey(Qt::Key_Return));
}

void TestProjectListModel::keys_data()
{
    QTest::addColumn<QList<int>>("keys");
    // One answer per key: true when the list took it, false when it is left to the search field.
    QTest::addColumn<QList<bool>>("taken");
    QTest::addColumn<int>("highlight");
    QTest::addColumn<QStringList>("picks");
    QTest::newRow("down twice, return") << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}
                                        << QList<bool>{true, true, true} << 2 << QStringList{u"W"_qs};
    QTest::newRow("down past the last wraps to the first")
        << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down} << QList<bool>{true, true, true} << 0
        << QStringList{};
    // Up from row 0 goes to -1, no highlight, and the next Up goes to the last row, 2. Down has no
    // such stop: from row 2 it goes straight to 0.
    QTest::newRow("up from the first: none, then the last")
        << QList<int>{Qt::Key_Up, Qt::Key_Up, Qt::Key_Return} << QList<bool>{true, true, true} << 2
        << QStringList{u"W"_qs};
    QTest::newRow("tab, escape, backspace are the field's")
        << QList<int>{Qt::Key_Tab, Qt::Key_Escape, Qt::Key_Backspace} << QList<bool>{false, false, false} << 0
        << QStringList{};
}

void TestProjectListModel::keys()
{
    QFETCH(QList<int>, keys);
    QFETCH(QList<bool>, taken);
    QFETCH(int, highlight);
    QFETCH(QStringList, picks);
    ListFixture f;
    // Collects each answer and compares the whole list afterwards, so a failure shows up in the
    // sequence and not just in the end state.
    QList<bool> answers;
    for (const int key : keys)
        answers << f.model->handleKey(key);
    QCOMPARE(answers, taken);
    QCOMPARE(f.highlight(), highlight);
    QCOMPARE(f.picks, picks);
}

void TestProjectListModel::addDuringSearchFollowsTheLastRowShown()
{
    ListFixture f;
    // Leaves Reading as the only row, which makes "last row shown" and "last category" two
    // different things: 0 + 4096 gives 4096, while following Writing would give 12288.
    f.model->handleSearchCategories(u"read"_qs);
    f.model->handleBottomButton();
    // The new category has its id before it is saved, and save() keeps it, so the test can look
    // the stored one up by this id. Its order is still unset; the model works it out while saving.
    const Project fresh = *f.model->originalProjectEdited();
    QVERIFY(!fresh.id.isEmpty());
    QCOMPARE(fresh.title, QString());
    QCOMPARE(fresh.order, std::nullopt);
    QVERIFY(fresh.status == ProjectStatus::active);
    QCOMPARE(fresh.hexColor, ColorHash(ColorHash::one));
    Project saved = fresh;
    saved.title = u"Research"_qs;
    f.model->save(saved);
    // After Reading (0), the last row shown, not after Writing (8192).
    QCOMPARE(f.store.categoryById(fresh.id)->order, std::optional(4096.0));
    QCOMPARE(f.store.log().last().payload.type(), u"ADD_PROJECT"_qs);
    // Exactly one usage event, so opening the form with the bottom button reports nothing by
    // itself.
    QCOMPARE(f.instr.events.size(), 1);
    QVERIFY(f.instr.events.first().first == UsageInstrumentation::EventName::AddCategory);
    QCOMPARE(f.instr.events.first().second, (QVariantMap{{u"source"_qs, u"AddCategoryForm"_qs}}));
    // Current as the editor handed it over, without the order it was stored with.
    QCOMPARE(f.store.projectService->activeProject(), saved);
    QVERIFY(!f.model->originalProjectEdited());
}

void TestProjectListModel::save_data()
{
    QTest::addColumn<Project>("original");
    QTest::addColumn<QString>("newTitle");
    QTest::addColumn<bool>("becomesCurrent");
    QTest::addColumn<QString>("status"); // of the usage event
    QTest::newRow("an active one becomes current")
        << standardCategories()[1] << u"Code"_qs << true << u"active"_qs;
    QTest::newRow("an archived one leaves the current alone")
        << standardCategories()[3] << u"Older"_qs << false << u"archived"_qs;
}

void TestProjectListModel::save()
{
    QFETCH(Project, original);
    QFETCH(QString, newTitle);
    QFETCH(bool, becomesCurrent);
    QFETCH(QString, status);
    ListFixture f;
    // Reading is made current first and is edited in neither row. Afterwards a current category of
    // C shows that the edit took over, and R shows that it did not.
    f.store.projectService->setActiveProject(standardCategories()[0]);
    // Handing over the original sets the intent to Edit, which is what makes the same save()
    // commit EDIT_PROJECT here and ADD_PROJECT after the bottom button.
    f.model->handleEditProject(original);
    QCOMPARE(f.model->intent(), ProjectListIntent::Edit);
    Project saved = original;
    saved.title = newTitle;
    f.model->save(saved);
    QCOMPARE(f.store.categoryById(original.id)->title, newTitle);
    QCOMPARE(f.store.log().last().payload.type(), u"EDIT_PROJECT"_qs);
    QVERIFY(f.instr.events.first().first == UsageInstrumentation::EventName::EditCategory);
    QCOMPARE(f.instr.events.first().second, (QVariantMap{{u"status"_qs, status}}));
    QCOMPARE(f.store.projectService->activeProject().id, becomesCurrent ? original.id : u"R"_qs);
    // An empty edited project is how the model says that the editor has closed.
    QVERIFY(!f.model->originalProjectEdited());
}

void TestProjectListModel::archive_data()
{
    QTest::addColumn<QList<Project>>("categories");
    QTest::addColumn<QString>("changed"); // its status is flipped
    QTest::addColumn<QString>("current"); // afterwards
    QTest::newRow("archiving the first: the next becomes current")
        << standardCategories() << u"R"_qs << u"C"_qs;
    // Tells "the first active category" apart from "a neighbour": W follows C, yet the current
    // category becomes R.
    QTest::newRow("archiving a later one: the first") << standardCategories() << u"W"_qs << u"R"_qs;
    // The unarchived category does not become current itself. Old returns at order 1, behind
    // Reading at 0, so Reading is the first active one.
    QTest::newRow("unarchiving: the first active") << standardCategories() << u"O"_qs << u"R"_qs;
    QTest::newRow("none left: the default category")
        << QList<Project>{category(u"R"_qs, u"Reading"_qs, 0)} << u"R"_qs << QString();
}

void TestProjectListModel::archive()
{
    QFETCH(QList<Project>, categories);
    QFETCH(QString, changed);
    QFETCH(QString, current);
    ListFixture f(categories);
    const Project original = *f.store.categoryById(changed);
    // Makes the category about to change the current one, even where it is archived, so that every
    // row has to move the current category away from it.
    f.store.projectService->setActiveProject(original);
    f.model->handleEditProject(original);
    Project flipped = original;
    // The caller flips the status and archive() commits what it is given. Flipping inside the
    // model as well would bring the old status back.
    flipped.status =
        original.status == ProjectStatus::active ? ProjectStatus::archived : ProjectStatus::active;
    f.model->archive(flipped);
    QVERIFY(f.store.categoryById(changed)->status == flipped.status);
    QCOMPARE(f.store.projectService->activeProject().id, current);
    // The usage event carries the status after the change, not the one the category had when the
    // editor opened.
    QCOMPARE(f.instr.events.first().second.value(u"status"_qs).toString(), toString(flipped.status));
    // The service's own republishing keeps it: a category a picker offers.
    f.republish();
    QCOMPARE(f.store.projectService->activeProject().id, current);
    QVERIFY(!f.model->originalProjectEdited());
}

void TestProjectListModel::multiplePick()
{
    // Starts with two ids that have no row: O is archived and "gone" belongs to no category. Both
    // have to survive the clicks, since only ids with a row can be toggled.
    ListFixture f(standardCategories(), true, {u"O"_qs, u"gone"_qs});
    // Writing is neither clicked nor selected at the start, so a W in the result can only stand
    // for the unknown id.
    f.store.projectService->setActiveProject(standardCategories()[2]);
    QVERIFY(f.model->isMultiplePick());
    QVERIFY(!f.model->hasArchivedSection()); // even with an archived category
    // A click and Return toggle rows; nothing is handed on before "done".
    f.model->clickRow(standardCategories()[0]);
    // The highlight is still on row 0, so Return toggles Reading off again after the click has put
    // it on. That is why R is absent from the result below.
    QVERIFY(f.model->handleKey(Qt::Key_Return));
    QVERIFY(f.picks.isEmpty());
    f.model->clickRow(standardCategories()[1]);
    f.model->handleBottomButton();
    // The archived id comes back as itself, the unknown one as the current category.
    QCOMPARE(f.picks, QStringList{u"done C,O,W"_qs});

    // Pressing "done" with nothing selected still calls back, with an empty list, so a caller can
    // tell a cleared selection from no answer.
    ListFixture none(standardCategories(), true);
    none.model->handleBottomButton();
    QCOMPARE(none.picks, QStringList{u"done "_qs});

    // Without onMultiClick a click hands the category on at once and leaves no selection behind.
    ListFixture single;
    QVERIFY(single.model->hasArchivedSection());
    single.model->clickRow(standardCategories()[1]);
    QCOMPARE(single.picks, QStringList{u"C"_qs});
    QVERIFY(single.model->selectedProject().isEmpty());
}

void TestProjectListModel::republishedListReplacesSearch()
{
    ListFixture f;
    f.model->handleSearchCategories(u"read"_qs);
    QCOMPARE(f.rows(), QStringList{u"Reading"_qs});
    // Goes to the repository directly, so the new category reaches the model only through the
    // service's republished list. Its order of 100 puts it between Reading at 0 and Coding at
    // 4096.
    QVERIFY(f.store.repository.addProject(category(u"N"_qs, u"Notes"_qs, 100)));
    f.republish();
    // The republished list replaces the rows wholesale, so the search for "read" no longer narrows
    // them.
    QCOMPARE(f.rows(), (QStringList{u"Reading"_qs, u"Notes"_qs, u"Coding"_qs, u"Writing"_qs}));
    QCOMPARE(f.highlight(), 0);
    // Once gone from the screen, the list stops following.
    f.model->handleOnDisappear();
    QVERIFY(f.store.repository.addProject(category(u"M"_qs, u"More"_qs, 200)));
    f.republish();
    // The fifth category is stored, but the model keeps the four rows it had when it disappeared.
    QCOMPARE(f.rows().size(), 4);
}

void TestProjectListModel::dragStates_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("state"); // state, drag index, drop index, dragged id
    QTest::addColumn<int>("events");
    QTest::newRow("created") << QStringList{} << u"Idle -1 -1 -"_qs << 0;
    QTest::newRow("drag start") << QStringList{u"start 1"_qs} << u"Dragging 1 -1 C"_qs << 0;
    // The index is kept as given even when no row has it. Only the dragged item shows that there
    // was nothing to pick up.
    QTest::newRow("drag start past the rows") << QStringList{u"start 7"_qs} << u"Dragging 7 -1 -"_qs << 0;
    QTest::newRow("enter") << QStringList{u"start 1"_qs, u"enter 2"_qs} << u"Dragging 1 2 C"_qs << 0;
    // Leaving a row ends the dragging state but clears nothing, so entering another row can still
    // continue the same drag with C from row 1.
    QTest::newRow("leave keeps the indices")
        << QStringList{u"start 1"_qs, u"enter 2"_qs, u"leave"_qs} << u"Idle 1 2 C"_qs << 0;
    // Only a performed drop commits an event, and it clears the item as well as both indices. A
    // plain reset, in the next row, leaves the item in place.
    QTest::newRow("drop") << QStringList{u"start 1"_qs, u"enter 2"_qs, u"drop"_qs} << u"Idle -1 -1 -"_qs << 1;
    QTest::newRow("reset keeps the dragged item")
        << QStringList{u"start 1"_qs, u"enter 2"_qs, u"reset"_qs} << u"Idle -1 -1 C"_qs << 0;
    QTest::newRow("released outside the rows")
        << QStringList{u"start 2"_qs, u"enter 0"_qs, u"leave"_qs} << u"Idle 2 0 W"_qs << 0;
    // An enter with no start before it comes from a drag the list did not begin. The list counts
    // as dragging, but with no source index and no item.
    QTest::newRow("text from elsewhere entering") << QStringList{u"enter 1"_qs} << u"Dragging -1 1 -"_qs << 0;
}

void TestProjectListModel::dragStates()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, state);
    QFETCH(int, events);
    ListFixture f;
    SortableList<Project>& list = f.model->sortableList();
    // Counts from here, so that events logged while the fixture was set up don't matter.
    const int logged = f.store.logSize();
    // Each step asks the list for a new delegate, so whatever a drag remembers has to live in the
    // list. "drop" uses the list's own drop index and therefore needs an "enter" before it.
    for (const QString& step : steps) {
        const QStringList words = step.split(u' ');
        if (words[0] == u"start")
            list.onDragStart(words[1].toInt());
        else if (words[0] == u"enter")
            list.dropDelegate(words[1].toInt()).dropEntered();
        else if (words[0] == u"leave")
            list.dropDelegate(0).dropExited();
        else if (words[0] == u"drop")
            QVERIFY(list.dropDelegate(list.dropIndex()).performDrop());
        else if (words[0] == u"reset")
            list.reset();
    }
    const QString now = u"%1 %2 %3 %4"_qs.arg(
        list.state() == SortableList<Project>::State::Idle ? u"Idle"_qs : u"Dragging"_qs,
        QString::number(list.dragIndex()), QString::number(list.dropIndex()),
        list.dragItem() ? list.dragItem()->id : u"-"_qs);
    QCOMPARE(now, state);
    QCOMPARE(f.store.logSize() - logged, events);
}

void TestProjectListModel::reorder_data()
{
    QTest::addColumn<QList<Project>>("categories");
    QTest::addColumn<QString>("search");
    QTest::addColumn<int>("from"); // -1: text dragged in from another application
    QTest::addColumn<int>("to");
    // The sentinel "absent" and an empty list mean different things: no event at all, against an
    // event that names no category.
    QTest::addColumn<QStringList>("written"); // absent: no event
    QTest::addColumn<QStringList>("rows");    // as republished
    const auto spaced = wxyz({0, 4096, 8192, 12288});
    // A front drop takes the first order less one step: 0 - 4096 = -4096. Only Y is written.
    QTest::newRow("to the front") << spaced << QString() << 2 << 0 << QStringList{u"Y:-4096"_qs}
                                  << QStringList{u"Y"_qs, u"W"_qs, u"X"_qs, u"Z"_qs};
    // An end drop takes the last order plus one step: 12288 + 4096 = 16384.
    QTest::newRow("to the end") << spaced << QString() << 0 << 3 << QStringList{u"W:16384"_qs}
                                << QStringList{u"X"_qs, u"Y"_qs, u"Z"_qs, u"W"_qs};
    // Dropping W on row 2 puts it behind Y, so its order is the middle of Y and Z: (8192 + 12288)
    // / 2 = 10240.
    QTest::newRow("moving down: after the target")
        << spaced << QString() << 0 << 2 << QStringList{u"W:10240"_qs}
        << QStringList{u"X"_qs, u"Y"_qs, u"W"_qs, u"Z"_qs};
    // Dropping Z on row 1 puts it ahead of X, so its order is the middle of W and X: (0 + 4096) /
    // 2 = 2048. The direction of the drag decides which side of the target is used.
    QTest::newRow("moving up: before the target")
        << spaced << QString() << 3 << 1 << QStringList{u"Z:2048"_qs}
        << QStringList{u"W"_qs, u"Z"_qs, u"X"_qs, u"Y"_qs};
    // The lower edge of what may still be split: X at 1 and Y at 1.25 give 1.125, and the other
    // categories keep their orders.
    QTest::newRow("a gap of exactly 0.25 is split")
        << wxyz({0, 1, 1.25, 2}) << QString() << 0 << 1 << QStringList{u"W:1.125"_qs}
        << QStringList{u"X"_qs, u"W"_qs, u"Y"_qs, u"Z"_qs};
    // X at 1 and Y at 1.1 are too close, so every row shown gets a new order in its new sequence,
    // from 0 in steps of 4096.
    QTest::newRow("a gap below 0.25 renumbers")
        << wxyz({0, 1, 1.1, 2}) << QString() << 0 << 1
        << QStringList{u"X:0"_qs, u"W:4096"_qs, u"Y:8192"_qs, u"Z:12288"_qs}
        << QStringList{u"X"_qs, u"W"_qs, u"Y"_qs, u"Z"_qs};
    // The dragged category lands where it was dropped; X, never touched, keeps its place before Y.
    QTest::newRow("renumbering across rows moves only the dragged one")
        << wxyz({0, 1, 2, 2.1}) << QString() << 0 << 2
        << QStringList{u"X:0"_qs, u"Y:4096"_qs, u"W:8192"_qs, u"Z:12288"_qs}
        << QStringList{u"X"_qs, u"Y"_qs, u"W"_qs, u"Z"_qs};
    // W has no order to subtract a step from, so a front drop can't work out a single value and
    // all four rows are numbered afresh.
    QTest::newRow("a first category without order renumbers")
        << wxyz({std::nullopt, 4096, 8192, 12288}) << QString() << 3 << 0
        << QStringList{u"Z:0"_qs, u"W:4096"_qs, u"X:8192"_qs, u"Y:12288"_qs}
        << QStringList{u"Z"_qs, u"W"_qs, u"X"_qs, u"Y"_qs};
    // W lands between X and Y, and Y has no order, so there is no middle to take. A missing order
    // on either side leads to the same renumbering as a narrow gap.
    QTest::newRow("a far neighbour without order renumbers")
        << wxyz({-8192, -4096, std::nullopt, 4096}) << QString() << 0 << 1
        << QStringList{u"X:0"_qs, u"W:4096"_qs, u"Y:8192"_qs, u"Z:12288"_qs}
        << QStringList{u"X"_qs, u"W"_qs, u"Y"_qs, u"Z"_qs};
    // No order would change, so nothing is committed, although the drop itself still reports
    // success.
    QTest::newRow("onto itself: nothing") << spaced << QString() << 1 << 1 << QStringList{u"absent"_qs}
                                          << QStringList{u"W"_qs, u"X"_qs, u"Y"_qs, u"Z"_qs};
    // With no dragged item there is nothing to move, yet the drop commits an edit with an empty
    // list, and the rows stay as they were.
    QTest::newRow("text from another application: an empty event")
        << spaced << QString() << -1 << 2 << QStringList{} << QStringList{u"W"_qs, u"X"_qs, u"Y"_qs, u"Z"_qs};
    // Only the rows shown take part: the renumber writes the matching categories alone, and the refresh
    // lists every category again.
    QList<Project> search = {category(u"A1"_qs, u"Alpha one"_qs, 0), category(u"B"_qs, u"Beta"_qs, 1),
                             category(u"A2"_qs, u"Alpha two"_qs, 1.1),
                             category(u"A3"_qs, u"Alpha three"_qs, 1.2)};
    // The rows shown are A1, A2 and A3. A1 lands between 1.1 and 1.2, a gap below 0.25, so these
    // three are renumbered. Beta is not written and keeps order 1, which places it after A2 at 0
    // and ahead of A1 at 4096 once all are listed.
    QTest::newRow("during a search") << search << u"alpha"_qs << 0 << 1
                                     << QStringList{u"A2:0"_qs, u"A1:4096"_qs, u"A3:8192"_qs}
                                     << QStringList{u"Alpha two"_qs, u"Beta"_qs, u"Alpha one"_qs,
                                                    u"Alpha three"_qs};
}

void TestProjectListModel::reorder()
{
    QFETCH(QList<Project>, categories);
    QFETCH(QString, search);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QStringList, written);
    QFETCH(QStringList, rows);
    ListFixture f(categories);
    if (!search.isEmpty())
        f.model->handleSearchCategories(search);
    SortableList<Project>& list = f.model->sortableList();
    // Taken after the fixture and the search are in place, so that the comparison counts only what
    // the drop itself adds.
    const QList<EventSource> before = f.store.log();
    if (from >= 0)
        list.onDragStart(from);
    // The enter has to come first, because it sets the drop index. With `from` at -1 it is also
    // the first the list hears of the drag.
    list.dropDelegate(to).dropEntered();
    QVERIFY(list.dropDelegate(to).performDrop());
    // The highlight goes to the drop row at once; the rows themselves wait for the service.
    QCOMPARE(f.highlight(), to);
    const QList<EventSource> log = f.store.log();
    // Checks the event count in both branches: a reorder is one EDIT_PROJECTS event however many
    // categories it renumbers, and none when nothing moved.
    if (written == QStringList{u"absent"_qs}) {
        QCOMPARE(log.size(), before.size());
    } else {
        QCOMPARE(log.size(), before.size() + 1);
        QCOMPARE(log.last().payload.type(), u"EDIT_PROJECTS"_qs);
        const ProjectType* edit = log.last().payload.project();
        // Both pointers are checked before use, since a payload of another kind gives null and the
        // comparison below would dereference it.
        QVERIFY(edit);
        const auto* projects = edit->get<ProjectType::EditProjects>();
        QVERIFY(projects);
        // The leading `::` reaches the helper function, which the fetched column of the same name
        // hides in this scope.
        QCOMPARE(::written(projects->projects), written);
    }
    // The commit alone leaves the rows as they were. The titles read below come from the orders
    // just written, sorted again by the service.
    f.republish();
    QStringList shown;
    for (const Project& project : list.items())
        shown << project.title;
    QCOMPARE(shown, rows);
    // The archived category keeps its order.
    if (const std::optional<Project> old = f.store.categoryById(u"O"_qs))
        QCOMPARE(old->order, std::optional(1.05));
}

QTEST_MAIN(TestProjectListModel)
#include "test_projectlistmodel.moc"
