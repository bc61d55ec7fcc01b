/*
 * Runs the typed repositories through saving, reading and failing: over a UserDefaults domain, in
 * memory, through one field of a record, and over a file of their own. A save encodes the value as
 * JSON and is refused if that fails; a read that cannot decode gives the default and leaves the
 * stored bytes alone. init() gives each test function and data row a fresh domain, while the disk
 * tests name their own folders under the shared temporary one. Disk failures come from a file
 * standing where a folder is needed and from a hook into the steps of the write.
 */
#include "platform/defaults/DiskValueStorage.h"
#include "platform/defaults/InMemoryRepository.h"
#include "platform/defaults/KeyPathRepository.h"
#include "platform/defaults/UserDefaultsRepository.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

#include <sys/stat.h>

using namespace kairu;

namespace {

// A small record with text, a date and a number, so that key naming, date encoding and
// single-field access can be tested on one type.
struct Marker
{
    QString displayName;
    QDateTime createdAt;
    int count = 0;
    // Pairs each member with its name for the coder. The names are given in camel case and stored
    // in snake case, so displayName ends up as display_name.
    static constexpr auto jsonFields()
    {
        return std::tuple{field("displayName", &Marker::displayName), field("createdAt", &Marker::createdAt),
                          field("count", &Marker::count)};
    }
    // Compares the dates too, so a marker with a fraction of a second does not equal its stored
    // copy.
    friend bool operator==(const Marker&, const Marker&) = default;
};

// 2023-11-14 22:13:20 UTC, a whole second, so markers that carry it compare equal after a round
// trip.
const QDateTime kDate = QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC);

// A good value saved and then a bad one, through one repository under "kept".
struct TwoSaves
{
    SaveResult good;
    // The raw value in the domain between the two saves, against which the state after the bad
    // save is compared.
    QVariant storedAfterGood;
    SaveResult bad;
};
using SaveTwice = std::function<TwoSaves(const std::shared_ptr<UserDefaults>&)>;

// Hides T behind one function type, so that rows for numbers, dates, records and lists fit in a
// single data column. The values are captured by copy, because the row runs long after the table
// was built.
template <typename T> SaveTwice saveTwice(T good, T bad)
{
    return [good, bad](const std::shared_ptr<UserDefaults>& domain) {
        // The bad value also serves as the default, which has no effect here because nothing calls
        // get().
        UserDefaultsRepository<T> repository(QStringLiteral("kept"), bad, domain);
        // Braced initializers are evaluated from left to right, so the good value is saved before
        // the domain is read.
        TwoSaves saves{repository.save(good), domain->object(QStringLiteral("kept")), {}};
        saves.bad = repository.save(bad);
        return saves;
    };
}

} // namespace

// Test data columns carry their values by metatype, so the column types have to be declared. The
// macro specialises a Qt template and must therefore stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Marker)
Q_DECLARE_METATYPE(SaveTwice)
Q_DECLARE_METATYPE(kairu::privatefile::Step)

class TestRepositories : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Replaced by init() before each test function and each data row; shared, because the
    // repositories take the domain as a shared pointer.
    std::shared_ptr<UserDefaults> m_defaults;

