#include "AppFixture.h"
#include "app/model/Localization.h"
#include "app/settings/appstate/AppState.h"
#include "app/store/ProjectService.h"
#include "gui/design/AnalyticsButton.h"
#include "gui/design/ListItemDropdown.h"
#include "gui/design/OverlayView.h"
#include "gui/design/SmallButton.h"
#include "gui/design/XButton.h"
#include "gui/main/AnalyticsDatePickerView.h"
#include "gui/main/MainModalView.h"
#include "gui/main/SheetDialog.h"
#include "gui/main/SheetPresenter.h"
#include "gui/main/SheetRenderer.h"
#include "gui/main/WhatsNewView.h"
#include "gui/preferences/ProjectListItem.h"
#include "gui/preferences/ProjectListView.h"
#include "gui/shell/ViewBuilders.h"
#include "gui/shell/ViewContext.h"
#include "platform/ui/SlotFixture.h"
#include "platform/ui/Sync.h"
#include "viewtest/ViewTest.h"

#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>
#include <QtTest>

using namespace kairu;
using namespace kairu::test;
using ui::Appearance;

// Lets a SheetType travel through a QVariant, which addColumn and QFETCH need for the type columns
// below.
Q_DECLARE_METATYPE(kairu::SheetType)

namespace {

// A sheet's content as a feature library builds it, as a stand-in: a fixed size with two inputs, and its
// name.
class StandIn final : public QWidget
{
public:
    StandIn(const QString& name, QSize size, QWidget* parent) : QWidget(parent), m_size(size)
    {
        // The object name is what findChild looks for, so a test can tell which builder made the
        // content of a sheet.
        setObjectName(name);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(40, 80, 40, 40);
        // Made without a parent; adding it to the layout hands it to this widget, which then
        // deletes it.
        first = new QLineEdit(name);
        column->addWidget(first);
        column->addWidget(new QLineEdit);
        column->addStretch();
    }
    // The presenter may size a sheet by this hint: the date picker's 320 x 260 becomes the sheet's
    // size unchanged, while the 500 x 600 forms end up in a sheet of 540 x 700.
    QSize sizeHint() const override { return m_size; }

    // The input that should get the focus when a sheet opens. The quick settings also submit
    // through its returnPressed.
    QLineEdit* first;

private:
    QSize m_size;
};

// Notes each period choice and what the sheet field held at that moment.
class RecordingDateSelector final : public AnalyticsDateSelectable
{
public:
    explicit RecordingDateSelector(const AppState& state) : m_state(state) {}
    void mutateDateSelector(AnalyticsPresetDate preset) override
    {
        // The state is read during the call, so the suffix shows the order of events: "with sheet"
        // means the choice arrived before the field was cleared.
        calls << label(preset) + (m_state.sheet() ? u" with sheet"_qs : u" without sheet"_qs);
    }
    QStringList calls;
    AnalyticsDateRange selectedAnalyticsDateRange() const override { return AnalyticsDateRange::daily(); }
    // Ignored, so calls holds preset choices only.
    void setAnalyticsDateRange(const AnalyticsDateRange&) override {}

private:
    // Only a reference: init makes a new recorder for each new app, since the state belongs to
    // that app.
    const AppState& m_state;
};

// Parameters for a date picker modal. The start is the epoch in UTC, so it depends on neither
// clock nor time zone, and a caller passes onCancel only when it wants to see the cancel.
EditDateiOSParams dateParams(std::function<void()> onCancel = [] {})
{
    return {LocalizedKey{u"$start_date"_qs, {}},
            QDateTime::fromSecsSinceEpoch(0, Qt::UTC),
            {},
            std::move(onCancel)};
}

Project category(const QString& id, const QString& title)
{
    Project project = Project::create(title);
    // Replaces the id that create gave, so the tests work with known ids.
    project.id = id;
    return project;
}

// Presses at the centre in the widget's own coordinates, then flushes the UI, so callers can check
// the outcome on their next line.
void click(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    ui::flush();
}

} // namespace

