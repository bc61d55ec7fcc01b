// The add and edit session sheet over the real app, store and event log on virtual time: its rows by type
// and variant, the warning line, the category list, Ctrl+Return, the alerts, create-more's toast, and
// screenshots of each state in both appearances.
#include "AppFixture.h"
#include "app/design/types/ToastQueue.h"
#include "app/main/types/SheetType.h"
#include "app/model/Localization.h"
#include "app/settings/appstate/AppState.h"
#include "app/store/ProjectCommandService.h"
#include "app/store/ProjectService.h"
#include "app/store/SessionTaskCommandService.h"
#include "app/store/SessionTaskQueryService.h"
#include "gui/design/ActivityIndicator.h"
#include "gui/design/DSPicker.h"
#include "gui/design/DSToggle.h"
#include "gui/design/FormSheetNavigationWrapper.h"
#include "gui/design/OverlayView.h"
#include "gui/design/TextArea.h"
#include "gui/design/ToastView.h"
#include "gui/design/ViewFixtures.h"
#include "gui/design/WarningMessage.h"
#include "gui/design/XButton.h"
#include "gui/main/AddSessionForm.h"
#include "gui/main/DurationFormEditor.h"
#include "gui/main/EditSessionForm.h"
#include "gui/main/SessionFormCategoryLabel.h"
#include "gui/main/WrapWithXCloser.h"
#include "gui/preferences/ProjectListItem.h"
#include "gui/preferences/ProjectListView.h"
#include "gui/shell/ViewBuilders.h"
#include "gui/shell/ViewContext.h"
#include "platform/ui/Sync.h"
#include "platform/ui/Text.h"
#include "viewtest/ViewTest.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPlainTextEdit>

using namespace kairu;
using namespace kairu::test;
using namespace std::chrono_literals;

namespace {

using Setup = std::function<void(AddSessionForm&)>;

// The wrapper hands out its title as a general widget, so the text is read through a cast. A title
// that is missing or of another type gives an empty string, so the comparison with the expected
// title fails instead of reading a null pointer.
QString titleOf(const AddSessionForm& form)
{
    auto* title = qobject_cast<ui::Text*>(form.wrapper()->pageTitleContent());
    return title ? title->text() : QString();
}

// Clicks the middle of the widget and flushes before returning, so a caller can check the result
// on its next line. The widget must be laid out by then, because the point comes from its current
// rect.
void click(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    ui::flush();
}

} // namespace

// Each test runs on a fixture of its own: init() makes it, store() puts records in its log, open()
// shows the form over them, and cleanup() takes everything down. m_window and m_form stay null in
// tests that build their widgets without open().
class TestAddSessionForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        initViewTests();
        QVERIFY(installTranslations(*QCoreApplication::instance()));
    }
    void init();
    void cleanup();

    void rowsAndWarningsByState_data();
    void rowsAndWarningsByState();
    void builderTableBuildsBothSheets();
    void theCategoryListTakesTheFocusBack_data();
    void theCategoryListTakesTheFocusBack();
    void ctrlReturnSavesUnlessAPauseIsOutside();
    void deletingAsksWithTheNameAsWritten();
    void leavingAChangedFormAsksFirst();
    void createMoreKeepsTheSheetAndToasts();
    void theEditWrapperRebuildsOnlyForAnotherRecord();

private:
    App& app() { return *m_fixture->app; }
    QDateTime now() const { return m_fixture->clock->now(); }
    // A record from `start` to `end` seconds after now, stored through the log; its id.
    QString store(qint64 start, qint64 end, const QString& name,
                  SessionTaskType type = SessionTaskType::fullFocus);
    // An add leaves the id empty. The reference returned belongs to m_window, so a second call in
    // the same test would leave the first one dangling.
    AddSessionForm& open(AddSessionFormType type, const QString& editedId = {});

    std::unique_ptr<AppFixture> m_fixture;
    std::unique_ptr<QWidget> m_window;
    // Not owned: the form is a child of m_window and goes with it.
    AddSessionForm* m_form = nullptr;
};

void TestAddSessionForm::init()
{
    m_fixture = std::make_unique<AppFixture>();
    m_fixture->start();
    m_fixture->settle();
    // Fixes the default mood, so the forms start from a known one whatever the app would choose
    // itself.
    app().appState()->setUserSelectedDefaultMood(SessionTaskType::fullFocus);
}

void TestAddSessionForm::cleanup()
{
    // The window goes before the fixture because its form was built on the app's view context.
    // After this line m_form points at a deleted widget, so it is cleared at once.
    m_window.reset();
    m_form = nullptr;
    m_fixture.reset();
}

