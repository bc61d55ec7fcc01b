/*
 * Checks which commands a BackgroundNoisePlayer sends to its loop player, and which level it picks
 * from the slot's stored volume and the one asked for. The recording sound system keeps the
 * commands as text lines in m_sounds.log, which the tests compare. make() joins a new fake
 * provider and a loop player into the player under test, so it has to run before m_provider is
 * used. Level changes then travel from the provider's volumeChanged signal through the player into
 * the log.
 */
#include "app/notify/BackgroundNoisePlayer.h"
#include "app/notify/BackgroundNoiseProvider.h"
#include "platform/sound/SoundSystem.h"

#include <QtTest>
#include <limits>

using namespace kairu;

namespace {

// A slot with a stored level and file, set from the test.
class FakeProvider final : public BackgroundNoiseProvider
{
public:
    QString displayedName() const override { return m_url.fileName(); }
    QUrl url() const override { return m_url; }
    void setUrl(const QUrl& url) override { m_url = url; }
    float volume() const override { return m_volume; }
    // The new level is stored before the signal goes out, so a receiver that reads volume()
    // already sees it. The signal is sent even when the level stays the same.
    void setVolume(float volume) override
    {
        m_volume = volume;
        Q_EMIT volumeChanged(volume);
    }

private:
    QUrl m_url = QUrl::fromLocalFile(QStringLiteral("/sounds/Clock Ticking.wav"));
    float m_volume = 0.3f;
};

constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr float infinite = std::numeric_limits<float>::infinity();

} // namespace

class TestBackgroundNoisePlayer : public QObject
{
    Q_OBJECT

private:
    RecordingSoundSystem m_sounds;
    std::shared_ptr<FakeProvider> m_provider;

    // The test keeps its own share of the provider, so it can still change the level after the
    // player is gone.
    std::unique_ptr<BackgroundNoisePlayer> make()
    {
        m_provider = std::make_shared<FakeProvider>();
        return std::make_unique<BackgroundNoisePlayer>(m_provider,
                                                       m_sounds.makeLoopPlayer(QStringLiteral("p")));
    }

private Q_SLOTS:
    // QtTest runs this before each test function and data row. m_sounds outlives them, so log
    // lines and missing files would otherwise carry over.
    void init()
    {
        m_sounds.log.clear();
        m_sounds.missingFiles.clear();
    }

    void normalizeVolume_data()
    {
        QTest::addColumn<float>("stored");
        QTest::addColumn<float>("asked");
        QTest::addColumn<float>("expected");
        QTest::newRow("full stands for the slot's level") << 0.3f << 1.0f << 0.3f;
        QTest::newRow("below the slot's level") << 0.3f << 0.1f << 0.1f;
        // The lower of the two levels wins: 0.3 stored and 0.5 asked give 0.3.
        QTest::newRow("above the slot's level") << 0.3f << 0.5f << 0.3f;
        QTest::newRow("slot at zero is silent") << 0.0f << 1.0f << 0.0f;
        QTest::newRow("negative is raised to zero") << 0.3f << -1.0f << 0.0f;
        QTest::newRow("negative slot level") << -0.5f << 1.0f << 0.0f;
        // There is no upper limit of one: 1.5 stored and 2.0 asked give 1.5.
        QTest::newRow("slot above one is kept") << 1.5f << 2.0f << 1.5f;
        QTest::newRow("asked NaN is silent") << 0.3f << notANumber << 0.0f;
        QTest::newRow("slot NaN is silent") << notANumber << 1.0f << 0.0f;
        QTest::newRow("slot infinite is silent") << infinite << 1.0f << 0.0f;
    }

    void normalizeVolume()
    {
        QFETCH(float, stored);
        QFETCH(float, asked);
        QFETCH(float, expected);
        auto player = make();
        m_provider->setVolume(stored);
        QCOMPARE(player->normalizeVolume(asked), expected);
    }

    // Creation opens the file and applies the slot's level; each command then goes out in the order given,
    // with the level it was asked at.
    void commandsGoOutInOrder()
    {
        auto player = make();
        // Playback starts silent, so the fade that follows has room to rise from 0 to the slot's
        // 0.3.
        player->play(0.0f);
        player->increaseVolumeSlowly();
        player->stop();
        player->play();
        QCOMPARE(m_sounds.log, QStringList({"p: source Clock Ticking.wav", "p: volume 0.3", "p: prepare",
                                            "p: volume 0", "p: play", "p: fade 0.3 5000ms", "p: stop",
                                            "p: prepare", "p: volume 0.3", "p: play"}));
    }

    // A slider moving the slot's level reaches the sound at once, as it is: no fade, no normalising.
    void volumeChangesApplyAtOnce()
    {
        auto player = make();
        player->play();
        m_sounds.log.clear();
        m_provider->setVolume(0.8f);
        m_provider->setVolume(1.7f);
        QCOMPARE(m_sounds.log, QStringList({"p: volume 0.8", "p: volume 1.7"}));
    }

    void missingFileStaysSilent()
    {
        // The name has to be listed before make(), because creating the player already opens the
        // file.
        m_sounds.missingFiles << QStringLiteral("Clock Ticking.wav");
        auto player = make();
        QVERIFY(!player->hasSound());
        player->play();
        player->increaseVolumeSlowly();
        m_provider->setVolume(0.9f);
        player->stop();
        // The one line comes from creation; play, fade, level change and stop add nothing without
        // a sound.
        QCOMPARE(m_sounds.log, QStringList({"p: source (none)"}));
    }

    // Another file replaces the sound even while it plays, and waits for the next play.
    void replacedSoundWaitsForPlay()
    {
        auto player = make();
        player->play();
        m_sounds.log.clear();
        player->replaceSound(QUrl::fromLocalFile(QStringLiteral("/sounds/Rain.mp3")));
        QCOMPARE(m_sounds.log, QStringList({"p: source Rain.mp3"}));
        m_sounds.missingFiles << QStringLiteral("Gone.mp3");
        player->replaceSound(QUrl::fromLocalFile(QStringLiteral("/sounds/Gone.mp3")));
        QVERIFY(!player->hasSound());
        // With no sound loaded this play logs nothing, so the failed source line stays the last
        // one.
        player->play();
        QCOMPARE(m_sounds.log.last(), QStringLiteral("p: source (none)"));
    }

    // The player follows its provider only while it exists.
    void goneProviderSubscriptionIsHarmless()
    {
        auto player = make();
        player.reset();
        m_sounds.log.clear();
        m_provider->setVolume(0.4f);
        QVERIFY(m_sounds.log.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestBackgroundNoisePlayer)
#include "test_background_noise_player.moc"