// QtTest calls init before and cleanup after each data row, so no row sees the sheets or fields of
// the one before. The window is a plain pointer that cleanup deletes; the presenter pointer is
// only borrowed and is valid between those two calls.
class TestSheets : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        initViewTests();
        // Runs once for the whole program. If it fails, QtTest skips all the test functions.
        QVERIFY(installTranslations(*QCoreApplication::instance()));
    }
    void init();
    void cleanup()
    {
        // The window goes first: the open dialogs are its children, and their contents were built
        // from the view context of the app that the fixture owns.
        delete m_window;
        m_fixture.reset();
    }

    void opensWithoutNestedLoopAtItsSize_data();
    void opensWithoutNestedLoopAtItsSize();
    void focusesFirstControlAfterOneTurn();
    void nestedSheetsCloseInnerFirst();
    void escape_data();
    void escape();
    void windowSystemCloseClearsTheField();
    void categoryChoiceCallsActionThenCloses();
    void periodPickerSelectsThenCloses();
    void nestedModalReplacesOnlyItsOwnSheet();
    void mainModalOverTheWindow();
    void screenshots_data();
    void screenshots();

private:
    AppState& appState() { return *m_fixture->app->appState(); }
    // Dereferences the animator and the recorder, so init has to make both before it calls this.
    SheetEnvironment environment() { return {m_fixture->app->viewContext(), m_time->animator, *m_dates}; }
    SheetDialog* shown(SheetSlot slot) const
    {
        // Asks the presenter each time instead of keeping a pointer, because a dialog does not
        // outlive its sheet.
        return slot == SheetSlot::sheet ? m_presenter->sheetWindow() : m_presenter->nestedSheetWindow();
    }
    // Activation is unreliable offscreen: the test makes the window the one with the keyboard.
    bool activate(QWidget* window)
    {
        window->activateWindow();
        QApplication::setActiveWindow(window);
        // Waiting alone is not enough for the Escape tests: the window must also be the one the
        // application counts as active.
        return QTest::qWaitForWindowActive(window) && QApplication::activeWindow() == window;
    }

    std::unique_ptr<AppFixture> m_fixture;
    std::unique_ptr<VirtualAnimator> m_time;
    std::unique_ptr<RecordingDateSelector> m_dates;
    QWidget* m_window = nullptr;
    SheetPresenter* m_presenter = nullptr;
    // The binding handed to the start picker's builder, kept so that a test can switch the modal
    // the way the picker itself would.
    ModalBinding<std::optional<MainModalType>> m_startPickerBinding;
};

void TestSheets::init()
{
    // The app has to be started and settled before its state and builders are used below.
    m_fixture = std::make_unique<AppFixture>();
    m_fixture->start();
    m_fixture->settle();
    m_time = std::make_unique<VirtualAnimator>(true);
    m_dates = std::make_unique<RecordingDateSelector>(appState());

    ViewBuilders& builders = m_fixture->app->viewBuilders();
    // Returns a builder that ignores whatever parameters follow the parent, so one lambda fits
    // builders with different signatures. Name and size are captured by value because the builder
    // runs long after this call.
    const auto standIn = [](const QString& name, QSize size) {
        return [name, size](const ViewContext&, QWidget* parent, auto&&...) -> QWidget* {
            return new StandIn(name, size, parent);
        };
    };
    builders.addSessionForm.registerBuilder(standIn(u"add session"_qs, {500, 600}));
    builders.editSessionForm.registerBuilder(standIn(u"edit session"_qs, {500, 600}));
    builders.addCalendarEvent.registerBuilder(standIn(u"add event"_qs, {500, 600}));
    builders.editCalendarEvent.registerBuilder(standIn(u"edit event"_qs, {500, 600}));
    builders.profileDetail.registerBuilder(standIn(u"profile"_qs, {500, 600}));
    builders.datePicker.registerBuilder(standIn(u"date picker"_qs, {320, 260}));
    builders.durationPicker.registerBuilder(standIn(u"duration"_qs, {320, 200}));
    builders.analyticsFilter.registerBuilder(standIn(u"filter"_qs, {340, 300}));
    // The hint of 200 x 200 does not decide the size here: the modal view gives the list 300 x
    // 400.
    builders.backgroundSoundList.registerBuilder(standIn(u"sounds"_qs, {200, 200}));
    builders.workingViewQuickSetting.registerBuilder(
        [](const ViewContext&, QWidget* parent, std::function<void()> onSubmit) -> QWidget* {
            auto* view = new StandIn(u"quick settings"_qs, {300, 200}, parent);
            // Return in the first input stands for the view's submit. With the view as context,
            // the connection ends when the view is destroyed.
            QObject::connect(view->first, &QLineEdit::returnPressed, view, [onSubmit] { onSubmit(); });
            return view;
        });
    builders.startDatePicker.registerBuilder(
        [this](const ViewContext&, QWidget* parent, const ShowStartDatePickerParams&,
               ModalBinding<std::optional<MainModalType>> binding) -> QWidget* {
            // Overwritten each time a start picker is built, so the test always holds the binding
            // of the latest one.
            m_startPickerBinding = binding;
            return new StandIn(u"start picker"_qs, {300, 300}, parent);
        });

    m_window = new QWidget;
    m_window->resize(800, 700);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    // Comes last, when the builders are registered and the window that will be the dialogs' parent
    // is on screen.
    m_presenter = attachSheets(environment(), m_window);
}

