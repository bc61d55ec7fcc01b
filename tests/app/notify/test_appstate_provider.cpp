/*
 * Checks that a sound slot's provider is a thin view over the shared preferences: reads and writes
 * go through the same AppState, and its changes come back as signals. The slot table runs each
 * slot from its defaults to its stored bytes, and the other tests cover change signals, display
 * names and the listing of sound files. Preferences and the sound folder are shared state, so the
 * first is cleared before each test and the second is put back after being changed.
 */
#include "app/settings/AppStateFixture.h"

#include "app/notify/AppStateBackgroundNoiseProvider.h"
#include "app/notify/types/BackgroundNoiseAudioManager.h"

#include <QSignalSpy>
#include <QtTest>

using namespace kairu;
using namespace kairu::test;

class TestAppStateProvider : public QObject
{
    Q_OBJECT

private:
    ShippedSoundsFolder m_sounds;

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_sounds.installed); }
    // Also runs before each data row, so the default names and volumes are checked against empty
    // preferences and not against what the previous row wrote.
    void init() { AppStateFixture::clearDefaults(); }

    void slots_data()
    {
        QTest::addColumn<BackgroundNoise>("slot");
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("defaultName");
        QTest::addColumn<float>("defaultVolume");
        QTest::addColumn<QString>("fileKey");
        QTest::addColumn<QString>("volumeKey");
        QTest::newRow("session") << BackgroundNoise::session << "session"
                                 << "$session_sound"
                                 << "Clock Ticking" << 0.3f << "sessionWhiteNoise"
                                 << "sessionWhiteNoiseVolume";
        QTest::newRow("session_end") << BackgroundNoise::session_end << "session_end"
                                     << "$session_end_sound"
                                     << "Kitchen Timer" << 0.5f << "sessionEndWhiteNoise"
                                     << "sessionEndWhiteNoiseVolume";
        // The key names are not uniform: the file is stored under a "rest" key but the volume
        // under a "break" key, and rest_end does the same. They cannot be derived from the raw
        // value.
        QTest::newRow("rest") << BackgroundNoise::rest << "rest"
                              << "$break_sound"
                              << "Ocean Waves" << 0.5f << "restWhiteNoise"
                              << "breakWhiteNoiseVolume";
        QTest::newRow("rest_end") << BackgroundNoise::rest_end << "rest_end"
                                  << "$break_end_sound"
                                  << "Gong" << 0.5f << "restEndWhiteNoise"
                                  << "breakEndWhiteNoiseVolume";
    }

    // Each slot reads its own preferences and writes the file by name, the volume as a number, under its
    // keys.
    void slots()
    {
        QFETCH(BackgroundNoise, slot);
        QFETCH(QString, raw);
        QFETCH(QString, title);
        QFETCH(QString, defaultName);
        QFETCH(float, defaultVolume);
        QFETCH(QString, fileKey);
        QFETCH(QString, volumeKey);
        QCOMPARE(toString(slot), raw);
        QVERIFY(BackgroundNoiseFromString(raw) == slot);
        QCOMPARE(stringTitle(slot).key, title);

        AppStateFixture f;
        AppStateBackgroundNoiseProvider provider(slot, f.make());
        QCOMPARE(provider.displayedName(), defaultName);
        QCOMPARE(provider.volume(), defaultVolume);

        QSignalSpy volumes(&provider, &BackgroundNoiseProvider::volumeChanged);
        provider.setUrl(m_sounds.url("Rain.mp3"));
        provider.setVolume(0.25f);
        // Values are stored as JSON text in bytes, so the name keeps its quotes and the number has
        // none. The folder of the URL is not stored.
        QCOMPARE(Defaults::standard()->object(fileKey), QVariant(QByteArray("\"Rain.mp3\"")));
        QCOMPARE(Defaults::standard()->object(volumeKey), QVariant(QByteArray("0.25")));
        QCOMPARE(provider.displayedName(), QStringLiteral("Rain"));
        // Exactly one signal also means that setUrl() just before did not announce a volume
        // change.
        QCOMPARE(volumes.count(), 1);
        QCOMPARE(volumes.first().first().toFloat(), 0.25f);

        // Another slot's volume is not this slot's.
        const BackgroundNoise other =
            slot == BackgroundNoise::session ? BackgroundNoise::rest : BackgroundNoise::session;
        // This second provider writes to the same AppState, so the change does reach the first
        // one, which must not report it as its own volume.
        AppStateBackgroundNoiseProvider(other, *f.appState).setVolume(0.9f);
        QCOMPARE(volumes.count(), 1);
        QCOMPARE(provider.volume(), 0.25f);
    }

    // The raw values are lower case and matching is case-sensitive.
    void unknownRawValueIsNoSlot() { QVERIFY(!BackgroundNoiseFromString(u"Session")); }

    // Views of a slot redraw on any change of the preferences, not only the slot's own.
    void republishesEveryChange()
    {
        AppStateFixture f;
        AppStateBackgroundNoiseProvider provider(BackgroundNoise::rest, f.make());
        QSignalSpy changed(&provider, &AppStateBackgroundNoiseProvider::changed);
        // The menu bar setting has nothing to do with sounds, yet it counts: one signal for it and
        // one for the break sound make two.
        f.appState->setShowTaskOnMenuBar(true);
        f.appState->setRestWhiteNoise(m_sounds.url("Gong.mp3"));
        QCOMPARE(changed.count(), 2);
    }

    void displayedName_data()
    {
        QTest::addColumn<QUrl>("url");
        QTest::addColumn<QString>("name");
        QTest::newRow("wav") << QUrl::fromLocalFile("/a/Clock Ticking.wav") << "Clock Ticking";
        // Only the last extension is cut off, so a dot inside the name survives.
        QTest::newRow("two dots") << QUrl::fromLocalFile("/a/Rain.night.mp3") << "Rain.night";
        QTest::newRow("no extension") << QUrl::fromLocalFile("/a/Gong") << "Gong";
        QTest::newRow("empty path") << QUrl::fromLocalFile(QString()) << "";
    }

    void displayedName()
    {
        QFETCH(QUrl, url);
        QFETCH(QString, name);
        AppStateFixture f;
        f.make().setSessionWhiteNoise(url);
        QCOMPARE(AppStateBackgroundNoiseProvider(BackgroundNoise::session, *f.appState).displayedName(),
                 name);
    }

    // Every wav before any mp3, each group by name whatever its case; other files are not sounds.
    void allAudioPaths()
    {
        QTemporaryDir dir;
        // Created out of order on purpose. In plain character order "Z.wav" would come before
        // "a.wav", because capitals sort first; ignoring case puts it last among the wav files.
        for (const char* name : {"b.mp3", "Z.wav", "a.mp3", "notes.txt", "c.wav", "a.wav"}) {
            QFile file(dir.filePath(QString::fromUtf8(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        BackgroundNoiseAudioManager::setWhiteNoiseDirectory(dir.path());
        QStringList names;
        for (const QUrl& url : BackgroundNoiseAudioManager::getAllAudioPaths())
            names << url.fileName();
        // The directory is a static setting that outlives this test, and a failing QCOMPARE
        // returns at once. Restoring it before the comparison keeps later code from looking in a
        // deleted temporary folder.
        BackgroundNoiseAudioManager::setWhiteNoiseDirectory(m_sounds.folder.path());
        QCOMPARE(names, QStringList({"a.wav", "c.wav", "Z.wav", "a.mp3", "b.mp3"}));
    }
};

QTEST_GUILESS_MAIN(TestAppStateProvider)
#include "test_appstate_provider.moc"
