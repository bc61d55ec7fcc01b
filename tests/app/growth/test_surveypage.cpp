/*
 * Checks how survey pages and their answer items are read from JSON, written back, looked up by id
 * and listed by id or title. The cases go from a single item through a page to a whole survey, and
 * then compare the built-in survey with literal expected values, so a change to a shipped wording,
 * emoji, order or id needs a matching change here. The built-in survey is shared by the whole
 * process, which is why the test of its first use starts a second copy of this program.
 */
#include "app/growth/types/SurveyPage.h"

#include <QtTest>
#include <thread>

using namespace kairu;

// The test tables carry values of these types in their columns, which needs them known to Qt's
// meta-type system. The macro has to stand at global scope, outside the namespace below.
Q_DECLARE_METATYPE(SurveyItem)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// The code points of a text, so two emoji that render alike still differ.
QList<uint> codePoints(const QString& text)
{
    // toUcs4() joins surrogate pairs, so 0x1F514 gives one entry although it takes two QChars,
    // while a stopwatch followed by a variation selector gives two entries, 0x23F1 and 0xFE0F.
    QList<uint> points;
    for (const uint point : text.toUcs4())
        points.append(point);
    return points;
}

// Text that does not parse gives an empty object and no error, so a slip in a literal passed here
// shows up only as a failed comparison or decode later on.
QJsonObject object(const char* json)
{
    return QJsonDocument::fromJson(json).object();
}

// A valid page that tests copy and then change in one respect, so that a refusal can be put down
// to that change. One item has no variant and the other has both a variant and a subtitle.
const char* const pageJson = R"({"id": "age", "title": "How old are you?", "selectionType": "single",
    "content": [{"emoji": "🙂", "title": "18 - 24"}, {"variant": "timer", "title": "As a simple timer",
    "subtitle": "Just a timer"}]})";

} // namespace

class TestSurveyPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs these slots in the order they are declared, and calls each _data function first
    // to fill the rows its namesake runs over.
    void decodesItems_data();
    void decodesItems();
    void refusesBadItems_data();
    void refusesBadItems();
    void pageSelectionType_data();
    void pageSelectionType();
    void pageKeys();
    void encodingLeavesOutAbsentOptionals();
    void roundTrip();
    void oneBadItemFailsTheWholeSurvey();
    void shippedPages();
    void shippedAnswers_data();
    void shippedAnswers();
    void idsOfBothKinds();
    void accountChoices();
    void lookupTakesTheFirstPage();
    void undecodableTextGivesNoPages();
    void missingPageGivesNoChoices();
    void decodedOnceUnderConcurrentUse();
};

void TestSurveyPage::decodesItems_data()
{
    QTest::addColumn<QByteArray>("json");
    // The braces in the rows fill the item in the order variant, emoji, title, subtitle.
    QTest::addColumn<SurveyItem>("expected");
    QTest::addColumn<QString>("id");
    QTest::newRow("variant gives the id")
        << QByteArray(R"({"variant": "timer", "emoji": "⏱️", "title": "As a simple timer"})")
        << SurveyItem{u"timer"_qs, u"⏱️"_qs, u"As a simple timer"_qs, std::nullopt} << u"timer"_qs;
    QTest::newRow("no variant: the title is the id")
        << QByteArray(R"({"emoji": "⏱️", "title": "As a simple timer"})")
        << SurveyItem{std::nullopt, u"⏱️"_qs, u"As a simple timer"_qs, std::nullopt}
        << u"As a simple timer"_qs;
    // An explicit null means the same as a missing key for the three optional fields. The title
    // has no such freedom: refusesBadItems expects a null title to fail.
    QTest::newRow("null subtitle and emoji read as absent")
        << QByteArray(R"({"title": "Student", "subtitle": null, "emoji": null, "variant": null})")
        << SurveyItem{std::nullopt, std::nullopt, u"Student"_qs, std::nullopt} << u"Student"_qs;
    QTest::newRow("extra key ignored")
        << QByteArray(R"({"title": "Student", "colour": "red", "subtitle": "Learns"})")
        << SurveyItem{std::nullopt, std::nullopt, u"Student"_qs, u"Learns"_qs} << u"Student"_qs;
    // The title stands in for the id only when the variant is absent. An empty variant is still
    // present, so the id here is the empty text and not "Student".
    QTest::newRow("empty variant still wins over the title")
        << QByteArray(R"({"variant": "", "title": "Student"})")
        << SurveyItem{u""_qs, std::nullopt, u"Student"_qs, std::nullopt} << QString(u""_qs);
}