// Forms of 500 x 600 get 40 more in width and 100 more in height, 540 x 700. Modals shown as
// sheets take the modal's own size: 320 x 260 for the date picker, and 364 x 464 for the sound
// list, which is 300 x 400 with 32 on each side.
void TestSheets::opensWithoutNestedLoopAtItsSize_data()
{
    QTest::addColumn<SheetType>("type");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("content"); // the stand-in's name; empty for the sheets built here
    QTest::newRow("add session") << SheetType::addSessionManually(std::nullopt, AddSessionFormSource::button)
                                 << QSize(540, 700) << "add session";
    QTest::newRow("edit event") << SheetType::editCalendar({}) << QSize(540, 700) << "edit event";
    QTest::newRow("profile") << SheetType::profileDetail(nullptr, std::nullopt) << QSize(540, 700)
                             << "profile";
    QTest::newRow("categories") << SheetType::projectList([](const Project&) {}, {}, {}) << QSize(450, 700)
                                << "";
    QTest::newRow("what's new") << SheetType::whatsNew() << QSize(450, 700) << "";
    QTest::newRow("date picker as a sheet")
        << SheetType::temporaryPopUp(MainModalType::ShowDatePicker(dateParams())) << QSize(320, 260)
        << "date picker";
    QTest::newRow("sound list as a sheet")
        << SheetType::temporaryPopUp(MainModalType::ChangeBackgroundSoundSource(BackgroundNoise::rest))
        << QSize(364, 464) << "sounds";
}

void TestSheets::opensWithoutNestedLoopAtItsSize()
{
    QFETCH(SheetType, type);
    QFETCH(QSize, size);
    QFETCH(QString, content);
    appState().navigateToSheet(type);
    // Back here at once, with the sheet on screen: no event loop of its own ran.
    SheetDialog* sheet = shown(SheetSlot::sheet);
    QVERIFY(sheet);
    QVERIFY(sheet->isVisible());
    // Window modality blocks input to the parent window without a blocking exec call.
    QCOMPARE(sheet->windowModality(), Qt::WindowModal);
    QCOMPARE(sheet->parentWidget(), m_window);
    QCOMPARE(sheet->size(), size);
    // The renderer fills the dialog from its top left corner, leaving no frame around the content.
    QCOMPARE(m_presenter->renderer(SheetSlot::sheet)->geometry(), QRect(QPoint(), size));
    if (!content.isEmpty())
        QVERIFY(sheet->findChild<StandIn*>(content));
}

void TestSheets::focusesFirstControlAfterOneTurn()
{
    appState().navigateToSheet(SheetType::addCalendar({}));
    SheetDialog* sheet = shown(SheetSlot::sheet);
    auto* form = sheet->findChild<StandIn*>(u"add event"_qs);
    QVERIFY(form);
    // Opening alone moves no focus. It arrives with the next turn of the event loop, so a caller
    // that needs it must let events run first.
    QCOMPARE(sheet->focusWidget(), nullptr);
    QCoreApplication::processEvents();
    QCOMPARE(sheet->focusWidget(), form->first);
}

