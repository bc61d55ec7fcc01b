/*
 * Plays a chooser preview for real and listens to what reaches the sound daemon. One-time setup
 * starts the daemon, writes a tone into the sounds folder and only then creates the players. The
 * single test clicks the tone's row, waits until a recorded level passes the threshold, then
 * destroys the list and waits for the stream count to fall to zero.
 */
#include "app/settings/AppStateFixture.h"

#include "app/notify/AppStateBackgroundNoiseProvider.h"
#include "gui/design/ControlFixture.h"
#include "gui/notify/AudioList.h"
#include "gui/preferences/SettingCheckmark.h"
#include "platform/mediasound/MediaSoundSystem.h"
#include "platform/sound/PrivatePulse.h"
#include "platform/ui/SlotFixture.h"
#include "viewtest/ViewTest.h"

#include <QTest>

using namespace kairu;
using namespace kairu::test;
using namespace std::chrono_literals;

namespace {

constexpr double audible = 0.05;

} // namespace

// The chooser's preview through Qt Multimedia into a private PulseAudio daemon's null sink. Skipped with the
// reason when the daemon cannot start.
class TestSoundPreview : public QObject
{
    Q_OBJECT

private:
    PrivatePulse m_pulse;
    ShippedSoundsFolder m_sounds;
    std::unique_ptr<MediaSoundSystem> m_players;

    bool becomesAudible(std::chrono::milliseconds timeout)
    {
        // Playback goes through an audio thread, so recording starts once that thread has no work
        // left. If it stays busy for 5 s the answer is false.
        if (!m_players->audioThread().waitForIdle(5s))
            return false;
        // Each pass adds 100 ms whatever the recording really took, so a timeout of 5 s means at
        // most 50 recordings.
        for (auto waited = 0ms; waited < timeout; waited += 100ms) {
            const QList<double> levels = m_pulse.record(100ms, 100ms);
            if (!levels.isEmpty() && levels.last() > audible)
                return true;
        }
        return false;
    }

private Q_SLOTS:
    void initTestCase()
    {
        initViewTests();
        QVERIFY(m_sounds.installed);
        if (const auto reason = m_pulse.start())
            QSKIP(qPrintable(QStringLiteral("No private PulseAudio daemon: ") + *reason));
        // Longer than the test listens, so only the chooser's going can end it.
        QVERIFY(writeWave(m_sounds.folder.filePath(QStringLiteral("Tone.wav")), {{440, 0.5, 8.0}}));
        m_players = std::make_unique<MediaSoundSystem>();
    }

    void cleanupTestCase() { m_players.reset(); }

    // A click is heard at the slot's volume; the chooser's going ends it.
    void clickIsHeardUntilTheChooserGoes()
    {
        AppStateFixture::clearDefaults();
        AppStateFixture state;
        AppState& appState = state.make();
        AppStateBackgroundNoiseProvider(BackgroundNoise::rest, appState).setVolume(1.0f);
        ThemeFixture theme;
        VirtualAnimator time(true);
        auto list = std::make_unique<AudioList>(time.animator, *theme.theme, appState, BackgroundNoise::rest,
                                                *m_players);
        list->resize(300, 400);
        list->show();
        SettingCheckmark* tone = nullptr;
        for (SettingCheckmark* row : list->rows())
            if (row->params().title.text() == u"Tone")
                tone = row;
        QVERIFY(tone);
        // No stream exists before the click, so the one counted afterwards belongs to this
        // preview.
        QCOMPARE(m_pulse.streamCount(), 0);
        QTest::mouseClick(tone, Qt::LeftButton, {}, tone->rect().center());
        QVERIFY(becomesAudible(5s));
        QCOMPARE(m_pulse.streamCount(), 1);
        list.reset();
        QVERIFY(m_players->audioThread().waitForIdle(5s));
        // The daemon may notice the stream's end a little later, so the count is polled for up to
        // 5 s.
        QTRY_COMPARE_WITH_TIMEOUT(m_pulse.streamCount(), 0, 5000);
    }
};

QTEST_MAIN(TestSoundPreview)
#include "test_soundpreview.moc"
