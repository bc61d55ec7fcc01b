// The sidebar's sync row on virtual time over the real sync status and channel (fake sockets, a real event
// log): its texts, the once-a-second refresh that runs only while the row is shown, and the sync button.
#include "app/model/Localization.h"
#include "app/store/DataController.h"
#include "app/sync/EventController.h"
#include "app/sync/Reachable.h"
#include "app/sync/WebsocketFakes.h"
#include "gui/design/Hoverable.h"
#include "gui/preferences/PreferenceLabel.h"
#include "gui/preferences/SettingAnyItem.h"
#include "gui/preferences/SettingSyncButton.h"
#include "gui/preferences/SettingSyncStatus.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/ui/SlotFixture.h"
#include "platform/ui/Text.h"
#include "viewtest/ViewTest.h"

#include "gui/design/ControlFixture.h"

#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

using namespace kairu;
using namespace kairu::test;
using namespace std::chrono_literals;
using ui::Appearance;

namespace {

// The sync status over a real event log and a channel on fake sockets; the row on the channel's clock.
struct SyncRowFixture
{
    // The channel's first status reaches the sync status on the next turn.
    SyncRowFixture() { QCoreApplication::processEvents(); }

    SettingSyncStatus::Environment environment()
    {
        return {*reachable, channel.channel, channel.scheduler, time.animator};
    }
    // Moves virtual time and lets queued reports arrive.
    void advance(std::chrono::milliseconds by)
    {
        channel.scheduler.advance(by);
        QCoreApplication::processEvents();
    }

    QTemporaryDir dir;
    ChannelFixture channel;
    std::shared_ptr<FakeNetworkMonitor> monitor = std::make_shared<FakeNetworkMonitor>();
    std::shared_ptr<UserDefaults> defaults =
        std::make_shared<UserDefaults>(dir.filePath(QStringLiteral("defaults.json")));
    std::unique_ptr<DataController> dataController = std::make_unique<DataController>(
        dir.filePath(QStringLiteral("group/Kairu.sqlite")), dir.filePath(QStringLiteral("app/Kairu.sqlite")));
    EventController eventController{
        syncMetadataRepository(defaults),
        std::make_shared<InMemoryRepository<QString>>(QStringLiteral("ME"), QString()), channel.clock};
    std::unique_ptr<Reachable> reachable = std::make_unique<Reachable>(
        Reachable::Collaborators{eventController, channel.channel, *dataController, monitor, defaults,
                                 channel.clock, channel.scheduler});
    VirtualAnimator time;
};

QString itemsToSync(int count)
{
    return localized(u"$%lld_items_to_sync"_qs, QString::number(count));
}

QString subtitleShown(const SettingSyncStatus& status)
{
    const auto* text = status.row()->findChild<ui::Text*>(QStringLiteral("subtitle"));
    return text ? text->text() : QString();
}

} // namespace

class TestSettingSyncStatus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        initViewTests();
        QVERIFY(installTranslations(*QCoreApplication::instance()));
    }
    void texts_data();
    void texts();
    void relativeTimeFollowsTheTick();
    void refreshOnlyWhileShown();
    void clickSyncs();
    void onScreen_data();
    void onScreen();
};

void TestSettingSyncStatus::texts_data()
{
    QTest::addColumn<int>("waiting");
    QTest::addColumn<int>("state"); // 0 never synced, 1 offline, 2 synced a minute ago
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("subtitle");
    QTest::newRow("nothing waits, never synced") << 0 << 0 << "0 items to sync"
                                                 << "-";
    QTest::newRow("offline with changes") << 12 << 1 << "12 items to sync"
                                          << "May not be up to date";
    QTest::newRow("a large count") << 123456 << 1 << "123456 items to sync"
                                   << "May not be up to date";
    QTest::newRow("synced before") << 0 << 2 << "0 items to sync"
                                   << "Last sync";
}

void TestSettingSyncStatus::texts()
{
    QFETCH(int, waiting);
    QFETCH(int, state);
    QFETCH(QString, title);
    QFETCH(QString, subtitle);
    SyncRowFixture f;
    SettingSyncStatus status(f.environment());
    // Changes published while the row exists reach it without a tick.
    f.reachable->setItemsToSync(waiting);
    if (state == 0)
        f.reachable->setState(Reachable::State::UpToDate(std::nullopt));
    else if (state == 1)
        f.reachable->setState(Reachable::State::Offline());
    else
        f.reachable->setState(Reachable::State::UpToDate(f.channel.clock.now().addSecs(-60)));
    QCOMPARE(status.title(), title);
    QCOMPARE(status.title(), itemsToSync(waiting));
    QVERIFY2(status.subtitle().startsWith(subtitle), qPrintable(status.subtitle()));
    QCOMPARE(status.subtitle(), f.reachable->description());
    // Shown as written: the count is never looked up as a key.
    QCOMPARE(status.row()->findChild<PreferenceLabel*>()->text(), title);
    QCOMPARE(subtitleShown(status), status.subtitle());
}

