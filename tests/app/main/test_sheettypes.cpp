/*
 * Checks the identity and the contents of the values that describe pop-ups and sheets. Each value
 * has a string id, and sheets compare by that id alone, so the tables pin the exact ids and then
 * which pairs count as equal. Other tests read payloads and callbacks back out, since equality
 * says nothing about them. The small builders at the top make parameters with just the parts that
 * matter here, with a cancel callback that a test can replace.
 */
#include "app/main/types/RunningTimerPopupType.h"
#include "app/main/types/SheetType.h"
#include "app/main/types/ViewPopupType.h"

#include <QtTest>

using namespace kairu;

Q_DECLARE_METATYPE(kairu::SheetType)
Q_DECLARE_METATYPE(kairu::MainModalType)

namespace {

// An event of the store known by `eventIdentifier` (empty until its first save).
CalendarEvent eventWithId(const QString& eventIdentifier)
{
    // Everything but the identifier keeps its default, so two such events can differ in nothing
    // else.
    CalendarEvent event;
    event.eventIdentifier = eventIdentifier;
    return event;
}

SessionTaskStruct task(const QString& id)
{
    SessionTaskStruct t;
    t.id = id;
    return t;
}

// The default is a lambda that does nothing, not an empty std::function, so the cancel callback
// can be called even when a test does not supply one. The other callback is left empty and must
// not be called.
ShowStartDatePickerParams startParams(std::function<void()> onCancel = [] {})
{
    return {QDateTime::fromSecsSinceEpoch(0, Qt::UTC), HourMinuteSecond{0, 25, 0}, {}, std::move(onCancel)};
}

EditDateiOSParams dateParams(std::function<void()> onCancel = [] {})
{
    return {LocalizedKey{QStringLiteral("$start_date"), {}},
            QDateTime::fromSecsSinceEpoch(0, Qt::UTC),
            {},
            std::move(onCancel)};
}

EditDurationiOSParams durationParams(std::function<void()> onCancel = [] {})
{
    return {HourMinuteSecond{1, 0, 0}, {}, std::move(onCancel)};
}

} // namespace

