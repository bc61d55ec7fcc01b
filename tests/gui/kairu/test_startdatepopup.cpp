/*
 * Checks the modals that edit a timer's start and length, first as single widgets and then through
 * the app state, the session machine and its countdown. A session is already running when each
 * test begins. The widget tests build a modal whose callbacks write into a shared record and
 * compare what was handed back; the end-to-end tests take a MainModalType from SessionUtils, show
 * it through the app state and call its submit or cancel action. Time is virtual: tests set the
 * clock or advance the scheduler, so dates can be compared exactly.
 */
#include "AppFixture.h"
#include "app/design/Palette.h"
#include "app/engine/CountdownTimer.h"
#include "app/engine/SessionEventParams.h"
#include "app/engine/machine/SessionMachineService.h"
#include "app/engine/services/SessionTimerService.h"
#include "app/growth/types/TutorialItemKey.h"
#include "app/main/DatePickerModel.h"
#include "app/main/SessionUtils.h"
#include "app/main/types/MainModalType.h"
#include "app/main/types/SheetType.h"
#include "app/model/Localization.h"
#include "app/settings/appstate/AppState.h"
#include "gui/design/BasePillText.h"
#include "gui/design/DSButton.h"
#include "gui/design/KeyboardShortcuts.h"
#include "gui/design/ViewFixtures.h"
#include "gui/main/DurationModal.h"
#include "gui/main/HourMinutePicker.h"
#include "gui/main/RestView.h"
#include "gui/main/StartDatePicker.h"
#include "gui/main/WorkingView.h"
#include "gui/shell/ViewBuilders.h"
#include "gui/shell/ViewContext.h"
#include "platform/ui/PaletteColor.h"
#include "platform/ui/Sync.h"
#include "platform/ui/Theme.h"
#include "viewtest/ViewTest.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QVBoxLayout>
#include <cmath>
#include <limits>

using namespace kairu;
using namespace kairu::test;
using namespace std::chrono_literals;

// Needed for the SessionState columns of popUpSubmits_data().
Q_DECLARE_METATYPE(kairu::SessionState)

namespace {

// What a modal handed back through its actions.
struct Handed
{
    // Kept as a list so that the order of the actions and a repeated call show, not just the last
    // one.
    QStringList calls;
    QDateTime start;
    // No submit is expected to give -1, so a submit that never came differs from one of zero
    // seconds.
    qint64 seconds = -1;
    HourMinuteSecond duration;

    // The callbacks capture this, so the record has to stay at its address and outlive their use.
    // Assigning a fresh value to it, as init() does, keeps the address.
    ShowStartDatePickerParams startParams(const QDateTime& startDate, HourMinuteSecond planned)
    {
        return {startDate, planned,
                [this](const QDateTime& date, qint64 total) {
                    calls << u"submit"_qs;
                    start = date;
                    seconds = total;
                },
                [this] { calls << u"cancel"_qs; }};
    }

    // This modal hands back hour, minute and second apart, where the start-date one gives a total
    // in seconds, so the parts are stored as they come.
    EditDurationiOSParams durationParams(HourMinuteSecond initial)
    {
        return {initial,
                [this](qint64 hour, qint64 minute, qint64 second) {
                    calls << u"submit"_qs;
                    duration = {hour, minute, second};
                },
                [this] { calls << u"cancel"_qs; }};
    }
};

// A window of modal size around one view, on the card colour of the sheet that shows it.
std::unique_ptr<QWidget> windowAround(QWidget* view)
{
    auto window = std::make_unique<QWidget>();
    ui::setPaletteColor(window.get(), QPalette::Window, DSCard());
    window->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    // The layout makes the view a child of the window: whoever holds the returned pointer owns
    // both and must not delete the view.
    layout->addWidget(view);
    // The width is fixed first, so that adjustSize() finds the height that goes with 380 pixels.
    window->setFixedWidth(380);
    window->adjustSize();
    return window;
}

} // namespace