QString TestAddSessionForm::store(qint64 start, qint64 end, const QString& name, SessionTaskType type)
{
    // The record gets the note "Note", which leavingAChangedFormAsksFirst() relies on. The result
    // is only tested for success, so the loop below finds the id by name in the same range;
    // records whose ranges touch need different names.
    const auto added =
        app().sessionTaskCommandService().addSession({name,
                                                      u"Note"_qs,
                                                      now().addSecs(start),
                                                      now().addSecs(end),
                                                      type,
                                                      app().projectService().activeProject().id,
                                                      {}});
    // QVERIFY leaves its function with a plain return, which does not compile in one that returns
    // a value, so it sits in a void lambda. A failure is recorded, but store() itself goes on.
    [&] { QVERIFY(added); }();
    for (const SessionTaskViewStruct& task : app().sessionTaskQueryService().getSessionTaskIntersectingRange(
             now().addSecs(start), now().addSecs(end)))
        if (task.name == name)
            return task.id;
    return {};
}

AddSessionForm& TestAddSessionForm::open(AddSessionFormType type, const QString& editedId)
{
    // The app state is sent to the sheet as well, although the form is built by hand below,
    // because the tests read sheet() afterwards to learn whether the form closed it.
    AppState& state = *app().appState();
    if (type == AddSessionFormType::add)
        state.navigateToSheet(SheetType::addSessionManually(std::nullopt, AddSessionFormSource::button));
    else {
        SessionTaskStruct task;
        task.id = editedId;
        state.navigateToSheet(SheetType::editSession(task));
    }
    m_window = std::make_unique<QWidget>();
    m_window->resize(540, 700);
    // Only an add has a source; an edit passes nullopt. The window has no layout, so the next line
    // gives the form its size.
    m_form = new AddSessionForm(app().viewContext(), editedId, type, std::nullopt,
                                type == AddSessionFormType::add ? std::optional(AddSessionFormSource::button)
                                                                : std::nullopt,
                                app().projectService().activeProject(), m_window.get());
    m_form->setGeometry(0, 0, 540, 700);
    [&] { QVERIFY(showActive(*m_window)); }();
    ui::flush();
    return *m_form;
}

void TestAddSessionForm::rowsAndWarningsByState_data()
{
    QTest::addColumn<bool>("edit");
    QTest::addColumn<bool>("storedRecord");
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("rows"); // shown, in order
    QTest::addColumn<QString>("warning");  // the footer's text; empty: none

    const Setup none = [](AddSessionForm&) {};
    // Must follow the order of the parts list in rowsAndWarningsByState(), which collects the
    // visible rows in that order.
    const QStringList session{u"kind"_qs, u"mood"_qs, u"category"_qs, u"intention"_qs};
    QTest::newRow("add") << false << false << none << localizedString(u"$add_session"_qs) << session
                         << QString();
    QTest::newRow("break") << false << false << Setup([](AddSessionForm& f) { f.kindPicker()->choose(1); })
                           << localizedString(u"$add_break"_qs) << QStringList{u"kind"_qs} << QString();
    QTest::newRow("edit") << true << true << none << localizedString(u"$edit_session"_qs)
                          << QStringList{u"mood"_qs, u"category"_qs, u"intention"_qs} << QString();
    // An edit without a stored record is opened with the id "gone", which finds nothing, so the
    // form stays at its spinner.
    QTest::newRow("loading") << true << false << none << localizedString(u"$edit_session"_qs)
                             << QStringList{u"spinner"_qs} << QString();
    QTest::newRow("warning-pause")
        << false << false << Setup([](AddSessionForm& f) {
               const QDateTime end = f.model().model().endDate();
               // The pause runs from a minute before the session's end to a minute after it, so
               // half of it lies outside. It is written straight into the model, hence the
               // refresh() that follows.
               f.model().pauses = {{end.addSecs(-60), end.addSecs(60)}};
               f.refresh();
           })
        << localizedString(u"$add_session"_qs) << session
        << localizedString(
               u"One of the pauses have duration outside Session start and end date. Please fix it!"_qs);
    // The stored record's name holds angle brackets and a %1, so this row also checks that both
    // reach the warning unchanged.
    QTest::newRow("warning-overlap") << false << true << none << localizedString(u"$add_session"_qs)
                                     << session
                                     << localized(u"$warning_session_overlap_title %@"_qs,
                                                  u"General: <Other> %1"_qs); // as the app names it
    QTest::newRow("warning-future") << false << false << Setup([](AddSessionForm& f) {
        f.model().model().setStartDate(f.model().model().startDate().addSecs(1500 + 60));
        // Reads the start already moved: from a start s it is now s + 1560 seconds, so the end
        // becomes s + 3060 and the length stays at 25 minutes.
        f.model().model().setEndDate(f.model().model().startDate().addSecs(1500));
    }) << localizedString(u"$add_session"_qs)
                                    << session << localizedString(u"$session_overflow_date_title"_qs);
}

