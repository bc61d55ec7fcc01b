/*
 * Checks the logic of the task input field, from typed text to the rows offered and the callbacks
 * made. Tests build the field in an InputFixture with make(), often after storing sessions, then
 * change its text with type() or call its key, focus and submit handlers. The text decides the
 * intent, and with it which of three boxes is in play: past intentions, durations or categories. A
 * change of text fetches rows only while the field is active, so many tests pass true to make().
 * The fixture logs callbacks as strings in calls, whose order is compared.
 */
#include "InputFixture.h"

#include "app/model/Localization.h"

#include <QSignalSpy>
#include <QtTest>

using namespace kairu;
using namespace kairu::test;

namespace {

using Duration = DurationSuggestionBoxVariant;

// The stored history of most tests, newest first; "W" is the active category.
void storeHistory(InputFixture& f)
{
    // The number is an age: larger means older, so 10 is the newest. Of the twelve sessions seven
    // become rows, a count that later tests rely on; the older copy, the nameless one, the break
    // and those of the archived and deleted categories drop out.
    f.storeSession(u"Write essay"_qs, u"W"_qs, 10);
    f.storeSession(u"Read book"_qs, u"R"_qs, 20);
    f.storeSession(u"Write essay"_qs, u"W"_qs, 30); // older copy: the newer stands for it
    f.storeSession(u"Write essay"_qs, u"R"_qs, 40); // same name, another category: kept
    f.storeSession(u"Stretch"_qs, u"S"_qs, 50);
    f.storeSession(QString(), u"W"_qs, 60);                        // no name
    f.storeSession(u"Nap"_qs, u"W"_qs, 70, SessionTaskType::rest); // a break
    f.storeSession(u"Old plan"_qs, u"A"_qs, 80);                   // archived category
    f.storeSession(u"Ghost"_qs, u"deleted"_qs, 90);                // deleted category
    f.storeSession(u"Write more"_qs, u"W"_qs, 100);
    f.storeSession(u"100% done"_qs, u"W"_qs, 110);
    f.storeSession(u"snake_case"_qs, u"R"_qs, 120);
}

} // namespace

