/*
 * Drives a typeahead input with simulated key, mouse and focus events and checks its rows,
 * callbacks and bound values. One builder puts a typeahead over a list of words into a window, the
 * other the mini player's category picker; both leave the view in m_view, so the same helpers
 * serve either. The view reads and writes m_active and m_text through bindings, while callbacks
 * append to m_calls and m_picked for the tests to compare. Much of the work is deferred, so a test
 * usually acts, calls turn() and then looks. The fixture supplies the app and a scheduler whose
 * clock is advanced by hand.
 */
#include "AppFixture.h"
#include "app/design/AppTheme.h"
#include "app/model/Localization.h"
#include "app/settings/appstate/AppState.h"
#include "app/store/ProjectService.h"
#include "gui/design/FocusAwareTextField.h"
#include "gui/design/NativeTextField.h"
#include "gui/design/ViewFixtures.h"
#include "gui/design/XButton.h"
#include "gui/input/AddSuggestionProjectItem.h"
#include "gui/input/MiniPlayerProjectTypeahead.h"
#include "gui/input/SuggestionPresenter.h"
#include "gui/input/SuggestionProjectItem.h"
#include "gui/input/SuggestionRow.h"
#include "gui/input/SuggestionTextItem.h"
#include "gui/input/TypeaheadView.h"
#include "gui/shell/ViewContext.h"
#include "platform/ui/NonActivatingPopover.h"
#include "platform/ui/OverlayHost.h"
#include "platform/ui/Sync.h"
#include "platform/ui/Text.h"
#include "viewtest/ViewTest.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace kairu;
using namespace kairu::test;
using namespace std::chrono_literals;

namespace {

using Box = SuggestionBoxModel<QString>;

// The id is overwritten after creation so that a test can refer to it, for instance to show that a
// newly created project is not the one with id w.
Project category(const QString& id, const QString& title, ProjectStatus status = ProjectStatus::active)
{
    Project project = Project::create(title);
    project.id = id;
    project.status = status;
    return project;
}

} // namespace

// Qt Test runs the test slots in the order they are declared, with init() before and cleanup()
// after each one, and again for each row of a _data slot. One object serves all the runs, so a
// field keeps its value from the last test unless init(), cleanup() or a builder sets it again.
class TestTypeaheadView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void keystrokeRefreshesTwice();
    void popoverShowsWhileThereAreSuggestions();
    void pointerHoverAndClick();
    void clearButtonEmptiesTheText();
    void blurByAClickElsewhere();
    void overlayIsAlwaysInPlace();
    void removalWhileActiveGivesShortcutsBack();

    void pickerRows_data();
    void pickerRows();
    void pickerUpThenEnterCreatesTheCategory();
    void pickerEnterWithNothingSelectedCreatesNothing();
    void pickerEscape_data();
    void pickerEscape();

    void screenshots_data();
    void screenshots();

private:
    App& app() { return *m_fixture->app; }
    AppState& appState() { return *app().appState(); }
    // A typeahead of words in a window, with a second line edit after it in the focus chain.
    void build(RenderSuggestionVariant variant = RenderSuggestionVariant::popover,
               bool firstAsDefault = false);
    // The mini player's picker in a window, active from the start.
    void buildPicker();
    void setActive(bool active);
    void turn();
    // Needs m_view, so it can be called only after build() or buildPicker().
    QLineEdit* line() const { return m_view->field()->textField(); }

    // Declared before m_window, so that member destruction, which runs in reverse, also takes the
    // widgets down before the app.
    std::unique_ptr<AppFixture> m_fixture;
    std::unique_ptr<QWidget> m_window;
    // Owned by the widget tree under m_window, like m_picker and m_other; these are plain pointers
    // into it.
    TypeaheadView* m_view = nullptr;
    MiniPlayerProjectTypeahead* m_picker = nullptr;
    QLineEdit* m_other = nullptr;
    // Bound in both directions: a test sets it to start the input, and the view clears it when the
    // input ends.
    bool m_active = false;
    QString m_text;
    // Callbacks in the order they fired, each as a kind, a space and the text. An input that ends
    // with no text therefore gives "blur " with the space at the end.
    QStringList m_calls;
    QList<Project> m_picked;
    // Building and activating may already have fetched, so tests compare the count before and
    // after an action, not its total.
    int m_fetches = 0;
    // Chosen by prefix: "a" finds three words, "ap" only ape, "be" only bee, "z" none, and no text
    // finds all four.
    QStringList m_words{u"ant"_qs, u"ape"_qs, u"axe"_qs, u"bee"_qs};
};