void TestAddSessionForm::rowsAndWarningsByState()
{
    QFETCH(bool, edit);
    QFETCH(bool, storedRecord);
    QFETCH(Setup, setup);
    QFETCH(QString, title);
    QFETCH(QStringList, rows);
    QFETCH(QString, warning);

    // Made before the form so that its first painting is covered too; it is read at the end, after
    // both appearances were drawn.
    PainterWarnings warnings;
    // Stored: for an edit the record itself, for an add a record overlapping the form's 25 minutes.
    const QString id = storedRecord ? store(-1200, -600, edit ? u"Mine"_qs : u"<Other> %1"_qs) : u"gone"_qs;
    AddSessionForm& form = edit ? open(AddSessionFormType::edit, id) : open(AddSessionFormType::add);
    setup(form);
    m_fixture->scheduler->advance(50ms); // the date model's own reactions
    ui::flush();

    QCOMPARE(titleOf(form), title);
    QStringList shown;
    const QList<std::pair<QString, QWidget*>> parts{{u"spinner"_qs, form.spinner()},
                                                    {u"kind"_qs, form.kindRow()},
                                                    {u"mood"_qs, form.moodRow()},
                                                    {u"category"_qs, form.categoryRow()},
                                                    {u"intention"_qs, form.intentionRow()}};
    for (const auto& [name, widget] : parts)
        if (widget->isVisible())
            shown << name;
    QCOMPARE(shown, rows);
    const bool loading = rows == QStringList{u"spinner"_qs};
    QCOMPARE(form.durationEditor()->isVisible(), !loading);
    QCOMPARE(form.notes()->isVisible(), !loading);
    // The create-more toggle belongs to adding and the delete button to editing; the accessor of
    // the one left out returns null.
    QCOMPARE(form.createMoreToggle() != nullptr, !edit);
    QCOMPARE(form.deleteButton() != nullptr, edit);
    QCOMPARE(form.footerWarning() ? form.footerWarning()->title().text() : QString(), warning);
    // Of the warnings only the pause one blocks saving; an overlap or a future date leaves the
    // button enabled. The check goes by the end of the row's tag, so renaming a row can change
    // what is expected.
    QCOMPARE(form.wrapper()->primaryView()->isEnabled(),
             !QByteArray(QTest::currentDataTag()).endsWith("pause"));
    if (loading) {
        // Nothing to save: submit leaves the sheet open.
        QVERIFY(form.spinner()->isSpinning());
        form.handleSubmit();
        QVERIFY(app().appState()->sheet());
    }

    for (const ui::Appearance appearance : {ui::Appearance::light, ui::Appearance::dark}) {
        // The returned image is not used here. The call comes first because saveScreenshot() takes
        // no appearance of its own.
        grabView(*m_window, appearance);
        saveScreenshot(*m_window, QString::fromLatin1(QTest::currentDataTag()));
    }
    QCOMPARE(warnings.take(), QStringList());
}

void TestAddSessionForm::builderTableBuildsBothSheets()
{
    const ViewContext& context = app().viewContext();
    std::unique_ptr<QWidget> add(context.builders().addSessionForm.build(
        context, nullptr, {std::nullopt, AddSessionFormSource::calendar}));
    QVERIFY(qobject_cast<AddSessionForm*>(add.get()));
    const QString id = store(-1200, -600, u"Mine"_qs);
    SessionTaskStruct task;
    // Only the id is filled in, so the name checked below must have been read from the store.
    task.id = id;
    std::unique_ptr<QWidget> edit(context.builders().editSessionForm.build(context, nullptr, {task}));
    auto* wrapper = qobject_cast<EditSessionForm*>(edit.get());
    QVERIFY(wrapper);
    QVERIFY(wrapper->form()->model().editDataLoaded);
    QCOMPARE(wrapper->form()->model().name, u"Mine"_qs);
}

void TestAddSessionForm::theCategoryListTakesTheFocusBack_data()
{
    QTest::addColumn<bool>("pick");
    QTest::newRow("a pick focuses the intention") << true;
    QTest::newRow("the cross leaves the category") << false;
}