class TestSheetTypes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void modalIds_data()
    {
        QTest::addColumn<MainModalType>("modal");
        QTest::addColumn<QString>("id");
        // The three pickers carry a cancel callback in their parameters; the sound list, the
        // filter and the quick settings have none, so onCancel() returns an empty optional for
        // them.
        QTest::addColumn<bool>("hasCancel");
        QTest::newRow("working date picker")
            << MainModalType::ShowWorkingDatePicker(startParams()) << "showstartdate" << true;
        QTest::newRow("date picker") << MainModalType::ShowDatePicker(dateParams()) << "startdateios" << true;
        QTest::newRow("duration") << MainModalType::ShowDurationiOS(durationParams()) << "showdurios" << true;
        QTest::newRow("background sound")
            << MainModalType::ChangeBackgroundSoundSource(BackgroundNoise::rest_end) << "changeBgSound"
            << false;
        QTest::newRow("analytics filter") << MainModalType::AnalyticsFilter() << "analyticsfilter" << false;
        // Easily mixed up with the sound list: that one is "changeBgSound", while "bgsound"
        // belongs to the quick settings.
        QTest::newRow("quick setting") << MainModalType::ShowWorkingViewQuickSetting() << "bgsound" << false;
    }

    void modalIds()
    {
        QFETCH(MainModalType, modal);
        QFETCH(QString, id);
        QFETCH(bool, hasCancel);
        QCOMPARE(modal.id(), id);
        // Looks only at whether a callback is offered. Whether it is the right one is checked in
        // modalCancelIsThePayloads.
        QCOMPARE(modal.onCancel().has_value(), hasCancel);
        // Shown as a sheet, a modal keeps its id.
        QCOMPARE(SheetType::temporaryPopUp(modal).id(), id);
    }

    // The modal's cancel is the payload's own callback.
    void modalCancelIsThePayloads()
    {
        int cancels = 0;
        const MainModalType modal = MainModalType::ShowDatePicker(dateParams([&] { ++cancels; }));
        const auto onCancel = modal.onCancel();
        // Two layers are checked: the optional holds a function, and that function is not empty.
        // Calling an empty std::function would throw std::bad_function_call instead of failing the
        // test cleanly.
        QVERIFY(onCancel && *onCancel);
        (*onCancel)();
        // Exactly one call: zero would mean another callback was returned, two that it ran more
        // than once.
        QCOMPARE(cancels, 1);
        // The sound list is built for one kind of noise, which must be readable again from the
        // modal.
        QCOMPARE(MainModalType::ChangeBackgroundSoundSource(BackgroundNoise::session).backgroundNoise(),
                 std::optional(BackgroundNoise::session));
    }

    void sheetIds_data()
    {
        QTest::addColumn<SheetType>("sheet");
        QTest::addColumn<QString>("id");
        // Half an hour, from 0 to 1800 seconds. It prefills the new event and does not appear in
        // the sheet's id.
        const StartAndEndDate span{QDateTime::fromSecsSinceEpoch(0, Qt::UTC),
                                   QDateTime::fromSecsSinceEpoch(1800, Qt::UTC)};
        QTest::newRow("add session") << SheetType::addSessionManually(std::nullopt,
                                                                      AddSessionFormSource::button)
                                     << "addSessionManually";
        QTest::newRow("add calendar") << SheetType::addCalendar(span) << "addCalendar";
        // The event identifier follows a colon, giving "editCalendar:E1". Without an identifier
        // the colon goes too, as the next row shows.
        QTest::newRow("edit calendar")
            << SheetType::editCalendar(eventWithId(QStringLiteral("E1"))) << "editCalendar:E1";
        QTest::newRow("edit calendar, no id") << SheetType::editCalendar({}) << "editCalendar";
        // Here the task id is attached without a separator, unlike the colon used for events.
        QTest::newRow("edit session")
            << SheetType::editSession(task(QStringLiteral("S1"))) << "editSessionS1";
        QTest::newRow("modal as sheet")
            << SheetType::temporaryPopUp(MainModalType::AnalyticsFilter()) << "analyticsfilter";
        QTest::newRow("category list")
            << SheetType::projectList([](const Project&) {}, {}, {}) << "projectList";
        // Opening the profile at a certain page does not change its id, so two profile sheets with
        // different pages are the same sheet.
        QTest::newRow("profile") << SheetType::profileDetail(nullptr, SettingProfileDetailMenu::Session)
                                 << "profileDetail";
        QTest::newRow("what's new") << SheetType::whatsNew() << "whatsNew";
        QTest::newRow("period picker") << SheetType::analyticsDatePicker() << "analyticsDatePicker";
    }

    void sheetIds()
    {
        QFETCH(SheetType, sheet);
        QFETCH(QString, id);
        QCOMPARE(sheet.id(), id);
    }

    // Sheets compare by id only: what the form is prefilled with or which callback a list calls does not
    // make another sheet; what is edited does.
    void sheetsCompareById_data()
    {
        QTest::addColumn<SheetType>("a");
        QTest::addColumn<SheetType>("b");
        QTest::addColumn<bool>("equal");
        // The task S1 and the calendar source are prefill data, and both sheets have the id
        // "addSessionManually".
        QTest::newRow("add with and without data")
            << SheetType::addSessionManually(task(QStringLiteral("S1")), AddSessionFormSource::calendar)
            << SheetType::addSessionManually(std::nullopt, AddSessionFormSource::button) << true;
        // The lists differ in the multiple-choice callback and in the initial selection, and still
        // share the id "projectList".
        QTest::newRow("lists with other callbacks")
            << SheetType::projectList([](const Project&) {}, {}, {QStringLiteral("A")})
            << SheetType::projectList([](const Project&) {}, [](const QList<Project>&) {}, {}) << true;
        QTest::newRow("edit of two sessions") << SheetType::editSession(task(QStringLiteral("S1")))
                                              << SheetType::editSession(task(QStringLiteral("S2"))) << false;
        QTest::newRow("edit of two events")
            << SheetType::editCalendar(eventWithId(QStringLiteral("E1")))
            << SheetType::editCalendar(eventWithId(QStringLiteral("E2"))) << false;
        // Both ids are plain "editCalendar". The price of this rule is that two different unsaved
        // events also count as the same sheet.
        QTest::newRow("events without id")
            << SheetType::editCalendar({}) << SheetType::editCalendar({}) << true;
        // The store gives an event its identifier when it is first saved: an empty one is an unsaved event.
        QTest::newRow("empty id is an unsaved event")
            << SheetType::editCalendar(eventWithId(QString())) << SheetType::editCalendar({}) << true;
        // Compares "analyticsfilter" with "analyticsDatePicker": a wrapped modal is compared by
        // its own id, not by the fact that it is a pop-up.
        QTest::newRow("modal sheet and filter") << SheetType::temporaryPopUp(MainModalType::AnalyticsFilter())
                                                << SheetType::analyticsDatePicker() << false;
    }

    void sheetsCompareById()
    {
        QFETCH(SheetType, a);
        QFETCH(SheetType, b);
        QFETCH(bool, equal);
        // The result of == is compared with the column, rather than a with b, so that rows
        // expecting a difference can pass too.
        QCOMPARE(a == b, equal);
    }

    void sheetPayloadsAreKept()
    {
        QStringList chosen;
        // The action captures chosen by reference and is kept inside the sheet, so it must not be
        // called after this function ends.
        const SheetType list = SheetType::projectList([&](const Project& p) { chosen << p.id; }, {},
                                                      {QStringLiteral("A"), QStringLiteral("B")});
        // Returns a pointer to the payload if the sheet is of the requested kind and null
        // otherwise; the WhatsNew request further down covers the null case.
        const auto* payload = list.payload<SheetType::ProjectList>();
        QVERIFY(payload);
        // The second argument was left empty, so the list offers no multiple choice. Code using
        // the payload has to test this before calling it.
        QVERIFY(!payload->multiAction);
        QCOMPARE(payload->initialSelection, (QSet<QString>{"A", "B"}));
        // Calls the stored action with a category whose id is "W". Finding that id in chosen
        // proves that the sheet kept the given callback.
        payload->action(
            Project{QStringLiteral("W"), QStringLiteral("Work"), 1.0, ProjectStatus::active, ColorHash::two});
        QCOMPARE(chosen, QStringList{"W"});
        QVERIFY(!list.payload<SheetType::WhatsNew>());
        QCOMPARE(SheetType::profileDetail(nullptr, std::nullopt).kind(), SheetType::Kind::profileDetail);
    }

    // Every such pop-up is the same item to a presenter that keys on the id.
    void popUpIdsAreFixed()
    {
        // The view builder returns null, which does no harm because this test never calls it and
        // only checks that it was stored.
        const RunningTimerPopupType popup = RunningTimerPopupType::anyView([](QWidget*) { return nullptr; });
        QCOMPARE(popup.id(), QStringLiteral("anyView"));
        // Even a default pop-up without a builder has this id, so the id cannot tell whether there
        // is something to show.
        QCOMPARE(RunningTimerPopupType{}.id(), QStringLiteral("anyView"));
        QVERIFY(popup.view);
        QCOMPARE(ViewSpecificPopupType::condition(nullptr).id(), QStringLiteral("condition"));
    }
};

QTEST_GUILESS_MAIN(TestSheetTypes)
#include "test_sheettypes.moc"