void TestTypeaheadView::initTestCase()
{
    initViewTests();
    // pickerRows compares a row's title with localized(), so the translations have to be in place
    // before any test runs.
    QVERIFY(installTranslations(*QCoreApplication::instance()));
}

void TestTypeaheadView::init()
{
    m_fixture = std::make_unique<AppFixture>();
    m_fixture->start();
    m_fixture->settle();
    // The bound values must be back at their start before a builder makes a view, because the new
    // view reads them.
    m_active = false;
    m_text.clear();
    m_calls.clear();
    m_picked.clear();
    m_fetches = 0;
}

void TestTypeaheadView::cleanup()
{
    // The window goes first because its widgets use the app's view context and animator, which
    // must still exist while they are destroyed. This also deletes the view and the picker, so
    // their pointers are only cleared, not deleted.
    m_window.reset();
    m_view = nullptr;
    m_picker = nullptr;
    m_fixture.reset();
}

void TestTypeaheadView::build(RenderSuggestionVariant variant, bool firstAsDefault)
{
    m_window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(m_window.get());
    TypeaheadOptions options;
    options.placeholder = u"$category"_qs;
    options.onEnter = [this](const QString& text) { m_calls << u"enter "_qs + text; };
    options.onBlur = [this](const QString& text) { m_calls << u"blur "_qs + text; };
    options.renderSuggestionVariant = variant;
    Typeahead<QString>::Items items{
        .model =
            [firstAsDefault] {
                // The typeahead calls this when it wants a model, which can be after build() has
                // returned, so firstAsDefault is captured by value.
                return std::make_unique<Box>(Box::SuggestionBoxModelParams{{}, firstAsDefault, {}});
            },
        .onItemClick = [this](const QString& item) { m_calls << u"item "_qs + item; },
        .fetchItems =
            [this](const QString& query) {
                ++m_fetches;
                QStringList found;
                // The match is case-sensitive, and startsWith() is true for an empty query, so an
                // empty text offers every word in list order.
                for (const QString& word : std::as_const(m_words))
                    if (word.startsWith(query))
                        found << word;
                return found;
            },
    };
    // The row factory below keeps a reference to the animator beyond this call. That works because
    // the animator belongs to the app, which outlives the window.
    ui::Animator& animator = app().viewContext().animator();
    m_view = TypeaheadView::make<QString>(
        app().viewContext(), ui::Binding<bool>::to(m_active), ui::Binding<QString>::to(m_text), options,
        items,
        [&animator](const QString& item, int, bool selected, std::function<void()> onHover,
                    std::function<void()> onClick) {
            return new SuggestionTextItem(animator, item, std::move(onHover), std::move(onClick), selected);
        });
    layout->addWidget(m_view);
    m_other = new QLineEdit;
    layout->addWidget(m_other);
    layout->addStretch();
    m_window->resize(480, 420);
    // The window takes the focus itself, so that the line edit does not get it on showing and
    // become active before the test asks for it.
    m_window->setFocusPolicy(Qt::ClickFocus);
    m_window->setFocus();
    QVERIFY(showActive(*m_window));
    turn();
}

void TestTypeaheadView::buildPicker()
{
    m_window = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(m_window.get());
    // Set before the picker is made, so it appears already active. Tests that need certain
    // projects hand them to the project service before calling this.
    m_active = true;
    MiniPlayerProjectTypeaheadArgs args;
    args.isActive = ui::Binding<bool>::to(m_active);
    args.text = ui::Binding<QString>::to(m_text);
    args.styling = TypeaheadInputStyling::base();
    args.onProjectClick = [this](const Project& project) { m_picked << project; };
    m_picker = new MiniPlayerProjectTypeahead(app().viewContext(), args);
    // Borrowed from the picker, so that line() and the checks on rows and popover work as they do
    // after build().
    m_view = m_picker->typeaheadView();
    layout->addWidget(m_picker);
    layout->addStretch();
    m_window->resize(480, 420);
    QVERIFY(showActive(*m_window));
    turn();
    // It takes the keyboard 0.1 s after it appears.
    m_fixture->scheduler->advance(100ms);
    turn();
}