void TestSheets::nestedSheetsCloseInnerFirst()
{
    appState().navigateToSheet(SheetType::whatsNew());
    // The sheet field is already taken, so this second call fills the nested field and leaves the
    // first sheet alone.
    appState().navigateToSheet(SheetType::analyticsDatePicker());
    SheetDialog* outer = shown(SheetSlot::sheet);
    // A QPointer turns null when the dialog is destroyed, which is how the test sees the end of a
    // window that goes later than its field.
    QPointer<SheetDialog> inner = shown(SheetSlot::nestedSheet);
    QVERIFY(outer && inner);
    QCOMPARE(inner->parentWidget(), outer);
    QCOMPARE(inner->width(), 380);

    click(m_presenter->renderer(SheetSlot::nestedSheet)->closeButton());
    QVERIFY(!appState().nestedSheet());
    // Closing the inner sheet must leave the outer field and its window untouched.
    QCOMPARE(appState().sheet()->id(), u"whatsNew"_qs);
    QTRY_VERIFY(!inner);
    QVERIFY(outer->isVisible());

    QPointer<SheetDialog> outerLeft = outer;
    click(m_presenter->renderer(SheetSlot::sheet)->closeButton());
    QVERIFY(!appState().sheet());
    QTRY_VERIFY(!outerLeft);
}

// Escape closes a sheet only if that kind of sheet allows it and neither an input has the keyboard
// nor an overlay is shown. The category list allows it, as do the quick settings; the session form
// and the sound list do not, even with both flags off.
void TestSheets::escape_data()
{
    QTest::addColumn<SheetType>("type");
    QTest::addColumn<bool>("inputFocused");
    QTest::addColumn<bool>("overlayShown");
    QTest::addColumn<bool>("closes");
    const SheetType list = SheetType::projectList([](const Project&) {}, {}, {});
    QTest::newRow("close controls") << list << false << false << true;
    QTest::newRow("input focused") << list << true << false << false;
    QTest::newRow("overlay shown") << list << false << true << false;
    QTest::newRow("form without close controls")
        << SheetType::addSessionManually(std::nullopt, AddSessionFormSource::button) << false << false
        << false;
    QTest::newRow("modal without close controls")
        << SheetType::temporaryPopUp(MainModalType::ChangeBackgroundSoundSource(BackgroundNoise::rest))
        << false << false << false;
    QTest::newRow("quick settings") << SheetType::temporaryPopUp(MainModalType::ShowWorkingViewQuickSetting())
                                    << false << false << true;
    QTest::newRow("quick settings, input focused")
        << SheetType::temporaryPopUp(MainModalType::ShowWorkingViewQuickSetting()) << true << false << false;
}

void TestSheets::escape()
{
    QFETCH(SheetType, type);
    QFETCH(bool, inputFocused);
    QFETCH(bool, overlayShown);
    QFETCH(bool, closes);
    appState().navigateToSheet(type);
    SheetDialog* sheet = shown(SheetSlot::sheet);
    QVERIFY(activate(sheet));
    // The flags are set directly, in place of really focusing an input or opening an overlay. They
    // are set after the sheet has opened, so the values in force at the key press are those of the
    // row.
    appState().setTemporarilyDisableKeyboardShortcut(inputFocused);
    appState().setAnyOverlayViewisShown(overlayShown);
    QTest::keyClick(sheet, Qt::Key_Escape);
    // The field is the measure of closing, and it is read straight after the key press with no
    // wait.
    QCOMPARE(!appState().sheet().has_value(), closes);
    // The dialog's own Escape never closes it behind the app state's back.
    if (!closes)
        QVERIFY(sheet->isVisible());
}

void TestSheets::windowSystemCloseClearsTheField()
{
    appState().navigateToSheet(SheetType::editSession({}));
    QPointer<SheetDialog> sheet = shown(SheetSlot::sheet);
    // The same call Qt makes when the window system asks a window to close. The field must follow
    // at once; the dialog itself is destroyed later.
    sheet->close();
    QVERIFY(!appState().sheet());
    QTRY_VERIFY(!sheet);
}

