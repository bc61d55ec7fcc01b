/*
 * Pins the texts and order of the event, source and file type enums against literal lists, and
 * checks that each text reads back to the value it came from. Parsing is tried with near misses in
 * letter case, length and spacing, which must all be refused. The remaining tests cover which
 * events count up, how the user property is written and read as JSON, and the wording of the cast
 * error. Adding, renaming or moving an event or source means changing the lists here too.
 */
#include "app/growth/types/UsageCatalogue.h"
#include "app/growth/types/UsageError.h"
#include "app/growth/types/UserProperty.h"

#include <QtTest>

using namespace kairu;
using namespace kairu::UsageInstrumentation;

namespace {

// The event names in the order the analytics side knows them.
const QStringList eventTexts{u"RequestPassword"_qs,
                             u"LogIn"_qs,
                             u"LogOut"_qs,
                             u"FirstInstall"_qs,
                             u"FinishedHeroOnboarding"_qs,
                             u"FinishedListicalOnboarding"_qs,
                             u"InAppOnboarding"_qs,
                             u"AddSession"_qs,
                             u"EditSession"_qs,
                             u"DeleteSession"_qs,
                             u"AddBreak"_qs,
                             u"EditBreak"_qs,
                             u"DeleteBreak"_qs,
                             u"AddCalendar"_qs,
                             u"EditCalendar"_qs,
                             u"DeleteCalendar"_qs,
                             u"IncrementSessionBy"_qs,
                             u"DecrementSessionBy"_qs,
                             u"IncrementBreakBy"_qs,
                             u"DecrementBreakBy"_qs,
                             u"AddCategory"_qs,
                             u"EditCategory"_qs,
                             u"PauseSession"_qs,
                             u"AbandonSession"_qs,
                             u"AbandonBreak"_qs,
                             u"TakeABreak"_qs,
                             u"StopWorking"_qs,
                             u"SetBreathe"_qs,
                             u"SetAnimation"_qs,
                             u"SetReflectionPrompt"_qs,
                             u"SetBreakAutoStart"_qs,
                             u"SetSessionPresence"_qs,
                             u"SetSessionOverflow"_qs,
                             u"SetShowCalendarOnSession"_qs,
                             u"SetShowSessionOnUserCalendar"_qs,
                             u"SetAutomation"_qs,
                             u"StartSession"_qs,
                             u"ExportData"_qs,
                             u"DeleteProject"_qs,
                             u"RepeatSession"_qs,
                             u"SetLiveActivities"_qs,
                             u"$experiment_started"_qs,
                             u"OnboardingIntroduction"_qs,
                             u"OnboardingSkipForExistingUser"_qs,
                             u"OnboardingAlreadyHaveAnAccount"_qs,
                             u"OnboardingIssuesSelection"_qs,
                             u"OnboardingGoalsSelection"_qs,
                             u"OnboardingAppExpectationSelection"_qs,
                             u"OnboardingAgeGroupSelection"_qs,
                             u"OnboardingProfessionSelection"_qs,
                             u"OnboardingNotificationPrompt"_qs,
                             u"OnboardingDailyReminderPrompt"_qs,
                             u"OnboardingPomodoroFamiliaritySelection"_qs,
                             u"OnboardingProfileIntroduction"_qs,
                             u"OnboardingPersonalizationFinished"_qs,
                             u"OnboardingCreatingProfileLoading"_qs,
                             u"OnboardingFinished"_qs,
                             u"OnboardingCreateAccountLater"_qs,
                             u"AccountIssues"_qs,
                             u"AccountGoals"_qs,
                             u"AccountPomodoroFamiliarity"_qs,
                             u"AccountExpectation"_qs,
                             u"AccountAgeGroup"_qs,
                             u"AccountProfession"_qs,
                             u"SetBackgroundSound"_qs,
                             u"SetWindowTracker"_qs,
                             u"SetMinimizeWindowWhenSessionStarts"_qs,
                             u"SetSessionWebsiteBlocker"_qs,
                             u"SetBreakWebsiteBlocker"_qs,
                             u"SetSessionAppBlocker"_qs,
                             u"SetBreakAppBlocker"_qs,
                             u"SetSlackBlocker"_qs,
                             u"MagnifyCalendar"_qs,
                             u"DemagnifyCalendar"_qs,
                             u"OpenGettingStartedGuide"_qs,
                             u"MacosGoesToSleepSettings"_qs};

// The source names in the order of their enum. Positions matter, since sourcesInOrder compares the
// lists entry by entry.
const QStringList sourceTexts{u"AnalyticsViewButton"_qs,
                              u"SettingGeneralViewButton"_qs,
                              u"MenuItem"_qs,
                              u"AppShortcut"_qs,
                              u"BreakViewButton"_qs,
                              u"BreakViewStartButton"_qs,
                              u"BreakViewKeyboardShortcut"_qs,
                              u"BreakViewFinishButton"_qs,
                              u"ReflectionViewSubmitButton"_qs,
                              u"IdleViewStartButton"_qs,
                              u"IdleViewKeyboardShortcut"_qs,
                              u"IdleViewRotatingHand"_qs,
                              u"WorkingViewKeyboardShortcut"_qs,
                              u"WorkingViewButton"_qs,
                              u"SessionCalendar"_qs,
                              u"UserCalendar"_qs,
                              u"RecentNotes"_qs,
                              u"TimelineItem"_qs,
                              u"URLScheme"_qs,
                              u"GlobalKeyboardShortcut"_qs,
                              u"MenubarContextButton"_qs,
                              u"PushNotificationAction"_qs,
                              u"PushNotificationWindowTracker"_qs,
                              u"SettingAutoBreakMode"_qs,
                              u"MacOSGoesToSleep"_qs,
                              u"LoginViewButton"_qs,
                              u"LoginViewDropdown"_qs,
                              u"OnboardingLoginViewButton"_qs,
                              u"OnboardingViewFormComplete"_qs,
                              u"SettingViewBackgroundSoundToggleButton"_qs,
                              u"SettingLiveActivityViewToggle"_qs,
                              u"WorkingViewQuickSettingBackgroundSoundToggleButton"_qs,
                              u"WorkingViewKeyboardShortcutBackgroundSoundToggleButton"_qs,
                              u"RestViewKeyboardShortcutBackgroundSoundToggleButton"_qs,
                              u"RestViewQuickSettingBackgroundSoundToggleButton"_qs,
                              u"RestViewBackgroundSoundToggleButton"_qs,
                              u"MiniPlayerWorkingToggleButton"_qs,
                              u"MiniPlayerRestToggleButton"_qs,
                              u"AddCategoryTaskSuggestionTypeahead"_qs,
                              u"AddCategoryForm"_qs,
                              u"SessionTimer"_qs,
                              u"SessionFormMainButton"_qs,
                              u"SessionFormCalendarDrag"_qs,
                              u"KeyboardShortcutMagnifyCalendar"_qs,
                              u"MenuBarMagnifyCalendar"_qs,
                              u"TrackPadMagnifyCalendar"_qs,
                              u"KeyboardShortcutDemagnifyCalendar"_qs,
                              u"MenuBarDemagnifyCalendar"_qs,
                              u"TrackPadDemagnifyCalendar"_qs,
                              u"MiniPlayer"_qs};

// Lists the texts of an enum in the order enumAllCases gives its values, so comparing the result
// with a literal list checks names, order and completeness at once.
template <typename E> QStringList texts()
{
    QStringList all;
    for (E value : enumAllCases<E>())
        all << toString(value);
    return all;
}

} // namespace

