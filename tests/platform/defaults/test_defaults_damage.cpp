// A defaults domain under damage: values the file cannot hold, a domain grown past what a reader accepts,
// and a lock file emptied, shortened or replaced by something else. Nothing may crash, and no setting that
// was stored before may be lost.
#include "DomainFiles.h"
#include "platform/defaults/UserDefaults.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace kairu;
using namespace kairu::test;

namespace {

// The settings that must survive each kind of damage; the size checks below count on top of these
// three entries.
const QVariantMap kStored{{QStringLiteral("soundName"), QStringLiteral("Clock Ticking.wav")},
                          {QStringLiteral("focusMinutes"), qint64(25)},
                          {QStringLiteral("initialized"), true}};

// Wraps the number 1 in `depth` lists, so nested(2) is [[1]] and nested(0) is the bare number.
QVariant nested(int depth)
{
    QVariant value = qint64(1);
    for (int i = 0; i < depth; ++i)
        value = QVariantList{value};
    return value;
}

// Data whose stored form (base64 text) makes an entry of about `bytes`.
QByteArray dataTaking(qint64 bytes)
{
    // Base64 turns 3 bytes into 4 characters: for 400 wanted, 400 / 4 * 3 = 300 bytes are made.
    // Dividing first rounds down to whole groups of four.
    return QByteArray(bytes / 4 * 3, 'x');
}

// Child mode: sets `key` to true in the domain at `path` and waits for the write.
int setKey(const QString& path, const QString& key)
{
    // The flush is tried only if the assignment was accepted; either failure gives exit code 1,
    // which runChild() reports.
    UserDefaults defaults(path);
    return defaults.setBool(key, true) && defaults.flush() ? 0 : 1;
}

// Runs this executable again as a second process that stores one key, and returns once it has
// ended. A failed check here leaves only this helper: the calling test is marked as failed but
// runs on.
void runChild(const QString& path, const QString& key)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--set-key"), path, key});
    QVERIFY(child.waitForFinished(60'000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
}

} // namespace

// Most tests start from storedDomain(), do one harmful thing, then compare both what the open
// handle answers and what the file holds, since either could lose settings without the other
// showing it.
class TestDefaultsDamage : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString path() const
    {
        // One file for each test function and data row, such as
        // damagedLockFileIsOnlyAChange-emptied.json, so that no test meets the domain or lock file
        // of another.
        return m_dir.filePath(QString::fromLatin1(QTest::currentTestFunction()) + u'-' +
                              QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_') + u".json");
    }
    // A domain holding kStored, written.
    std::unique_ptr<UserDefaults> storedDomain(const QString& file)
    {
        auto defaults = std::make_unique<UserDefaults>(file);
        for (auto it = kStored.begin(); it != kStored.end(); ++it)
            defaults->set(it.key(), it.value());
        // QVERIFY returns without a value and so cannot be used in a function that returns one;
        // qFatal ends the run instead.
        if (!defaults->flush())
            qFatal("cannot write the test domain");
        return defaults;
    }

private Q_SLOTS:
    void valueTheFileCannotHoldIsRefused_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("warning");
        // The data's text alone takes about the whole limit, so its key and the stored settings
        // push the domain over it.
        QTest::newRow("larger than a reader accepts")
            << QVariant(dataTaking(defaultsfile::kLargestDomainBytes)) << QStringLiteral("more than the");
        QTest::newRow("nested deeper than a reader accepts")
            << nested(defaultsfile::kDeepestNesting + 1) << QStringLiteral("Refused to store");
        QTest::newRow("date after the year 9999")
            << QVariant(QDateTime(QDate(10000, 1, 1), QTime(0, 0), Qt::UTC))
            << QStringLiteral("Refused to store");
        // QDate has no year 0, so this is the day just before the first date that the read-back
        // test below expects to be accepted.
        QTest::newRow("date before the year 1")
            << QVariant(QDateTime(QDate(-1, 12, 31), QTime(0, 0), Qt::UTC))
            << QStringLiteral("Refused to store");
        QTest::newRow("such a date inside a list")
            << QVariant(QVariantList{QDateTime(QDate(10000, 1, 1), QTime(0, 0), Qt::UTC)})
            << QStringLiteral("Refused to store");
    }