void TestSheets::categoryChoiceCallsActionThenCloses()
{
    // Set before the sheet opens, so the list has its two rows when it is looked up.
    m_fixture->app->projectService().setActiveProjects(
        {category(u"p1"_qs, u"Writing"_qs), category(u"p2"_qs, u"Reading"_qs)});
    QStringList log;
    // The action notes whether the sheet field is still set when it runs. Choosing Reading must
    // log "Reading with sheet": were the sheet closed first, the entry would end in "without".
    appState().navigateToSheet(SheetType::projectList(
        [&](const Project& p) { log << p.title + (appState().sheet() ? u" with sheet"_qs : u" without"_qs); },
        {}, {}));
    SheetDialog* sheet = shown(SheetSlot::sheet);
    auto* list = sheet->findChild<ProjectListView*>();
    QVERIFY(list);
    const QList<ProjectListItem*> rows = list->rows();
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[1]->props().project.title, u"Reading"_qs);
    click(rows[1]);
    QCOMPARE(log, QStringList{u"Reading with sheet"_qs});
    QVERIFY(!appState().sheet());
}

void TestSheets::periodPickerSelectsThenCloses()
{
    // With no other sheet open, the picker lands in the outer slot.
    appState().navigateToSheet(SheetType::analyticsDatePicker());
    auto* picker = shown(SheetSlot::sheet)->findChild<AnalyticsDatePickerView*>();
    QVERIFY(picker);
    QStringList titles;
    for (AnalyticsButton* button : picker->buttons())
        titles << button->titleText();
    QCOMPARE(titles, (QStringList{"Day", "Week", "Month"}));
    QCOMPARE(picker->rows().size(), 9);

    // Row 1 is yesterday. The recorder must be called while the sheet is still set, and the field
    // must be empty by the time the click returns.
    click(picker->rows().at(1));
    QCOMPARE(m_dates->calls, QStringList{u"$yesterday with sheet"_qs});
    QVERIFY(!appState().sheet());

    appState().navigateToSheet(SheetType::analyticsDatePicker());
    // The earlier picker belonged to the sheet that was just closed, so it has to be looked up
    // again.
    picker = shown(SheetSlot::sheet)->findChild<AnalyticsDatePickerView*>();
    click(picker->buttons().at(2));
    QCOMPARE(m_dates->calls.last(), u"$this_month with sheet"_qs);
    QVERIFY(!appState().sheet());
}

void TestSheets::nestedModalReplacesOnlyItsOwnSheet()
{
    SessionTaskStruct task;
    task.id = u"7"_qs;
    appState().navigateToSheet(SheetType::editSession(task));
    // With the form's sheet open, the modal is shown as a nested sheet above it.
    appState().setMainPopUp(MainModalType::ShowWorkingDatePicker({{}, {0, 25, 0}, {}, [] {}}));
    SheetDialog* inner = shown(SheetSlot::nestedSheet);
    QVERIFY(inner && inner->findChild<StandIn*>(u"start picker"_qs));
    QVERIFY(!m_presenter->renderer(SheetSlot::nestedSheet)->closeButton());

    // The picker switches to another modal: the nested sheet shows it in the same window; the form stays.
    m_startPickerBinding.set(MainModalType::ShowWorkingViewQuickSetting());
    // The id joins the kind and the task's id: "editSession" and "7".
    QCOMPARE(appState().sheet()->id(), u"editSession7"_qs);
    QCOMPARE(appState().nestedSheet()->id(), u"bgsound"_qs);
    // The same dialog as before the switch: only its content was replaced.
    QCOMPARE(shown(SheetSlot::nestedSheet), inner);
    auto* quick = inner->findChild<StandIn*>(u"quick settings"_qs);
    QVERIFY(quick);
    QVERIFY(shown(SheetSlot::sheet)->findChild<StandIn*>(u"edit session"_qs));

    // The quick settings' submit closes the top sheet only.
    Q_EMIT quick->first->returnPressed();
    // The emitted returnPressed runs onSubmit directly, so the nested field is already empty here.
    QVERIFY(!appState().nestedSheet());
    QCOMPARE(appState().sheet()->id(), u"editSession7"_qs);
}

