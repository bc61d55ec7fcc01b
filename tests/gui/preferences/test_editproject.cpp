// The category editor over the real store and event log in a temporary folder: what each mode shows, what
// save, archive and copy hand on, the palette's marker, the alerts, and deletion with its sessions.
#include "app/growth/types/Instrumentable.h"
#include "app/model/Localization.h"
#include "app/store/SessionTaskQueryService.h"
#include "app/sync/CommitFixture.h"
#include "gui/design/ControlFixture.h"
#include "gui/design/ViewFixtures.h"
#include "gui/preferences/ColorSwatchView.h"
#include "gui/preferences/EditProject.h"
#include "platform/ui/Sync.h"
#include "platform/ui/Text.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

using namespace kairu;
using namespace kairu::test;

// The `intent` columns keep their values as QVariant, which needs the type known to Qt's meta-type
// system. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(kairu::ProjectListIntent)

namespace {

// The fixed order 4096.0 turns up as "4096" in the lines that describe() writes, and the default
// colour `two` is the swatch at index 1.
Project category(const QString& id, const QString& title, ProjectStatus status = ProjectStatus::active,
                 ColorHash color = ColorHash::two)
{
    return Project{id, title, 4096.0, status, color};
}

// A category as it is before its first save: it has an id already, but no title and no order.
// describe() writes the missing order as "-".
const Project freshCategory{u"9B2C7A1E"_qs, QString(), std::nullopt, ProjectStatus::active, ColorHash::one};

// QVERIFY returns from this helper only. With a null widget the failure is recorded, but the
// calling test goes on with its next line.
void click(QWidget* widget)
{
    QVERIFY(widget);
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    ui::flush();
}

// Every text the editor shows as a text view, in order.
QStringList texts(const QWidget& editor)
{
    QStringList shown;
    // isVisibleTo() asks whether a text would show if the editor did, so this also works in
    // modes() before the window is shown.
    for (const ui::Text* text : editor.findChildren<ui::Text*>())
        if (text->isVisibleTo(&editor))
            shown << text->text();
    return shown;
}

// The editor over the store of `CommitFixture`, with the sessions counted by the real query service; every
// callback writes down what it got.
struct EditorFixture : VirtualAnimator
{
    // Sized before the first open(), which gives the editor the window's size.
    EditorFixture() { window.resize(420, 620); }

    // Deletes the former editor first, so a pointer from an earlier call is dead afterwards:
    // callers take the new one or use `editor`. The callbacks only write down what they get and
    // put nothing into the store, so a test that needs a stored change has to commit it itself.
    EditProject* open(ProjectListIntent intent, const Project& project)
    {
        delete editor;
        EditProject::Props props;
        props.intent = intent;
        props.originalProject = project;
        props.onSaveClick = [this](const Project& saved) { calls << u"save "_qs + describe(saved); };
        props.onCancel = [this] { calls << u"cancel"_qs; };
        props.onArchive = [this](const Project& archived) { calls << u"archive "_qs + describe(archived); };
        // Notes the number of usage events and the categories at the moment of the call. That one
        // line lets a test check the order of steps: whether the deletion had happened and whether
        // the event had been sent when the popup was closed.
        props.closePopup = [this] {
            calls << u"close with %1 usage events, categories %2"_qs.arg(instr.events.size())
                         .arg(store.categoryIds().join(u','));
        };
        editor = new EditProject(
            {store.repository, query, instr, toasts, store.appState, *theme.theme, animator}, props, &window);
        editor->resize(window.size());
        editor->show();
        return editor;
    }

    // An archived category "W" with one session, its editor open and the deletion asked for; `before` and
    // `logBefore` hold the stores as they were.
    EditProject* askToDeleteArchived()
    {
        // The deletion is offered for an archived category, so the status is needed for the
        // "delete" control to exist. If a step fails the method returns null, which the caller has
        // to check.
        const Project archived = category(u"W"_qs, u"Work"_qs, ProjectStatus::archived);
        if (!store.repository.addProject(archived) ||
            !store.repository.addSession(CommitFixture::session(u"Write"_qs, 0, u"W"_qs)))
            return nullptr;
        // Taken after the category and its session are stored, so a later difference can come only
        // from the deletion.
        before = store.snapshot();
        logBefore = store.logSize();
        EditProject* opened = open(ProjectListIntent::Edit, archived);
        if (!showActive(window))
            return nullptr;
        click(opened->control(u"delete"_qs));
        return opened->alertBox() ? opened : nullptr;
    }