void TestSurveyPage::decodesItems()
{
    QFETCH(QByteArray, json);
    QFETCH(SurveyItem, expected);
    QFETCH(QString, id);
    const auto item = surveyDecoder().decode<SurveyItem>(json);
    // The conditional keeps error() from being called on a result that holds an item, because the
    // message may be built even when the check passes. A failed check returns from the function,
    // so the dereferences below are reached only with a value.
    QVERIFY2(item, qPrintable(item ? QString() : item.error().localizedDescription()));
    QCOMPARE(*item, expected);
    QCOMPARE(item->id(), id);
}

// The title must be there and must be a string: 18 is not turned into "18". An optional field is
// no more lenient about type, so a numeric subtitle fails the item where a null one would read as
// absent.
void TestSurveyPage::refusesBadItems_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("no title") << QByteArray(R"({"emoji": "🙂", "subtitle": "x"})");
    QTest::newRow("null title") << QByteArray(R"({"title": null})");
    QTest::newRow("title a number") << QByteArray(R"({"title": 18})");
    QTest::newRow("subtitle a number") << QByteArray(R"({"title": "a", "subtitle": 3})");
    QTest::newRow("not an object") << QByteArray(R"(["title"])");
}

void TestSurveyPage::refusesBadItems()
{
    QFETCH(QByteArray, json);
    QVERIFY(!surveyDecoder().decode<SurveyItem>(json));
}

void TestSurveyPage::pageSelectionType_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("decodes");
    QTest::addColumn<SurveyPage::SelectionType>("expected");
    QTest::newRow("multiple") << u"multiple"_qs << true << SurveyPage::SelectionType::multiple;
    QTest::newRow("single") << u"single"_qs << true << SurveyPage::SelectionType::single;
    // Matching is case-sensitive. In the refused rows the last column is only a filler, since the
    // test looks at it only when the page decodes.
    QTest::newRow("Single refused") << u"Single"_qs << false << SurveyPage::SelectionType::single;
    QTest::newRow("empty refused") << u""_qs << false << SurveyPage::SelectionType::single;
}

void TestSurveyPage::pageSelectionType()
{
    QFETCH(QString, text);
    QFETCH(bool, decodes);
    QFETCH(SurveyPage::SelectionType, expected);
    QJsonObject json = object(pageJson);
    // insert() replaces the value already under this key, so the rest of the page stays valid and
    // the selection type alone decides the outcome.
    json.insert(u"selectionType"_qs, text);
    const auto page = surveyDecoder().decodeValue<SurveyPage>(json);
    QCOMPARE(bool(page), decodes);
    if (decodes)
        QVERIFY(page->selectionType == expected);
}

void TestSurveyPage::pageKeys()
{
    // The snake-case form of a key is read as the key; other keys are ignored; each of the four is required.
    QJsonObject json = object(pageJson);
    // take() removes the camel-case key while handing over its value, so the page is left with the
    // snake-case key only. Had both stayed, the check would pass without the snake-case form being
    // read.
    json.insert(u"selection_type"_qs, json.take(u"selectionType"_qs));
    json.insert(u"shown_to"_qs, u"everyone"_qs);
    const auto page = surveyDecoder().decodeValue<SurveyPage>(json);
    QVERIFY(page);
    QVERIFY(page->selectionType == SurveyPage::SelectionType::single);
    QCOMPARE(page->content.size(), 2);
    for (const QString& key : {u"id"_qs, u"title"_qs, u"selectionType"_qs, u"content"_qs}) {
        // Each round starts from a full page again, so exactly one key is missing at a time and
        // the failure message can name it.
        QJsonObject missing = object(pageJson);
        missing.remove(key);
        QVERIFY2(!surveyDecoder().decodeValue<SurveyPage>(missing), qPrintable(key));
    }
}