void TestSheets::mainModalOverTheWindow()
{
    // Unlike the sheets, this modal is an overlay inside the window itself, so its view is found
    // among the window's children.
    auto* presenter = attachMainModal(m_time->animator, m_fixture->app->viewContext(), m_window);
    QVERIFY(!presenter->overlay());
    appState().setMainModalType(MainModalType::ChangeBackgroundSoundSource(BackgroundNoise::session));
    QVERIFY(presenter->overlay());
    auto* view = m_window->findChild<MainModalView*>();
    QVERIFY(view);
    // The width is 300 for the list plus 32 on either side, 364; the height is 400 plus 64, 464.
    // The list's place below shows the same margins.
    QCOMPARE(view->sizeHint(), QSize(364, 464));
    auto* list = view->findChild<StandIn*>(u"sounds"_qs);
    QCOMPARE(list->geometry(), QRect(32, 32, 300, 400));

    // Cancelling a modal without its own cancel clears the field.
    QVERIFY(activate(m_window));
    QTest::keyClick(m_window, Qt::Key_Escape);
    QVERIFY(!appState().mainModalType());

    // One with its own cancel runs only that; the field stays until the callback clears it.
    int cancels = 0;
    // The callback counts into a local variable, so the field is emptied before this function
    // returns.
    appState().setMainModalType(MainModalType::ShowDatePicker(dateParams([&] { ++cancels; })));
    QTest::keyClick(m_window, Qt::Key_Escape);
    QCOMPARE(cancels, 1);
    QVERIFY(appState().mainModalType());
    appState().setMainModalType(std::nullopt);
    // The field is empty at once, but the overlay leaves later and needs the event loop to run.
    QTRY_VERIFY(!presenter->overlay());
}

void TestSheets::screenshots_data()
{
    QTest::addColumn<SheetType>("type");
    // The name given to saveScreenshot for the row's pictures.
    QTest::addColumn<QString>("name");
    QTest::newRow("categories") << SheetType::projectList([](const Project&) {}, {}, {}) << "categories";
    QTest::newRow("what's new") << SheetType::whatsNew() << "whats-new";
    QTest::newRow("period picker") << SheetType::analyticsDatePicker() << "period-picker";
    QTest::newRow("filter") << SheetType::temporaryPopUp(MainModalType::AnalyticsFilter()) << "filter";
    QTest::newRow("sound list") << SheetType::temporaryPopUp(
                                       MainModalType::ChangeBackgroundSoundSource(BackgroundNoise::rest))
                                << "sound-list";
    QTest::newRow("add session") << SheetType::addSessionManually(std::nullopt, AddSessionFormSource::button)
                                 << "add-session";
}

void TestSheets::screenshots()
{
    QFETCH(SheetType, type);
    QFETCH(QString, name);
    // Only the categories row shows these, but they are set for every row, and before the sheet
    // opens.
    m_fixture->app->projectService().setActiveProjects({category(u"p1"_qs, u"Writing"_qs),
                                                        category(u"p2"_qs, u"Reading"_qs),
                                                        category(u"p3"_qs, u"Exercise"_qs)});
    appState().navigateToSheet(type);
    SheetRenderer* renderer = m_presenter->renderer(SheetSlot::sheet);
    // One open sheet serves both appearances; it is not built again in between.
    for (Appearance appearance : {Appearance::light, Appearance::dark}) {
        grabView(*renderer, appearance);
        saveScreenshot(*renderer, name);
    }
}

int main(int argc, char** argv)
{
    // The changelog button needs a website.
    qputenv("KAIRU_WEBSITE_URL", "https://focus.example.org");
    // The screens are set up before the application object exists, because Qt reads its platform
    // settings when that object is made.
    useOffscreenScreens({QRect(0, 0, 1440, 900)});
    keptGuiApplication(argc, argv);
    TestSheets test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_sheets.moc"