private Q_SLOTS:
    // Builds the path from the function name and the row tag, as in boolReads/json true.json. A
    // test without rows has no tag and gets a file called just .json in its folder.
    void init()
    {
        m_defaults = std::make_shared<UserDefaults>(m_dir.path() + u'/' +
                                                    QString::fromLatin1(QTest::currentTestFunction()) + u'/' +
                                                    QString::fromLatin1(QTest::currentDataTag()) + u".json");
    }

    void boolReads_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("defaultValue");
        QTest::addColumn<bool>("expected");
        // Where the stored value should win, the default is its opposite, so a fallback cannot
        // pass for a successful read.
        QTest::newRow("nothing stored") << QVariant() << true << true;
        // A byte array holds JSON text, the form save() writes; the other variants are plain
        // values, accepted only if their own type fits.
        QTest::newRow("json true") << QVariant(QByteArray("true")) << false << true;
        QTest::newRow("json false") << QVariant(QByteArray("false")) << true << false;
        QTest::newRow("plain bool") << QVariant(true) << false << true;
        QTest::newRow("plain number is not a bool") << QVariant(1) << false << false;
        QTest::newRow("text true is not a bool") << QVariant(QStringLiteral("true")) << false << false;
        QTest::newRow("json of another type") << QVariant(QByteArray("1")) << true << true;
        QTest::newRow("broken json") << QVariant(QByteArray("tru")) << true << true;
    }

    void boolReads()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, defaultValue);
        QFETCH(bool, expected);
        // An invalid variant leaves the key without a value, which is what the "nothing stored"
        // row needs.
        m_defaults->set(QStringLiteral("k"), stored);
        QCOMPARE(UserDefaultsRepository<bool>(QStringLiteral("k"), defaultValue, m_defaults).get(), expected);
    }

    void textAndNumberReads_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("asText");
        QTest::addColumn<int>("asInt");
        QTest::addColumn<float>("asFloat");
        // No row stores -1, so that result can only be the default.
        QTest::newRow("nothing") << QVariant() << "fallback" << -1 << -1.0f;
        QTest::newRow("json string") << QVariant(QByteArray("\"abc\"")) << "abc" << -1 << -1.0f;
        QTest::newRow("plain text") << QVariant(QStringLiteral("ACTOR-1")) << "ACTOR-1" << -1 << -1.0f;
        QTest::newRow("json number") << QVariant(QByteArray("3")) << "fallback" << 3 << 3.0f;
        // A fraction is not cut down to an int: 0.5 gives the default -1, not 0.
        QTest::newRow("json fraction") << QVariant(QByteArray("0.5")) << "fallback" << -1 << 0.5f;
        // The nearest float to 0.1 differs from the double, so the expected value is the rounded
        // 0.1f.
        QTest::newRow("plain double narrows to float") << QVariant(0.1) << "fallback" << -1 << 0.1f;
        QTest::newRow("plain whole double is an int") << QVariant(30.0) << "fallback" << 30 << 30.0f;
        QTest::newRow("plain int") << QVariant(7) << "fallback" << 7 << 7.0f;
        // 2^40 is 1099511627776, far above the largest int, 2147483647. Keeping only its low 32
        // bits would give 0, so the expected -1 shows that the range is checked. As a power of two
        // it fits a float exactly.
        QTest::newRow("plain int out of range")
            << QVariant(qint64(1) << 40) << "fallback" << -1 << float(qint64(1) << 40);
        // The float reader is held to what the cast gives, infinity under IEEE rules, while the
        // int reader falls back.
        QTest::newRow("plain double beyond int") << QVariant(1e300) << "fallback" << -1 << float(1e300);
        // Stricter than UserDefaults::stringForKey(), which turns a stored 0 into the text "0".
        QTest::newRow("plain number is not text") << QVariant(0) << "fallback" << 0 << 0.0f;
    }

    void textAndNumberReads()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, asText);
        QFETCH(int, asInt);
        QFETCH(float, asFloat);
        m_defaults->set(QStringLiteral("k"), stored);
        // Three repositories of different types read one key in turn; the type comes from the
        // reader, and a mismatch must leave the value in place for the next one.
        QCOMPARE(UserDefaultsRepository<QString>(QStringLiteral("k"), QStringLiteral("fallback"), m_defaults)
                     .get(),
                 asText);
        QCOMPARE(UserDefaultsRepository<int>(QStringLiteral("k"), -1, m_defaults).get(), asInt);
        QCOMPARE(UserDefaultsRepository<float>(QStringLiteral("k"), -1.0f, m_defaults).get(), asFloat);
    }

    void saveStoresJsonData()
    {
        UserDefaultsRepository<bool> flag(QStringLiteral("onboarded"), false, m_defaults);
        QVERIFY(flag.save(true));
        // The domain holds the JSON text as bytes, not a plain bool.
        QCOMPARE(m_defaults->object(QStringLiteral("onboarded")), QVariant(QByteArray("true")));
        QVERIFY(flag.get());
        // Three cases in turn: a missing key, a plain bool, and the bytes that save() wrote. Only
        // the last gives a value.
        QVERIFY(!parseDefaultsData<bool>(*m_defaults, QStringLiteral("plain")));
        m_defaults->setBool(QStringLiteral("plain"), true);
        QVERIFY(!parseDefaultsData<bool>(*m_defaults, QStringLiteral("plain"))); // plain values are not data
        QCOMPARE(parseDefaultsData<bool>(*m_defaults, QStringLiteral("onboarded")),
                 std::optional<bool>(true));
    }

    void recordUsesSnakeCaseAndWholeSecondDates()
    {
        UserDefaultsRepository<Marker> repository(QStringLiteral("marker"), Marker{}, m_defaults);
        // The time is 22:13:20.750, so the text expected below, ending in :20Z, shows that the
        // fraction is cut off and not rounded up to :21.
        const Marker written{QStringLiteral("Deep work"), kDate.addMSecs(750), 3};
        repository.save(written);
        const QJsonObject json =
            QJsonDocument::fromJson(m_defaults->dataForKey(QStringLiteral("marker")).value()).object();
        QCOMPARE(json.value(QStringLiteral("display_name")).toString(), QStringLiteral("Deep work"));
        QCOMPARE(json.value(QStringLiteral("created_at")).toString(), QStringLiteral("2023-11-14T22:13:20Z"));
        // Compared field by field, since the lost 750 ms makes the whole records differ.
        const Marker read = repository.get();
        QCOMPARE(read.displayName, written.displayName);
        QCOMPARE(read.createdAt, kDate); // the fraction of a second is not kept
    }

    void undecodableDataGivesDefaultAndStays()
    {
        // Valid JSON, but with a number where the record has text and with the other two fields
        // absent.
        m_defaults->setData(QStringLiteral("marker"), QByteArray(R"({"display_name": 5})"));
        const Marker fallback{QStringLiteral("fallback"), kDate, 1};
        // The whole fallback is returned; no record is pieced together from the fields that could
        // be read.
        QCOMPARE(UserDefaultsRepository<Marker>(QStringLiteral("marker"), fallback, m_defaults).get(),
                 fallback);
        // Reading must not erase or replace what it could not decode.
        QCOMPARE(m_defaults->dataForKey(QStringLiteral("marker")),
                 std::optional(QByteArray(R"({"display_name": 5})")));
    }

    // In each row the first value encodes and the second does not, JSON having no numbers for NaN
    // or infinity.
    void unencodableValueKeepsTheStoredOne_data()
    {
        const double inf = std::numeric_limits<double>::infinity();
        QTest::addColumn<SaveTwice>("saveTwice");
        QTest::newRow("not a number") << saveTwice<double>(0.25, std::nan(""));
        QTest::newRow("infinite float") << saveTwice<float>(0.5f, std::numeric_limits<float>::infinity());
        QTest::newRow("invalid date") << saveTwice<QDateTime>(kDate, QDateTime());
        // The bad date sits inside a record whose other fields are fine, and that is enough to
        // refuse the whole record.
        QTest::newRow("record with an invalid date")
            << saveTwice<Marker>({QStringLiteral("a"), kDate, 1}, {QStringLiteral("a"), QDateTime(), 1});
        // The list starts with a good number; it has to be refused whole, not stored without its
        // second element.
        QTest::newRow("list with an infinite number") << saveTwice<QList<double>>({1.0}, {1.0, -inf});
    }

    void unencodableValueKeepsTheStoredOne()
    {
        // This local hides the function template of the same name and holds the closure of the
        // current row.
        QFETCH(SaveTwice, saveTwice);
        const TwoSaves saves = saveTwice(m_defaults);
        QVERIFY(saves.good);
        // Without this check the last comparison could pass on two missing values.
        QVERIFY(saves.storedAfterGood.isValid());
        QVERIFY(!saves.bad);
        // The message opens with the key, so a log line tells which setting was not saved.
        QVERIFY2(saves.bad.error().message.startsWith(QStringLiteral("kept not saved: ")),
                 qPrintable(saves.bad.error().message));
        QCOMPARE(m_defaults->object(QStringLiteral("kept")), saves.storedAfterGood);
    }

    void inMemory()
    {
        // The current value and the default differ, so the two getters cannot be mistaken for each
        // other.
        InMemoryRepository<int> repository(3, 9);
        QCOMPARE(repository.get(), 3);
        QCOMPARE(repository.defaultValue(), 9);
        QVERIFY(repository.save(4));
        QCOMPARE(repository.get(), 4);
    }

    void keyPathTakesItsDefaultFromTheStoredRoot()
    {
        auto root =
            std::make_shared<UserDefaultsRepository<Marker>>(QStringLiteral("marker"), Marker{}, m_defaults);
        root->save(Marker{QStringLiteral("stored"), kDate, 5});
        // Built after the root was saved: the default is the stored count of 5, not the 0 of the
        // root's own default Marker{}.
        KeyPathRepository<Marker, int> count(root, &Marker::count);
        QCOMPARE(count.defaultValue(), 5);
        QVERIFY(count.save(6));
        QCOMPARE(count.get(), 6);
        // The outer parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(root->get(), (Marker{QStringLiteral("stored"), kDate, 6})); // only the field changed
        // Fixed when the repository was made; saving 6 does not move it.
        QCOMPARE(count.defaultValue(), 5);
    }

    void keyPathPassesOnTheRootsFailure()
    {
        // A root that refuses each save with a fixed text, so the "full" seen through the key path
        // can only have come from here.
        class Failing final : public Repository<Marker>
        {
        public:
            Marker get() const override { return {}; }
            SaveResult save(const Marker&) override
            {
                return tl::unexpected(StorageError{QStringLiteral("full")});
            }
            Marker defaultValue() const override { return {}; }
        };
        KeyPathRepository<Marker, int> count(std::make_shared<Failing>(), &Marker::count);
        QCOMPARE(count.save(1).error().message, QStringLiteral("full"));
    }

    void diskStorageRoundTrip()
    {
        // Not created here, so the storage has to make the folder itself.
        const QString folder = m_dir.path() + QStringLiteral("/disk-roundtrip");
        const QList<Marker> fallback{Marker{QStringLiteral("General"), kDate, 0}};
        DiskValueStorage<QList<Marker>> storage(StorageKey::Projects, fallback, folder);
        QCOMPARE(storage.get(), fallback); // fresh installation
        const QList<Marker> saved{Marker{QStringLiteral("a"), kDate, 1},
                                  Marker{QStringLiteral("b"), kDate, 2}};
        QVERIFY(storage.save(saved));
        QCOMPARE(storage.get(), saved); // at once, before the file is written
        QVERIFY(storage.flush());
        QCOMPARE(DiskValueStorage<QList<Marker>>(StorageKey::Projects, fallback, folder).get(), saved);
        struct stat info
        {
        };
        QCOMPARE(::stat(QFile::encodeName(folder + QStringLiteral("/Projects.json")).constData(), &info), 0);
        // The mask drops the file type bits; what remains must be read and write for the owner
        // alone.
        QCOMPARE(int(info.st_mode & 0777), 0600);
    }

    void diskStorageKeepsUndecodableFileAside()
    {
        const QString folder = m_dir.path() + QStringLiteral("/disk-corrupt");
        QDir().mkpath(folder);
        QFile file(folder + QStringLiteral("/Projects.json"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Well-formed JSON whose entry lacks two of Marker's fields, so it is the decoding that
        // fails and not the parsing.
        file.write(R"([{"display_name": "from a newer version"}])");
        file.close();
        const QList<Marker> fallback{Marker{QStringLiteral("General"), kDate, 0}};
        DiskValueStorage<QList<Marker>> storage(StorageKey::Projects, fallback, folder);
        QCOMPARE(storage.get(), fallback);
        // Announced only after the first get(), so the warning is expected from the save or its
        // write and not from the read.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("could not be read; kept as")));
        storage.save({Marker{QStringLiteral("new"), kDate, 1}});
        QVERIFY(storage.flush());
        QFile aside(folder + QStringLiteral("/Projects.json.corrupt"));
        QVERIFY(aside.open(QIODevice::ReadOnly));
        QCOMPARE(aside.readAll(), QByteArray(R"([{"display_name": "from a newer version"}])"));
        QCOMPARE(storage.get().first().displayName, QStringLiteral("new"));
    }

    // A write the disk refuses is reported to the saver and by flush(); the value stays readable here and is
    // written once the disk takes it.
    void diskStorageFailureIsReported()
    {
        // With a regular file in the place of the parent, the folder cannot be made whatever
        // rights the user has; permission bits would not stop root.
        const QString blocker = m_dir.path() + QStringLiteral("/a-file");
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        DiskValueStorage<int> storage(StorageKey::Projects, 1, blocker + QStringLiteral("/inside"));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("Cannot write .* stays in memory")));
        // Gives the outcome of the disk write, where save() answers before the file is written.
        const SaveResult written = storage.saveAndWrite(2).result();
        QVERIFY(!written);
        QVERIFY(written.error().message.contains(QStringLiteral("folder")));
        QCOMPARE(storage.get(), 2);
    }

    // A value the coder refuses is refused at once, and the stored one stays.
    void diskStorageRefusesWhatDoesNotEncode()
    {
        const QString folder = m_dir.path() + QStringLiteral("/disk-refused");
        DiskValueStorage<double> storage(StorageKey::Projects, 1.0, folder);
        QVERIFY(storage.save(2.5));
        QVERIFY(!storage.save(std::nan("")));
        // The refusal arrives through the same result as a failed write, so a caller has one place
        // to look.
        QVERIFY(!storage.saveAndWrite(std::nan("")).result());
        // Still succeeds: the refused values left nothing behind, and 2.5 is what gets written.
        QVERIFY(storage.flush());
        QCOMPARE(storage.get(), 2.5);
        QCOMPARE(DiskValueStorage<double>(StorageKey::Projects, 1.0, folder).get(), 2.5);
    }

    void diskStorageStepFailures_data()
    {
        QTest::addColumn<privatefile::Step>("step");
        // Listed in the order the write goes through them; each becomes a row named after its
        // step.
        for (privatefile::Step step :
             {privatefile::Step::createTemporary, privatefile::Step::write, privatefile::Step::sync,
              privatefile::Step::rename, privatefile::Step::syncFolder})
            QTest::newRow(qPrintable(privatefile::toString(step))) << step;
    }

    // Whichever step of the atomic write fails: the save hears of it, the file holds the old or the new value
    // whole, no temporary file stays, and the next try writes the new value.
    void diskStorageStepFailures()
    {
        QFETCH(privatefile::Step, step);
        // The step's number keeps the rows in separate folders, so files of one cannot affect the
        // listing of another.
        const QString folder = m_dir.path() + QStringLiteral("/disk-step-") + QString::number(int(step));
        const QString path = folder + QStringLiteral("/Projects.json");
        DiskValueStorage<QList<Marker>> storage(StorageKey::Projects, {}, folder);
        const QList<Marker> old{Marker{QStringLiteral("old"), kDate, 1}};
        const QList<Marker> next{Marker{QStringLiteral("new"), kDate, 2}};
        // Written before the hook is set, so there is an old value on disk for the failing write
        // to endanger.
        QVERIFY(storage.saveAndWrite(old).result());
        // Asked at each step of the write: a text makes that step fail with it, nullopt lets the
        // step go on.
        storage.file().setFaultHook([step](privatefile::Step at) -> std::optional<QString> {
            if (at == step)
                return QStringLiteral("injected at ") + privatefile::toString(at);
            return std::nullopt;
        });
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("injected at")));
        const SaveResult failed = storage.saveAndWrite(next).result();
        QVERIFY(!failed);
        QVERIFY(failed.error().message.contains(QStringLiteral("injected")));
        // The new value is already in memory although its write failed.
        QCOMPARE(storage.get(), next);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Reads and decodes the file directly, because the storage itself would answer from
        // memory.
        const auto onDisk = decoder().decode<QList<Marker>>(file.readAll());
        // A failure up to the rename leaves the old list; one at syncFolder comes after it, when
        // the new list is already in place.
        QVERIFY(onDisk && (*onDisk == old || *onDisk == next));
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("Projects.json")});

        // An empty hook ends the failures, and flush() then writes the value still waiting, with
        // no second save.
        storage.file().setFaultHook({});
        QVERIFY(storage.flush());
        QCOMPARE(DiskValueStorage<QList<Marker>>(StorageKey::Projects, {}, folder).get(), next);
    }

    // What a write cut short by a killed process left beside the file goes at the next start; a file kept
    // aside stays.
    void diskStorageRemovesUnfinishedWritesAtStart()
    {
        const QString folder = m_dir.path() + QStringLiteral("/disk-leftovers");
        QDir().mkpath(folder);
        // Ab12Cd plays the unfinished write. Both extra names begin with the name of the real
        // file, so the cleanup has to tell them apart by their endings.
        for (const QString& name : {QStringLiteral("Projects.json"), QStringLiteral("Projects.json.Ab12Cd"),
                                    QStringLiteral("Projects.json.corrupt")}) {
            QFile file(folder + u'/' + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("[]");
        }
        // Constructing the storage is enough to clean up; nothing is read or saved before the
        // listing.
        DiskValueStorage<QList<Marker>> storage(StorageKey::Projects, {}, folder);
        QCOMPARE(QDir(folder).entryList(QDir::Files),
                 (QStringList{QStringLiteral("Projects.json"), QStringLiteral("Projects.json.corrupt")}));
    }
};

QTEST_GUILESS_MAIN(TestRepositories)
#include "test_repositories.moc"
