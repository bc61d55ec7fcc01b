/*
 * Checks that a suite opened with readOnlySuite() sees what a writing suite has flushed and leaves
 * the disk as it found it, whether the file is sound, damaged or absent. Each test makes a
 * temporary folder of its own; where both sides are needed, writer and reader are two handles on
 * the same suite name and folder. Expected warnings are announced before the call that logs them,
 * because QtTest matches only messages that come later.
 */
#include "platform/defaults/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace kairu;

namespace {

// A file that cannot be opened gives the same empty array as an empty file, so the tests also list
// the folder to show that the file is there.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed QVERIFY leaves only this helper; the caller runs on with the failure recorded.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace

// The app's suite as an extension reads it: what the app writes, and nothing else happens to the file.
class TestReadOnlySuite : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsWhatTheWriterWroteAndChangesNothing()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("Preferences"));
        auto writer = UserDefaults::suite(QStringLiteral("group"), folder);
        QVERIFY(writer->setString(QStringLiteral("RunningSession"), QStringLiteral("first")));
        QVERIFY(writer->flush());
        // A reader never needs the writers' lock file; with it gone, reading must not make it again.
        const QString lockPath = writer->filePath() + QStringLiteral(".lock");
        QVERIFY(QFile::remove(lockPath));

        auto reader = UserDefaults::readOnlySuite(QStringLiteral("group"), folder);
        QVERIFY(reader->isReadOnly());
        // Taken after the writer's flush and before the first read, so a rewrite by the reader
        // would show.
        const QByteArray before = bytesOf(reader->filePath());
        QCOMPARE(reader->object(QStringLiteral("RunningSession")).toString(), QStringLiteral("first"));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("Refused to store .* read-only")));
        QVERIFY(!reader->setString(QStringLiteral("RunningSession"), QStringLiteral("from the widget")));
        // Succeeds even after the refused store; the byte comparison below shows that it wrote
        // nothing.
        QVERIFY(reader->flush());
        QCOMPARE(reader->object(QStringLiteral("RunningSession")).toString(), QStringLiteral("first"));
        QCOMPARE(bytesOf(reader->filePath()), before);
        QVERIFY(!QFile::exists(lockPath));
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("group.json")});

        // The writer's next value reaches the reader, in this process as in another.
        QVERIFY(writer->setString(QStringLiteral("RunningSession"), QStringLiteral("second")));
        QVERIFY(writer->flush());
        // Polls instead of comparing once, as the reader may take a moment to notice the new file.
        QTRY_COMPARE(reader->object(QStringLiteral("RunningSession")).toString(), QStringLiteral("second"));
    }

    void damagedFileIsLeftInPlaceAndReadAsEmpty()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("group.json"));
        // Cut off inside a member name, so it does not parse as JSON.
        const QByteArray damaged("{\"RunningSession\": {\"type\": \"data\", \"va");
        writeBytes(path, damaged);

        auto reader = UserDefaults::readOnlySuite(QStringLiteral("group"), dir.path());
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("cannot be read .* read as empty")));
        QVERIFY(reader->dictionaryRepresentation().isEmpty());
        QVERIFY(!reader->object(QStringLiteral("RunningSession")).isValid());
        QVERIFY(!reader->object(QStringLiteral("KairuProjects")).isValid()); // logged once, not at each read
        QCOMPARE(bytesOf(path), damaged);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("group.json")});

        // Once the app has put a sound file in its place, the reader sees it.
        auto writer = UserDefaults::suite(QStringLiteral("group"), dir.path());
        // The writer meets the same damaged bytes and logs a warning of its own.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("cannot be read")));
        QVERIFY(writer->setInteger(QStringLiteral("hasShortcutEnabled"), 1));
        QVERIFY(writer->flush());
        QTRY_COMPARE(reader->integerForKey(QStringLiteral("hasShortcutEnabled")), 1);
    }

    void missingFolderStaysMissing()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("Preferences"));
        auto reader = UserDefaults::readOnlySuite(QStringLiteral("group"), folder);
        QVERIFY(reader->dictionaryRepresentation().isEmpty());
        // A writer makes this folder when it is missing, as the first test relies on; a reader
        // must not.
        QVERIFY(!QFileInfo::exists(folder));
    }
};

QTEST_GUILESS_MAIN(TestReadOnlySuite)
#include "test_readonlysuite.moc"