void TestSurveyPage::encodingLeavesOutAbsentOptionals()
{
    const auto item = surveyDecoder().decode<SurveyItem>(R"({"title": "Student", "subtitle": null})");
    QVERIFY(item);
    const auto encoded = surveyEncoder().encodeValue(*item);
    QVERIFY(encoded);
    // Comparing the whole object means that a "subtitle" key written with a null value would fail
    // here as well, not just one with a text.
    QCOMPARE(encoded->toObject(), object(R"({"title": "Student"})"));

    const SurveyPage page{u"goal"_qs, u"Why?"_qs, SurveyPage::SelectionType::multiple, {*item}};
    const auto encodedPage = surveyEncoder().encodeValue(page);
    QVERIFY(encodedPage);
    // QJsonObject returns its keys sorted, so the expected list is alphabetical and says nothing
    // about the order of the fields in the struct.
    QCOMPARE(encodedPage->toObject().keys(),
             (QStringList{u"content"_qs, u"id"_qs, u"selectionType"_qs, u"title"_qs}));
    QCOMPARE(encodedPage->toObject().value(u"selectionType"_qs).toString(), u"multiple"_qs);
}

void TestSurveyPage::roundTrip()
{
    // Going through text, and not just a JSON value, also puts the emoji, apostrophes and slashes
    // of the shipped wording through writing and parsing.
    for (const SurveyPage& page : surveyStruct()) {
        const auto text = surveyEncoder().encode(page);
        QVERIFY(text);
        const auto back = surveyDecoder().decode<SurveyPage>(*text);
        QVERIFY(back);
        QCOMPARE(*back, page);
    }
}

// Decoding a list is all or nothing. The first page is sound and so is the first item of the
// second, but the last item lacks a title, and that one item costs the whole survey.
// surveyPagesFromText turns the failure into a warning and an empty list.
void TestSurveyPage::oneBadItemFailsTheWholeSurvey()
{
    const QByteArray text =
        R"([{"id": "a", "title": "A", "selectionType": "single", "content": [{"title": "ok"}]},
        {"id": "b", "title": "B", "selectionType": "single", "content": [{"title": "ok"}, {"emoji": "🙂"}]}])";
    QVERIFY(!surveyDecoder().decode<QList<SurveyPage>>(text));
    // The expected message has to be announced before the call that logs it. The test also fails
    // if the warning never comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"The survey does not decode"_qs));
    QVERIFY(surveyPagesFromText(text).isEmpty());
}

void TestSurveyPage::shippedPages()
{
    const QList<SurveyPage>& pages = surveyStruct();
    QStringList ids;
    QList<int> counts;
    for (const SurveyPage& page : pages) {
        ids << page.id;
        counts << int(page.content.size());
    }
    QCOMPARE(ids, (QStringList{u"issue"_qs, u"age"_qs, u"goal"_qs, u"familiarity_with_pomodoro"_qs,
                               u"expectation"_qs, u"profession"_qs}));
    // The counts follow the order of the ids above, so "issue" has 8 answers and "profession" has
    // 11. Since a mismatch in the ids ends the test, the indexes 3 and 4 used further down surely
    // mean the familiarity and expectation pages.
    QCOMPARE(counts, (QList<int>{8, 8, 5, 3, 3, 11}));
    QStringList types;
    for (const SurveyPage& page : pages)
        types << toString(page.selectionType);
    QCOMPARE(types, (QStringList{u"multiple"_qs, u"single"_qs, u"multiple"_qs, u"single"_qs, u"single"_qs,
                                 u"single"_qs}));
    QCOMPARE(pages[3].title, u"Are you familiar with Pomodoro method or other time-tracking systems?"_qs);
    QCOMPARE(pages[4].title, u"Lastly, how do you expect Kairu to work for you?"_qs);
}