// The start-date, duration and date modals over the real app, and the running timer's pop-up end to end: the
// real session machine and timer service over the real store, on virtual time.
class TestStartDatePopUp : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // QTest calls this once for the whole class, while init() and cleanup() run around each
        // test and each data row.
        initViewTests();
        QVERIFY(installTranslations(*QCoreApplication::instance()));
    }
    void init();
    void cleanup();

    void pickerShowsTheRunningValues();
    void secondsSurviveSave_data();
    void secondsSurviveSave();
    void startCannotPassNow();
    void startOfAnEarlierDayKeepsItsDay();
    void keys_data();
    void keys();
    void durationModalStartsFromTheInitialLength_data();
    void durationModalStartsFromTheInitialLength();
    void datePickerModalDrawsNothing();
    void popUpReadsTheCountdown_data();
    void popUpReadsTheCountdown();
    void popUpSubmits_data();
    void popUpSubmits();
    void popUpCancelOnlyCloses();
    void pillsOpenTheEditor_data();
    void pillsOpenTheEditor();
    void builderTableBuildsTheModals();
    void screenshots();

private:
    App& app() { return *m_fixture->app; }
    AppState& appState() { return *app().appState(); }
    SessionState state() { return app().sessionMachine().state(); }
    CountdownTimer& countdown() { return app().sessionMachine().countdownTimer(); }
    QDateTime now() const { return m_fixture->clock->now(); }
    // The modal the app state shows as its temporary sheet, if any.
    std::optional<MainModalType> shownModal();
    StartDatePicker* buildPicker(const ShowStartDatePickerParams& params);
    void reach(const QString& situation);

    std::unique_ptr<AppFixture> m_fixture;
    std::unique_ptr<QWidget> m_window;
    Handed m_handed;
};

void TestStartDatePopUp::init()
{
    m_fixture = std::make_unique<AppFixture>();
    m_fixture->start();
    m_fixture->settle();
    // The record is a member shared by all tests; calls left from an earlier row would otherwise
    // be compared with this one's.
    m_handed = {};
    StartSessionParams params;
    params.title = QStringLiteral("Write");
    params.skipBreathe = true;
    // When a check fails in init(), QTest skips the test function, so no test runs without its
    // session.
    QVERIFY(app().sessionTimerService().startSession(params));
    // The state is checked after 200 ms of virtual time, which gives the start time to get through
    // to session.
    m_fixture->scheduler->advance(200ms);
    QVERIFY(state() == SessionState::session);
}

void TestStartDatePopUp::cleanup()
{
    // The views were built on the app's view context, so they go before the app.
    m_window.reset();
    m_fixture.reset();
}

std::optional<MainModalType> TestStartDatePopUp::shownModal()
{
    const std::optional<SheetType>& sheet = appState().sheet();
    if (!sheet)
        return std::nullopt;
    // A sheet of another kind has no such payload and counts as no modal. So an empty result means
    // that no temporary pop-up is shown, not that there is no sheet.
    if (const auto* popUp = sheet->payload<SheetType::TemporaryPopUp>())
        return popUp->type;
    return std::nullopt;
}

StartDatePicker* TestStartDatePopUp::buildPicker(const ShowStartDatePickerParams& params)
{
    // The binding reads as "no modal" and ignores writes, so nothing a picker does can reach the
    // app's sheet. Its actions show in m_handed alone, and one picker can be saved and then
    // cancelled.
    auto* picker =
        new StartDatePicker(app().viewContext(), params, {[] { return std::nullopt; }, [](auto) {}});
    // Replacing the window destroys the one before it together with its picker; a pointer from an
    // earlier call must not be used after this.
    m_window = windowAround(picker);
    return picker;
}

// Takes the machine from the session begun by init() to the named situation. "session" matches no
// branch and changes nothing. A check that fails in here ends only this helper, and the caller
// goes on with the failure recorded.
void TestStartDatePopUp::reach(const QString& situation)
{
    if (situation == u"paused") {
        QVERIFY(app().sessionTimerService().togglePause());
        QVERIFY(state() == SessionState::session_paused);
    } else if (situation == u"break" || situation == u"idle") {
        // The way to a break leads through idle: the running session is abandoned first, then the
        // break is started and given 200 ms.
        QVERIFY(app().sessionTimerService().abandonSession());
        QVERIFY(state() == SessionState::idle);
        if (situation == u"break") {
            QVERIFY(app().sessionTimerService().startBreak({}));
            m_fixture->scheduler->advance(200ms);
            QVERIFY(state() == SessionState::rest);
        }
    }
}

