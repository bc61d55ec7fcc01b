/*
 * Checks the onboarding checklist from its JSON table through to the shared tracker: decoding,
 * encoding, the emoji of a badge variant, progress and sharing. A tracker built without arguments
 * holds the shipped table, one built from bytes decodes those, and the tests read the result from
 * onboardingItems. A failed decode shows only as an empty list, so bad input is recognised by a
 * count of 0. The shared tracker is process-wide state, so the test that uses it clears it both
 * before and after.
 */
#include "app/growth/OnboardingProgress.h"
#include "app/growth/OnboardingTracker.h"

#include <QtConcurrent/QtConcurrentRun>
#include <QtTest>

using namespace kairu;

namespace {

// A table of one section, with `badge` standing for its one promise.
QByteArray oneSection(const QByteArray& badge, const QByteArray& stage = R"({"id":"S1","title":"Step"})")
{
    // Both texts go in verbatim, so each must be a whole JSON object; an empty badge leaves a
    // valid "rewards":[].
    return R"([{"id":"A","title":"Section","rewards":[)" + badge + R"(],"stages":[)" + stage + "]}]";
}

QStringList stageIds(const OnboardingSection& section)
{
    QStringList ids;
    for (const OnboardingItem& stage : section.stages)
        ids << stage.id;
    return ids;
}

} // namespace

