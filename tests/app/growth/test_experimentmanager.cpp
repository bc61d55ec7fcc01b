/*
 * Checks how ExperimentManager gives an installation its experiment variant: it reads the stored
 * assignments and, if there is none for the experiment, takes the given or drawn variant, saves it
 * and reports ExperimentStarted. Several tests go through ask(), which builds a new manager per
 * request over the test's UserDefaults, so an answer can only be remembered through the store.
 * ScriptedRandom fixes the draws and RecordingInstrumentation collects the events, which lets a
 * test tell a fresh assignment from a stored one. Others use a repository that refuses a write or
 * imitates a second process.
 */
#include "app/growth/ExperimentManager.h"
#include "app/growth/types/ExperimentName.h"
#include "app/growth/types/Instrumentable.h"
#include "platform/defaults/UserDefaults.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using namespace kairu;

Q_DECLARE_METATYPE(kairu::ExperimentValueStrategy)

namespace {

using Assignments = ExperimentManager::Assignments;

const QString kTimerOnly = QStringLiteral("TimerOnlyUserToCustomSettingsOctober2024");

// Hands out the indexes a test scripted, and remembers how many choices each draw had.
class ScriptedRandom final : public RandomIndexSource
{
public:
    explicit ScriptedRandom(QList<int> picks) : m_picks(std::move(picks)) {}
    int index(int count) override
    {
        counts.append(count);
        // Each draw uses up one pick. takeFirst needs a non-empty list, so a test must script at
        // least as many picks as it expects draws.
        return m_picks.takeFirst();
    }
    QList<int> counts;

private:
    QList<int> m_picks;
};

// Reads the stored data without the repository. A missing key or unreadable bytes give an empty
// object and so no assignments; a value that is no text would come back as an empty string.
Assignments storedObject(const UserDefaults& defaults)
{
    Assignments assignments;
    const QJsonObject object =
        QJsonDocument::fromJson(defaults.dataForKey(ExperimentManager::storageKey).value_or(QByteArray()))
            .object();
    for (auto it = object.begin(); it != object.end(); ++it)
        assignments.insert(it.key(), it.value().toString());
    return assignments;
}

QVariantMap started(const QString& name, const QString& variant)
{
    return {{QStringLiteral("name"), name}, {QStringLiteral("variant"), variant}};
}

} // namespace

// An experiment is assigned once per installation, stored, reported once; later requests get what is stored.
class TestExperimentManager : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::shared_ptr<UserDefaults> m_defaults;

    // Asks for the catalogue's experiment through a manager over the test's domain.
    QString ask(const ExperimentValueStrategy& strategy, RecordingInstrumentation& instr,
                std::shared_ptr<RandomIndexSource> random)
    {
        ExperimentManager manager(ExperimentManager::experimentRepository(m_defaults), instr,
                                  std::move(random));
        return manager.getVariant(
            ExperimentName(ExperimentName::Case::TimerOnlyUserToCustomSettingsOctober2024), strategy);
    }