void TestStartDatePopUp::pickerShowsTheRunningValues()
{
    // Started 20 minutes ago with 25 planned.
    m_fixture->clock->set(QDateTime(QDate(2024, 3, 4), QTime(10, 20), Qt::LocalTime));
    const QDateTime start(QDate(2024, 3, 4), QTime(10, 0), Qt::LocalTime);
    StartDatePicker* picker = buildPicker(m_handed.startParams(start, {0, 25, 0}));
    QVERIFY(showActive(*m_window));
    QCOMPARE(picker->timeEditor()->dateTime(), start);
    QCOMPARE(picker->timeEditor()->text(), u"10:00"_qs);
    QCOMPARE(picker->timeEditor()->maximumDateTime(), now());
    // Column 0 holds the hours and column 1 the minutes. Seconds have no column, so they can't be
    // seen or edited here.
    QCOMPARE(picker->durationPicker()->columns().size(), 2);
    QCOMPARE(picker->durationPicker()->columns()[0]->currentText(), u"0"_qs);
    QCOMPARE(picker->durationPicker()->columns()[1]->currentText(), u"25"_qs);

    QTest::mouseClick(picker->saveButton(), Qt::LeftButton);
    QCOMPARE(m_handed.calls, QStringList{u"submit"_qs});
    QCOMPARE(m_handed.start, start);
    // 25 minutes are 25 × 60 = 1500 seconds.
    QCOMPARE(m_handed.seconds, qint64(1500));
    QTest::mouseClick(picker->cancelButton(), Qt::LeftButton);
    QCOMPARE(m_handed.calls, (QStringList{u"submit"_qs, u"cancel"_qs}));
}

void TestStartDatePopUp::secondsSurviveSave_data()
{
    QTest::addColumn<int>("column"); // the duration column stepped down once, or -1
    QTest::addColumn<qint64>("expected");
    // The picker starts at 0:24:30, which is 24 × 60 + 30 = 1470 seconds. One step of the minutes
    // gives 25 × 60 + 30 = 1530, one step of the hours adds 3600. The 30 seconds that no column
    // shows have to come through in each row.
    QTest::newRow("unchanged") << -1 << qint64(1470);
    QTest::newRow("minutes changed") << 1 << qint64(1530);
    QTest::newRow("hours changed") << 0 << qint64(3600 + 1470);
}

void TestStartDatePopUp::secondsSurviveSave()
{
    QFETCH(int, column);
    QFETCH(qint64, expected);
    StartDatePicker* picker = buildPicker(m_handed.startParams(now().addSecs(-60), {0, 24, 30}));
    QVERIFY(showActive(*m_window));
    if (column >= 0) {
        QComboBox* box = picker->durationPicker()->columns()[column];
        box->setFocus();
        // Down takes the next entry of the box, which is the next higher value: 24 minutes become
        // 25.
        QTest::keyClick(box, Qt::Key_Down);
    }
    picker->save();
    QCOMPARE(m_handed.seconds, expected);
}

void TestStartDatePopUp::startCannotPassNow()
{
    m_fixture->clock->set(QDateTime(QDate(2024, 3, 4), QTime(10, 20, 30), Qt::LocalTime));
    // A start with seconds that would pass now once its minute is stepped to now's.
    const QDateTime start(QDate(2024, 3, 4), QTime(10, 19, 45), Qt::LocalTime);
    StartDatePicker* picker = buildPicker(m_handed.startParams(start, {0, 25, 0}));
    QVERIFY(showActive(*m_window));
    QDateTimeEdit* editor = picker->timeEditor();
    editor->setFocus();
    editor->setCurrentSection(QDateTimeEdit::HourSection);
    // One step up from 10:19:45 would already give 11:19:45, past the clock's 10:20:30. Going on
    // for three steps pushes against the limit again and again.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(editor, Qt::Key_Up);
    editor->setCurrentSection(QDateTimeEdit::MinuteSection);
    // Here the seconds matter: minute 20 with the start's 45 seconds would be 10:20:45, 15 seconds
    // after now, although the minute itself is allowed.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(editor, Qt::Key_Up);
    // What the model holds and what the editor shows are checked apart, since either could run
    // ahead of the clock without the other.
    QVERIFY(picker->model().startDate() <= now());
    QVERIFY(editor->dateTime() <= now());
    picker->save();
    QVERIFY(m_handed.start <= now());
    // The limit must not be kept by slipping to another day.
    QCOMPARE(m_handed.start.date(), start.date());

    // Nor does a start handed in after now show or go back as such.
    StartDatePicker* late = buildPicker(m_handed.startParams(now().addSecs(600), {0, 25, 0}));
    // The first picker went with its window in the buildPicker() call above, so picker and editor
    // are no longer valid here.
    late->save();
    QCOMPARE(m_handed.start, now());
}