// The checklist's table decodes strictly and once; a bad table empties the list without a word.
class TestOnboardingTracker : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shippedTable()
    {
        const QList<OnboardingSection> sections = OnboardingTracker().onboardingItems;
        QStringList ids;
        int stages = 0;
        int rewards = 0;
        for (const OnboardingSection& section : sections) {
            ids << section.id;
            stages += int(section.stages.size());
            rewards += int(section.rewards.size());
        }
        // The ids are compared first because a failed QCOMPARE leaves the function: the indexing
        // below, up to sections[9], then only runs on a list of ten.
        QCOMPARE(ids, (QStringList{u"GET_STARTED_WITH_KAIRU"_qs, u"PERSONALIZE_FOCUS_TIME"_qs,
                                   u"INTEGRATE_CALENDAR"_qs, u"PERSONALIZE_KAIRU_EXPERIENCE"_qs,
                                   u"CATEGORIZE_KAIRU"_qs, u"KAIRU_REPORT"_qs, u"KAIRU_AS_ROUTINE"_qs,
                                   u"ELEMINATE_DISTRACTION"_qs, u"SLACK"_qs, u"KEYBOARD_SHORTCUT"_qs}));
        QCOMPARE(stages, 22);
        QCOMPARE(rewards, 9);
        QCOMPARE(sections[0].rewards.size(), 0);
        QCOMPARE(stageIds(sections[0]),
                 (QStringList{u"OPEN_KAIRU_APP"_qs, u"FINISHED_ONBOARDING"_qs, u"CREATED_AN_ACCOUNT"_qs}));
        QCOMPARE(stageIds(sections[5]), (QStringList{u"REPORT_PAGE"_qs, u"DAILY_REPORT"_qs,
                                                     u"WEEKLY_REPORT"_qs, u"MONTHLY_REPORT"_qs}));
        // value(0) yields a default badge when the list is empty, so a missing reward fails the
        // comparison instead of reading out of range.
        QCOMPARE(sections[3].rewards.value(0),
                 (OnboardingBadge{OnboardingBadge::Variant::Reward, u"PERSONALIZE_KAIRU_EXPERIENCE"_qs,
                                  u"custom breathe count, interval, and overflow duration"_qs}));
        QCOMPARE(sections[8].title, u"No more workpace distraction"_qs);
        QCOMPARE(sections[8].rewards.value(0),
                 (OnboardingBadge{OnboardingBadge::Variant::Badge, u"SLACK_BLOCK"_qs, u"Slack blocker"_qs}));
        QCOMPARE(sections[9].stages.value(0),
                 (OnboardingItem{u"KS_START_SESSION"_qs, u"Start Session with keyboard shortcut"_qs}));
    }

    void decoding_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("sections"); // 0: the decode failed and the checklist is empty
        QTest::newRow("a badge") << oneSection(R"({"variant":"Badge","id":"B","title":"T"})") << 1;
        QTest::newRow("a reward, keys in another order")
            << oneSection(R"({"title":"T","id":"B","variant":"Reward"})") << 1;
        QTest::newRow("an extra key in a badge")
            << oneSection(R"({"variant":"Badge","id":"B","title":"T","colour":"red"})") << 1;
        QTest::newRow("an extra key in a step")
            << oneSection(R"({"variant":"Badge","id":"B","title":"T"})", R"({"id":"S","title":"T","done":1})")
            << 1;
        QTest::newRow("a variant in small letters")
            << oneSection(R"({"variant":"badge","id":"B","title":"T"})") << 0;
        QTest::newRow("an unknown variant") << oneSection(R"({"variant":"Medal","id":"B","title":"T"})") << 0;
        QTest::newRow("a badge without a title") << oneSection(R"({"variant":"Badge","id":"B"})") << 0;
        // With no badge, rewards is an empty list, which the shipped first section has too, so the
        // missing id is the one thing wrong here.
        QTest::newRow("a step without an id") << oneSection({}, R"({"title":"T"})") << 0;
        QTest::newRow("a section without stages")
            << QByteArray(R"([{"id":"A","title":"S","rewards":[]}])") << 0;
        QTest::newRow("a null title")
            << QByteArray(R"([{"id":"A","title":null,"rewards":[],"stages":[]}])") << 0;
        QTest::newRow("not JSON") << QByteArray("[{") << 0;
        QTest::newRow("an object, not a list") << QByteArray("{}") << 0;
        // Empty bytes count as a failed decode; they do not fall back to the shipped table as the
        // constructor without arguments does.
        QTest::newRow("nothing") << QByteArray() << 0;
    }

    void decoding()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, sections);
        QCOMPARE(OnboardingTracker(json).onboardingItems.size(), sections);
    }

    // Keys in the records' field order, whatever order they were read in; and read back unchanged.
    void encodingKeepsFieldOrder()
    {
        // The badge arrives as title, id, variant and must leave as variant, id, title. Its title
        // is Tr"y, so the quote has to be unescaped on reading and escaped again on writing.
        const OnboardingTracker read(oneSection("{\"title\":\"Tr\\\"y\",\"id\":\"B\",\"variant\":\"Reward\"}",
                                                R"({"title":"Step","id":"S1"})"));
        const QByteArray written = encodeOnboardingSections(read.onboardingItems);
        QCOMPARE(written,
                 QByteArray(R"([{"id":"A","title":"Section","rewards":[{"variant":"Reward","id":"B",)"
                            "\"title\":\"Tr\\\"y\"}],\"stages\":[{\"id\":\"S1\",\"title\":\"Step\"}]}]"));
        QCOMPARE(OnboardingTracker(written).onboardingItems, read.onboardingItems);
        const QList<OnboardingSection> shipped = OnboardingTracker().onboardingItems;
        QCOMPARE(OnboardingTracker(encodeOnboardingSections(shipped)).onboardingItems, shipped);
    }

    void emojis()
    {
        QCOMPARE(emoji(OnboardingBadge::Variant::Badge), QString::fromUcs4(U"\U0001F3C6"));
        QCOMPARE(emoji(OnboardingBadge::Variant::Reward), QString::fromUcs4(U"\U0001F381"));
        // The emoji is one code point above U+FFFF, which takes four bytes in UTF-8; a variation
        // selector behind it would make seven.
        QCOMPARE(emoji(OnboardingBadge::Variant::Badge).toUtf8().size(), 4);
    }

    void progressPerSection_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<float>("progress");
        // Section 1 has three stages, so 2/3 stands for two of them. The float operands matter: 2
        // / 3 in integers would be 0.
        const float expected[] = {2.0f / 3, 0.5f, 0, 1.0f / 3, 0, 0, 0, 0, 0, 0};
        for (int i = 0; i < 10; ++i)
            QTest::addRow("section %d", i + 1) << i << expected[i];
    }

    void progressPerSection()
    {
        QFETCH(int, index);
        QFETCH(float, progress);
        const QList<OnboardingSection> sections = OnboardingTracker().onboardingItems;
        // QCOMPARE allows floats a relative error, which absorbs the rounding of thirds, but an
        // expected 0 has to be met exactly.
        QCOMPARE(onboardingProgress(sections.value(index)), progress);
    }

    // Made once however many threads ask first; a replacement is what later readers get.
    void sharedTracker()
    {
        // Without this reset a tracker made earlier would be handed out, and the threads would not
        // compete to make it.
        OnboardingTracker::setShared(nullptr);
        QList<QFuture<OnboardingTracker*>> asks;
        for (int i = 0; i < 8; ++i)
            asks << QtConcurrent::run([] { return OnboardingTracker::shared().get(); });
        // This thread asks as well, possibly before the others have run; result() below then waits
        // for each of them.
        OnboardingTracker* first = OnboardingTracker::shared().get();
        for (QFuture<OnboardingTracker*>& ask : asks)
            QCOMPARE(ask.result(), first);
        QCOMPARE(first->onboardingItems.size(), 10);

        auto empty = std::make_shared<OnboardingTracker>(QByteArray("[]"));
        // From here on first must not be dereferenced: it is a bare pointer and does not keep the
        // replaced tracker alive.
        OnboardingTracker::setShared(empty);
        QCOMPARE(OnboardingTracker::shared(), empty);
        OnboardingTracker::setShared(nullptr);
    }
};

QTEST_GUILESS_MAIN(TestOnboardingTracker)
#include "test_onboardingtracker.moc"
