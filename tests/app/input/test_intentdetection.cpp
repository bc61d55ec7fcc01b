/*
 * Checks how the intention field reads what the user types: as a search in past intentions, as a
 * session length or as a category. The tests go from parsing a single word, through sequences of
 * edits and the resulting suggestion boxes, to finding the one character change that decides. The
 * edit tests use the input fixture and compare the intent through describe(), which turns it into
 * a line of text. Since an edit can leave the previous intent in place, the order of edits in a
 * row is part of what it tests.
 */
#include "InputFixture.h"

#include "app/input/Characters.h"
#include "app/model/Localization.h"

#include <QtTest>
#include <limits>

using namespace kairu;
using namespace kairu::test;

namespace {

// The intent as one line: "History", "Duration: 25m Session, 25m Break", "Project: Work, +wo".
QString describe(const InputIntent& intent)
{
    // An intent holds durations, categories or neither, and neither is printed as "History". A row
    // without an existing category is the one that creates it, so its query is read only in that
    // case and marked with a plus sign.
    QStringList rows;
    if (const auto* durations = intent.durations()) {
        for (const DurationSuggestionBoxVariant& duration : *durations)
            rows << duration.displayedString();
        return u"Duration: "_qs + rows.join(u", "_qs);
    }
    if (const auto* projects = intent.projects()) {
        for (const ProjectSuggestionBoxVariant& row : *projects)
            rows << (row.existingProject() ? row.existingProject()->title : u'+' + *row.addNewProjectQuery());
        return u"Project: "_qs + rows.join(u", "_qs);
    }
    return u"History"_qs;
}

} // namespace