// Each row names a page, a zero-based position in its content and what should stand there. Adding
// or moving an answer shifts the positions after it, so the rows for that page have to follow.
void TestSurveyPage::shippedAnswers_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("index");
    // Kept as numbers because some of these sequences contain code points that are invisible in an
    // editor and easily lost when text is copied.
    QTest::addColumn<QList<uint>>("emoji");
    QTest::addColumn<QString>("title");
    QTest::addColumn<std::optional<QString>>("subtitle");
    QTest::newRow("first issue") << u"issue"_qs << 0 << QList<uint>{0x1FAE0} << u"Procrastination"_qs
                                 << std::optional(u"Struggling to start or complete tasks on time"_qs);
    QTest::newRow("social media, plain apostrophe")
        << u"issue"_qs << 4 << QList<uint>{0x1F514} << u"Social media distraction"_qs
        << std::optional(u"Often open websites/social media and can't stop browsing"_qs);
    QTest::newRow("age without subtitle")
        << u"age"_qs << 7 << QList<uint>{0x1F474} << u"I'd rather not say"_qs << std::optional<QString>();
    QTest::newRow("goal with #") << u"goal"_qs << 2 << QList<uint>{0x1F3AF}
                                 << u"Reach goal of # hours of focus"_qs
                                 << std::optional(u"Motivate oneself with goals"_qs);
    QTest::newRow("occassionally as written")
        << u"familiarity_with_pomodoro"_qs << 1 << QList<uint>{0x1F44A} << u"Yes, I use them occassionally"_qs
        << std::optional<QString>();
    QTest::newRow("variation selector")
        << u"expectation"_qs << 0 << QList<uint>{0x23F1, 0xFE0F} << u"As a simple timer"_qs
        << std::optional(u"Just as a simple, dumb timer. This will turn off all "
                         "settings (animation, background sounds, etc)"_qs);
    // Four code points form this one emoji. The first needs two UTF-16 units, so the string holds
    // five QChars while the list holds four entries.
    QTest::newRow("joined sequence") << u"expectation"_qs << 1 << QList<uint>{0x1F647, 0x200D, 0x2642, 0xFE0F}
                                     << u"Basic guidance"_qs
                                     << std::optional(
                                            u"Recommended settings that we believe might be helpful "
                                            "for most people"_qs);
    QTest::newRow("full guidance")
        << u"expectation"_qs << 2 << QList<uint>{0x1F9D8} << u"Full guidance"_qs
        << std::optional(
               u"Recommended for those who are easily distracted. Kairu will remind you via various "
               "means. This will turn on background noise, persistent notifications, distraction "
               "blocking, and more."_qs);
    QTest::newRow("teacher's pen") << u"profession"_qs << 1 << QList<uint>{0x1F58A, 0xFE0F} << u"Teacher"_qs
                                   << std::optional<QString>();
    QTest::newRow("other") << u"profession"_qs << 9 << QList<uint>{0x1F648} << u"Other"_qs
                           << std::optional<QString>();
}

void TestSurveyPage::shippedAnswers()
{
    QFETCH(QString, page);
    QFETCH(int, index);
    QFETCH(QList<uint>, emoji);
    QFETCH(QString, title);
    QFETCH(std::optional<QString>, subtitle);
    const SurveyPage* found = surveyPage(page);
    // An unknown page id gives a null pointer, so this check has to come before the content is
    // read.
    QVERIFY(found);
    const SurveyItem& item = found->content.at(index);
    QVERIFY(item.emoji);
    QCOMPARE(codePoints(*item.emoji), emoji);
    QCOMPARE(item.title, title);
    // Presence is compared separately because an absent subtitle becomes a null QString on the
    // next line, and that compares equal to an empty one. Without this check, absent and empty
    // would pass for each other.
    QCOMPARE(item.subtitle.has_value(), subtitle.has_value());
    QCOMPARE(item.subtitle.value_or(QString()), subtitle.value_or(QString()));
}

void TestSurveyPage::idsOfBothKinds()
{
    // The lookup is dereferenced without a check, so only ids of pages in the built-in survey may
    // be passed.
    const auto ids = [](const QString& page) {
        QStringList list;
        for (const SurveyItem& item : surveyPage(page)->content)
            list << item.id();
        return list;
    };
    QCOMPARE(ids(u"familiarity_with_pomodoro"_qs),
             (QStringList{u"no"_qs, u"occasional"_qs, u"power_user"_qs}));
    QCOMPARE(ids(u"expectation"_qs), (QStringList{u"timer"_qs, u"default"_qs, u"full_guidance"_qs}));
    QCOMPARE(ids(u"goal"_qs).first(), u"Better focus management"_qs);
    QVERIFY(!surveyPage(u"issue"_qs)->content.first().variant);
    for (const SurveyPage& page : surveyStruct()) {
        const QStringList list = ids(page.id);
        QCOMPARE(QSet<QString>(list.begin(), list.end()).size(), list.size());
    }
}