private Q_SLOTS:
    void init()
    {
        // A file per test and row: the row "unreadable data" uses
        // firstRequest-unreadable_data.json. With a common file, an assignment stored by one row
        // would answer the next.
        m_defaults = std::make_shared<UserDefaults>(
            m_dir.filePath(QString::fromLatin1(QTest::currentTestFunction()) + u'-' +
                           QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_') + u".json"));
    }

    void catalogue()
    {
        const ExperimentName experiment(ExperimentName::Case::TimerOnlyUserToCustomSettingsOctober2024);
        QCOMPARE(experiment.name(), kTimerOnly);
        // The order matters to the other tests: a scripted pick is an index into this list, so 0
        // is TimerOnly, 1 is Default and 2 is FullGuidance.
        QCOMPARE(experiment.variants(), (QStringList{QStringLiteral("TimerOnly"), QStringLiteral("Default"),
                                                     QStringLiteral("FullGuidance")}));
        QCOMPARE(ExperimentName::fromRawValue(kTimerOnly), std::optional(experiment));
        // Names are matched with case: the lower-case name gives no experiment, and "default"
        // gives no variant.
        QVERIFY(!ExperimentName::fromRawValue(kTimerOnly.toLower()));
        QVERIFY(!TimerOnlyUserToCustomSettingsOctober2024VariantFromString(u"default"));
    }

    void firstRequest_data()
    {
        QTest::addColumn<QByteArray>("stored"); // empty: the key is absent
        QTest::addColumn<ExperimentValueStrategy>("strategy");
        QTest::addColumn<QList<int>>("picks");
        QTest::addColumn<QString>("variant");
        QTest::addColumn<bool>("reported");
        QTest::addColumn<Assignments>("storedAfter");

        const auto random = ExperimentValueStrategy::randomizedValue();
        const auto given = [](const char* text) {
            return ExperimentValueStrategy::defaultValue(QString::fromLatin1(text));
        };
        const QString full = QStringLiteral("FullGuidance");
        QTest::newRow("random, nothing stored")
            << QByteArray() << random << QList<int>{2} << full << true << Assignments{{kTimerOnly, full}};
        QTest::newRow("given, nothing stored")
            << QByteArray() << given("Default") << QList<int>{} << u"Default"_qs << true
            << Assignments{{kTimerOnly, u"Default"_qs}};
        // A given value is not checked against the catalogue: Control is not among the variants,
        // yet it is returned, stored and reported.
        QTest::newRow("given text that is no variant")
            << QByteArray() << given("Control") << QList<int>{} << u"Control"_qs << true
            << Assignments{{kTimerOnly, u"Control"_qs}};
        // A stored assignment wins over the strategy: no draw, no event, and the store stays as it
        // is.
        QTest::newRow("stored, random asked")
            << QByteArray(R"({"TimerOnlyUserToCustomSettingsOctober2024":"Default"})") << random
            << QList<int>{} << u"Default"_qs << false << Assignments{{kTimerOnly, u"Default"_qs}};
        // A stored text is returned even if it is no known variant, and the given TimerOnly is
        // ignored.
        QTest::newRow("hand-edited entry")
            << QByteArray(R"({"TimerOnlyUserToCustomSettingsOctober2024":"anything at all"})")
            << given("TimerOnly") << QList<int>{} << u"anything at all"_qs << false
            << Assignments{{kTimerOnly, u"anything at all"_qs}};
        // Saving must keep entries the catalogue does not know; the new assignment is added beside
        // them.
        QTest::newRow("other and unknown entries kept")
            << QByteArray(R"({"RetiredExperiment2023":"B","Some Other Test":"x"})") << random << QList<int>{0}
            << u"TimerOnly"_qs << true
            << Assignments{{u"RetiredExperiment2023"_qs, u"B"_qs},
                           {u"Some Other Test"_qs, u"x"_qs},
                           {kTimerOnly, u"TimerOnly"_qs}};
        // Data that cannot be parsed counts as no assignments and is replaced. Pick 1 selects
        // Default.
        QTest::newRow("unreadable data") << QByteArray("{not json") << random << QList<int>{1}
                                         << u"Default"_qs << true << Assignments{{kTimerOnly, u"Default"_qs}};
        // The value true is no text, so it does not count as an assignment; the given variant
        // takes its place and is reported.
        QTest::newRow("an entry that is no text")
            << QByteArray(R"({"TimerOnlyUserToCustomSettingsOctober2024":true})") << given("Default")
            << QList<int>{} << u"Default"_qs << true << Assignments{{kTimerOnly, u"Default"_qs}};
    }

    void firstRequest()
    {
        QFETCH(QByteArray, stored);
        QFETCH(ExperimentValueStrategy, strategy);
        QFETCH(QList<int>, picks);
        QFETCH(QString, variant);
        QFETCH(bool, reported);
        QFETCH(Assignments, storedAfter);
        if (!stored.isEmpty())
            m_defaults->setData(ExperimentManager::storageKey, stored);
        RecordingInstrumentation instr;
        const auto random = std::make_shared<ScriptedRandom>(picks);

        QCOMPARE(ask(strategy, instr, random), variant);
        QCOMPARE(storedObject(*m_defaults), storedAfter);
        // Builds as many threes as there are picks: {2} gives {3}, and {} gives {}. This proves
        // both the number of draws and that each was made over the three variants.
        QCOMPARE(random->counts, QList<int>(picks.size(), 3));
        QCOMPARE(instr.events.size(), reported ? 1 : 0);
        if (reported) {
            QVERIFY(instr.events.first().first == UsageInstrumentation::EventName::ExperimentStarted);
            QCOMPARE(instr.events.first().second, started(kTimerOnly, variant));
        } else {
            QCOMPARE(m_defaults->dataForKey(ExperimentManager::storageKey),
                     std::optional(stored)); // not rewritten
        }
    }

    // Later requests get the first answer whatever they ask, until the stored entry goes.
    void assignsOnceUntilTheKeyIsRemoved()
    {
        RecordingInstrumentation instr;
        // Two picks for four requests: only the first request and the one after the removal may
        // draw.
        const auto random = std::make_shared<ScriptedRandom>(QList<int>{0, 2});
        QCOMPARE(ask(ExperimentValueStrategy::randomizedValue(), instr, random), u"TimerOnly"_qs);
        QCOMPARE(ask(ExperimentValueStrategy::randomizedValue(), instr, random), u"TimerOnly"_qs);
        QCOMPARE(ask(ExperimentValueStrategy::defaultValue(u"Default"_qs), instr, random), u"TimerOnly"_qs);
        QCOMPARE(instr.events.size(), 1);
        QCOMPARE(m_defaults->dataForKey(ExperimentManager::storageKey),
                 std::optional(QByteArray(R"({"TimerOnlyUserToCustomSettingsOctober2024":"TimerOnly"})")));

        // With the key gone the next request is a first one again: it takes pick 2 and reports a
        // second event.
        m_defaults->removeObject(ExperimentManager::storageKey);
        QCOMPARE(ask(ExperimentValueStrategy::randomizedValue(), instr, random), u"FullGuidance"_qs);
        QCOMPARE(instr.events.size(), 2);
        QCOMPARE(instr.events.last().second, started(kTimerOnly, u"FullGuidance"_qs));
    }

    // A store that refuses the write: the caller still gets a variant and the event still goes, so the next
    // request assigns (and reports) again.
    void refusedSaveStillReports()
    {
        const QString file = m_dir.filePath(u"refusing.json"_qs);
        QVERIFY(QDir().mkpath(file + u".lock"_qs)); // the domain's lock file cannot be opened
        const auto refusing = std::make_shared<UserDefaults>(file);
        RecordingInstrumentation instr;
        // Two different picks, so the second answer shows that a new draw took place.
        const auto random = std::make_shared<ScriptedRandom>(QList<int>{1, 0});
        ExperimentManager manager(ExperimentManager::experimentRepository(refusing), instr, random);
        const ExperimentName experiment(ExperimentName::Case::TimerOnlyUserToCustomSettingsOctober2024);
        // One getVariant call causes two warnings, one about the lock file and one about the
        // failed save. Both must be expected before the call, and again before the second one.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"lock file cannot be opened"_qs));
        QTest::ignoreMessage(
            QtWarningMsg,
            QRegularExpression(
                u"^ExperimentManager repository failed to save experimentDictionary not saved"_qs));
        QCOMPARE(manager.getVariant(experiment, ExperimentValueStrategy::randomizedValue()), u"Default"_qs);
        // The refused value is not readable from the store either, which is why the next call
        // assigns again.
        QVERIFY(!refusing->object(ExperimentManager::storageKey).isValid());
        QCOMPARE(instr.events.size(), 1);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"lock file cannot be opened"_qs));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(u"^ExperimentManager repository failed to save"_qs));
        QCOMPARE(manager.getVariant(experiment, ExperimentValueStrategy::randomizedValue()), u"TimerOnly"_qs);
        QCOMPARE(instr.events.size(), 2);
    }

    // Assignments another edition (or a hand-edited file) stored as a dictionary of texts are taken as they
    // are; a new one is added beside them, and a dictionary holding more than texts is never written over.
    void storedAsADictionary_data()
    {
        QTest::addColumn<QVariantMap>("stored");
        QTest::addColumn<QString>("variant");
        QTest::addColumn<bool>("reported");
        QTest::addColumn<QVariant>("storedAfter"); // a map: the dictionary kept; data: written anew
        QTest::newRow("this experiment assigned: taken, nothing written")
            << QVariantMap{{kTimerOnly, u"Default"_qs}} << u"Default"_qs << false
            << QVariant(QVariantMap{{kTimerOnly, u"Default"_qs}});
        // Adding an entry turns the dictionary into JSON data, so the stored value changes from a
        // map to bytes.
        QTest::newRow("others assigned: ours added beside them")
            << QVariantMap{{u"Other"_qs, u"B"_qs}} << u"TimerOnly"_qs << true
            << QVariant(QByteArray(R"({"Other":"B","TimerOnly)"
                                   R"(UserToCustomSettingsOctober2024":"TimerOnly"})"));
        QTest::newRow("more than texts: our text entry taken, nothing written")
            << QVariantMap{{kTimerOnly, u"FullGuidance"_qs}, {u"Other"_qs, 3}} << u"FullGuidance"_qs << false
            << QVariant(QVariantMap{{kTimerOnly, u"FullGuidance"_qs}, {u"Other"_qs, 3}});
        // The variant is chosen and reported but not kept: a map of texts has no place for the
        // number 3, so writing it would lose that entry.
        QTest::newRow("more than texts, ours missing: chosen, never written over")
            << QVariantMap{{u"Other"_qs, 3}} << u"TimerOnly"_qs << true
            << QVariant(QVariantMap{{u"Other"_qs, 3}});
    }

    void storedAsADictionary()
    {
        QFETCH(QVariantMap, stored);
        QFETCH(QString, variant);
        QFETCH(bool, reported);
        QFETCH(QVariant, storedAfter);
        QVERIFY(m_defaults->set(ExperimentManager::storageKey, stored));
        RecordingInstrumentation instr;
        // Only the last row meets both conditions: a report means a new assignment, and a map left
        // in place means its save was refused with a warning.
        if (storedAfter.typeId() == QMetaType::QVariantMap && reported)
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression(u"^ExperimentManager repository failed"_qs));
        // Pick 0 is TimerOnly, so the rows that expect another variant must get it from the store.
        QCOMPARE(ask(ExperimentValueStrategy::randomizedValue(), instr,
                     std::make_shared<ScriptedRandom>(QList<int>{0})),
                 variant);
        QCOMPARE(instr.events.size(), reported ? 1 : 0);
        const QVariant after = m_defaults->object(ExperimentManager::storageKey);
        QCOMPARE(after.typeId(), storedAfter.typeId());
        QCOMPARE(after, storedAfter);
    }

    // Another process stores an assignment between the read and the write: its assignment stands.
    void anAssignmentStoredMeanwhileStands()
    {
        struct LateWriter final : Repository<Assignments>
        {
            // The first read finds nothing and later reads find Default, as if another process had
            // written in between. The counter is mutable because get is const.
            Assignments get() const override { return reads++ == 0 ? Assignments() : stored; }
            SaveResult save(const Assignments& value) override
            {
                ++saves;
                stored = value;
                return {};
            }
            Assignments defaultValue() const override { return {}; }
            mutable int reads = 0;
            int saves = 0;
            Assignments stored{{kTimerOnly, u"Default"_qs}};
        };
        const auto repository = std::make_shared<LateWriter>();
        RecordingInstrumentation instr;
        // Pick 2 would be FullGuidance, so Default can only come from a second read made before
        // saving.
        ExperimentManager manager(repository, instr, std::make_shared<ScriptedRandom>(QList<int>{2}));
        QCOMPARE(
            manager.getVariant(ExperimentName(ExperimentName::Case::TimerOnlyUserToCustomSettingsOctober2024),
                               ExperimentValueStrategy::randomizedValue()),
            u"Default"_qs);
        // No save and no event: the other process made the assignment, so this one must neither
        // overwrite nor report it.
        QCOMPARE(repository->saves, 0);
        QVERIFY(instr.events.isEmpty());
    }

    // The system's generator reaches every variant.
    void systemSourceDrawsEveryVariant()
    {
        RecordingInstrumentation instr;
        const auto repository = ExperimentManager::experimentRepository(m_defaults);
        ExperimentManager manager(repository, instr);
        const ExperimentName experiment(ExperimentName::Case::TimerOnlyUserToCustomSettingsOctober2024);
        QSet<QString> seen;
        // Stops as soon as the three variants have been seen. With even draws, the chance of
        // missing one in 300 tries is about 3 times 2/3 to the power of 300, so a failure points
        // to the generator and not to bad luck.
        for (int draw = 0; draw < 300 && seen.size() < 3; ++draw) {
            // Clears the assignments first; otherwise the first variant drawn would be returned on
            // each later pass.
            QVERIFY(repository->save({}));
            seen.insert(manager.getVariant(experiment, ExperimentValueStrategy::randomizedValue()));
        }
        QCOMPARE(seen, (QSet<QString>{u"TimerOnly"_qs, u"Default"_qs, u"FullGuidance"_qs}));
    }

    // One shared repository until a test puts another in its place.
    void sharedRepositoryIsMadeOnce()
    {
        const auto first = ExperimentManager::experimentRepository();
        QCOMPARE(ExperimentManager::experimentRepository(), first);
        // Holds only while the default domain has no assignments stored.
        QCOMPARE(first->get(), Assignments());
        const auto other = ExperimentManager::experimentRepository(m_defaults);
        ExperimentManager::setExperimentRepository(other);
        QCOMPARE(ExperimentManager::experimentRepository(), other);
        // The replacement lasts beyond this test, so the first repository is put back.
        ExperimentManager::setExperimentRepository(first);
    }
};

// These tests need no GUI, so a QCoreApplication is enough. The .moc include is required because
// the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestExperimentManager)
#include "test_experimentmanager.moc"
