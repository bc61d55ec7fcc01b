// The host's placements file: written and read back, private to the user, and a damaged one set aside with
// the host starting empty and never writing over it.
#include "platform/time/Clock.h"
#include "widgets/host/PlacementStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace kairu;

namespace {

QList<Placement> threePlacements()
{
    Placement running{QStringLiteral("1"), WidgetKind::RunningSession, WidgetFamily::systemMedium, {},
                      QPoint(40, 60),      WidgetAppearance::fullColor};
    Placement weekly{QStringLiteral("2"), WidgetKind::WeeklySummary, WidgetFamily::systemSmall, {},
                     QPoint(-20, 400),    WidgetAppearance::tinted};
    Placement lastDays{QStringLiteral("3"),
                       WidgetKind::LastNDays,
                       WidgetFamily::systemMedium,
                       QJsonObject{{QStringLiteral("period"), 14}},
                       QPoint(500, 0),
                       WidgetAppearance::fullColor};
    return {running, weekly, lastDays};
}

// The file's text written with ' for ", so the table reads as the file does.
QByteArray quoted(const char* text)
{
    return QByteArray(text).replace('\'', '"');
}

} // namespace

class TestPlacementStore : public QObject
{
    Q_OBJECT

private:
    ManualClock m_clock;

private Q_SLOTS:
    void roundTrip()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("kairu/widget-placements.json"));
        PlacementStore store(path, m_clock);
        QCOMPARE(store.load(), QList<Placement>{}); // no file yet
        QVERIFY(store.save(threePlacements()));
        QCOMPARE(QFile(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther |
                                              QFileDevice::WriteGroup | QFileDevice::WriteOther),
                 QFileDevice::Permissions());
        QCOMPARE(PlacementStore(path, m_clock).load(), threePlacements());
        QVERIFY(store.save({}));
        QCOMPARE(PlacementStore(path, m_clock).load(), QList<Placement>{});
        // Only the file itself is left: the atomic save's temporary file is gone.
        QCOMPARE(QDir(dir.filePath(QStringLiteral("kairu"))).entryList(QDir::Files),
                 QStringList{QStringLiteral("widget-placements.json")});
    }

    void damagedSetAside_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("cut short") << quoted("{'version':1,'placements':[{'id':'1','ki");
        QTest::newRow("not an object") << QByteArray("[1, 2]");
        QTest::newRow("no list") << quoted("{'version':1}");
        QTest::newRow("unknown kind") << quoted("{'placements':[{'id':'1','kind':'runningsession','family':'"
                                                "systemSmall','x':0,'y':0,'appearance':'fullColor'}]}");
        QTest::newRow("unknown family") << quoted("{'placements':[{'id':'1','kind':'RunningSession','family':"
                                                  "'huge','x':0,'y':0,'appearance':'fullColor'}]}");
        QTest::newRow("position as text")
            << quoted("{'placements':[{'id':'1','kind':'RunningSession','family':'systemSmall','x':'0','y':0,"
                      "'appearance':'fullColor'}]}");
        QTest::newRow("no id") << quoted("{'placements':[{'kind':'RunningSession','family':'systemSmall','x':"
                                         "0,'y':0,'appearance':'tinted'}]}");
    }

    void damagedSetAside()
    {
        QFETCH(QByteArray, text);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("widget-placements.json"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();

        PlacementStore store(path, m_clock);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("placements file damaged")));
        QCOMPARE(store.load(), QList<Placement>{});
        QVERIFY(!QFile::exists(path));
        QVERIFY(store.setAsidePath().startsWith(path + QStringLiteral(".damaged-")));
        QFile kept(store.setAsidePath());
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), text);
        // The next save starts a new file beside the kept one.
        QVERIFY(store.save(threePlacements()));
        QCOMPARE(PlacementStore(path, m_clock).load(), threePlacements());
    }
};

QTEST_GUILESS_MAIN(TestPlacementStore)
#include "test_placementstore.moc"