    // One line with id, title in quotes, order, status and colour, such as: a1 "Work" 4096 active
    // two. The arguments are filled in together, so a "%1" inside a title is left as it is.
    static QString describe(const Project& project)
    {
        return u"%1 \"%2\" %3 %4 %5"_qs.arg(project.id, project.title,
                                            project.order ? QString::number(*project.order) : u"-"_qs,
                                            toString(project.status), project.hexColor.rawValue());
    }

    // Gives the index of each marked swatch and not just one, so that no marker and two markers
    // both show up in a comparison. Indexes 0 to 8 are the basic colours, and the grid follows
    // from 9.
    QStringList marked() const
    {
        QStringList names;
        const QList<ColorSwatchView*>& swatches = editor->swatches();
        for (qsizetype i = 0; i < swatches.size(); ++i)
            if (swatches[i]->isMarked())
                names << QString::number(i);
        return names;
    }

    // The order of these members matters. `store` comes first because `query` is built from its
    // parts, and `window` comes after the services, so that it is destroyed, along with the editor
    // it owns, while they still exist.
    CommitFixture store;
    SessionTaskQueryService query{store.sessions, *store.projectService, store.dataController->context()};
    ThemeFixture theme;
    RecordingInstrumentation instr;
    RecordingToastManager toasts;
    QStringList calls;
    QWidget window;
    EditProject* editor = nullptr;
    QStringList before;
    int logBefore = 0;
};

} // namespace

// Each test function builds its own EditorFixture, and with it its own store, log and list of
// calls, so the counts and log sizes do not depend on the order of the tests.
class TestEditProject : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The help page's link needs a website; the build's setting is read once, here.
        qputenv("KAIRU_WEBSITE_URL", "https://kairu.example");
        initViewTests();
        // The English texts, so that filled-in arguments can be seen.
        QVERIFY(installTranslations(*QCoreApplication::instance()));
    }
    void modes_data();
    void modes();
    void save_data();
    void save();
    void renameThenArchiveKeepsTheOldName();
    void defaultCategoryCannotBeArchived();
    void copyIdentifier_data();
    void copyIdentifier();
    void extendedColourStoredAndMarkedAgain();
    void nothingMarked_data();
    void nothingMarked();
    void nothingCarriedToTheNextOpening();
    void deleteWithItsSessions_data();
    void deleteWithItsSessions();
    void cancelDeletesNothing();
    // The store refuses the deletion: nothing was deleted, so the editor stays open, says why and counts
    // no usage event.
    void aRefusedDeletionKeepsTheEditorOpen();
};

void TestEditProject::modes_data()
{
    QTest::addColumn<ProjectListIntent>("intent");
    QTest::addColumn<Project>("project");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("archive"); // empty: none
    QTest::addColumn<bool>("deletable");
    QTest::addColumn<bool>("identifier");
    QTest::addColumn<bool>("noCategoryNote");
    // A category being added has nothing to archive, delete or identify yet, though its id is
    // already made.
    QTest::newRow("add") << ProjectListIntent::Add << freshCategory << u"$add_category"_qs << QString()
                         << false << false << false;
    QTest::newRow("edit active") << ProjectListIntent::Edit << category(u"a1"_qs, u"Work"_qs)
                                 << u"$edit_category"_qs << u"$archive"_qs << false << true << false;
    // The one mode that offers deletion: an active category has to be archived first.
    QTest::newRow("edit archived") << ProjectListIntent::Edit
                                   << category(u"a1"_qs, u"Work"_qs, ProjectStatus::archived)
                                   << u"$edit_category"_qs << u"$unarchive"_qs << true << true << false;
    // An empty id is what makes a category the default one. It gets the note and still shows the
    // archive control, which then answers with an alert.
    QTest::newRow("edit default") << ProjectListIntent::Edit << category(QString(), u"General"_qs)
                                  << u"$edit_category"_qs << u"$archive"_qs << false << true << true;
}

