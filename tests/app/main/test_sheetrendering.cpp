/*
 * Checks how a sheet may be closed, how large it is, and what happens to the app state when the
 * user chooses something in it. Two table tests cover pure functions: the close controls with the
 * frame size, and the changelog address. The tests around the app state open sheets through
 * navigateToSheet or setMainPopUp, run a click handler or a binding write, then compare both sheet
 * fields as one "outer|nested" string. Callbacks log that same string while they run, which shows
 * that a choice is handled before its sheet closes. init() gives each run a new state.
 */
#include "app/main/SheetRendering.h"
#include "app/settings/AppStateFixture.h"

#include <QtTest>

using namespace kairu;

// QtTest keeps table cells as QVariant, so addColumn<SheetType> and QFETCH need this declaration.
// It has to stand outside any namespace and before the first use of the column.
Q_DECLARE_METATYPE(kairu::SheetType)

namespace {

EditDateiOSParams dateParams()
{
    return {LocalizedKey{QStringLiteral("$start_date"), {}},
            QDateTime::fromSecsSinceEpoch(0, Qt::UTC),
            {},
            [] {}};
}

ShowStartDatePickerParams startParams()
{
    return {QDateTime::fromSecsSinceEpoch(0, Qt::UTC), HourMinuteSecond{0, 25, 0}, {}, [] {}};
}

SheetType popUp(MainModalType modal)
{
    return SheetType::temporaryPopUp(std::move(modal));
}

// What the app state's two sheet fields hold, as ids ("-" for none).
QString fields(const AppState& state)
{
    // The outer sheet comes first, then the nested one: "whatsNew|-" means that What's New is open
    // with nothing on top of it. Expected values in the tests below rely on this order.
    return (state.sheet() ? state.sheet()->id() : QStringLiteral("-")) + u'|' +
           (state.nestedSheet() ? state.nestedSheet()->id() : QStringLiteral("-"));
}

// Notes each period choice and what the sheet field held at that moment.
class RecordingDateSelector final : public AnalyticsDateSelectable
{
public:
    explicit RecordingDateSelector(const AppState& state) : m_state(state) {}
    void mutateDateSelector(AnalyticsPresetDate preset) override
    {
        // The fields are read during the call, not afterwards. If the sheet were closed before the
        // period is selected, the entry would end in "-|-" and the comparison in
        // periodChoiceSelectsThenCloses would fail.
        calls << QStringLiteral("%1 while %2").arg(label(preset), fields(m_state));
    }
    QStringList calls;
    // A fixed answer to satisfy the interface; a period set through setAnalyticsDateRange is
    // dropped, so this does not reflect earlier choices.
    AnalyticsDateRange selectedAnalyticsDateRange() const override { return AnalyticsDateRange::daily(); }
    void setAnalyticsDateRange(const AnalyticsDateRange&) override {}

private:
    // A reference, not a copy, so each entry shows the live state. The state must outlive the
    // recorder.
    const AppState& m_state;
};

} // namespace

class TestSheetRendering : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls this before each test function and again before each row of a table test, so a
    // sheet opened by one row cannot show up in the next. Defaults are cleared first, so that
    // nothing left in them is there while the new state is made.
    void init()
    {
        test::AppStateFixture::clearDefaults();
        m_state.make();
    }

    void closeControls_data();
    void closeControls();
    void modalWriteReplacesItsOwnSlot_data();
    void modalWriteReplacesItsOwnSlot();
    void categoryChoiceRunsActionThenCloses();
    void categoryChoiceWithoutAppStateOnlyRunsAction();
    void periodChoiceSelectsThenCloses();
    void periodButtonsAndPresetsInOrder();
    void changelogAddress_data();
    void changelogAddress();

private:
    // Dereferences the fixture's pointer, so it must not be called once a test has reset appState.
    AppState& state() { return *m_state.appState; }
    test::AppStateFixture m_state;
};