void TestStartDatePopUp::startOfAnEarlierDayKeepsItsDay()
{
    // It is half past midnight and the start lies on the evening before, so the clock time alone
    // doesn't tell the day.
    m_fixture->clock->set(QDateTime(QDate(2024, 3, 4), QTime(0, 30), Qt::LocalTime));
    const QDateTime start(QDate(2024, 3, 3), QTime(22, 10, 5), Qt::LocalTime);
    StartDatePicker* picker = buildPicker(m_handed.startParams(start, {3, 0, 0}));
    QVERIFY(showActive(*m_window));
    QDateTimeEdit* editor = picker->timeEditor();
    editor->setFocus();
    editor->setCurrentSection(QDateTimeEdit::HourSection);
    // 22:10:05 becomes 23:10:05. Put on today's date that would lie almost 23 hours ahead of now;
    // on the start's own date it is still 80 minutes ago.
    QTest::keyClick(editor, Qt::Key_Up);
    picker->save();
    // The clock time moved on yesterday's date; its seconds went along.
    QCOMPARE(m_handed.start, QDateTime(QDate(2024, 3, 3), QTime(23, 10, 5), Qt::LocalTime));
}

void TestStartDatePopUp::keys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("typing");
    QTest::addColumn<bool>("overlay");
    QTest::addColumn<QString>("expected");
    // "typing" puts the focus into a text field and "overlay" sets the app state's overlay flag.
    // Ctrl+Return has to save in both cases, while Escape has to do nothing in either. An empty
    // "expected" means that no action may be called.
    QTest::newRow("ctrl+return saves") << int(Qt::Key_Return) << false << false << "submit";
    QTest::newRow("ctrl+return saves while typing") << int(Qt::Key_Return) << true << false << "submit";
    QTest::newRow("ctrl+return saves under an overlay") << int(Qt::Key_Return) << false << true << "submit";
    QTest::newRow("escape cancels") << int(Qt::Key_Escape) << false << false << "cancel";
    QTest::newRow("escape rests while typing") << int(Qt::Key_Escape) << true << false << "";
    QTest::newRow("escape rests under an overlay") << int(Qt::Key_Escape) << false << true << "";
}

void TestStartDatePopUp::keys()
{
    QFETCH(int, key);
    QFETCH(bool, typing);
    QFETCH(bool, overlay);
    QFETCH(QString, expected);
    buildPicker(m_handed.startParams(now().addSecs(-300), {0, 25, 0}));
    // The field is a child of the window but not in its layout; it is there only to take the
    // focus.
    auto* field = new QLineEdit(m_window.get());
    disableShortcutsWhileFocused(field, appState());
    QVERIFY(showActive(*m_window));
    if (typing) {
        field->setFocus();
        // The key is sent only once the field has the focus. Otherwise the typing rows would just
        // repeat the plain ones.
        QTRY_VERIFY(field->hasFocus());
    }
    appState().setAnyOverlayViewisShown(overlay);
    // Return is sent with Ctrl and Escape bare; the key goes to the window in all rows, so the
    // rows differ only by focus and flag.
    QTest::keyClick(m_window.get(), Qt::Key(key),
                    key == Qt::Key_Return ? Qt::ControlModifier : Qt::NoModifier);
    ui::flush();
    QCOMPARE(m_handed.calls, expected.isEmpty() ? QStringList() : QStringList{expected});
}

void TestStartDatePopUp::durationModalStartsFromTheInitialLength_data()
{
    QTest::addColumn<HourMinuteSecond>("initial");
    QTest::addColumn<QString>("hourShown");
    QTest::addColumn<QString>("minuteShown");
    QTest::newRow("an hour and a half") << HourMinuteSecond{1, 30, 0} << "1"
                                        << "30";
    // The columns show 0 and 24, but the submit has to give back the 30 seconds too.
    QTest::newRow("seconds are kept") << HourMinuteSecond{0, 24, 30} << "0"
                                      << "24";
    // The hour column has no entry for 24, so its text is empty. The length itself is untouched:
    // saving has to hand back 24:00:00, not what the boxes show.
    QTest::newRow("a day shows no hour") << HourMinuteSecond{24, 0, 0} << ""
                                         << "0";
}