// The choices are titles, not ids, in the order of the survey. The lists have 11 and 8 entries,
// the same as the counts in shippedPages.
void TestSurveyPage::accountChoices()
{
    QCOMPARE(surveyItemTitles(u"profession"_qs),
             (QStringList{u"Student"_qs, u"Teacher"_qs, u"Entrepreneur"_qs, u"Professional"_qs,
                          u"Programmer"_qs, u"Designer"_qs, u"Photo/video editor"_qs, u"Musician"_qs,
                          u"Retiree"_qs, u"Other"_qs, u"I'd rather not say"_qs}));
    QCOMPARE(surveyItemTitles(u"age"_qs),
             (QStringList{u"Under 18"_qs, u"18 - 24"_qs, u"25 - 34"_qs, u"35 - 44"_qs, u"45 - 55"_qs,
                          u"55 - 64"_qs, u"Over 64"_qs, u"I'd rather not say"_qs}));
}

void TestSurveyPage::lookupTakesTheFirstPage()
{
    const QList<SurveyPage> pages{{u"age"_qs, u"first"_qs, SurveyPage::SelectionType::single, {}},
                                  {u"age"_qs, u"second"_qs, SurveyPage::SelectionType::single, {}}};
    // With two pages under the same id the earlier one wins, and the search is case-sensitive, so
    // "Age" finds neither.
    QCOMPARE(findSurveyPage(pages, u"age"_qs)->title, u"first"_qs);
    QCOMPARE(findSurveyPage(pages, u"Age"_qs), nullptr);
}

void TestSurveyPage::undecodableTextGivesNoPages()
{
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"The survey does not decode"_qs));
    // The comma before the closing brace makes this invalid JSON, whereas
    // oneBadItemFailsTheWholeSurvey uses sound JSON that lacks a required key. Both end in the
    // same warning and an empty list.
    const QList<SurveyPage> pages = surveyPagesFromText("[{\"id\": \"age\",}]");
    QVERIFY(pages.isEmpty());
    QCOMPARE(findSurveyPage(pages, u"age"_qs), nullptr);
}

void TestSurveyPage::missingPageGivesNoChoices()
{
    // Accepts the one warning the next line causes. No earlier test may ask for "hobby", or that
    // warning would already have been spent and this expectation would fail.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"no page \"hobby\""_qs));
    QVERIFY(surveyItemTitles(u"hobby"_qs).isEmpty());
    // Logged once: a second ask is quiet.
    QTest::failOnWarning(QRegularExpression(u"hobby"_qs));
    QCOMPARE(surveyPage(u"hobby"_qs), nullptr);
}

void TestSurveyPage::decodedOnceUnderConcurrentUse()
{
    // Run in its own process so this is the first use of the built-in survey.
    if (!qEnvironmentVariableIsSet("KAIRU_SURVEY_CHILD")) {
        // Earlier tests have already used the survey in this process, so a race for its first use
        // can only be staged in a new one. The variable tells the child to skip this block;
        // without it the child would start a child of its own.
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"KAIRU_SURVEY_CHILD"_qs, u"1"_qs);
        child.setProcessEnvironment(env);
        // Naming the function on the command line makes the child run this test alone, so nothing
        // touches the survey before the threads do.
        child.start(QCoreApplication::applicationFilePath(), {u"decodedOnceUnderConcurrentUse"_qs});
        QVERIFY(child.waitForFinished(60000));
        // A Qt Test program exits with its number of failed tests, so 0 means that the child
        // passed. Otherwise its output becomes the failure message here.
        QVERIFY2(child.exitCode() == 0, child.readAllStandardOutput().constData());
        return;
    }
    // Each thread writes only its own slot, so the array needs no lock. Its size is fixed, which
    // keeps the references held by the threads valid.
    std::array<const QList<SurveyPage>*, 8> seen{};
    std::vector<std::thread> readers;
    for (auto& slot : seen)
        readers.emplace_back([&slot] { slot = &surveyStruct(); });
    // All threads are joined before any check, since a failing check returns early and destroying
    // a thread that is still joinable ends the program.
    for (auto& reader : readers)
        reader.join();
    // Addresses are compared, not contents: two equal lists built by two threads would fail here.
    for (const auto* pages : seen)
        QCOMPARE(pages, &surveyStruct());
    QCOMPARE(surveyStruct().size(), 6);
}

// Sets up a QCoreApplication, which applicationFilePath() above relies on, without needing a
// display.
QTEST_GUILESS_MAIN(TestSurveyPage)
#include "test_surveypage.moc"