void TestSheetRendering::closeControls_data()
{
    QTest::addColumn<SheetType>("type");
    QTest::addColumn<bool>("closeControls");
    QTest::addColumn<bool>("escape");
    QTest::addColumn<QSize>("size"); // 0 high: from the content (at the given width when there is one)

    // A zero in either dimension means that the content decides it: fitted leaves both open, while
    // the period picker's QSize(380, 0) fixes the width and leaves the height open.
    const QSize form(540, 700), base(450, 700), fitted(0, 0);
    // The session forms and the profile offer neither the X button nor Esc, unlike the calendar
    // event forms below, which have the same 540 by 700 frame but offer both.
    QTest::newRow("add session") << SheetType::addSessionManually(std::nullopt, AddSessionFormSource::button)
                                 << false << false << form;
    QTest::newRow("edit session") << SheetType::editSession({}) << false << false << form;
    QTest::newRow("profile") << SheetType::profileDetail(nullptr, std::nullopt) << false << false << form;
    QTest::newRow("add event") << SheetType::addCalendar({}) << true << true << form;
    QTest::newRow("edit event") << SheetType::editCalendar({}) << true << true << form;
    QTest::newRow("categories") << SheetType::projectList({}, {}, {}) << true << true << base;
    QTest::newRow("what's new") << SheetType::whatsNew() << true << true << base;
    QTest::newRow("period picker") << SheetType::analyticsDatePicker() << true << true << QSize(380, 0);
    QTest::newRow("date picker") << popUp(MainModalType::ShowDatePicker(dateParams())) << true << true
                                 << fitted;
    QTest::newRow("duration") << popUp(MainModalType::ShowDurationiOS({{1, 0, 0}, {}, [] {}})) << true << true
                              << fitted;
    QTest::newRow("filter") << popUp(MainModalType::AnalyticsFilter()) << true << true << fitted;
    // Not to be confused with the "date picker" row: both modals pick a date, yet this one has
    // neither way of closing.
    QTest::newRow("working date picker")
        << popUp(MainModalType::ShowWorkingDatePicker(startParams())) << false << false << fitted;
    QTest::newRow("sound list") << popUp(MainModalType::ChangeBackgroundSoundSource(BackgroundNoise::rest))
                                << false << false << fitted;
    // The one row where the two answers differ: Esc closes it although no X button is drawn. It is
    // the reason for two separate columns, since testing one function through the other would miss
    // this case.
    QTest::newRow("quick settings") << popUp(MainModalType::ShowWorkingViewQuickSetting()) << false << true
                                    << fitted;
}

void TestSheetRendering::closeControls()
{
    QFETCH(SheetType, type);
    QFETCH(bool, closeControls);
    QFETCH(bool, escape);
    QFETCH(QSize, size);
    QCOMPARE(isRenderXButton(type), closeControls);
    QCOMPARE(closesOnEscape(type), escape);
    const SheetFrame frame = sheetFrame(type);
    // Packed into a QSize so that one comparison covers both dimensions and a failure prints them
    // together.
    QCOMPARE(QSize(frame.width, frame.height), size);
}

void TestSheetRendering::modalWriteReplacesItsOwnSlot_data()
{
    // Chooses the slot under test. The expected text always names both slots, so a write that
    // lands in the wrong one fails as well.
    QTest::addColumn<bool>("nested");
    QTest::addColumn<bool>("writeNothing");
    QTest::addColumn<QString>("expected");
    QTest::newRow("outer modal, new kind") << false << false << "bgsound|-";
    QTest::newRow("outer modal, nothing") << false << true << "-|-";
    // The outer sheet, and what the user entered there, stays.
    QTest::newRow("nested modal, new kind") << true << false << "editSession7|bgsound";
    QTest::newRow("nested modal, nothing") << true << true << "editSession7|-";
}

void TestSheetRendering::modalWriteReplacesItsOwnSlot()
{
    QFETCH(bool, nested);
    QFETCH(bool, writeNothing);
    QFETCH(QString, expected);
    // With a sheet already open, the pop-up set below goes into the nested field; without one it
    // takes the outer field. The task id 7 ends up in the sheet id, which gives the "editSession7"
    // of the expected values.
    if (nested) {
        SessionTaskStruct task;
        task.id = QStringLiteral("7");
        state().navigateToSheet(SheetType::editSession(task));
    }
    state().setMainPopUp(MainModalType::AnalyticsFilter());
    const SheetType shown = nested ? *state().nestedSheet() : *state().sheet();
    // Confirms the starting point: the slot holds the filter, whose id differs from the "bgsound"
    // written next, so a write that did nothing would be noticed.
    QCOMPARE(readModalBinding(shown)->id(), QStringLiteral("analyticsfilter"));

    // An empty optional clears the slot, and a modal replaces what it holds. The quick settings
    // modal has the id "bgsound", hence that word in the expected column.
    writeModalBinding(state(), nested ? SheetSlot::nestedSheet : SheetSlot::sheet,
                      writeNothing
                          ? std::nullopt
                          : std::optional<MainModalType>(MainModalType::ShowWorkingViewQuickSetting()));
    QCOMPARE(fields(state()), expected);
}