void TestTypeaheadView::setActive(bool active)
{
    m_active = active;
    // Writing a plain bool tells the view nothing. The scheduled sync makes it read the binding
    // again, and turn() runs that sync.
    ui::scheduleSync(m_view);
    turn();
}

void TestTypeaheadView::turn()
{
    // Two passes are needed: pending syncs and events can leave work with the scheduler, and
    // running that work can ask for new syncs and post new events, which the second pass handles.
    ui::flush();
    QCoreApplication::processEvents();
    m_fixture->scheduler->runDue();
    ui::flush();
    QCoreApplication::processEvents();
}

void TestTypeaheadView::keystrokeRefreshesTwice()
{
    build();
    setActive(true);
    QVERIFY(line()->hasFocus());
    QVERIFY(appState().temporarilyDisableKeyboardShortcut());
    for (const QString& key : {u"a"_qs, u"p"_qs}) {
        // The count is read straight after the key with no turn() between, so both fetches must
        // happen while the key is handled.
        const int before = m_fetches;
        QTest::keyClicks(line(), key);
        QCOMPARE(m_fetches - before, 2);
    }
    QCOMPARE(m_text, u"ap"_qs);
    QCOMPARE(m_view->suggestions()->rows().size(), 1);
}

void TestTypeaheadView::popoverShowsWhileThereAreSuggestions()
{
    build();
    setActive(true);
    // A QPointer becomes null if the popover is deleted, so the later checks also require that
    // hiding keeps the same popover alive.
    QPointer<ui::NonActivatingPopover> popover = m_view->popover();
    QVERIFY(popover && popover->isVisible());
    QCOMPARE(popover->content()->width(), SuggestionPresenter::popoverWidth);
    QCOMPARE(m_view->suggestions()->rows().size(), 4);
    // No word starts with z, so the list is empty and the popover hides. Backspace brings back the
    // empty text and with it all four words, while the line edit keeps the keyboard throughout.
    QTest::keyClicks(line(), u"z"_qs);
    turn();
    QVERIFY(!popover->isVisible());
    QTest::keyClick(line(), Qt::Key_Backspace);
    turn();
    QVERIFY(popover->isVisible());
    QVERIFY(line()->hasFocus());
    // Down selects the first row, shown by the renderer; Return chooses it and ends the input.
    QTest::keyClick(line(), Qt::Key_Down);
    QVERIFY(m_view->suggestions()->rows().at(0)->isRowActive());
    // With a row selected, Return reports the item and not the text, so m_calls gets no "enter"
    // entry.
    QTest::keyClick(line(), Qt::Key_Return);
    turn();
    // Giving up the keyboard reports the blur too.
    QCOMPARE(m_calls, (QStringList{u"item ant"_qs, u"blur "_qs}));
    QVERIFY(!m_active);
    QVERIFY(!popover->isVisible());
    QVERIFY(!line()->hasFocus());
    QVERIFY(!appState().temporarilyDisableKeyboardShortcut());
}

void TestTypeaheadView::pointerHoverAndClick()
{
    build();
    setActive(true);
    ui::NonActivatingPopover* popover = m_view->popover();
    QVERIFY(popover && popover->isVisible());
    // Taken once and used after both hovers, so moving the selection must update these rows in
    // place and not replace them.
    const QList<SuggestionRow*> rows = m_view->suggestions()->rows();
    QCOMPARE(rows.size(), 4);
    // The popover is a window of its own, so the mouse events go to its window handle and need
    // positions in its coordinates.
    const auto centre = [&](int index) {
        return rows.at(index)->mapTo(popover, rows.at(index)->rect().center());
    };
    QTest::mouseMove(popover->windowHandle(), centre(2));
    turn();
    QCOMPARE(m_view->typeahead().selectedIndex(), 2);
    // Going on to a second row shows that the selection follows the pointer and that the row left
    // behind is no longer active.
    QTest::mouseMove(popover->windowHandle(), centre(1));
    turn();
    QCOMPARE(m_view->typeahead().selectedIndex(), 1);
    QVERIFY(rows.at(1)->isRowActive() && !rows.at(2)->isRowActive());
    QTest::mouseClick(popover->windowHandle(), Qt::LeftButton, {}, centre(1));
    turn();
    QCOMPARE(m_calls, (QStringList{u"item ape"_qs, u"blur "_qs}));
    QVERIFY(!m_active);
    QVERIFY(!popover->isVisible());
    QCOMPARE(m_view->typeahead().itemCount(), 0);
    // Nothing was typed, and the item callback only records the word, so choosing ape must not
    // write it into the text.
    QCOMPARE(m_text, QString());
}

