#include "platform/ui/FontFileIdentity.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using kairu::ui::FontFileIdentity;

class TestFontFileIdentity : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void matchesOnlyTheSameBytes_data();
    void matchesOnlyTheSameBytes();
};

void TestFontFileIdentity::matchesOnlyTheSameBytes_data()
{
    QTest::addColumn<QByteArray>("installed"); // none: no file at the path
    QTest::addColumn<bool>("expected");
    const QByteArray bundled = QByteArray("OTTO") + QByteArray(5000, 'x');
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
    const QByteArray bundled = QByteArray("OTTO") + QByteArray(5000, 'x');
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(u"Inter-Regular.otf"_qs);
    if (!installed.isNull()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(installed), installed.size());
    }
    const FontFileIdentity identity{
        path, bundled.size(), QCryptographicHash::hash(bundled, QCryptographicHash::Sha1).toHex()};
    QCOMPARE(identity.isInstalledAsIs(), expected);
}

QTEST_GUILESS_MAIN(TestFontFileIdentity)
#include "test_fontfileidentity.moc"
