// Writing an exported file: the bytes as given, an existing file replaced, and every failure reported with
// the old file left as it was.
#include "app/preferences/ExportFileWriter.h"

#include <QDir>
#include <QFile>
#include <QIODevice>
#include <QTemporaryDir>
#include <QTest>
#include <unistd.h>

using namespace kairu;

namespace {

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void put(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class TestExportFileWriter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writesTheBytesAndReplacesAnOldFile_data();
    void writesTheBytesAndReplacesAnOldFile();
    void aFullDiskLeavesTheOldFile();
    void aReadOnlyFolder();
};

void TestExportFileWriter::writesTheBytesAndReplacesAnOldFile_data()
{
    QTest::addColumn<bool>("existing");
    QTest::newRow("new file") << false;
    QTest::newRow("replaces a longer file") << true;
}

void TestExportFileWriter::writesTheBytesAndReplacesAnOldFile()
{
    QFETCH(bool, existing);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Kairu.csv"_qs);
    if (existing)
        put(path, QByteArray(4096, 'x'));
    const QByteArray text = u"Name\n\"Caf\u00e9, \"\"a\"\"\"\n"_qs.toUtf8();

    QVERIFY(ExportFileWriter().write(path, text));
    QCOMPARE(contents(path), text); // UTF-8 as given, no byte-order mark
}

void TestExportFileWriter::aFullDiskLeavesTheOldFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Kairu.json"_qs);
    put(path, "old");
    // Half the bytes go, then the disk is full.
    const ExportFileWriter full([](QIODevice& device, QByteArrayView bytes) -> qint64 {
        device.write(bytes.data(), bytes.size() / 2);
        return -1;
    });

    const auto written = full.write(path, QByteArray(1000, 'n'));
    QVERIFY(!written);
    QVERIFY(!written.error().isEmpty());
    QCOMPARE(contents(path), QByteArray("old"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{u"Kairu.json"_qs}); // no temporary left
}

void TestExportFileWriter::aReadOnlyFolder()
{
    if (geteuid() == 0)
        QSKIP("Permissions do not bind the superuser.");
    QTemporaryDir dir;
    const QString existing = dir.filePath(u"existing.csv"_qs);
    put(existing, "old");
    QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));

    // No temporary file can be made there: an existing writable file is written in place...
    QVERIFY(ExportFileWriter().write(existing, "new"));
    QCOMPARE(contents(existing), QByteArray("new"));
    // ...and a new file cannot be made at all.
    const auto refused = ExportFileWriter().write(dir.filePath(u"new.csv"_qs), "new");
    QVERIFY(!refused);
    QVERIFY(!refused.error().isEmpty());

    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

QTEST_GUILESS_MAIN(TestExportFileWriter)
#include "test_exportfilewriter.moc"