void TestSheetRendering::categoryChoiceRunsActionThenCloses()
{
    QStringList log;
    // The three arguments are the single-choice action, the multiple-choice action and the initial
    // selection. The lambdas capture by reference, so log has to live at least as long as request.
    const auto request = SheetType::projectList(
        [&](const Project& p) { log << "chose " + p.title + " while " + fields(state()); },
        [&](const QList<Project>& ps) { log << QStringLiteral("chose %1").arg(ps.size()); }, {});
    // The first call fills the outer field and the second the nested one, which gives
    // "whatsNew|projectList" at the moment of the click.
    state().navigateToSheet(SheetType::whatsNew());
    state().navigateToSheet(request);
    // Points into request, which therefore has to stay alive while list is used.
    const auto& list = *request.payload<SheetType::ProjectList>();

    Project work;
    work.title = QStringLiteral("Work");
    // The first call builds the handler from the state and the list, the second passes it the
    // chosen category.
    projectListOnClick(state(), list)(work);
    // The nested list closed after the action ran; the outer sheet stays.
    QCOMPARE(log, QStringList{"chose Work while whatsNew|projectList"});
    QCOMPARE(fields(state()), QStringLiteral("whatsNew|-"));

    // By now only What's New is open, so this close empties the outer field: a choice closes the
    // innermost sheet still open. The same category is passed twice and counts as 2, so duplicates
    // reach the action unmerged.
    projectListOnMultiClick(state(), list)({work, work});
    QCOMPARE(log.last(), QStringLiteral("chose 2"));
    QCOMPARE(fields(state()), QStringLiteral("-|-"));

    // A list without multiple choice offers none.
    QVERIFY(!projectListOnMultiClick(state(), SheetType::ProjectList{[](const Project&) {}, {}, {}}));
}

void TestSheetRendering::categoryChoiceWithoutAppStateOnlyRunsAction()
{
    int chosen = 0;
    const SheetType::ProjectList list{[&](const Project&) { ++chosen; }, {}, {}};
    // The handler has to be built before the reset, while state() is still valid. Calling it
    // afterwards must run the action and skip the close, without touching the destroyed state.
    const auto onClick = projectListOnClick(state(), list);
    m_state.appState.reset();
    onClick(Project{});
    QCOMPARE(chosen, 1);
}

void TestSheetRendering::periodChoiceSelectsThenCloses()
{
    RecordingDateSelector menu(state());
    state().navigateToSheet(SheetType::analyticsDatePicker());
    // The period must reach the menu while the picker is still open, and the picker must be gone
    // when the call returns.
    chooseAnalyticsPeriod(menu, state(), AnalyticsPresetDate::LastWeek);
    QCOMPARE(menu.calls, QStringList{"$last_week while analyticsDatePicker|-"});
    QCOMPARE(fields(state()), QStringLiteral("-|-"));
}

void TestSheetRendering::periodButtonsAndPresetsInOrder()
{
    // Title and preset are joined, so one list comparison checks the order as well as the pairing.
    // The "$week" button stands for "$this_week", not for the separate preset "$last_7_days".
    QStringList buttons;
    for (const AnalyticsPeriodButton& button : analyticsPeriodButtons())
        buttons << button.title + u'=' + label(button.preset);
    QCOMPARE(buttons, (QStringList{"$day=$today", "$week=$this_week", "$month=$this_month"}));
    QStringList presets;
    for (AnalyticsPresetDate preset : allAnalyticsPresetDates())
        presets << label(preset);
    QCOMPARE(presets,
             (QStringList{"$today", "$yesterday", "$this_week", "$last_week", "$this_month", "$last_month",
                          "$last_7_days", "$last_fourteen_days", "$last_twenty_eight_days"}));
}

void TestSheetRendering::changelogAddress_data()
{
    QTest::addColumn<QString>("website");
    QTest::addColumn<QString>("expected"); // empty: no page
    QTest::newRow("site") << "https://focus.example.org"
                          << "https://focus.example.org/changelog-naked";
    // The scheme and host are kept; "/en/", "?ref=app" and "#top" all go before the changelog path
    // is put on.
    QTest::newRow("path and query dropped") << "https://focus.example.org/en/?ref=app#top"
                                            << "https://focus.example.org/changelog-naked";
    QTest::newRow("not https") << "http://focus.example.org"
                               << "";
    QTest::newRow("no address") << ""
                                << "";
}

void TestSheetRendering::changelogAddress()
{
    QFETCH(QString, website);
    QFETCH(QString, expected);
    // A missing address becomes an empty QUrl, whose text is "", so rows without a page can use an
    // empty expected string.
    QCOMPARE(changelogUrlFor(website).value_or(QUrl()).toString(), expected);
}

// Starts a QCoreApplication without GUI support, so a test added here must not create a widget.
QTEST_GUILESS_MAIN(TestSheetRendering)
#include "test_sheetrendering.moc"
