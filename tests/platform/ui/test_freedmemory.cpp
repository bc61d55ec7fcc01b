#include "platform/ui/FreedMemory.h"
#include "viewtest/ViewTest.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QTest>

using namespace kairu;

namespace {

// The resident pages of the process's code, in kB.
qint64 residentCodeKilobytes()
{
    qint64 total = 0;
    for (const ui::CodeMapping& code : ui::codeMappings())
        total += code.residentKilobytes;
    return total;
}

// A widget laid out and painted, which runs a good part of the program's and Qt's code.
QImage painted()
{
    QLabel label(QStringLiteral("Focus session"));
    label.resize(160, 40);
    return label.grab().toImage();
}

} // namespace

class TestFreedMemory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initViewTests(); }
    void codePagesRunSoFarAreLetGo();
};

void TestFreedMemory::codePagesRunSoFarAreLetGo()
{
    const QImage before = painted();
    const qint64 resident = residentCodeKilobytes();
    QVERIFY(resident > 0);
    ui::returnFreedMemory();
    const qint64 left = residentCodeKilobytes();
    QVERIFY2(left < resident / 2,
             qPrintable(u"%1 kB of code resident before, %2 kB after"_qs.arg(resident).arg(left)));
    // The code runs on as before, its pages read again as it runs.
    QCOMPARE(painted(), before);
}

QTEST_MAIN(TestFreedMemory)
#include "test_freedmemory.moc"