    // Today's reader would move the whole domain aside over any of these, losing every setting.
    void valueTheFileCannotHoldIsRefused()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, warning);
        const QString file = path();
        auto defaults = storedDomain(file);
        const QByteArray before = readAll(file);

        // Must come before the call that warns. The pattern may match anywhere in the message, and
        // the test also fails if no such warning arrives.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(warning)));
        QVERIFY(!defaults->set(QStringLiteral("bad"), value));
        QVERIFY(!defaults->object(QStringLiteral("bad")).isValid());
        QCOMPARE(defaults->dictionaryRepresentation(), kStored);
        // The refused value must not stay pending: the flush succeeds and the file keeps its exact
        // bytes.
        QVERIFY(defaults->flush());
        QCOMPARE(readAll(file), before);
        QVERIFY(!QFile::exists(file + QStringLiteral(".corrupt")));
    }

    void valuesAsLargeAndDeepAsAcceptedReadBack_data()
    {
        QTest::addColumn<QVariant>("value");
        // The 4096 bytes left free make room for the key, the stored settings and the syntax
        // around them.
        QTest::newRow("nearly as large as accepted")
            << QVariant(dataTaking(defaultsfile::kLargestDomainBytes - 4096));
        QTest::newRow("nested as deep as accepted") << nested(defaultsfile::kDeepestNesting);
        QTest::newRow("first and last dates")
            << QVariant(QVariantList{QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC),
                                     QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999), Qt::UTC)});
    }

    // The writer's limits are the reader's: what one accepts, the other reads.
    void valuesAsLargeAndDeepAsAcceptedReadBack()
    {
        QFETCH(QVariant, value);
        const QString file = path();
        auto defaults = storedDomain(file);
        QVERIFY(defaults->set(QStringLiteral("edge"), value));
        QVERIFY(defaults->flush());
        QVERIFY(QFileInfo(file).size() <= defaultsfile::kLargestDomainBytes);
        const QVariantMap read = readValues(file);
        // The expected value goes through normalized() too, because a value read from the file
        // need not have the type it was assigned with.
        QCOMPARE(read.value(QStringLiteral("edge")), defaultsfile::normalized(value));
        QCOMPARE(read.size(), kStored.size() + 1);
    }

    // Another process grew the domain between this process's assignment and its write.
    void writeThatWouldOutgrowTheDomainIsDroppedAndReported()
    {
        const QString file = path();
        auto defaults = storedDomain(file);
        // Keeps "mine" pending until the flush below; with a short delay it could reach the file
        // before the other process's content does.
        defaults->setWriteDelay(std::chrono::hours(1));
        const QByteArray mine = dataTaking(defaultsfile::kLargestDomainBytes / 2);
        QVERIFY(defaults->set(QStringLiteral("mine"), mine));

        QVariantMap theirs = kStored;
        // Each value fits alone, but 1/2 + 2/3 = 7/6 of the limit, so the two cannot share the
        // domain.
        theirs.insert(QStringLiteral("theirs"), dataTaking(defaultsfile::kLargestDomainBytes * 2 / 3));
        writeRaw(file, defaultsfile::serialize(theirs));
        const QByteArray written = readAll(file);

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Cannot write .* dropped")));
        QVERIFY(!defaults->flush());
        QCOMPARE(readAll(file), written);
        // The dropped value leaves memory as well, and the handle now shows the other process's
        // entries. Otherwise each later write would fail on the same value.
        QVERIFY(!defaults->object(QStringLiteral("mine")).isValid());
        QCOMPARE(defaults->dictionaryRepresentation().keys(), theirs.keys());
        QVERIFY(defaults->setBool(QStringLiteral("later"), true)); // the domain still takes small values
        QVERIFY(defaults->flush());
        QCOMPARE(readValues(file).size(), theirs.size() + 1);
    }

    void damagedLockFileIsOnlyAChange_data()
    {
        QTest::addColumn<QByteArray>("lockBytes");
        QTest::newRow("emptied") << QByteArray();
        // Fewer than the eight bytes of a quint64, the least size that the test expects the lock
        // file to have again later.
        QTest::newRow("short") << QByteArray("\x01\x02\x03", 3);
        QTest::newRow("foreign") << QByteArray("this is not a lock file of ours\n");
    }

    // The lock file is damaged while this process has the domain open; a process that mapped it used to die
    // on its next read or write.
    void damagedLockFileIsOnlyAChange()
    {
        QFETCH(QByteArray, lockBytes);
        const QString file = path();
        auto defaults = storedDomain(file);
        QCOMPARE(defaults->dictionaryRepresentation(), kStored);

        // Truncating rewrites the same file instead of putting a new one in its place, so whatever
        // the open domain holds of it sees the damage.
        writeRaw(file + QStringLiteral(".lock"), lockBytes);
        QCOMPARE(defaults->dictionaryRepresentation(), kStored);
        runChild(file, QStringLiteral("fromAnotherProcess"));
        // The handle opened before the damage must still notice another process's write, without
        // being reopened.
        QVERIFY(defaults->boolForKey(QStringLiteral("fromAnotherProcess")));

        QVERIFY(defaults->setBool(QStringLiteral("afterwards"), true));
        QVERIFY(defaults->flush());
        QVERIFY(QFileInfo(file + QStringLiteral(".lock")).size() >= qint64(sizeof(quint64)));
        // A second round, after this process has written too, shows that changes are still noticed
        // from then on.
        runChild(file, QStringLiteral("again"));
        QVERIFY(defaults->boolForKey(QStringLiteral("again")));
        const QVariantMap onDisk = readValues(file);
        // Three stored settings plus "fromAnotherProcess", "afterwards" and "again" make six:
        // neither process overwrote the other's keys.
        QCOMPARE(onDisk.size(), kStored.size() + 3);
        QVERIFY(onDisk.value(QStringLiteral("afterwards")).toBool());
    }
};

int main(int argc, char** argv)
{
    // Child mode is checked before Qt Test sees the arguments, as it would take them for its own
    // options. The four are the program, the flag, the path and the key.
    if (argc == 4 && qstrcmp(argv[1], "--set-key") == 0)
        return setKey(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    // runChild() needs the application object, from which it gets the path of this executable.
    QCoreApplication app(argc, argv);
    TestDefaultsDamage test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_defaults_damage.moc"