void TestAddSessionForm::theCategoryListTakesTheFocusBack()
{
    QFETCH(bool, pick);
    // The title holds markup, so the label check at the end also shows that it is kept as written.
    // The project is added before the form opens, so the list has it to offer.
    app().projectCommandService().add(
        Project{u"deep"_qs, u"Deep <b>work</b>"_qs, 5, ProjectStatus::active, ColorHash::four});
    m_fixture->scheduler->advance(100ms);
    AddSessionForm& form = open(AddSessionFormType::add);
    const QString before = form.model().selectedProject.id;
    // Cleared first, so that a true value at the end can only come from the pick.
    form.model().isInputFocused = false;

    click(form.categoryRow());
    m_fixture->scheduler->advance(1s);
    QVERIFY(form.categoryOverlay());
    QVERIFY(form.model().showSelectedProjectSelector);
    // The sheet cannot be closed while the list is open: Escape is bound off.
    QVERIFY(form.wrapper()->escapeButton());
    auto* list = form.categoryOverlay()->findChild<ProjectListView*>();
    QVERIFY(list);
    saveScreenshot(*m_window, u"category-list"_qs);

    if (pick) {
        ProjectListItem* deep = nullptr;
        // The row is found by its project id; the check after the loop stops the test when the
        // list does not hold it.
        for (ProjectListItem* row : list->rows())
            if (row->props().project.id == u"deep"_qs)
                deep = row;
        QVERIFY(deep);
        click(deep);
    } else {
        auto* closer = form.categoryOverlay()->findChild<WrapWithXCloser*>();
        QVERIFY(closer);
        click(closer->closeButton());
    }
    m_fixture->scheduler->advance(1s);
    ui::flush();

    QVERIFY(!form.model().showSelectedProjectSelector);
    QCOMPARE(form.model().selectedProject.id, pick ? u"deep"_qs : before);
    // Without a pick the expected title is that of the model's project, whose id was just checked
    // to be the one from before.
    QCOMPARE(form.categoryLabel()->project().title,
             pick ? u"Deep <b>work</b>"_qs : form.model().selectedProject.title);
    QCOMPARE(form.model().isInputFocused, pick);
    // isAncestorOf() is false for the widget itself and for null, so after a pick the focus must
    // be on a child of the input, and after the cross it must be elsewhere.
    QCOMPARE(form.intentionInput()->isAncestorOf(QApplication::focusWidget()), pick);
}

void TestAddSessionForm::ctrlReturnSavesUnlessAPauseIsOutside()
{
    AddSessionForm& form = open(AddSessionFormType::add);
    const QDateTime end = form.model().model().endDate();
    // Two seconds past the end are enough to block saving. The second half of the test sets the
    // pause to stop exactly at the end, which is allowed.
    form.model().pauses = {{end.addSecs(-60), end.addSecs(2)}};
    form.refresh();
    ui::flush();
    QVERIFY(!form.wrapper()->primaryView()->isEnabled());

    // The key goes to the window and not to the button, so this tests the shortcut; with the
    // button disabled it must neither store a session nor close the sheet.
    QTest::keyClick(m_window.get(), Qt::Key_Return, Qt::ControlModifier);
    ui::flush();
    QVERIFY(app().sessionTaskQueryService().getSessionTaskIntersectingRange(end.addDays(-1), end).isEmpty());
    QVERIFY(app().appState()->sheet());

    form.model().pauses = {{end.addSecs(-60), end}};
    form.refresh();
    ui::flush();
    QVERIFY(form.wrapper()->primaryView()->isEnabled());
    QTest::keyClick(m_window.get(), Qt::Key_Return, Qt::ControlModifier);
    ui::flush();
    QCOMPARE(app().sessionTaskQueryService().getSessionTaskIntersectingRange(end.addDays(-1), end).size(), 1);
    QVERIFY(!app().appState()->sheet());
    QCOMPARE(m_fixture->usage->events.last().first, u"AddSession"_qs);
    QCOMPARE(m_fixture->usage->events.last().second.value(u"source"_qs),
             QVariant(u"SessionFormMainButton"_qs));
}