void TestSettingSyncStatus::relativeTimeFollowsTheTick()
{
    SyncRowFixture f;
    SettingSyncStatus status(f.environment());
    status.show();
    f.reachable->setState(Reachable::State::UpToDate(f.channel.clock.now()));
    QCOMPARE(status.subtitle(), localizedString(u"$syncing"_qs));
    // Nothing is published as time passes; only the tick re-reads the text.
    f.advance(999ms);
    QCOMPARE(status.subtitle(), localizedString(u"$syncing"_qs));
    f.advance(1ms);
    QVERIFY2(status.subtitle().startsWith(u"Last sync"_qs), qPrintable(status.subtitle()));
    QCOMPARE(subtitleShown(status), status.subtitle());
}

void TestSettingSyncStatus::refreshOnlyWhileShown()
{
    SyncRowFixture f;
    f.advance(300ms); // off the whole second
    const int idle = f.channel.scheduler.pendingCount();
    SettingSyncStatus status(f.environment());
    QVERIFY(!status.isRefreshing());
    QCOMPARE(f.channel.scheduler.pendingCount(), idle);

    status.show();
    QVERIFY(status.isRefreshing());
    QCOMPARE(f.channel.scheduler.pendingCount(), idle + 1);

    status.hide();
    QVERIFY(!status.isRefreshing());
    QCOMPARE(f.channel.scheduler.pendingCount(), idle);
    f.reachable->setState(Reachable::State::UpToDate(f.channel.clock.now()));
    f.advance(5s);
    QCOMPARE(status.subtitle(), localizedString(u"$syncing"_qs)); // stale: nothing ticked

    // Shown again: the first refresh comes within a second.
    status.show();
    QCOMPARE(f.channel.scheduler.pendingCount(), idle + 1);
    f.advance(1s);
    QVERIFY2(status.subtitle().startsWith(u"Last sync"_qs), qPrintable(status.subtitle()));
}

void TestSettingSyncStatus::clickSyncs()
{
    SyncRowFixture f;
    f.channel.connect();
    f.advance(1s);
    Host host(QSize(360, 80));
    SettingSyncStatus* status =
        host.place(new SettingSyncStatus(f.environment()), QPoint(10, 10), QSize(340, 60));
    QVERIFY(host.showExposed());
    const int sent = int(f.channel.socket()->sent.size());
    QWidget* button = status->syncButton();
    QCOMPARE(button->focusPolicy(), Qt::NoFocus);
    QCOMPARE(status->syncButton()->variant(), Hoverable::Variant::Opacity);

    // Dimmed while the pointer is over it.
    host.pointTo(button->mapTo(&host, button->rect().center()));
    QTRY_VERIFY(status->syncButton()->isHovered());
    QTest::mouseClick(host.windowHandle(), Qt::LeftButton, {}, button->mapTo(&host, button->rect().center()));
    QTRY_COMPARE(int(f.channel.socket()->sent.size()), sent + 1);

    // Offline after failures: a click tries again at once, not after the grown back-off.
    f.channel.socket()->serverCloses();
    for (int i = 0; i < 4; ++i) {
        f.channel.attempt();
        f.channel.socket()->refused();
    }
    QVERIFY(f.channel.channel.connectionRetry() >= 3);
    const int sockets = int(f.channel.sockets.size());
    QTest::mouseClick(host.windowHandle(), Qt::LeftButton, {}, button->mapTo(&host, button->rect().center()));
    QCOMPARE(f.channel.channel.connectionRetry(), 0);
    f.advance(1s);
    QCOMPARE(int(f.channel.sockets.size()), sockets + 1);
    QCOMPARE(status->subtitle(), f.reachable->description());
}

void TestSettingSyncStatus::onScreen_data()
{
    QTest::addColumn<Appearance>("appearance");
    QTest::newRow("light") << Appearance::light;
    QTest::newRow("dark") << Appearance::dark;
}

void TestSettingSyncStatus::onScreen()
{
    QFETCH(Appearance, appearance);
    SyncRowFixture f;
    // In a column, as the sidebar places it.
    QWidget pane;
    auto* column = new QVBoxLayout(&pane);
    column->setContentsMargins(10, 10, 10, 10);
    auto* status = new SettingSyncStatus(f.environment());
    column->addWidget(status);
    // A row built anew takes the room its texts need.
    f.reachable->setItemsToSync(3);
    f.reachable->setState(Reachable::State::Offline());
    pane.resize(280, pane.sizeHint().height());
    pane.show();
    const QImage image = grabView(pane, appearance);
    saveScreenshot(pane, u"three-waiting"_qs);
    QCOMPARE(status->row()->height(), status->row()->heightForWidth(status->row()->width()));
    auto* face = status->findChild<SettingSyncButton*>();
    QCOMPARE(face->size(), QSize(SettingSyncButton::diameter, SettingSyncButton::diameter));
    const QPoint centre = face->mapTo(&pane, face->rect().center());
    // The accent disc: its rim inside, the corner of its box outside.
    QCOMPARE(checkPixels(image, {{"disc", centre + QPoint(0, 12), resolved(DSAccent(), appearance)}}),
             QString());
    QVERIFY(!colorsMatch(image.pixelColor(face->mapTo(&pane, QPoint(0, 0))), resolved(DSAccent(), appearance),
                         6));
    QVERIFY(findColor(image, QRect(centre - QPoint(6, 6), QSize(13, 13)),
                      resolved(DSAccentForeground(), appearance), 40));
}

QTEST_MAIN(TestSettingSyncStatus)
#include "test_settingsyncstatus.moc"