void TestStartDatePopUp::durationModalStartsFromTheInitialLength()
{
    QFETCH(HourMinuteSecond, initial);
    QFETCH(QString, hourShown);
    QFETCH(QString, minuteShown);
    // The last argument differs from the initial length in each row, so the check after showing
    // proves that the modal took the length over when it appeared.
    auto* modal = new DurationModal(app().viewContext(), m_handed.durationParams(initial), {0, 0, 0});
    // Until it appears it shows what it was made with.
    QCOMPARE(modal->duration(), (HourMinuteSecond{0, 0, 0}));
    m_window = windowAround(modal);
    QVERIFY(showActive(*m_window));
    QCOMPARE(modal->duration(), initial);
    QCOMPARE(modal->picker()->columns().size(), 2);
    QCOMPARE(modal->picker()->columns()[0]->currentText(), hourShown);
    QCOMPARE(modal->picker()->columns()[1]->currentText(), minuteShown);
    QVERIFY(modal->width() <= DurationModal::maxWidth);
    QTest::mouseClick(modal->saveButton(), Qt::LeftButton);
    QCOMPARE(m_handed.calls, QStringList{u"submit"_qs});
    QCOMPARE(m_handed.duration, initial);
    // No keys of its own.
    QTest::keyClick(m_window.get(), Qt::Key_Escape);
    QTest::keyClick(m_window.get(), Qt::Key_Return, Qt::ControlModifier);
    QTest::mouseClick(modal->cancelButton(), Qt::LeftButton);
    // Had Escape or Ctrl+Return acted, another entry would stand between these two.
    QCOMPARE(m_handed.calls, (QStringList{u"submit"_qs, u"cancel"_qs}));
}

void TestStartDatePopUp::datePickerModalDrawsNothing()
{
    // Declared before the view, because the callbacks refer to it and the view that got them has
    // to go first.
    QStringList calls;
    EditDateiOSParams params{LocalizedKey{u"$start_time"_qs, {}}, now(),
                             [&calls](const QDateTime&) { calls << u"submit"_qs; },
                             [&calls] { calls << u"cancel"_qs; }};
    // Built without a parent, so the pointer here is the owner.
    std::unique_ptr<QWidget> view(
        app().viewContext().builders().datePicker.build(app().viewContext(), nullptr, params));
    auto* modal = qobject_cast<DatePickerModal*>(view.get());
    QVERIFY(modal);
    // With no size and no children the modal takes up no room, yet it still carries its params.
    QCOMPARE(modal->sizeHint(), QSize(0, 0));
    QVERIFY(modal->children().isEmpty());
    QCOMPARE(modal->params().initialDate, now());
    // Building the modal must not call either action.
    QVERIFY(calls.isEmpty());
}

void TestStartDatePopUp::popUpReadsTheCountdown_data()
{
    QTest::addColumn<double>("totalSecond");
    QTest::addColumn<HourMinuteSecond>("shown");
    QTest::newRow("25 minutes") << 1500.0 << HourMinuteSecond{0, 25, 0};
    // 1499.7 is cut to 1499 = 24 × 60 + 59. Rounding would give 0:25:00.
    QTest::newRow("fractions truncate") << 1499.7 << HourMinuteSecond{0, 24, 59};
    // 90061 = 25 × 3600 + 60 + 1. The hours run on past 24 and are not wrapped to a day.
    QTest::newRow("over a day") << 90061.0 << HourMinuteSecond{25, 1, 1};
    // This row and the next three hold values that don't fit a 64-bit integer, whose range ends
    // near ±9.22e18; -1e19 lies just below it. C++ leaves such a conversion undefined, so the
    // value has to be tested before it is converted, and the expected result is a zero length.
    QTest::newRow("not a number") << std::nan("") << HourMinuteSecond{};
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << HourMinuteSecond{};
    QTest::newRow("past 64 bits") << 1e300 << HourMinuteSecond{};
    QTest::newRow("below 64 bits") << -1e19 << HourMinuteSecond{};
}

void TestStartDatePopUp::popUpReadsTheCountdown()
{
    QFETCH(double, totalSecond);
    QFETCH(HourMinuteSecond, shown);
    // Set straight on the machine's live countdown, because some of these values could not come
    // from a normal start.
    countdown().setTotalSecond(totalSecond);
    const MainModalType modal =
        SessionUtils::getStartDatePopUpType(SessionState::session, app().sessionMachine(), appState());
    QVERIFY(modal.kind() == MainModalType::Kind::ShowWorkingDatePicker);
    QCOMPARE(modal.startDatePickerParams()->startDate, countdown().startDate());
    QCOMPARE(modal.startDatePickerParams()->duration, shown);
}

