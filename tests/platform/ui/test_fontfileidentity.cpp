/*
 * Checks the two answers a FontFileIdentity gives: whether the file at its path holds exactly the
 * expected bytes, and whether the system's font database offers that file for a family and weight.
 * Each test takes its rows from the _data function of the same name, which Qt Test runs first. The
 * first test writes its own file into a temporary folder; the second asks about real paths, so its
 * one positive row needs Inter installed there and listed by the system.
 */
#include "platform/ui/FontFileIdentity.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using kairu::ui::FontFileIdentity;

class TestFontFileIdentity : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void matchesOnlyTheSameBytes_data();
    void matchesOnlyTheSameBytes();
    void offeredOnlyWhereTheDatabaseDrawsThatFile_data();
    void offeredOnlyWhereTheDatabaseDrawsThatFile();
};

void TestFontFileIdentity::matchesOnlyTheSameBytes_data()
{
    QTest::addColumn<QByteArray>("installed"); // none: no file at the path
    QTest::addColumn<bool>("expected");
    const QByteArray bundled = QByteArray("OTTO") + QByteArray(5000, 'x');
    // Index 4000 lies inside the run of x, so the size stays 5004 bytes and the first four bytes
    // still match: only a look at the whole content tells the two apart.
    QByteArray oneByteOff = bundled;
    oneByteOff[4000] = 'y';
    QTest::newRow("the same bytes") << bundled << true;
    QTest::newRow("same size, one byte differs") << oneByteOff << false;
    QTest::newRow("one byte longer") << bundled + 'x' << false;
    QTest::newRow("one byte shorter") << bundled.chopped(1) << false;
    QTest::newRow("empty file") << QByteArray("") << false;
    QTest::newRow("no file") << QByteArray() << false;
}

void TestFontFileIdentity::matchesOnlyTheSameBytes()
{
    QFETCH(QByteArray, installed);
    QFETCH(bool, expected);
    // Must stay equal to the array in the _data function, or the row with the same bytes fails.
    const QByteArray bundled = QByteArray("OTTO") + QByteArray(5000, 'x');
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(u"Inter-Regular.otf"_qs);
    // A null array means no file is written; the empty-file row passes QByteArray(""), which is
    // empty but not null, so a file of 0 bytes is created.
    if (!installed.isNull()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(installed), installed.size());
    }
    const FontFileIdentity identity{path, bundled.size(),
                                    QCryptographicHash::hash(bundled, QCryptographicHash::Sha1).toHex(),
                                    u"Inter"_qs, 400};
    QCOMPARE(identity.isInstalledAsIs(), expected);
}

void TestFontFileIdentity::offeredOnlyWhereTheDatabaseDrawsThatFile_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("weight");
    QTest::addColumn<bool>("expected");
    const QString inter = u"/usr/share/fonts/opentype/inter/"_qs;
    QTest::newRow("the listed face") << inter + u"Inter-Regular.otf"_qs << u"Inter"_qs << 400 << true;
    QTest::newRow("another weight of the family")
        << inter + u"Inter-Regular.otf"_qs << u"Inter"_qs << 700 << false;
    QTest::newRow("a family the system lacks")
        << inter + u"Inter-Regular.otf"_qs << u"Kairu Nonexistent Sans"_qs << 400 << false;
    QTest::newRow("no font file") << u"/etc/hostname"_qs << u"Inter"_qs << 400 << false;
    QTest::newRow("no file") << u"/nonexistent/Inter-Regular.otf"_qs << u"Inter"_qs << 400 << false;
}

void TestFontFileIdentity::offeredOnlyWhereTheDatabaseDrawsThatFile()
{
    QFETCH(QString, path);
    QFETCH(QString, family);
    QFETCH(int, weight);
    QFETCH(bool, expected);
    // The size comes from the file itself (0 where there is none) and the digest is left empty, so
    // the rows differ in path, family and weight alone.
    const FontFileIdentity identity{path, QFileInfo(path).size(), {}, family, weight};
    QCOMPARE(identity.isOfferedBySystem(), expected);
}

QTEST_MAIN(TestFontFileIdentity)
#include "test_fontfileidentity.moc"