void TestTypeaheadView::clearButtonEmptiesTheText()
{
    build();
    QVERIFY(!m_view->clearButton()->isVisible());
    // Taking the keyboard makes the input active; the button waits for text.
    line()->setFocus(Qt::MouseFocusReason);
    turn();
    QVERIFY(m_active);
    QVERIFY(!m_view->clearButton()->isVisible());
    QTest::keyClicks(line(), u"a"_qs);
    turn();
    QVERIFY(m_view->clearButton()->isVisible());
    const QRect button = m_view->clearButton()->geometry();
    // QRect::right() is left + width - 1, hence the extra 1. In a view 200 wide, a button at 170
    // that is 20 wide has right() 189, and 200 - 189 - 1 gives the gap of 10.
    QCOMPARE(m_view->width() - button.right() - 1, int(TypeaheadView::clearButtonInset));
    QCOMPARE(button.width(), int(TypeaheadView::clearButtonRadius));
    // The field keeps the styling's width; the paddings and the button's room lie outside it.
    const TypeaheadInputStyling styling = TypeaheadInputStyling::base();
    QCOMPARE(m_view->width(),
             int(styling.maxWidth + 2 * styling.paddingHorizontal + TypeaheadView::activeTrailingPadding));
    QCOMPARE(m_view->suggestions()->rows().size(), 3);
    const int before = m_fetches;
    // Clearing has to reach both the bound text and the line edit, and must fetch again: the rows
    // go from the three words with a back to all four.
    QTest::mouseClick(m_view->clearButton(), Qt::LeftButton, {}, m_view->clearButton()->rect().center());
    turn();
    QCOMPARE(m_text, QString());
    QCOMPARE(line()->text(), QString());
    QVERIFY(m_fetches > before);
    QCOMPARE(m_view->suggestions()->rows().size(), 4);
    QVERIFY(!m_view->clearButton()->isVisible());
}

void TestTypeaheadView::blurByAClickElsewhere()
{
    build();
    setActive(true);
    QTest::keyClicks(line(), u"be"_qs);
    // Moving the focus stands for the click. The input ends without choosing anything, so the only
    // callback is the blur, with the typed text still in it.
    m_other->setFocus(Qt::MouseFocusReason);
    turn();
    QVERIFY(!m_active);
    QCOMPARE(m_calls, QStringList{u"blur be"_qs});
    QVERIFY(!m_view->popover()->isVisible());
    QVERIFY(!appState().temporarilyDisableKeyboardShortcut());
}

void TestTypeaheadView::overlayIsAlwaysInPlace()
{
    build(RenderSuggestionVariant::overlay);
    QWidget* overlay = m_view->overlay();
    // Unlike the popover, the overlay is visible before the input is active; with no rows it
    // simply has no height.
    QVERIFY(overlay && overlay->isVisible());
    QCOMPARE(ui::OverlayHost::layerOf(overlay), SuggestionPresenter::overlayZ);
    QCOMPARE(m_view->suggestions()->rows().size(), 0);
    QCOMPARE(m_view->suggestions()->height(), 0);
    setActive(true);
    QCOMPARE(m_view->suggestions()->rows().size(), 4);
    // Both corners are mapped to the window, as the two widgets need not share a parent. The
    // overlay starts overlayDrop below the top of the view and is exactly as wide.
    QCOMPARE(overlay->mapTo(m_window.get(), QPoint()),
             m_view->mapTo(m_window.get(), QPoint(0, SuggestionPresenter::overlayDrop)));
    QCOMPARE(overlay->width(), m_view->width());
    // Each row is 34 high, so four words give 136 with no gaps between them.
    QCOMPARE(m_view->suggestions()->height(), 4 * 34);
}

