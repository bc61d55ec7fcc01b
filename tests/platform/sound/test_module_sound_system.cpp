#include "platform/sound/MediaSoundModule.h"
#include "platform/sound/ModuleSoundSystem.h"

#include <QSemaphore>
#include <QtTest>
#include <atomic>

using namespace kairu;

namespace {

// A loader that makes a recording system, counting its runs and noting the thread of the last.
struct RecordingModule
{
    ModuleSoundSystem::Loader loader(bool loads = true)
    {
        return [this, loads]() -> ModuleSoundSystem::Factory {
            ++runs;
            // Bounded, so a failing test cannot leave the pool's thread waiting for ever.
            if (held)
                released.tryAcquire(1, 5000);
            offMainThread = QThread::currentThread() != QCoreApplication::instance()->thread();
            if (!loads)
                return {};
            return [this] {
                auto made = std::make_unique<RecordingSoundSystem>();
                system = made.get();
                return made;
            };
        };
    }
    QStringList log() const { return system ? system->log : QStringList(); }

    // Set, the loader finishes only once `released` is given, so a test can act while the module loads:
    // without it a quick loader may be done before the first command returns.
    std::atomic<bool> held = false;
    QSemaphore released;
    std::atomic<int> runs = 0;
    std::atomic<bool> offMainThread = false;
    RecordingSoundSystem* system = nullptr;
};

} // namespace

class TestModuleSoundSystem : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_files;
    QUrl file(const QString& name) const { return QUrl::fromLocalFile(m_files.filePath(name)); }

private Q_SLOTS:
    void initTestCase()
    {
        QFile sound(m_files.filePath(u"bell.wav"_qs));
        QVERIFY(sound.open(QIODevice::WriteOnly));
        sound.write("RIFF");
    }

    void commands_data()
    {
        QTest::addColumn<bool>("loadedFirst");
        QTest::newRow("while the module loads") << false;
        QTest::newRow("once it is there") << true;
    }

    // The sound and level set before the first play reach the real player first; then every command in the
    // order given, whether it came while the module loaded or after.
    void commands()
    {
        QFETCH(bool, loadedFirst);
        RecordingModule module;
        module.held = !loadedFirst;
        ModuleSoundSystem sounds(module.loader());
        if (loadedFirst) {
            sounds.playOnce(file(u"bell.wav"_qs));
            QTRY_VERIFY(sounds.isLoaded());
        }
        const auto player = sounds.makeLoopPlayer(u"noise"_qs);
        QVERIFY(player->setSource(file(u"bell.wav"_qs)));
        player->setVolume(0.5f);
        QVERIFY(!player->setSource(file(u"missing.wav"_qs)));
        QVERIFY(player->setSource(file(u"bell.wav"_qs)));
        player->play();
        player->fadeVolume(1.0f, std::chrono::milliseconds(100));
        player->stop();
        if (!loadedFirst) {
            sounds.playOnce(file(u"bell.wav"_qs));
            QVERIFY(!sounds.isLoaded());
            module.released.release();
            QTRY_VERIFY(sounds.isLoaded());
        }
        QCOMPARE(module.runs.load(), 1);
        QVERIFY(module.offMainThread);
        QStringList expected{u"noise: source bell.wav"_qs, u"noise: volume 0.5"_qs, u"noise: play"_qs,
                             u"noise: fade 1 100ms"_qs, u"noise: stop"_qs};
        if (loadedFirst)
            expected.prepend(u"once: bell.wav"_qs);
        else
            expected.append(u"once: bell.wav"_qs);
        QCOMPARE(module.log(), expected);
    }

    // Players that are only given a sound, a level and stops load nothing.
    void noSoundLoadsNothing()
    {
        RecordingModule module;
        ModuleSoundSystem sounds(module.loader());
        const auto player = sounds.makeLoopPlayer(u"noise"_qs);
        player->setSource(file(u"bell.wav"_qs));
        player->setVolume(0.2f);
        player->stop();
        QTest::qWait(50);
        QCOMPARE(module.runs.load(), 0);
        QVERIFY(!sounds.isLoaded());
    }

    // A player that goes while the module loads leaves nothing behind; one that stays plays.
    void playerGoneWhileLoading()
    {
        RecordingModule module;
        module.held = true;
        ModuleSoundSystem sounds(module.loader());
        auto gone = sounds.makeLoopPlayer(u"gone"_qs);
        const auto stays = sounds.makeLoopPlayer(u"stays"_qs);
        gone->setSource(file(u"bell.wav"_qs));
        gone->play();
        stays->play();
        gone.reset();
        module.released.release();
        QTRY_VERIFY(sounds.isLoaded());
        QCOMPARE(module.log(), QStringList{u"stays: play"_qs});
    }

    // Without a module every sound stays silent, and it is not looked for again.
    void noModuleStaysSilent()
    {
        RecordingModule module;
        ModuleSoundSystem sounds(module.loader(false));
        const auto player = sounds.makeLoopPlayer(u"noise"_qs);
        QVERIFY(player->setSource(file(u"bell.wav"_qs)));
        player->play();
        QTRY_COMPARE(module.runs.load(), 1);
        QTest::qWait(50);
        player->play();
        sounds.playOnce(file(u"bell.wav"_qs));
        QTest::qWait(50);
        QCOMPARE(module.runs.load(), 1);
        QVERIFY(!sounds.isLoaded());
    }

    // The build's own module is found and makes its sound system.
    void buildsModuleLoads()
    {
        const ModuleSoundSystem::Factory factory = MediaSoundModule::load();
        QVERIFY2(factory, "no module: build the kairu_mediasound target");
        const std::unique_ptr<SoundSystem> system = factory();
        QVERIFY(system);
        QVERIFY(system->makeLoopPlayer(u"noise"_qs));
    }
};

QTEST_GUILESS_MAIN(TestModuleSoundSystem)
#include "test_module_sound_system.moc"