// The catalogues are what the analytics side counts by: a renamed or reordered case splits a series.
class TestUsageCatalogue : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void eventNamesInOrderWithTheLandedOneAfter()
    {
        const QStringList all = texts<EventName>();
        // Checks the table itself, so that an event dropped from both the enum and the table is
        // still noticed.
        QCOMPARE(eventTexts.size(), 76);
        // Covers positions 0 to 75. An event inserted among them shifts the later ones and fails
        // here, even if no text has changed.
        QCOMPARE(all.mid(0, 76), eventTexts);
        // Raised by the store before the process stops; added with it, kept.
        QCOMPARE(all.mid(76), QStringList{u"DataController crash"_qs});
    }

    void sourcesInOrder()
    {
        // As with the events, the size is fixed separately so that removing a source from both
        // places does not go unnoticed.
        QCOMPARE(sourceTexts.size(), 50);
        QCOMPARE(texts<Source>(), sourceTexts);
    }

    // Reading back also guards against two values sharing a text: the text can lead back to only
    // one of them, so the check would fail for the other.
    void everyTextReadsBack()
    {
        for (EventName name : enumAllCases<EventName>())
            QCOMPARE(EventNameFromString(toString(name)), std::optional(name));
        for (Source source : enumAllCases<Source>())
            QCOMPARE(SourceFromString(toString(source)), std::optional(source));
        for (FileTypes type : enumAllCases<FileTypes>())
            QCOMPARE(FileTypesFromString(toString(type)), std::optional(type));
    }

    // Every text is offered to both the event and the source parser. The two further columns hold
    // the text expected back from each, with an empty one meaning that the parser must refuse it.
    void parsing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("source");
        QTest::newRow("experiment by its sent name")
            << u"$experiment_started"_qs << u"$experiment_started"_qs << "";
        // Parsing goes by the text that is sent, "$experiment_started", and not by the name of the
        // case in code.
        QTest::newRow("experiment by its case name") << u"ExperimentStarted"_qs << ""
                                                     << "";
        // The event is spelled "Macos" and the source further down "MacOS". The four rows on this
        // pair keep each spelling valid in its own catalogue only, so bringing the two into line
        // would break one of them.
        QTest::newRow("sleep setting, lower-case os")
            << u"MacosGoesToSleepSettings"_qs << u"MacosGoesToSleepSettings"_qs << "";
        QTest::newRow("sleep setting, upper-case OS") << u"MacOSGoesToSleepSettings"_qs << ""
                                                      << "";
        QTest::newRow("sleep source, upper-case OS")
            << u"MacOSGoesToSleep"_qs << "" << u"MacOSGoesToSleep"_qs;
        QTest::newRow("sleep source, lower-case os") << u"MacosGoesToSleep"_qs << ""
                                                     << "";
        QTest::newRow("other case") << u"addsession"_qs << ""
                                    << "";
        // Only a whole text matches. "AddSess" is the start of an event and "MiniPlayerX" a source
        // with a letter too many, and neither may be taken for the nearest name.
        QTest::newRow("prefix") << u"AddSess"_qs << ""
                                << "";
        QTest::newRow("trailing space") << u"AddSession "_qs << ""
                                        << "";
        QTest::newRow("longer") << u"MiniPlayerX"_qs << ""
                                << "";
        QTest::newRow("empty") << QString() << ""
                               << "";
    }

    void parsing()
    {
        QFETCH(QString, text);
        QFETCH(QString, event);
        QFETCH(QString, source);
        const auto name = EventNameFromString(text);
        // A refused text is turned into a null QString, which compares equal to the empty text in
        // the table.
        QCOMPARE(name ? toString(*name) : QString(), event);
        const auto from = SourceFromString(text);
        // Turning the value back into text, and not just checking that there is one, makes sure
        // that the right source was found.
        QCOMPARE(from ? toString(*from) : QString(), source);
    }

    void exactlyThreeEventsCountUp()
    {
        QStringList counted;
        // Goes through the whole catalogue, so an event that starts or stops counting up fails the
        // test without having a row of its own. The matches come out in catalogue order, which the
        // expected list has to follow.
        for (EventName name : enumAllCases<EventName>())
            if (trackIncrement(name))
                counted << toString(name);
        QCOMPARE(counted, (QStringList{u"AddSession"_qs, u"AddBreak"_qs, u"AddCategory"_qs}));
    }

    // The order is checked along with the names, so CSV before JSON would fail.
    void exportFormats() { QCOMPARE(texts<FileTypes>(), (QStringList{u"JSON"_qs, u"CSV"_qs})); }

    void userPropertyHasOneKey()
    {
        // Compared byte by byte, so the output must be compact, without spaces or further keys.
        // The dictionary form on the next line has to use the same single key, "source".
        QCOMPARE(encoder().encode(UserProperty{u"Direct"_qs}).value(), QByteArray(R"({"source":"Direct"})"));
        QCOMPARE(toDictionary(UserProperty{u"x"_qs}).value(), (QVariantMap{{u"source"_qs, u"x"_qs}}));
    }

    // A null QString in the second column means that decoding must fail. The source is required
    // and must be a string, so a missing key, a null and the number 3 are all refused, while
    // unknown keys do no harm.
    void userPropertyReading_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("source");
        QTest::newRow("source") << QByteArray(R"({"source":"AppStore"})") << u"AppStore"_qs;
        QTest::newRow("further keys ignored") << QByteArray(R"({"source":"Direct","x":1})") << u"Direct"_qs;
        QTest::newRow("missing") << QByteArray("{}") << QString();
        QTest::newRow("null") << QByteArray(R"({"source":null})") << QString();
        QTest::newRow("a number") << QByteArray(R"({"source":3})") << QString();
    }

    void userPropertyReading()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, source);
        const auto read = decoder().decode<UserProperty>(json);
        // isNull() and not isEmpty() decides here, so a row expecting an empty but present source
        // could be added and would still count as decodable.
        QCOMPARE(read.has_value(), !source.isNull());
        if (read)
            QCOMPARE(read->source, source);
    }

    void castErrorSaysWhat()
    {
        // Looks only for the word "cast", in lower case, so the rest of the message can be
        // reworded freely.
        QVERIFY(localizedDescription(UsageError::failedPropertyCast).contains(u"cast"));
    }
};

QTEST_GUILESS_MAIN(TestUsageCatalogue)
#include "test_usagecatalogue.moc"