void TestTypeaheadView::removalWhileActiveGivesShortcutsBack()
{
    build();
    setActive(true);
    QVERIFY(appState().temporarilyDisableKeyboardShortcut());
    // Deleting the view takes it out of its parent, so the window will not delete it again. No
    // blur or sync comes first, so the destruction itself has to release the shortcuts.
    delete m_view;
    m_view = nullptr;
    QVERIFY(!appState().temporarilyDisableKeyboardShortcut());
}

void TestTypeaheadView::pickerRows_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("rows");
    // In the expected rows a leading + marks the create row. Seven projects are active, so Tea,
    // the seventh, is cut off here.
    QTest::newRow("no text: the first six active, no create row")
        << QString()
        << QStringList{u"Default"_qs, u"Work"_qs, u"Homework"_qs, u"Sleep"_qs, u"Wood work"_qs, u"Walks"_qs};
    QTest::newRow("w and o: matches in order, then the create row")
        << u"wo"_qs << QStringList{u"Work"_qs, u"Homework"_qs, u"Wood work"_qs, u"+wo"_qs};
    QTest::newRow("an archived match is never offered") << u"attic"_qs << QStringList{u"+attic"_qs};
    // Matching ignores case, yet a title that differs only in case does not suppress the create
    // row.
    QTest::newRow("the same title in another case: both")
        << u"SLEEP"_qs << QStringList{u"Sleep"_qs, u"+SLEEP"_qs};
    // The space is not trimmed: it matches inside Wood work and also counts as a title to create.
    QTest::newRow("a single space: titles with a space, then a space")
        << u" "_qs << QStringList{u"Wood work"_qs, u"+ "_qs};
}

void TestTypeaheadView::pickerRows()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, rows);
    Project general = Project::makeDefault();
    general.title = u"Default"_qs;
    app().projectService().setActiveProjects(
        {general, category(u"w"_qs, u"Work"_qs), category(u"h"_qs, u"Homework"_qs),
         category(u"s"_qs, u"Sleep"_qs), category(u"o"_qs, u"Wood work"_qs), category(u"k"_qs, u"Walks"_qs),
         category(u"t"_qs, u"Tea"_qs)});
    app().projectService().setArchivedProjects({category(u"a"_qs, u"Attic"_qs, ProjectStatus::archived)});
    buildPicker();
    QVERIFY(line()->hasFocus());
    QTest::keyClicks(line(), typed);
    turn();
    QStringList shown;
    const QList<ProjectSuggestionBoxVariant>& items = m_picker->typeahead().model().items();
    QCOMPARE(m_view->suggestions()->rows().size(), items.size());
    // Rows and model items run in parallel, so the item at i tells which widget class the row at i
    // must have. Only the create item returns a query; the others are existing projects.
    for (int i = 0; i < items.size(); ++i) {
        SuggestionRow* row = m_view->suggestions()->rows().at(i);
        if (const QString* query = items.at(i).addNewProjectQuery()) {
            QVERIFY(qobject_cast<AddSuggestionProjectItem*>(row));
            shown << u"+"_qs + *query;
        } else {
            auto* item = qobject_cast<SuggestionProjectItem*>(row);
            QVERIFY(item);
            shown << item->titleText()->text();
        }
    }
    QCOMPARE(shown, rows);
    // Nothing is selected until a key or the pointer selects a row.
    QCOMPARE(m_picker->typeahead().model().selectedIndex(), -1);
    // With any text the create row is present and comes last; with none there is no such row to
    // look at.
    if (!typed.isEmpty()) {
        auto* add = qobject_cast<AddSuggestionProjectItem*>(m_view->suggestions()->rows().constLast());
        QVERIFY(add);
        QCOMPARE(add->titleText()->text(), localized(u"$create_category %@"_qs, typed));
    }
}

void TestTypeaheadView::pickerUpThenEnterCreatesTheCategory()
{
    app().projectService().setActiveProjects({category(u"w"_qs, u"Work"_qs)});
    buildPicker();
    QTest::keyClicks(line(), u"Work"_qs);
    turn();
    // The rows are Work and the create row, with nothing selected. Up goes round to the end and
    // selects the create row, so Return makes a second category of the same title under a new id.
    QTest::keyClick(line(), Qt::Key_Up);
    QTest::keyClick(line(), Qt::Key_Return);
    turn();
    QCOMPARE(m_picked.size(), 1);
    const Project created = m_picked.constFirst();
    QCOMPARE(created.title, u"Work"_qs);
    QVERIFY(created.id != u"w"_qs);
    QCOMPARE(m_fixture->usage->events.constLast().first, u"AddCategory"_qs);
    QCOMPARE(m_fixture->usage->events.constLast().second.value(u"source"_qs).toString(), u"MiniPlayer"_qs);
    QVERIFY(!m_active);
    // The command reaches the store and the category list.
    QTRY_VERIFY(app().projectService().getProjectFromProjectId(created.id).has_value());
}