class TestTaskSuggestionInput : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QVERIFY(installTranslations(*QCoreApplication::instance())); }

    void historyOrder_data()
    {
        QTest::addColumn<ShowSuggestionVariant>("variant");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        // Recency decides within each group: W at ages 10, 100 and 110 comes first, then the other
        // categories at 20, 40, 50 and 120.
        QTest::newRow("all, empty: active category first")
            << ShowSuggestionVariant::All << QString()
            << QStringList{u"Write essay @W"_qs, u"Write more @W"_qs, u"100% done @W"_qs, u"Read book @R"_qs,
                           u"Write essay @R"_qs, u"Stretch @S"_qs,    u"snake_case @R"_qs};
        // Once there is text the active category no longer leads. The ages run 10, 40, 100, so the
        // "Write essay" of R comes before the "Write more" of W.
        QTest::newRow("all, text: by recency")
            << ShowSuggestionVariant::All << u"write"_qs
            << QStringList{u"Write essay @W"_qs, u"Write essay @R"_qs, u"Write more @W"_qs};
        QTest::newRow("all, text trimmed, case ignored")
            << ShowSuggestionVariant::All << u"  WRITE \n"_qs
            << QStringList{u"Write essay @W"_qs, u"Write essay @R"_qs, u"Write more @W"_qs};
        // Trimming leaves nothing of the blanks, so the result is the same as for an empty text,
        // with the active category first.
        QTest::newRow("all, blanks only")
            << ShowSuggestionVariant::All << u"   "_qs
            << QStringList{u"Write essay @W"_qs, u"Write more @W"_qs, u"100% done @W"_qs, u"Read book @R"_qs,
                           u"Write essay @R"_qs, u"Stretch @S"_qs,    u"snake_case @R"_qs};
        QTest::newRow("active category, empty")
            << ShowSuggestionVariant::ActiveProject << QString()
            << QStringList{u"Write essay @W"_qs, u"Write more @W"_qs, u"100% done @W"_qs};
        // The letter is found inside the names, not just at their start. "Write essay" of R
        // contains it as well but is kept out by the setting.
        QTest::newRow("active category, text")
            << ShowSuggestionVariant::ActiveProject << u"e"_qs
            << QStringList{u"Write essay @W"_qs, u"Write more @W"_qs, u"100% done @W"_qs};
        QTest::newRow("none") << ShowSuggestionVariant::None << QString() << QStringList{};
        QTest::newRow("none, text") << ShowSuggestionVariant::None << u"write"_qs << QStringList{};
        // Percent and underscore are wildcards in SQL LIKE patterns, and backslash often serves as
        // the escape. Here each has to match only itself; as a wildcard, the percent sign would
        // return all seven rows.
        QTest::newRow("percent is a character")
            << ShowSuggestionVariant::All << u"%"_qs << QStringList{u"100% done @W"_qs};
        QTest::newRow("underscore is a character")
            << ShowSuggestionVariant::All << u"_"_qs << QStringList{u"snake_case @R"_qs};
        QTest::newRow("backslash is a character") << ShowSuggestionVariant::All << u"\\"_qs << QStringList{};
        // The text does match the stored name "Ghost", so the empty result is due to the category
        // and not to the search. The next row does the same for "Old plan".
        QTest::newRow("deleted category") << ShowSuggestionVariant::All << u"ghost"_qs << QStringList{};
        QTest::newRow("archived category") << ShowSuggestionVariant::All << u"old"_qs << QStringList{};
    }

    void historyOrder()
    {
        QFETCH(ShowSuggestionVariant, variant);
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        InputFixture f;
        storeHistory(f);
        f.appState().setShowSuggestionVariant(variant);
        f.make();
        QStringList rows;
        // Calls the fetch directly, so the field can stay inactive. The two-argument arg() fills
        // both markers in one pass, so a name that itself contains a marker cannot be altered.
        for (const auto& item : f.field->fetchHistorySuggestions({text, std::nullopt}))
            rows << u"%1 @%2"_qs.arg(item.suggestion, item.project.id);
        QCOMPARE(rows, expected);
    }

    void categoryIdsBySetting_data()
    {
        QTest::addColumn<ShowSuggestionVariant>("variant");
        QTest::addColumn<QStringList>("expected");
        // The archived category A is missing, in line with its session staying out of the history.
        QTest::newRow("all: the active categories")
            << ShowSuggestionVariant::All << QStringList{QString(), u"W"_qs, u"R"_qs, u"S"_qs};
        QTest::newRow("active category") << ShowSuggestionVariant::ActiveProject << QStringList{u"W"_qs};
        QTest::newRow("none") << ShowSuggestionVariant::None << QStringList{};
    }

    void categoryIdsBySetting()
    {
        QFETCH(ShowSuggestionVariant, variant);
        QFETCH(QStringList, expected);
        InputFixture f;
        f.appState().setShowSuggestionVariant(variant);
        QCOMPARE(f.make().getProjectIdsBySuggestionVariant(), expected);
    }

    // Ten at most, the active category's first; the fifteen newest sessions are all that is read.
    void historyCap_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        // The fifteen sessions read are s1 to s14 and w1. Although w1 is the oldest of them, it
        // moves to the front before the list is cut to ten; cutting first would lose it. s1 to s9
        // fill the other nine places.
        QTest::newRow("empty: the older active one leads")
            << QString()
            << QStringList{u"task w1 @W"_qs, u"task s1 @S"_qs, u"task s2 @S"_qs, u"task s3 @S"_qs,
                           u"task s4 @S"_qs, u"task s5 @S"_qs, u"task s6 @S"_qs, u"task s7 @S"_qs,
                           u"task s8 @S"_qs, u"task s9 @S"_qs};
        // With text only the age counts, so s1 to s10 take all ten places and w1, at age 20, is
        // cut.
        QTest::newRow("text: recency only")
            << u"task"_qs
            << QStringList{u"task s1 @S"_qs, u"task s2 @S"_qs, u"task s3 @S"_qs, u"task s4 @S"_qs,
                           u"task s5 @S"_qs, u"task s6 @S"_qs, u"task s7 @S"_qs, u"task s8 @S"_qs,
                           u"task s9 @S"_qs, u"task s10 @S"_qs};
    }

    void historyCap()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        InputFixture f;
        for (int i = 1; i <= 14; ++i)
            f.storeSession(u"task s%1"_qs.arg(i), u"S"_qs, i);
        f.storeSession(u"task w1"_qs, u"W"_qs, 20);
        f.storeSession(u"task w2"_qs, u"W"_qs, 21); // the sixteenth newest: never read
        // The field is built already active, so the first fetch runs inside make() with the given
        // text.
        f.make({}, text, true);
        QCOMPARE(f.historyRows(), expected);
    }

    void repeatsUseUpTheQueryLimit()
    {
        InputFixture f;
        // The limit counts sessions read, not distinct rows. The copies of "Same" use it up and
        // then collapse into one row, so "Other", older at 100, is not reached although nine
        // places are free.
        for (int i = 1; i <= TaskSuggestionInput::HISTORY_QUERY_LIMIT; ++i)
            f.storeSession(u"Same"_qs, u"W"_qs, i);
        f.storeSession(u"Other"_qs, u"W"_qs, 100);
        f.make({}, {}, true);
        QCOMPARE(f.historyRows(), QStringList{u"Same @W"_qs});
    }

    void durationChoice_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Duration>("choice");
        QTest::addColumn<bool>("withCallback");
        QTest::addColumn<QString>("expectedText");
        QTest::addColumn<bool>("expectedActive");
        QTest::addColumn<QStringList>("expectedCalls");
        // A session choice takes out the last word and leaves a blank after what came before:
        // "Read 25" becomes "Read ", and "25" alone becomes a single blank.
        QTest::newRow("session keeps the words before")
            << u"Read 25"_qs << Duration::SessionMinute(25) << true << u"Read "_qs << true
            << QStringList{u"duration 25m Session"_qs};
        QTest::newRow("lone number leaves a blank") << u"25"_qs << Duration::SessionHour(2) << true << u" "_qs
                                                    << true << QStringList{u"duration 2h Session"_qs};
        // Split at blanks, this text gives "Read", an empty piece and "25". The empty piece is
        // kept, so both blanks survive.
        QTest::newRow("empty pieces kept") << u"Read  25"_qs << Duration::SessionMinute(25) << true
                                           << u"Read  "_qs << true << QStringList{u"duration 25m Session"_qs};
        // A break discards the whole text, the words before the number included, and makes the
        // field inactive.
        QTest::newRow("break clears and ends editing")
            << u"Read 25"_qs << Duration::BreakMinute(25) << true << QString() << false
            << QStringList{u"duration 25m Break"_qs};
        // A null callback only removes the report; the text is edited just as in the first row.
        QTest::newRow("without the callback")
            << u"Read 25"_qs << Duration::SessionMinute(25) << false << u"Read "_qs << true << QStringList{};
    }

    void durationChoice()
    {
        QFETCH(QString, text);
        QFETCH(Duration, choice);
        QFETCH(bool, withCallback);
        QFETCH(QString, expectedText);
        QFETCH(bool, expectedActive);
        QFETCH(QStringList, expectedCalls);
        InputFixture f;
        // The lambda changes the options before the field is built from them. withCallback is
        // captured by reference, which is fine because make() finishes before this row ends.
        f.make(
            [&](TaskSuggestionInput::Options& options) {
                if (!withCallback)
                    options.onSetTypingDuration = nullptr;
            },
            {}, true);
        f.type(text);
        // Submits the choice directly and not by key, so it need not match the typed number: one
        // row types 25 and chooses two hours.
        f.field->handleSetDuration(choice);
        QCOMPARE(f.field->text(), expectedText);
        QCOMPARE(f.field->isActive(), expectedActive);
        QCOMPARE(f.calls, expectedCalls);
        QCOMPARE(f.field->intent().isHistory(), choice.isSession()); // a break leaves the intent
    }

    void pastIntentionChoice()
    {
        InputFixture f;
        storeHistory(f);
        f.make({}, {}, true);
        QStringList seen; // the text and the flag each callback finds
        auto& field = *f.field;
        // Records the popover's state at the moment the signal fires. Checking it after the call
        // could not show whether the popover closed before or after the field became inactive.
        QObject::connect(&field, &TaskSuggestionInput::isActiveChanged, [&](bool active) {
            seen << u"active %1 popover %2"_qs.arg(active).arg(field.popoverShown());
        });
        f.type(u"Rea"_qs);
        QCOMPARE(f.historyRows(), QStringList{u"Read book @R"_qs});
        QVERIFY(field.popoverShown());
        QVERIFY(field.handleDownKey() == false); // one row: selected, the key left to the text field
        // The optional may be dereferenced because the Down key has just selected the only row.
        field.handleItemSuggestionSubmit(*field.itemSuggestionBox().getSelectedItem());
        // One choice makes two calls in a fixed order: first the suggestion with its category,
        // then enter with the name alone.
        QCOMPARE(f.calls, (QStringList{u"suggestion Read book @R"_qs, u"enter Read book"_qs}));
        QCOMPARE(seen, QStringList{u"active 0 popover 0"_qs}); // the popover closes before editing ends
        QCOMPARE(field.text(), u"Read book"_qs);
        QVERIFY(!f.appState().temporarilyDisableKeyboardShortcut());
        QVERIFY(field.itemSuggestionBox().items().isEmpty());
    }

    void suggestionCallbackSeesTheNewText()
    {
        InputFixture f;
        f.make(
            [&](TaskSuggestionInput::Options& options) {
                // The lambda reads f.field when it is called, not when the options are filled in,
                // at which point this field does not exist yet. The starting text "Re" must have
                // been replaced by then.
                options.onSuggestionClick = [&](const TaskSuggestionInput::SessionSuggestion&) {
                    f.calls << u"text then: "_qs + f.field->text();
                };
                // With onEnter null, submitting has to skip that call, so the suggestion entry is
                // the only one in the log.
                options.onEnter = nullptr;
            },
            u"Re"_qs, true);
        // The suggestion is put together by hand, so no stored history is needed, but the fixture
        // has to know category R for the dereference to be valid.
        f.field->handleItemSuggestionSubmit({u"Read book"_qs, *f.projects->getProjectFromProjectId(u"R"_qs)});
        QCOMPARE(f.calls, QStringList{u"text then: Read book"_qs});
    }

    void categoryChoice()
    {
        InputFixture f;
        storeHistory(f);
        f.make({}, {}, true);
        f.type(u"Write @wo"_qs);
        QVERIFY(f.field->handleEnterKey(f.field->text())); // the first category is selected
        QCOMPARE(f.calls, QStringList{u"category Work"_qs});
        // The word "@wo" goes and the blank before it stays, so the user can type on.
        QCOMPARE(f.field->text(), u"Write "_qs);
        QVERIFY(f.field->intent().isHistory());
        QVERIFY(f.field->isActive()); // still editing
        // The text's change fetched the history for "Write ".
        QCOMPARE(f.historyRows(),
                 (QStringList{u"Write essay @W"_qs, u"Write essay @R"_qs, u"Write more @W"_qs}));
        // An existing category is only reported through the callback. Creating one does dispatch
        // an event, as newCategory() shows.
        QVERIFY(f.dispatcher.events.isEmpty());
    }

    void newCategory()
    {
        InputFixture f;
        f.make({}, {}, true);
        f.type(u"Plan @Deep"_qs);
        // "Deep" fits none of the fixture's categories, so the row that offers to create it stands
        // alone.
        QCOMPARE(f.field->projectSuggestionBox().items(),
                 QList<ProjectSuggestionBoxVariant>{ProjectSuggestionBoxVariant::AddNewProject{u"Deep"_qs}});
        QVERIFY(f.field->handleEnterKey(f.field->text())); // the only row: taken at once
        // Checked before the events are indexed below: a failed comparison leaves the slot, so
        // events[0] is not read from an empty list.
        QCOMPARE(f.dispatcher.events.size(), 1);
        const Project added =
            std::get<ProjectType::AddProject>(f.dispatcher.events[0].project()->value()).project;
        QCOMPARE(added.title, u"Deep"_qs);
        QVERIFY(added.status == ProjectStatus::active);
        // The id is not given by the typed text, so the test can only require that there is one.
        QVERIFY(!added.id.isEmpty());
        QCOMPARE(f.instr.events.size(), 1);
        QCOMPARE(toString(f.instr.events[0].first), u"AddCategory"_qs);
        QCOMPARE(f.instr.events[0].second,
                 (QVariantMap{{u"source"_qs, u"AddCategoryTaskSuggestionTypeahead"_qs}}));
        QCOMPARE(f.field->text(), u"Plan "_qs);
        // The callback receives the new category just as it would an existing one, so its receiver
        // need not tell the two apart.
        QCOMPARE(f.calls, QStringList{u"category Deep"_qs});
        QVERIFY(f.field->intent().isHistory());
    }

    void removeProjectFromText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("expected");
        // A word is removed when it starts with an at sign and the rest, ignoring case, is a
        // beginning of the title. Only the word goes: "Read @WORK now" keeps the blanks on both
        // sides and ends up with two in a row.
        QTest::newRow("last word") << u"Read @wo"_qs << u"Work"_qs << u"en"_qs << u"Read "_qs;
        QTest::newRow("first word") << u"@wo Read"_qs << u"Work"_qs << u"en"_qs << u" Read"_qs;
        // The empty text after the sign is a beginning of any title, so a lone at sign is removed
        // as well.
        QTest::newRow("lone at sign") << u"@"_qs << u"Work"_qs << u"en"_qs << QString();
        QTest::newRow("case ignored") << u"Read @WORK now"_qs << u"Work"_qs << u"en"_qs << u"Read  now"_qs;
        QTest::newRow("every match") << u"@w Read @wo"_qs << u"Work"_qs << u"en"_qs << u" Read "_qs;
        QTest::newRow("longer than the name")
            << u"Read @works"_qs << u"Work"_qs << u"en"_qs << u"Read @works"_qs;
        QTest::newRow("not from the start") << u"Read @ork"_qs << u"Work"_qs << u"en"_qs << u"Read @ork"_qs;
        QTest::newRow("no at sign") << u"Read wo"_qs << u"Work"_qs << u"en"_qs << u"Read wo"_qs;
        // Full case folding turns ß into ss, so the two match although they have seven and six
        // letters. Comparing character by character would miss this.
        QTest::newRow("full folding") << u"Go @STRASSE"_qs << u"Straße"_qs << u"de"_qs << u"Go "_qs;
        QTest::newRow("accents count") << u"Go @cafe"_qs << u"Café"_qs << u"fr"_qs << u"Go @cafe"_qs;
        // An e followed by U+0301 is canonically equivalent to the single U+00E9, so the two match
        // although their code units differ. The plain e of the row above is a different letter.
        QTest::newRow("combining accent") << u"Go @cafe\u0301"_qs << u"Caf\u00E9"_qs << u"fr"_qs << u"Go "_qs;
        // Turkish lower-cases U+0130 to a plain i. Other locales give an i with a combining dot,
        // which does not begin "izmir", so the next row keeps its text with the same input.
        QTest::newRow("Turkish dotted capital") << u"Go @\u0130Z"_qs << u"izmir"_qs << u"tr"_qs << u"Go "_qs;
        QTest::newRow("dotted capital elsewhere")
            << u"Go @\u0130Z"_qs << u"izmir"_qs << u"en"_qs << u"Go @\u0130Z"_qs;
    }

    void removeProjectFromText()
    {
        QFETCH(QString, text);
        QFETCH(QString, title);
        QFETCH(QString, locale);
        QFETCH(QString, expected);
        // A default-constructed QLocale is a copy of the current default, kept here so that it can
        // be put back.
        const QLocale before;
        QLocale::setDefault(QLocale(locale));
        const QString actual = TaskSuggestionInput::removeProjectFromText(text, title);
        // Restored before the comparison, because a failing QCOMPARE returns at once and would
        // leave the following tests running in this row's locale.
        QLocale::setDefault(before);
        QCOMPARE(actual, expected);
    }

    // Enter and Tab after the edits, with Down pressed some times first.
    void enterAndTab_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("downs");
        QTest::addColumn<bool>("tab");
        QTest::addColumn<bool>("handled");
        QTest::addColumn<QStringList>("expectedCalls");
        QTest::addColumn<QString>("expectedText");
        // Without a selection Enter still reports the text through onEnter but returns false. Tab
        // returns false as well and reports nothing.
        QTest::newRow("enter, empty, nothing selected")
            << QString() << 0 << false << false << QStringList{u"enter "_qs} << QString();
        QTest::newRow("tab, empty, nothing selected")
            << QString() << 0 << true << false << QStringList{} << QString();
        // The history box starts at -1, so two Downs reach index 1, the second row "Write more".
        QTest::newRow("enter, a past intention")
            << QString() << 2 << false << true
            << QStringList{u"suggestion Write more @W"_qs, u"enter Write more"_qs} << u"Write more"_qs;
        QTest::newRow("tab, a past intention")
            << QString() << 1 << true << true
            << QStringList{u"suggestion Write essay @W"_qs, u"enter Write essay"_qs} << u"Write essay"_qs;
        QTest::newRow("enter, typed length, nothing selected")
            << u"Read 25"_qs << 0 << false << false << QStringList{u"enter Read 25"_qs} << u"Read 25"_qs;
        QTest::newRow("tab, typed length, nothing selected")
            << u"Read 25"_qs << 0 << true << false << QStringList{} << u"Read 25"_qs;
        // For 25 the session row is at index 0 and the break at 1. Two Downs therefore choose the
        // break, which empties the text.
        QTest::newRow("enter, a break length")
            << u"Read 25"_qs << 2 << false << true << QStringList{u"duration 25m Break"_qs} << QString();
        QTest::newRow("tab, a session length")
            << u"Read 25"_qs << 1 << true << true << QStringList{u"duration 25m Session"_qs} << u"Read "_qs;
        // The category box starts at index 0, so Enter works without Down. One Down reaches the
        // create row for "re", and a second wraps back to "Read".
        QTest::newRow("enter, first category")
            << u"Go @re"_qs << 0 << false << true << QStringList{u"category Read"_qs} << u"Go "_qs;
        QTest::newRow("tab, create row")
            << u"Go @re"_qs << 1 << true << true << QStringList{u"category re"_qs} << u"Go "_qs;
        QTest::newRow("enter after wrapping to the first")
            << u"Go @re"_qs << 2 << false << true << QStringList{u"category Read"_qs} << u"Go "_qs;
    }

    void enterAndTab()
    {
        QFETCH(QString, text);
        QFETCH(int, downs);
        QFETCH(bool, tab);
        QFETCH(bool, handled);
        QFETCH(QStringList, expectedCalls);
        QFETCH(QString, expectedText);
        InputFixture f;
        storeHistory(f);
        f.make({}, {}, true);
        f.type(text);
        for (int i = 0; i < downs; ++i)
            f.field->handleDownKey();
        QCOMPARE(tab ? f.field->handleTabKey() : f.field->handleEnterKey(f.field->text()), handled);
        QCOMPARE(f.calls, expectedCalls);
        QCOMPARE(f.field->text(), expectedText);
    }

    void upAndDownWalkTheCurrentBox()
    {
        InputFixture f;
        storeHistory(f);
        f.make({}, {}, true);
        QVERIFY(f.field->handleUpKey()); // nothing selected: the last row
        QCOMPARE(f.field->itemSuggestionBox().selectedIndex(), 6);
        // Typing a number puts the duration box in play, and the same key now moves that box's
        // selection. Four rows are offered for 5, so wrapping upwards lands on index 3.
        f.type(u"5"_qs);
        QVERIFY(f.field->handleUpKey());
        QCOMPARE(f.field->durationSuggestionBox().selectedIndex(), 3);
    }

    void activationFollowsTheFlag()
    {
        InputFixture f;
        storeHistory(f);
        QList<bool> focus;
        auto& field = f.make();
        // Set before the field is activated, so that focus records both the switch to active and
        // the switch back.
        field.setSyncActiveStateWithInputField([&](bool active) { focus << active; });
        // Created after make(), because showing a field writes this flag too and the spy should
        // count only the changes made below.
        QSignalSpy shortcut(&f.appState(), &AppState::temporarilyDisableKeyboardShortcutChanged);

        field.setIsActive(true);
        QVERIFY(f.appState().temporarilyDisableKeyboardShortcut());
        QCOMPARE(f.historyRows().size(), 7);
        QCOMPARE(field.itemSuggestionBox().selectedIndex(), -1);
        QVERIFY(field.popoverShown());

        // If the repeated call did run, focus would hold a third entry at the end.
        field.setIsActive(true); // no change: nothing runs
        field.setIsActive(false);
        QVERIFY(!f.appState().temporarilyDisableKeyboardShortcut());
        QVERIFY(field.itemSuggestionBox().items().isEmpty());
        QVERIFY(!field.popoverShown());
        QCOMPARE(focus, (QList<bool>{true, false}));
        QCOMPARE(shortcut.count(), 2);

        field.setText(u"Write"_qs); // inactive: no fetch
        QVERIFY(field.itemSuggestionBox().items().isEmpty());
    }

    void appearingWritesTheFlagDisappearingLeavesIt()
    {
        InputFixture f;
        f.appState().setTemporarilyDisableKeyboardShortcut(true);
        f.make(); // a field shown inactive lifts another's block
        QVERIFY(!f.appState().temporarilyDisableKeyboardShortcut());

        // A field shown active sets the flag, the counterpart of the inactive one above. Appearing
        // writes the field's own state whatever the flag held before.
        auto& active = f.make({}, u"x"_qs, true);
        QVERIFY(f.appState().temporarilyDisableKeyboardShortcut());
        // The field is still active when it disappears, and the flag stays set. It is written
        // again when another field is shown or its active state changes.
        active.onDisappear();
        QVERIFY(f.appState().temporarilyDisableKeyboardShortcut());
    }

    void blurEndsEditing()
    {
        InputFixture f;
        storeHistory(f);
        auto& field = f.make({}, u"Wr"_qs, true);
        QVERIFY(!field.itemSuggestionBox().items().isEmpty());
        field.handleBlur(u"Wr"_qs);
        QVERIFY(!field.isActive());
        QCOMPARE(f.calls, QStringList{u"blur Wr"_qs});
        QVERIFY(field.itemSuggestionBox().items().isEmpty());
        field.handleFocus();
        QVERIFY(field.isActive());
        // Blurring left the text "Wr" in place, so focusing again fetches its three matches and
        // not the seven rows of an empty text.
        QCOMPARE(f.historyRows().size(), 3);
    }

    void skipFirstFetchOnlyEmpties()
    {
        InputFixture f;
        storeHistory(f);
        // The box starts with one row so that the test can see the skipped fetch empty it; an
        // empty box would prove nothing.
        auto own = std::make_shared<TaskSuggestionInput::DurationBox>(
            TaskSuggestionInput::DurationBox::SuggestionBoxModelParams{
                {Duration::SessionMinute(5)}, false, nullptr});
        auto& field = f.make(
            [&](TaskSuggestionInput::Options& options) {
                options.skipFirstFetchSuggestions = true;
                options.popoverShown = true;
                options.durationSuggestionBox = own;
            },
            {}, true); // shown active: the first fetch
        // The option holds for one fetch only: the first one clears it and empties the boxes, and
        // the typing below fetches normally.
        QVERIFY(!field.skipFirstFetchSuggestions());
        QVERIFY(field.itemSuggestionBox().items().isEmpty());
        QVERIFY(field.durationSuggestionBox().items().isEmpty());
        QVERIFY(field.popoverShown()); // left as it was
        f.type(u"Wr"_qs);
        QCOMPARE(f.historyRows().size(), 3);
    }

    void activeCategoryChangeFetchesWhileActive()
    {
        InputFixture f;
        storeHistory(f);
        f.appState().setShowSuggestionVariant(ShowSuggestionVariant::ActiveProject);
        auto& field = f.make();
        f.selectCategory(u"R"_qs); // inactive: nothing
        QVERIFY(field.itemSuggestionBox().items().isEmpty());

        field.setIsActive(true);
        // Only the sessions of R are offered, by age: 20, 40 and 120.
        QCOMPARE(f.historyRows(),
                 (QStringList{u"Read book @R"_qs, u"Write essay @R"_qs, u"snake_case @R"_qs}));
        // Selects a row as a marker. A new fetch would fill the box again and put the selection
        // back to -1, so an index that is still 1 shows that none ran.
        field.itemSuggestionBox().setIndex(1);
        f.selectCategory(u"R"_qs); // the same category again is no change
        QCOMPARE(field.itemSuggestionBox().selectedIndex(), 1);
        f.selectCategory(u"S"_qs);
        QCOMPARE(f.historyRows(), QStringList{u"Stretch @S"_qs});
    }

    void noneNeverOpensTheHistory()
    {
        InputFixture f;
        storeHistory(f);
        // Set before make(), since the field is shown active and its first fetch already has to
        // follow the setting.
        f.appState().setShowSuggestionVariant(ShowSuggestionVariant::None);
        auto& field = f.make({}, {}, true);
        QVERIFY(!field.popoverShown());
        QVERIFY(!field.hasSuggestions());
        f.type(u"Write 5"_qs); // lengths are still offered
        QVERIFY(field.popoverShown());
    }

    void boxesTakeTheAppPointerManager()
    {
        InputFixture f;
        auto& field = f.make({}, {}, true);
        f.type(u"5"_qs);
        QCOMPARE(f.cursor->hides, 2); // the history box on activation, then the duration box
        // Index 2 is valid among the four rows for 5, so the hover is ignored only because the
        // pointer has not moved since the box was filled.
        field.durationSuggestionBox().onHover(2);
        QCOMPARE(field.durationSuggestionBox().selectedIndex(), -1);
        f.cursor->mouseMoved();
        field.durationSuggestionBox().onHover(2);
        QCOMPARE(field.durationSuggestionBox().selectedIndex(), 2);
    }

    void ownBoxesAreUsed()
    {
        InputFixture f;
        auto own = std::make_shared<TaskSuggestionInput::DurationBox>(
            TaskSuggestionInput::DurationBox::SuggestionBoxModelParams{{}, std::nullopt, nullptr});
        auto& field = f.make(
            [&](TaskSuggestionInput::Options& options) { options.durationSuggestionBox = own; }, {}, true);
        f.type(u"25"_qs);
        // Compares addresses: the field has to work on the very box it was given and not on a
        // copy, or the caller's pointer would not see the rows.
        QCOMPARE(&field.durationSuggestionBox(), own.get());
        // The two rows for 25 are the session and the break that enterAndTab() chooses between.
        QCOMPARE(own->items().size(), 2);
    }
};

// The tests call the field's handlers directly, so a QCoreApplication is enough and no window is
// needed.
QTEST_GUILESS_MAIN(TestTaskSuggestionInput)
#include "test_tasksuggestioninput.moc"