void TestStartDatePopUp::popUpSubmits_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<SessionState>("variant");
    QTest::addColumn<SessionState>("expectedState");
    QTest::addColumn<bool>("taken");
    // "situation" is where the machine stands when the submit arrives, "variant" the state the
    // pop-up was made for, and "taken" whether the correction reaches the countdown. It is taken
    // when the machine is in the variant's state, or paused in the case of a session.
    QTest::newRow("running session") << "session" << SessionState::session << SessionState::session << true;
    QTest::newRow("break") << "break" << SessionState::rest << SessionState::rest << true;
    QTest::newRow("paused session resumes")
        << "paused" << SessionState::session << SessionState::session << true;
    // A late submit must not start anything: the machine stays idle and the countdown keeps its
    // values.
    QTest::newRow("back in idle") << "idle" << SessionState::session << SessionState::idle << false;
    QTest::newRow("a break's correction during a session")
        << "session" << SessionState::rest << SessionState::session << false;
}

void TestStartDatePopUp::popUpSubmits()
{
    QFETCH(QString, situation);
    QFETCH(SessionState, variant);
    QFETCH(SessionState, expectedState);
    QFETCH(bool, taken);
    m_fixture->scheduler->advance(120s);
    // The pop-up is made before the machine moves, so its callback has to judge the state at the
    // time of the submit and not the one it was made in.
    const MainModalType modal =
        SessionUtils::getStartDatePopUpType(variant, app().sessionMachine(), appState());
    appState().setMainPopUp(modal);
    QVERIFY(shownModal());
    // The machine moves on while the modal is open.
    reach(situation);
    m_fixture->scheduler->advance(10s);
    // Read after the move and the extra 10 seconds, so that a refused submit is compared with what
    // the countdown held just before it.
    const QDateTime startBefore = countdown().startDate();
    const double totalBefore = countdown().totalSecond();

    // Ten minutes ago with 1800 seconds in all leaves 20 minutes to run, so the corrected timer
    // isn't over at once.
    const QDateTime newStart = now().addSecs(-600);
    modal.startDatePickerParams()->onSubmit(newStart, 1800);
    QVERIFY(state() == expectedState);
    // The pop-up closes whether the correction was taken or not.
    QVERIFY(!shownModal());
    if (taken) {
        QCOMPARE(countdown().startDate(), newStart);
        QCOMPARE(countdown().totalSecond(), 1800.0);
        // For the paused row this shows that the submit also resumed the countdown, not just
        // changed its numbers.
        QVERIFY(countdown().state() != CountdownTimer::State::Paused);
    } else {
        QCOMPARE(countdown().startDate(), startBefore);
        QCOMPARE(countdown().totalSecond(), totalBefore);
    }
}

void TestStartDatePopUp::popUpCancelOnlyCloses()
{
    const QDateTime startBefore = countdown().startDate();
    const double totalBefore = countdown().totalSecond();
    const MainModalType modal =
        SessionUtils::getStartDatePopUpType(SessionState::session, app().sessionMachine(), appState());
    appState().setMainPopUp(modal);
    // The cancel action is optional, so its presence is checked before it is dereferenced.
    QVERIFY(modal.onCancel());
    (*modal.onCancel())();
    QVERIFY(!shownModal());
    QVERIFY(state() == SessionState::session);
    // The test lets no virtual time pass, so start and total have to be exactly what they were.
    QCOMPARE(countdown().startDate(), startBefore);
    QCOMPARE(countdown().totalSecond(), totalBefore);
}

void TestStartDatePopUp::pillsOpenTheEditor_data()
{
    QTest::addColumn<bool>("breakScreen");
    QTest::newRow("working screen") << false;
    QTest::newRow("break screen") << true;
}