void TestTypeaheadView::pickerEnterWithNothingSelectedCreatesNothing()
{
    app().projectService().setActiveProjects({category(u"w"_qs, u"Work"_qs)});
    buildPicker();
    const int events = int(m_fixture->usage->events.size());
    QTest::keyClicks(line(), u"Wo"_qs);
    // The rows Work and create are on offer, but neither is selected, so Return only ends the
    // input: the text stays, and no project is picked, created or logged.
    QTest::keyClick(line(), Qt::Key_Return);
    turn();
    QVERIFY(m_picked.isEmpty());
    QCOMPARE(m_text, u"Wo"_qs);
    QCOMPARE(int(m_fixture->usage->events.size()), events);
    QVERIFY(!m_active);
    QCOMPARE(app().projectService().activeProjects().size(), 1);
}

void TestTypeaheadView::pickerEscape_data()
{
    QTest::addColumn<bool>("overlayShown");
    QTest::newRow("no overlay: the picker closes") << false;
    QTest::newRow("an overlay shown: it stays") << true;
}

void TestTypeaheadView::pickerEscape()
{
    QFETCH(bool, overlayShown);
    buildPicker();
    QVERIFY(m_active && line()->hasFocus());
    appState().setAnyOverlayViewisShown(overlayShown);
    QTest::keyClick(line(), Qt::Key_Escape);
    // One turn later, not while the key is handled.
    QVERIFY(m_active);
    turn();
    // With an overlay shown, Escape leaves the picker active and the shortcuts disabled; without
    // one, the input ends and the shortcuts come back. Both values therefore equal overlayShown.
    QCOMPARE(m_active, overlayShown);
    QCOMPARE(appState().temporarilyDisableKeyboardShortcut(), overlayShown);
}

void TestTypeaheadView::screenshots_data()
{
    QTest::addColumn<ui::Appearance>("appearance");
    QTest::newRow("light") << ui::Appearance::light;
    QTest::newRow("dark") << ui::Appearance::dark;
}

void TestTypeaheadView::screenshots()
{
    QFETCH(ui::Appearance, appearance);
    app().appTheme().setCurrentTheme(appearance == ui::Appearance::dark ? KairuTheme::dark
                                                                        : KairuTheme::light);
    Project rest = category(u"REST_KEY_SESSION"_qs, u"Break"_qs);
    app().projectService().setActiveProjects(
        {category(u"w"_qs, u"Work"_qs), category(u"h"_qs, u"Homework"_qs), rest});
    // Made before any widget is painted, so that the check at the end covers both the picker and
    // the overlay.
    PainterWarnings warnings;
    buildPicker();
    QTest::keyClicks(line(), u"o"_qs);
    turn();
    QTest::keyClick(line(), Qt::Key_Down);
    turn();
    QVERIFY(m_view->popover() && m_view->popover()->isVisible());
    saveScreenshot(*m_view->popover(), u"picker-popover"_qs);
    saveScreenshot(*m_window, u"picker-field"_qs);
    // The old view is bound to m_text and m_active, so it goes before they are reset. The reset
    // repeats what init() does, as build() expects an inactive, empty input.
    m_window.reset();
    m_text.clear();
    m_active = false;
    build(RenderSuggestionVariant::overlay);
    setActive(true);
    QTest::keyClicks(line(), u"a"_qs);
    QTest::keyClick(line(), Qt::Key_Down);
    turn();
    saveScreenshot(*m_window, u"overlay"_qs);
    QCOMPARE(warnings.take(), QStringList());
}

int main(int argc, char** argv)
{
    // Comes before the application is made, because Qt sets up its platform and screens when the
    // application object is constructed.
    useOffscreenScreens({QRect(0, 0, 1440, 900)});
    keptGuiApplication(argc, argv);
    TestTypeaheadView test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_typeaheadview.moc"