void TestAddSessionForm::deletingAsksWithTheNameAsWritten()
{
    // Stored as a break, which is why the usage event at the end is DeleteBreak. The name carries
    // markup and a %1 to show that the alert neither formats nor fills it in.
    const QString id = store(-1200, -600, u"<b>Mine</b> %1"_qs, SessionTaskType::rest);
    AddSessionForm& form = open(AddSessionFormType::edit, id);
    form.model().name = u"<b>Mine</b> %1"_qs; // a break keeps its name for the alert
    click(form.deleteButton());
    QMessageBox* box = form.alertBox();
    QVERIFY(box);
    QVERIFY2(box->text().contains(u"<b>Mine</b> %1"_qs), qPrintable(box->text()));
    QCOMPARE(box->textFormat(), Qt::PlainText);
    saveScreenshot(*box, u"delete-alert"_qs);

    // Cancel keeps everything.
    click(alertButton(box, QMessageBox::RejectRole));
    QVERIFY(!form.model().alertType);
    QVERIFY(app().sessionTaskQueryService().get(id));

    // After the cancel a second click must bring up an alert again. The box is asked for anew, as
    // the earlier pointer belongs to the alert already answered.
    click(form.deleteButton());
    QVERIFY(form.alertBox());
    click(alertButton(form.alertBox(), QMessageBox::DestructiveRole));
    QVERIFY(!app().sessionTaskQueryService().get(id));
    QVERIFY(!app().appState()->sheet());
    QCOMPARE(m_fixture->usage->events.last().first, u"DeleteBreak"_qs);
}

void TestAddSessionForm::leavingAChangedFormAsksFirst()
{
    const QString id = store(-1200, -600, u"Mine"_qs);
    AddSessionForm& form = open(AddSessionFormType::edit, id);
    auto* editor = form.notes()->findChild<QPlainTextEdit*>();
    QVERIFY(editor);
    editor->setFocus();
    // Ctrl+End puts the cursor behind the stored "Note", so typing " more" gives "Note more". Real
    // key events are used so that the change takes the same way as a user's.
    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(editor, u" more"_qs);
    QCOMPARE(form.model().notes, u"Note more"_qs);

    form.dismissThisScreen();
    QMessageBox* box = form.alertBox();
    QVERIFY(box);
    QCOMPARE(form.model().alertType, std::optional(EditSessionAlertType::dataHasChanged));
    saveScreenshot(*box, u"leave-alert"_qs);
    // Rejecting the alert stays in the form with the typed text kept; the destructive button
    // further down leaves it.
    click(alertButton(box, QMessageBox::RejectRole));
    QVERIFY(app().appState()->sheet());
    QCOMPARE(form.model().notes, u"Note more"_qs);

    form.dismissThisScreen();
    QVERIFY(form.alertBox());
    click(alertButton(form.alertBox(), QMessageBox::DestructiveRole));
    QVERIFY(!app().appState()->sheet());
    // The record still holds the old note: leaving this way drops the edit and saves nothing.
    QCOMPARE(app().sessionTaskQueryService().get(id)->notes, u"Note"_qs);
}

void TestAddSessionForm::createMoreKeepsTheSheetAndToasts()
{
    AddSessionForm& form = open(AddSessionFormType::add);
    click(form.createMoreToggle());
    QVERIFY(form.model().createMore);
    form.model().name = u"Read"_qs;
    // Submits without the button. With createMore set, a successful save empties the name for the
    // next session and leaves the sheet open, where a plain add closes it.
    form.handleSubmit();
    ui::flush();
    m_fixture->scheduler->advance(1s);

    QVERIFY(app().appState()->sheet());
    QVERIFY(form.model().name.isEmpty());
    QVERIFY(app().popUpToastQueue().isShowing());
    QCOMPARE(form.toastHost()->view()->item().message.text(), localizedString(u"$session_created"_qs));
    saveScreenshot(*m_window, u"create-more-toast"_qs);
}

void TestAddSessionForm::theEditWrapperRebuildsOnlyForAnotherRecord()
{
    // The two records lie apart in time, so each lookup in store() finds its own.
    const QString first = store(-3600, -3000, u"First"_qs);
    const QString second = store(-1200, -600, u"Second"_qs);
    EditSessionForm wrapper(app().viewContext(), first);
    AddSessionForm* form = wrapper.form();
    QCOMPARE(form->model().name, u"First"_qs);
    // Changing the active project and then setting the same id must keep the very same form, which
    // the pointer comparison shows. Only another id makes the wrapper load again.
    app().projectService().setActiveProject(Project::makeDefault());
    wrapper.setSessionId(first);
    QCOMPARE(wrapper.form(), form);
    // From here the form is read from the wrapper again and not through the old pointer, which may
    // no longer be valid.
    wrapper.setSessionId(second);
    QCOMPARE(wrapper.form()->model().name, u"Second"_qs);
}

int main(int argc, char** argv)
{
    // Comes before the application is made, because Qt chooses its platform and screens when that
    // object is constructed.
    useOffscreenScreens({QRect(0, 0, 1440, 900)});
    keptGuiApplication(argc, argv);
    TestAddSessionForm test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_addsessionform.moc"