void TestStartDatePopUp::pillsOpenTheEditor()
{
    QFETCH(bool, breakScreen);
    // The working screen's pill shows its tip until the tip was seen.
    appState().setTutorialItem({{TutorialItemKey::changeStartDate, true}});
    QWidget* screen = nullptr;
    BasePillText* pill = nullptr;
    if (breakScreen) {
        // init() left a session running; the break screen needs the machine in rest first.
        reach(u"break"_qs);
        auto* view = new RestView(app().viewContext(), app().activityMenu());
        screen = view;
        pill = view->deadlinePill();
    } else {
        auto* view = new WorkingView(app().viewContext(), app().activityMenu());
        screen = view;
        pill = view->deadlinePill();
    }
    m_window = std::make_unique<QWidget>();
    (new QVBoxLayout(m_window.get()))->addWidget(screen);
    m_window->resize(480, 760);
    QVERIFY(showActive(*m_window));
    QVERIFY(pill);
    QTest::mouseClick(pill, Qt::LeftButton);
    ui::flush();
    // The modal gets 300 ms of virtual time to appear after the click.
    m_fixture->scheduler->advance(300ms);
    const std::optional<MainModalType> modal = shownModal();
    QVERIFY(modal);
    QVERIFY(modal->kind() == MainModalType::Kind::ShowWorkingDatePicker);
    QCOMPARE(modal->startDatePickerParams()->startDate, countdown().startDate());

    // The pill's modal corrects the countdown on screen.
    const QDateTime newStart = now().addSecs(-60);
    modal->startDatePickerParams()->onSubmit(newStart, 900);
    QCOMPARE(countdown().startDate(), newStart);
    QCOMPARE(countdown().totalSecond(), 900.0);
    // The correction must not switch the state: a break stays a break and a session stays a
    // session.
    QVERIFY(state() == (breakScreen ? SessionState::rest : SessionState::session));
    QVERIFY(!shownModal());
}

void TestStartDatePopUp::builderTableBuildsTheModals()
{
    const ViewContext& context = app().viewContext();
    const ViewBuilders& builders = context.builders();
    // A binding that reads as empty and drops writes, as in buildPicker(): only the type of what
    // is built matters here.
    ModalBinding<std::optional<MainModalType>> binding{[] { return std::nullopt; }, [](auto) {}};
    // Each build gets a null parent, so the pointers here own the widgets.
    std::unique_ptr<QWidget> start(
        builders.startDatePicker.build(context, nullptr, m_handed.startParams(now(), {0, 25, 0}), binding));
    // qobject_cast gives null for another class, so a table entry wired to the wrong modal fails
    // here.
    QVERIFY(qobject_cast<StartDatePicker*>(start.get()));
    std::unique_ptr<QWidget> duration(
        builders.durationPicker.build(context, nullptr, m_handed.durationParams({0, 5, 0})));
    QVERIFY(qobject_cast<DurationModal*>(duration.get()));
}

void TestStartDatePopUp::screenshots()
{
    // Made before any view, so that it gathers the painter warnings of both modals. The empty list
    // at the end is the only check in this test.
    PainterWarnings warnings;
    // The picker draws clock times, so a fixed now and start keep the pictures alike from run to
    // run.
    m_fixture->clock->set(QDateTime(QDate(2024, 3, 4), QTime(10, 20), Qt::LocalTime));
    buildPicker(m_handed.startParams(QDateTime(QDate(2024, 3, 4), QTime(10, 0), Qt::LocalTime), {0, 25, 0}));
    for (const ui::Appearance appearance : {ui::Appearance::light, ui::Appearance::dark}) {
        grabView(*m_window, appearance);
        saveScreenshot(*m_window, u"start-date-picker"_qs);
    }
    m_window = windowAround(new DurationModal(app().viewContext(), m_handed.durationParams({1, 30, 0})));
    // The modal takes over its initial length only when it appears, so it is shown before the
    // first picture to have 1:30 in it.
    m_window->show();
    for (const ui::Appearance appearance : {ui::Appearance::light, ui::Appearance::dark}) {
        grabView(*m_window, appearance);
        saveScreenshot(*m_window, u"duration-modal"_qs);
    }
    QCOMPARE(warnings.take(), QStringList());
}

int main(int argc, char** argv)
{
    // Set before the application is made, because the platform plugin is loaded when that is
    // created. 1440 × 900 leaves room for the 480 × 760 window of the pill test.
    useOffscreenScreens({QRect(0, 0, 1440, 900)});
    keptGuiApplication(argc, argv);
    TestStartDatePopUp test;
    // The result is non-zero when a test failed and becomes the exit code.
    return QTest::qExec(&test, argc, argv);
}

#include "test_startdatepopup.moc"