class TestIntentDetection : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The expected strings contain displayed text such as "25m Session", so the translations have
    // to be in place before the first test runs.
    void initTestCase() { QVERIFY(installTranslations(*QCoreApplication::instance())); }

    void durationGrammar_data()
    {
        // The expected values follow one rule: read the whole word as a number, otherwise drop its
        // last character and try once more, then clamp to 1 to 480. "25x" becomes 25, while "25mm"
        // still ends in a letter after one drop and gives nothing. The dropped letter carries no
        // unit here, which is why "25h" is also 25.
        QTest::addColumn<QString>("word");
        QTest::addColumn<std::optional<double>>("expected");
        const std::optional<double> none;
        QTest::newRow("integer") << u"25"_qs << std::optional(25.0);
        QTest::newRow("minutes") << u"25m"_qs << std::optional(25.0);
        QTest::newRow("hours letter") << u"25h"_qs << std::optional(25.0);
        QTest::newRow("any last letter") << u"25x"_qs << std::optional(25.0);
        // The emoji takes two UTF-16 units. Dropping just one would leave half of it behind and
        // the number would not parse, so the last character has to be removed as a whole.
        QTest::newRow("last character an emoji") << u"25\U0001F642"_qs << std::optional(25.0);
        // The letter and its accent are one character. Removing the accent alone would leave
        // "25e", which is not a number.
        QTest::newRow("last character with a combining mark") << u"25e\u0301"_qs << std::optional(25.0);
        QTest::newRow("two letters") << u"25mm"_qs << none;
        QTest::newRow("fraction") << u"12.5"_qs << std::optional(12.5);
        QTest::newRow("leading point, clamped") << u".5"_qs << std::optional(1.0);
        QTest::newRow("trailing point") << u"5."_qs << std::optional(5.0);
        QTest::newRow("exponent") << u"1e9"_qs << std::optional(480.0);
        // The value is too large for a double and is treated as the upper limit. The next row is
        // the opposite case: too small to represent, it ends at the lower limit.
        QTest::newRow("overflow") << u"1e400"_qs << std::optional(480.0);
        QTest::newRow("underflow") << u"1e-400"_qs << std::optional(1.0);
        QTest::newRow("dangling exponent drops its e") << u"3e"_qs << std::optional(3.0);
        QTest::newRow("negative") << u"-3"_qs << std::optional(1.0);
        QTest::newRow("plus sign") << u"+7"_qs << std::optional(7.0);
        QTest::newRow("zero") << u"0"_qs << std::optional(1.0);
        QTest::newRow("above the top") << u"1000"_qs << std::optional(480.0);
        // Hexadecimal floats use a binary exponent: 0x1p3 is 1 × 2³ = 8. In the next row 1.8 is
        // hexadecimal for 1.5, and 1.5 × 2 = 3.
        QTest::newRow("hexadecimal float") << u"0x1p3"_qs << std::optional(8.0);
        QTest::newRow("hexadecimal with point") << u"0X1.8P1"_qs << std::optional(3.0);
        // The "e" is a hexadecimal digit here, neither an exponent nor a letter to drop: 1 × 16 +
        // 14 = 30.
        QTest::newRow("hexadecimal integer") << u"0x1e"_qs << std::optional(30.0);
        QTest::newRow("infinity") << u"inf"_qs << std::optional(480.0);
        QTest::newRow("infinity word") << u"Infinity"_qs << std::optional(480.0);
        QTest::newRow("minus infinity") << u"-inf"_qs << std::optional(1.0);
        // Comparisons with NaN are false, so a clamp needs a defined outcome for it; the lower
        // limit is expected.
        QTest::newRow("not a number") << u"nan"_qs << std::optional(1.0);
        QTest::newRow("not a number, any case, a letter more") << u"NaNs"_qs << std::optional(1.0);
        QTest::newRow("unit letter alone") << u"h"_qs << none;
        QTest::newRow("at sign") << u"@"_qs << none;
        QTest::newRow("word") << u"abc"_qs << none;
        QTest::newRow("empty") << QString() << none;
        QTest::newRow("leading blank") << u" 25"_qs << none;
        QTest::newRow("comma") << u"1,5"_qs << none;
        QTest::newRow("percent") << u"%"_qs << none;
        QTest::newRow("underscore") << u"_"_qs << none;
        QTest::newRow("backslash") << u"\\"_qs << none;
        QTest::newRow("digit separator") << u"1_000"_qs << none;
        QTest::newRow("double sign") << u"--5"_qs << none;
        QTest::newRow("bare hexadecimal prefix") << u"0x"_qs << std::optional(1.0); // "0" without its "x"
        // Only ASCII digits count, although Unicode also classes these characters as decimal
        // digits.
        QTest::newRow("Arabic-Indic digits") << u"\u0662\u0665"_qs << none;
        QTest::newRow("full-width digits") << u"\uFF12\uFF15"_qs << none;
        // The explicit length of 3 keeps the NUL and the "5" in the string. Without it the
        // conversion would stop at the NUL and leave "2", a valid number.
        QTest::newRow("NUL inside") << QString::fromUtf16(u"2\u00005", 3) << none;
    }

    void durationGrammar()
    {
        QFETCH(QString, word);
        QFETCH(std::optional<double>, expected);
        QCOMPARE(TaskSuggestionInput::extractDuration(word), expected);
    }

    // The user's edits, one after the other, from an empty field; the intent after the last.
    void intentAfterEdits_data()
    {
        // Each entry of "edits" is the complete text after that edit, not the typed addition.
        // Going from "25" to "25 h" is therefore one edit that inserts two characters.
        QTest::addColumn<QStringList>("edits");
        QTest::addColumn<bool>("withCategories");
        QTest::addColumn<QString>("expected");
        QTest::newRow("25") << QStringList{u"2"_qs, u"25"_qs} << true
                            << u"Duration: 25m Session, 25m Break"_qs;
        // Without a unit, 5 is offered in minutes and also in hours, whereas 25 in the row above
        // is offered in minutes only.
        QTest::newRow("5 adds hours")
            << QStringList{u"5"_qs} << true << u"Duration: 5m Session, 5m Break, 5h Session, 5h Break"_qs;
        QTest::newRow("2h") << QStringList{u"Read 2h"_qs} << true << u"Duration: 2h Session, 2h Break"_qs;
        QTest::newRow("2H") << QStringList{u"Read 2H"_qs} << true << u"Duration: 2h Session, 2h Break"_qs;
        // With the letter h the limit is 12 hours, not the 480 that applies to minutes.
        QTest::newRow("30h clamps to 12")
            << QStringList{u"Read 30h"_qs} << true << u"Duration: 12h Session, 12h Break"_qs;
        // The clamp comes before the rows are chosen: 0 becomes 1, and 1 is then offered in hours
        // as well.
        QTest::newRow("0 clamps to 1") << QStringList{u"Read 0"_qs} << true
                                       << u"Duration: 1m Session, 1m Break, 1h Session, 1h Break"_qs;
        QTest::newRow("1000 clamps to 480")
            << QStringList{u"Read 1000"_qs} << true << u"Duration: 480m Session, 480m Break"_qs;
        QTest::newRow("12.5 has no hours")
            << QStringList{u"Read 12.5"_qs} << true << u"Duration: 12.5m Session, 12.5m Break"_qs;
        QTest::newRow("nan") << QStringList{u"nan"_qs} << true
                             << u"Duration: 1m Session, 1m Break, 1h Session, 1h Break"_qs;
        QTest::newRow("a blank ends the duration")
            << QStringList{u"25"_qs, u"25 "_qs} << true << u"History"_qs;
        // Removing the blank makes "25" the last word again, so the duration returns even though
        // the edit typed no digit.
        QTest::newRow("deleting the blank brings it back")
            << QStringList{u"25"_qs, u"25 "_qs, u"25"_qs} << true << u"Duration: 25m Session, 25m Break"_qs;
        // The last inserted character is "h", so the word after the blank is examined. It is
        // neither a length nor a category, and the intent from the first edit stays.
        QTest::newRow("a word that is nothing keeps the intent")
            << QStringList{u"25"_qs, u"25 h"_qs} << true << u"Duration: 25m Session, 25m Break"_qs;
        QTest::newRow("digit deleted before a blank")
            << QStringList{u"Plan 5"_qs, u"Plan "_qs} << true << u"History"_qs;
        // The first edit already gives 5, because the "x" is dropped. After the deletion the word
        // "x" means nothing, so that result remains. In the row above, the text ends in a blank
        // after the deletion, which leads back to the history.
        QTest::newRow("digit deleted, no blank after")
            << QStringList{u"Plan 5x"_qs, u"Plan x"_qs} << true
            << u"Duration: 5m Session, 5m Break, 5h Session, 5h Break"_qs;
        QTest::newRow("category") << QStringList{u"Write @wo"_qs} << true << u"Project: Work, +wo"_qs;
        // With nothing after the sign, the active categories are listed and there is no row for
        // creating one, unlike "@wo" above.
        QTest::newRow("lone at sign")
            << QStringList{u"@"_qs} << true << u"Project: General, Work, Read, Sport"_qs;
        QTest::newRow("no category callback") << QStringList{u"Write @wo"_qs} << false << u"History"_qs;
        QTest::newRow("at sign deleted") << QStringList{u"Plan @"_qs, u"Plan "_qs} << true << u"History"_qs;
        // The sign and the accent form one character that is different from a plain "@", so no
        // category search begins.
        QTest::newRow("at sign with a combining mark")
            << QStringList{u"Plan @\u0301wo"_qs} << true << u"History"_qs;
        // The thumb and its skin tone count as one character. Dropping it from the word leaves 25,
        // as with any other last letter.
        QTest::newRow("emoji after a number") << QStringList{u"25"_qs, u"25\U0001F44D\U0001F3FD"_qs} << true
                                              << u"Duration: 25m Session, 25m Break"_qs;
        // Once it carries an accent, the blank no longer separates words. The last word is then
        // "25" plus one odd character, which is dropped.
        QTest::newRow("accent on a blank joins the word") << QStringList{u"25"_qs, u"25 "_qs, u"25 \u0301"_qs}
                                                          << true << u"Duration: 25m Session, 25m Break"_qs;
        QTest::newRow("paste over a number")
            << QStringList{u"Read 25"_qs, u"Read @re"_qs} << true << u"Project: Read, +re"_qs;
        QTest::newRow("only blanks") << QStringList{u"25"_qs, u"   "_qs} << true << u"History"_qs;
    }

    void intentAfterEdits()
    {
        QFETCH(QStringList, edits);
        QFETCH(bool, withCategories);
        QFETCH(QString, expected);
        InputFixture f;
        // The stored name contains none of the typed texts. Otherwise the past intention would win
        // over a length, and the duration rows would fail.
        f.storeSession(u"Read book"_qs, u"R"_qs, 10);
        // Without this callback the field cannot offer categories, so "@wo" is expected to leave
        // the history intent.
        f.make([&](TaskSuggestionInput::Options& options) {
            if (!withCategories)
                options.onProjectSuggestionClick = nullptr;
        });
        for (const QString& edit : edits)
            f.type(edit);
        QCOMPARE(describe(f.field->intent()), expected);
    }

    void noChangeDoesNothing()
    {
        InputFixture f;
        f.make({}, {}, true);
        f.type(u"25"_qs);
        // The selection serves as a marker: filling the box again would reset it, as a freshly
        // filled duration box has index -1. An unchanged 1 shows that the handler returned without
        // refetching.
        f.field->durationSuggestionBox().setIndex(1);
        f.field->handleTextEdit(u"25"_qs, u"25"_qs);
        QCOMPARE(describe(f.field->intent()), u"Duration: 25m Session, 25m Break"_qs);
        QCOMPARE(f.field->durationSuggestionBox().selectedIndex(), 1);
    }

    // A past intention containing the text wins over a length, under the settings that suggest it.
    void pastIntentionWinsOverDuration_data()
    {
        QTest::addColumn<ShowSuggestionVariant>("variant");
        QTest::addColumn<QString>("activeCategory");
        QTest::addColumn<QString>("expected");
        // The stored session "Run 25 laps" belongs to Work and contains the typed "25". It wins
        // when all sessions are searched or when Work is active; with Sport active, or with
        // suggestions off, the text is read as a length.
        QTest::newRow("all") << ShowSuggestionVariant::All << u"S"_qs << u"History"_qs;
        QTest::newRow("active category, its session")
            << ShowSuggestionVariant::ActiveProject << u"W"_qs << u"History"_qs;
        QTest::newRow("active category, another's session")
            << ShowSuggestionVariant::ActiveProject << u"S"_qs << u"Duration: 25m Session, 25m Break"_qs;
        QTest::newRow("none") << ShowSuggestionVariant::None << u"W"_qs
                              << u"Duration: 25m Session, 25m Break"_qs;
    }

    void pastIntentionWinsOverDuration()
    {
        QFETCH(ShowSuggestionVariant, variant);
        QFETCH(QString, activeCategory);
        QFETCH(QString, expected);
        InputFixture f;
        f.storeSession(u"Run 25 laps"_qs, u"W"_qs, 10);
        // The setting and the active category are in place before the field is made, so the single
        // edit is evaluated under the row's conditions from the start.
        f.appState().setShowSuggestionVariant(variant);
        f.selectCategory(activeCategory);
        f.make();
        f.type(u"25"_qs);
        QCOMPARE(describe(f.field->intent()), expected);
    }

    // The fetch after each edit fills the box of the new intent and opens the popover.
    void boxesFollowTheIntent()
    {
        InputFixture f;
        f.make({}, {}, true);
        f.type(u"Read 5"_qs);
        // The four rows are 5 minutes and 5 hours, each as session and break. No row is selected
        // at first, in contrast to the category box below.
        QCOMPARE(f.field->durationSuggestionBox().items().size(), 4);
        QCOMPARE(f.field->durationSuggestionBox().selectedIndex(), -1);
        QVERIFY(f.field->popoverShown());

        f.type(u"Read @"_qs);
        QCOMPARE(f.field->projectSuggestionBox().items().size(), 4);
        QCOMPARE(f.field->projectSuggestionBox().selectedIndex(), 0); // Enter takes the first category
        QVERIFY(f.field->popoverShown());

        f.type(u"Read @zzz"_qs);
        QCOMPARE(f.field->projectSuggestionBox().items().size(), 1); // only the row that creates it
        QCOMPARE(f.field->projectSuggestionBox().selectedIndex(), 0);

        // The blank ends the category search and the intent is history again. No session was
        // stored in this test, so there are no rows and the popover closes.
        f.type(u"Read @zzz "_qs);
        QVERIFY(f.field->intent().isHistory());
        QVERIFY(f.field->itemSuggestionBox().items().isEmpty());
        QVERIFY(!f.field->popoverShown());
    }

    void charactersAreGraphemeClusters_data()
    {
        QTest::addColumn<QString>("oldText");
        QTest::addColumn<QString>("newText");
        QTest::addColumn<QString>("expected"); // "-x" removed x, "+x" inserted x, "" no change
        QTest::newRow("typed at the end") << u"ab"_qs << u"abc"_qs << u"+c"_qs;
        QTest::newRow("typed in the middle") << u"ac"_qs << u"abc"_qs << u"+b"_qs;
        QTest::newRow("deleted") << u"a@b"_qs << u"ab"_qs << u"-@"_qs;
        // The edit removes "2" and "5" and inserts "x". Removals take precedence over insertions,
        // and among the removals the last one counts, hence "-5".
        QTest::newRow("replaced: the removal decides") << u"Read 25"_qs << u"Read x"_qs << u"-5"_qs;
        // The "b" is kept, with "x" inserted before it and "y" after it. With nothing removed, the
        // last insertion decides.
        QTest::newRow("insertions only, around a kept one") << u"PbS"_qs << u"PxbyS"_qs << u"+y"_qs;
        QTest::newRow("no change") << u"same"_qs << u"same"_qs << QString();
        // Adding a skin tone replaces one whole character with another. The result is the removal
        // of the old emoji, not the insertion of the tone. The accent rows below work the same
        // way.
        QTest::newRow("emoji with skin tone is one")
            << u"a\U0001F44D"_qs << u"a\U0001F44D\U0001F3FD"_qs << u"-\U0001F44D"_qs;
        QTest::newRow("flag is one") << u"go"_qs << u"go\U0001F1EF\U0001F1F5"_qs
                                     << u"+\U0001F1EF\U0001F1F5"_qs;
        QTest::newRow("accent joins its letter") << u"cafe"_qs << u"cafe\u0301"_qs << u"-e"_qs;
        QTest::newRow("mark on a blank") << u"25 "_qs << u"25 \u0301"_qs << u"- "_qs;
    }

    void charactersAreGraphemeClusters()
    {
        QFETCH(QString, oldText);
        QFETCH(QString, newText);
        QFETCH(QString, expected);
        // An empty optional means the texts are equal and is compared as an empty string;
        // otherwise the sign shows the kind of change.
        const std::optional<CharacterChange> change = decidingCharacterChange(oldText, newText);
        const QString actual =
            change ? (change->kind == CharacterChange::Kind::removal ? u'-' : u'+') + change->character
                   : QString();
        QCOMPARE(actual, expected);
    }

    // A paste of thousands of characters over thousands still decides, without a table of their product.
    void largeReplacementStillDecides()
    {
        // The texts have no character in common, so all 3001 old ones are removed and the final
        // "@" is the last of them. A full comparison table would need about nine million cells
        // (3001 × 3000).
        const QString oldText = u"x"_qs.repeated(3000) + u'@';
        const QString newText = u"y"_qs.repeated(3000);
        const std::optional<CharacterChange> change = decidingCharacterChange(oldText, newText);
        QVERIFY(change);
        QCOMPARE(change->kind, CharacterChange::Kind::removal);
        QCOMPARE(change->character, u"@"_qs);
    }
};

// A core application without a GUI is enough for these tests, and it is the instance that
// initTestCase() installs the translations on.
QTEST_GUILESS_MAIN(TestIntentDetection)
#include "test_intentdetection.moc"