void TestEditProject::modes()
{
    QFETCH(ProjectListIntent, intent);
    QFETCH(Project, project);
    QFETCH(QString, title);
    QFETCH(QString, archive);
    QFETCH(bool, deletable);
    QFETCH(bool, identifier);
    QFETCH(bool, noCategoryNote);
    EditorFixture f;
    EditProject* editor = f.open(intent, project);
    const QStringList shown = texts(*editor);
    QCOMPARE(shown.first(), localizedString(title));
    // The cast gives null for a missing control, and that is compared as an empty string, the
    // value the `archive` column uses for none.
    auto* flip = qobject_cast<ui::Text*>(editor->control(u"archive"_qs));
    QCOMPARE(flip ? flip->text() : QString(), archive.isEmpty() ? QString() : localizedString(archive));
    QCOMPARE(editor->control(u"delete"_qs) != nullptr, deletable);
    QCOMPARE(editor->control(u"copy"_qs) != nullptr, identifier);
    QCOMPARE(editor->control(u"link"_qs) != nullptr, identifier);
    QVERIFY(editor->control(u"save"_qs) && editor->control(u"close"_qs));
    QCOMPARE(shown.contains(localizedString(u"$no_category"_qs)), noCategoryNote);
    // The default category has no id to show; the others show theirs, read-only.
    QCOMPARE(shown.contains(localizedString(u"$empty_string_no_id"_qs)), identifier && project.id.isEmpty());
    // The id has a field of its own only if there is one to show, so the default category must
    // have no such control.
    auto* id = qobject_cast<QLineEdit*>(editor->control(u"id"_qs));
    QCOMPARE(id != nullptr, identifier && !project.id.isEmpty());
    if (id) {
        QCOMPARE(id->text(), project.id);
        QVERIFY(id->isReadOnly());
    }
    QCOMPARE(editor->nameField()->text(), project.title);
    // Only the basic swatches take the keyboard; so does nothing else beside the name.
    QCOMPARE(editor->swatches().size(), 9 + 54);
    QCOMPARE(editor->swatches().first()->focusPolicy(), Qt::TabFocus);
    QCOMPARE(editor->swatches().last()->focusPolicy(), Qt::NoFocus);
    if (auto* copy = editor->control(u"copy"_qs))
        QCOMPARE(copy->focusPolicy(), Qt::NoFocus);
    // The window is shown only now: the checks above do not need it, but the swatch's width and
    // the click do.
    f.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    QCOMPARE(editor->swatches().first()->width(), 16);
    click(editor->control(u"close"_qs));
    // The whole list is compared, so this also shows that opening the editor called nothing. The
    // callback only records, so the editor is still there for the screenshot.
    QCOMPARE(f.calls, QStringList{u"cancel"_qs});
    saveScreenshots(f.window, QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-'));
}

void TestEditProject::save_data()
{
    QTest::addColumn<ProjectListIntent>("intent");
    QTest::addColumn<Project>("project");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("swatch"); // -1: keep the colour
    QTest::addColumn<QString>("expected");
    // The category is handed on with the id it came with and still without an order, seen as "-".
    QTest::newRow("add: pre-made id, no order, active, colour one")
        << ProjectListIntent::Add << freshCategory << u"Reading"_qs << -1
        << u"save 9B2C7A1E \"Reading\" - active one"_qs;
    // The typed text is added to the title, giving "Work again", and the swatch at index 4 is the
    // fifth basic colour.
    QTest::newRow("edit active: new name and basic colour")
        << ProjectListIntent::Edit << category(u"a1"_qs, u"Work"_qs) << u" again"_qs << 4
        << u"save a1 \"Work again\" 4096 active five"_qs;
    QTest::newRow("edit archived stays archived")
        << ProjectListIntent::Edit << category(u"a1"_qs, u"Work"_qs, ProjectStatus::archived) << QString()
        << -1 << u"save a1 \"Work\" 4096 archived two"_qs;
}

void TestEditProject::save()
{
    QFETCH(ProjectListIntent, intent);
    QFETCH(Project, project);
    QFETCH(QString, typed);
    QFETCH(int, swatch);
    QFETCH(QString, expected);
    EditorFixture f;
    EditProject* editor = f.open(intent, project);
    // Typing goes to the field that has the focus, so the window must be active before setFocus().
    QVERIFY(showActive(f.window));
    editor->nameField()->setFocus();
    // Puts the cursor at the end without a selection, so that " again" follows "Work" and does not
    // replace it.
    editor->nameField()->end(false);
    QTest::keyClicks(editor->nameField(), typed);
    // Return in the name field saves nothing.
    QTest::keyClick(editor->nameField(), Qt::Key_Return);
    QVERIFY(f.calls.isEmpty());
    if (swatch >= 0)
        click(editor->swatches().at(swatch));
    // The one call expected comes from this click. Comparing the whole list also rules out a
    // second save from the Return key.
    click(editor->control(u"save"_qs));
    QCOMPARE(f.calls, QStringList{expected});
}

void TestEditProject::renameThenArchiveKeepsTheOldName()
{
    EditorFixture f;
    EditProject* editor = f.open(ProjectListIntent::Edit, category(u"a1"_qs, u"Work"_qs));
    QVERIFY(showActive(f.window));
    editor->nameField()->setFocus();
    QTest::keyClicks(editor->nameField(), u" renamed"_qs);
    click(editor->swatches().at(20));
    click(editor->control(u"archive"_qs));
    // Only the status differs from the category that was opened: the typed name and the swatch at
    // index 20 are dropped, and the title "Work" and the colour `two` are handed on.
    QCOMPARE(f.calls, QStringList{u"archive a1 \"Work\" 4096 archived two"_qs});
}

void TestEditProject::defaultCategoryCannotBeArchived()
{
    EditorFixture f;
    EditProject* editor = f.open(ProjectListIntent::Edit, category(QString(), u"General"_qs));
    QVERIFY(showActive(f.window));
    // The control is there and can be clicked, but for the empty id it sets an alert in the state
    // and does not call onArchive.
    click(editor->control(u"archive"_qs));
    QVERIFY(f.calls.isEmpty());
    QCOMPARE(editor->state().alertType, std::optional(EditAlertType::showErrorDeleteNoCategory()));
    QMessageBox* box = editor->alertBox();
    QVERIFY(box);
    QCOMPARE(box->text(), localizedString(u"$no_category_archive_error_title"_qs));
    QCOMPARE(box->informativeText(), localizedString(u"$no_category_archive_error_details"_qs));
    saveScreenshots(*box, u"default-category-alert"_qs);
    // Accepting clears the alert from the state and does nothing else: no callback is called and
    // nothing is written to the log.
    click(alertButton(box, QMessageBox::AcceptRole));
    QVERIFY(!editor->state().alertType);
    QVERIFY(f.calls.isEmpty());
    QCOMPARE(f.store.logSize(), 0);
}

void TestEditProject::copyIdentifier_data()
{
    QTest::addColumn<QString>("id");
    QTest::newRow("a category's id") << u"0F3D-77"_qs;
    QTest::newRow("the default category: empty") << QString();
}

void TestEditProject::copyIdentifier()
{
    QFETCH(QString, id);
    EditorFixture f;
    // Filled beforehand so that copying the empty id can be told from not copying at all: the
    // clipboard must end up empty and not with "left over".
    QGuiApplication::clipboard()->setText(u"left over"_qs);
    EditProject* editor = f.open(ProjectListIntent::Edit, category(id, u"Work"_qs));
    QVERIFY(showActive(f.window));
    click(editor->control(u"copy"_qs));
    QCOMPARE(QGuiApplication::clipboard()->text(), id);
    QCOMPARE(f.toasts.messages().size(), 1);
    const ToastMessage& toast = f.toasts.messages().first();
    QVERIFY(!toast.title);
    // Compares the key of the message and not its translated text. The toast has neither a title
    // nor an action.
    QCOMPARE(toast.message.source(), u"$copied_to_clipboard"_qs);
    QVERIFY(!toast.action);
}

void TestEditProject::extendedColourStoredAndMarkedAgain()
{
    EditorFixture f;
    EditProject* editor = f.open(ProjectListIntent::Edit, category(u"a1"_qs, u"Work"_qs));
    QVERIFY(showActive(f.window));
    QCOMPARE(f.marked(), QStringList{u"1"_qs}); // "two"
    // Index 9 is the first swatch after the nine basic ones. Choosing it must move the marker and
    // not add a second one.
    click(editor->swatches().at(9));            // the grid's first: red400
    QCOMPARE(f.marked(), QStringList{u"9"_qs});
    click(editor->control(u"save"_qs));
    QCOMPARE(f.calls, QStringList{u"save a1 \"Work\" 4096 active red400"_qs});

    // Stored as the list commits it, then read back and opened again.
    QVERIFY(f.store.repository.addProject(category(u"a1"_qs, u"Work"_qs)));
    // onSaveClick only recorded the change, so it is committed here: the new value goes first and
    // the one it replaces second.
    QVERIFY(f.store.repository.updateProject(
        Project{u"a1"_qs, u"Work"_qs, 4096.0, ProjectStatus::active, ColorHash::colorTheme(u"red400"_qs)},
        category(u"a1"_qs, u"Work"_qs)));
    const std::optional<Project> stored = f.store.categoryById(u"a1"_qs);
    QVERIFY(stored);
    QCOMPARE(stored->hexColor.rawValue(), u"red400"_qs);
    // Opening again deletes the first editor, so `editor` must not be used from here on. marked()
    // reads the fixture's own pointer, which is the new one.
    f.open(ProjectListIntent::Edit, *stored);
    QCOMPARE(f.marked(), QStringList{u"9"_qs});
}

// Two colours without a swatch. Neither may be shown as one of the colours on offer, and neither
// may be lost on saving.
void TestEditProject::nothingMarked_data()
{
    QTest::addColumn<ColorHash>("color");
    QTest::newRow("unknown") << ColorHash(ColorHash::unknown);
    QTest::newRow("a palette name off the grid") << ColorHash::colorTheme(u"teal100"_qs);
}

void TestEditProject::nothingMarked()
{
    QFETCH(ColorHash, color);
    EditorFixture f;
    f.open(ProjectListIntent::Edit, category(u"a1"_qs, u"Work"_qs, ProjectStatus::active, color));
    QCOMPARE(f.marked(), QStringList{});
    // Saved untouched, the colour is handed back as it was.
    click(f.editor->control(u"save"_qs));
    // The colour is the last word of the recorded line, so the part behind the last space is
    // compared.
    QCOMPARE(f.calls.first().section(u' ', -1), color.rawValue());
}

// Leaves a typed name, another swatch and an open alert behind, then opens a different category.
// The new editor must start from that category alone.
void TestEditProject::nothingCarriedToTheNextOpening()
{
    EditorFixture f;
    EditProject* editor = f.open(ProjectListIntent::Edit, category(QString(), u"General"_qs));
    QVERIFY(showActive(f.window));
    editor->nameField()->setFocus();
    QTest::keyClicks(editor->nameField(), u" typed"_qs);
    click(editor->swatches().at(30));
    click(editor->control(u"archive"_qs)); // raises the alert
    QVERIFY(editor->state().alertType);

    editor = f.open(ProjectListIntent::Edit,
                    category(u"b2"_qs, u"Play"_qs, ProjectStatus::active, ColorHash::six));
    // Compares the whole state at once: name, colour and no alert. The colour `six` is then marked
    // at index 5.
    QCOMPARE(editor->state(), (EditProjectState{u"Play"_qs, ColorHash::six, std::nullopt}));
    QCOMPARE(editor->nameField()->text(), u"Play"_qs);
    QCOMPARE(f.marked(), QStringList{u"5"_qs});
    QVERIFY(!editor->alertBox());
}

void TestEditProject::deleteWithItsSessions_data()
{
    QTest::addColumn<int>("sessions");
    QTest::newRow("none") << 0;
    QTest::newRow("three") << 3;
}

// Follows a deletion from the question to the stores, once without and once with sessions. What is
// counted, what is shown, what is removed and in which order the callbacks come are all checked on
// one run.
void TestEditProject::deleteWithItsSessions()
{
    QFETCH(int, sessions);
    EditorFixture f;
    // The title is shown as typed in the question: "%1" is no placeholder there.
    const Project archived = category(u"W"_qs, u"50% %1"_qs, ProjectStatus::archived);
    QVERIFY(f.store.repository.addProject(archived));
    // A second category with a session of its own shows that the deletion stays with "W".
    QVERIFY(f.store.repository.addProject(category(u"K"_qs, u"Keep"_qs)));
    for (int i = 0; i < sessions; ++i)
        QVERIFY(
            f.store.repository.addSession(CommitFixture::session(u"Write %1"_qs.arg(i), 30 * i, u"W"_qs)));
    QVERIFY(f.store.repository.addSession(CommitFixture::session(u"Other"_qs, 200, u"K"_qs)));
    // Read after the setup, so that the difference at the end is what the deletion alone wrote.
    const int logBefore = f.store.logSize();

    EditProject* editor = f.open(ProjectListIntent::Edit, archived);
    QVERIFY(showActive(f.window));
    editor->nameField()->setFocus();
    // Changes the name without saving, so that the alert's text shows which of the two titles it
    // uses.
    QTest::keyClicks(editor->nameField(), u" (edited)"_qs);
    click(editor->control(u"delete"_qs));
    // The count covers the sessions of "W" alone: 0 or 3, although the store holds 1 or 4 with the
    // one of "K".
    QCOMPARE(editor->state().alertType, std::optional(EditAlertType::confirmDelete(sessions)));
    QMessageBox* box = editor->alertBox();
    QVERIFY(box);
    // The stored title, not the edited one, and the count, each filled in once.
    QCOMPARE(box->text(), LocalizedKey({u"$are_you_sure_you_want_to_delete %@"_qs, {u"50% %1"_qs}}).text());
    QVERIFY(box->text().contains(u"50% %1"_qs));
    QVERIFY(box->informativeText().contains(QString::number(sessions)));
    saveScreenshots(*box, u"delete-alert-"_qs + QString::number(sessions));
    QCOMPARE(f.store.logSize(), logBefore); // asking deletes nothing

    click(alertButton(box, QMessageBox::DestructiveRole));
    // Lets the commit finish before the stores and the recorded calls are read.
    CommitFixture::settle();
    // Dispatched first, then the popup closed, then the usage event.
    // The default category stays with the other one.
    QCOMPARE(f.calls, QStringList{u"close with 0 usage events, categories ,K"_qs});
    QCOMPARE(f.instr.events.size(), 1);
    QVERIFY(f.instr.events.first().first == UsageInstrumentation::EventName::DeleteProject);
    QCOMPARE(f.store.categoryIds(), (QStringList{QString(), u"K"_qs}));
    // The session of "K" is the one left, whether "W" had none or three.
    QCOMPARE(f.store.storedSessions().size(), 1);
    QVERIFY(f.store.storedSessions().first().endsWith(u"Other (K)"_qs));
    // One log entry covers the category and its sessions together, so the growth is 1 in both
    // rows.
    QCOMPARE(f.store.logSize(), logBefore + 1);
    QCOMPARE(f.store.log().last().payload.type(), u"DELETE_PROJECT"_qs);
}

// Rejecting the question must leave no trace: no callback, no usage event, and the stores and the
// log as askToDeleteArchived() noted them.
void TestEditProject::cancelDeletesNothing()
{
    EditorFixture f;
    EditProject* editor = f.askToDeleteArchived();
    QVERIFY(editor);
    click(alertButton(editor->alertBox(), QMessageBox::RejectRole));
    CommitFixture::settle();
    QVERIFY(!editor->state().alertType);
    QVERIFY(f.calls.isEmpty());
    QVERIFY(f.instr.events.isEmpty());
    QCOMPARE(f.store.snapshot(), f.before);
    QCOMPARE(f.store.logSize(), f.logBefore);
    // Asked again, the count is taken again.
    click(editor->control(u"delete"_qs));
    QCOMPARE(editor->state().alertType, std::optional(EditAlertType::confirmDelete(1)));
}

void TestEditProject::aRefusedDeletionKeepsTheEditorOpen()
{
    EditorFixture f;
    EditProject* editor = f.askToDeleteArchived();
    QVERIFY(editor);
    // Set only now, so that the setup and the count for the question still work. From the first
    // store operation on, each one fails until the faults are disarmed.
    f.store.faults->failAt(1, {{StoreError::Kind::failed, u"disk full"_qs, 13}, false},
                           FaultInjector::Mode::fromThenOn);
    click(alertButton(editor->alertBox(), QMessageBox::DestructiveRole));
    CommitFixture::settle();
    // Disarmed before the comparisons below, which have to read the store.
    f.store.faults->disarm();
    // No call means that closePopup was not run either, so the editor stays open.
    QVERIFY(f.calls.isEmpty());
    QVERIFY(f.instr.events.isEmpty());
    QCOMPARE(f.toasts.messages().size(), 1);
    // The store's own error text has to reach the user in the one toast shown.
    QVERIFY(f.toasts.messages().first().message.text().contains(u"disk full"_qs));
    QCOMPARE(f.store.snapshot(), f.before);
    // With the snapshot unchanged too, neither the category, its session nor the log was left half
    // done.
    QCOMPARE(f.store.logSize(), f.logBefore);
}

QTEST_MAIN(TestEditProject)
#include "test_editproject.moc"
