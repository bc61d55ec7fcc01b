/*
 * Tests the sound settings over a real app state: the chooser list, the control for a single slot,
 * and the page that holds a control per slot. Defaults are cleared and the state, theme and clock
 * are built anew before each test, so nothing stored by one test reaches the next. Changes made in
 * a view are checked where they end up: in a provider, in the opened sheet or in the stored
 * defaults. The players only log what they are asked to do, so previews are compared as lists of
 * text.
 */
#include "app/settings/AppStateFixture.h"

#include "app/growth/types/Instrumentable.h"
#include "app/main/types/MainModalType.h"
#include "app/main/types/SheetType.h"
#include "app/notify/AppStateBackgroundNoiseProvider.h"
#include "gui/design/ControlFixture.h"
#include "gui/design/DSToggle.h"
#include "gui/design/KairuCheckmarkView.h"
#include "gui/design/MainButton.h"
#include "gui/design/ViewFixtures.h"
#include "gui/notify/AudioList.h"
#include "gui/notify/BackgroundAudioControl.h"
#include "gui/notify/SettingBackgroundAudioView.h"
#include "gui/preferences/PreferenceLabel.h"
#include "gui/preferences/SettingCheckmark.h"
#include "gui/preferences/SettingSlider.h"
#include "gui/preferences/SettingToggle.h"
#include "platform/defaults/UserDefaultsRepository.h"
#include "platform/sound/SoundSystem.h"
#include "platform/ui/SlotFixture.h"
#include "viewtest/ViewTest.h"

#include <QFile>
#include <QSlider>
#include <QTest>

using namespace kairu;
using namespace kairu::test;

Q_DECLARE_METATYPE(ui::Appearance)

namespace {

// Remembers, with each event, the setting as it stood when the event came.
class SettingAtEvent final : public Instrumentable
{
public:
    explicit SettingAtEvent(const AppState& appState) : m_appState(appState) {}
    using Instrumentable::track;
    void track(UsageInstrumentation::EventName name, std::optional<QVariantMap> properties) override
    {
        // The setting is read here, during the call, and stored by value. Reading it in the test
        // afterwards would give only the final state and lose the order of event and write. A
        // missing property map is recorded as an empty one.
        events.append(
            {toString(name), properties.value_or(QVariantMap()), m_appState.playBackgroundNoiseOnSession()});
    }

    struct Event
    {
        QString name;
        QVariantMap properties;
        bool settingThen;
    };
    QList<Event> events;

private:
    // Held by reference, so the app state must outlive this object.
    const AppState& m_appState;
};

QStringList titles(const AudioList& list)
{
    QStringList result;
    for (const SettingCheckmark* row : list.rows())
        result << row->params().title.text();
    return result;
}

QStringList ticked(const AudioList& list)
{
    QStringList result;
    for (const SettingCheckmark* row : list.rows())
        if (row->params().isOn)
            result << row->params().title.text();
    return result;
}

void clickRow(AudioList& list, const QString& title)
{
    // Returns after the first match, so the loop does not go on over the rows once the click has
    // been handled. A title that is not listed fails the test.
    for (SettingCheckmark* row : list.rows())
        if (row->params().title.text() == title) {
            QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
            return;
        }
    QFAIL(qPrintable(u"no row "_qs + title));
}

// Wrapped in an optional so that it compares directly with the app state's sheet, which is empty
// when no modal is open.
std::optional<SheetType> chooserOf(BackgroundNoise slot)
{
    return SheetType::temporaryPopUp(MainModalType::ChangeBackgroundSoundSource(slot));
}

// The value as a reader that never saw this process's writes finds it: the file is written out, copied, and
// the copy opened as a domain of its own.
std::optional<float> storedVolume(const QString& key)
{
    // Changes may still be in memory, so the domain is written out before its file is copied. A
    // failed write or copy gives nullopt, which equals no expected volume.
    const auto domain = Defaults::standard();
    if (!domain->flush())
        return std::nullopt;
    // The counter gives each copy a file name not used before in this process, copy1.json,
    // copy2.json and so on, so nothing kept under an earlier name can answer for the new one. The
    // temporary directory goes when the function returns, after the value has been read.
    static int copies = 0;
    const QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("copy%1.json").arg(++copies));
    if (!QFile::copy(domain->filePath(), copy))
        return std::nullopt;
    const UserDefaults fresh(copy);
    return parseDefaultsData<float>(fresh, key);
}

} // namespace

// The sound settings page, each slot's control and the sound chooser over the real app state in the test's
// XDG tree, with recording sound players.
class TestSoundSettings : public QObject
{
    Q_OBJECT

private:
    ShippedSoundsFolder m_sounds;
    std::unique_ptr<AppStateFixture> m_state;
    std::unique_ptr<ThemeFixture> m_theme;
    std::unique_ptr<VirtualAnimator> m_time;
    RecordingSoundSystem m_players;

    AppState& appState() { return *m_state->appState; }

private Q_SLOTS:
    void initTestCase()
    {
        initViewTests();
        QVERIFY(m_sounds.installed);
    }

    void init()
    {
        // Clearing comes first, so that the app state made next finds no values stored by the test
        // before.
        AppStateFixture::clearDefaults();
        m_state = std::make_unique<AppStateFixture>();
        m_state->make();
        m_theme = std::make_unique<ThemeFixture>();
        m_time = std::make_unique<VirtualAnimator>(true);
        // The recording player lives through all the tests, unlike the three objects made above,
        // so its log and its list of missing files are emptied by hand.
        m_players.log.clear();
        m_players.missingFiles.clear();
    }

    void cleanup()
    {
        // Taken down in the reverse of the order in which init() made them. The views are local to
        // the tests and are gone by now.
        m_time.reset();
        m_theme.reset();
        m_state.reset();
    }

    // The chooser lists every shipped sound by its name, "wav" files first, and ticks the slot's file: with
    // nothing stored, each slot's default.
    void chooserTicksTheSlotsFile_data()
    {
        QTest::addColumn<BackgroundNoise>("slot");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("tick");
        QTest::newRow("break, nothing stored") << BackgroundNoise::rest << QString() << "Ocean Waves";
        QTest::newRow("focus, nothing stored") << BackgroundNoise::session << QString() << "Clock Ticking";
        QTest::newRow("break end, stored") << BackgroundNoise::rest_end << "Rain.mp3"
                                           << "Rain";
    }

    void chooserTicksTheSlotsFile()
    {
        QFETCH(BackgroundNoise, slot);
        QFETCH(QString, stored);
        QFETCH(QString, tick);
        // A row with nothing stored skips the write. Otherwise the write happens before the list
        // is built, because the list is expected to show the file from the start: with Rain.mp3
        // stored, Rain is ticked.
        if (!stored.isEmpty())
            AppStateBackgroundNoiseProvider(slot, appState()).setUrl(m_sounds.url(qPrintable(stored)));
        AudioList list(m_time->animator, *m_theme->theme, appState(), slot, m_players);
        QCOMPARE(titles(list),
                 QStringList({"Clock Ticking", "Kitchen Timer", "Gong", "Ocean Waves", "Rain"}));
        QCOMPARE(ticked(list), QStringList{tick});
        // Building the list and ticking the slot's file must not count as a choice, so no player
        // call is made.
        QVERIFY(m_players.log.isEmpty());
    }

    // A click ticks the row and previews it once at the slot's volume, after stopping the preview before it;
    // only "$done" stores the ticked file and closes the modal. However the chooser goes, its preview stops.
    void chooserPreviewsAndStoresOnDone_data()
    {
        QTest::addColumn<float>("volume");
        QTest::addColumn<QStringList>("missing");
        QTest::addColumn<QString>("ending");
        QTest::addColumn<QStringList>("expectedLog");
        QTest::addColumn<QString>("expectedFile");
        // One preview logs source, volume and play once. Clicking Gong logs those three, clicking
        // Rain first logs the stop for Gong and then its own three, and the last stop comes from
        // the list's ending, which makes eight entries.
        const QStringList twoPreviews{
            "preview: source Gong.mp3", "preview: volume 0.25", "preview: play once", "preview: stop",
            "preview: source Rain.mp3", "preview: volume 0.25", "preview: play once", "preview: stop"};
        QTest::newRow("done") << 0.25f << QStringList() << "done" << twoPreviews << "Rain";
        QTest::newRow("dismissed") << 0.25f << QStringList() << "dismiss" << twoPreviews << "Clock Ticking";
        QTest::newRow("hidden") << 0.25f << QStringList() << "hide" << twoPreviews << "Clock Ticking";
        QTest::newRow("silent slot") << 0.0f << QStringList() << "done"
                                     << QStringList{"preview: source Gong.mp3", "preview: volume 0",
                                                    "preview: play once",       "preview: stop",
                                                    "preview: source Rain.mp3", "preview: volume 0",
                                                    "preview: play once",       "preview: stop"}
                                     << "Rain";
        // A file that does not open plays nothing, and can still be chosen.
        QTest::newRow("unplayable file")
            << 0.25f << QStringList{"Rain.mp3"} << "done"
            << QStringList{"preview: source Gong.mp3", "preview: volume 0.25", "preview: play once",
                           "preview: stop", "preview: source (none)"}
            << "Rain";
    }

    void chooserPreviewsAndStoresOnDone()
    {
        QFETCH(float, volume);
        QFETCH(QStringList, missing);
        QFETCH(QString, ending);
        QFETCH(QStringList, expectedLog);
        QFETCH(QString, expectedFile);
        // Must be set before the clicks. With Rain.mp3 missing, the second click logs "source
        // (none)" and nothing after it: no volume, no play and no later stop.
        m_players.missingFiles = missing;
        AppStateBackgroundNoiseProvider provider(BackgroundNoise::session, appState());
        provider.setVolume(volume);
        // Opens the modal in the app state, so the test can tell whether the done button closes
        // it. The list itself is built by hand below.
        appState().setMainPopUp(MainModalType::ChangeBackgroundSoundSource(BackgroundNoise::session));

        auto list = std::make_unique<AudioList>(m_time->animator, *m_theme->theme, appState(),
                                                BackgroundNoise::session, m_players);
        list->resize(300, 400);
        list->show();
        clickRow(*list, QStringLiteral("Gong"));
        QCOMPARE(ticked(*list), QStringList{"Gong"});
        clickRow(*list, QStringLiteral("Rain"));
        QCOMPARE(ticked(*list), QStringList{"Rain"});
        // Two rows have been clicked by now, yet the provider still names the default: a tick
        // stays in the list until the button stores it.
        QCOMPARE(provider.displayedName(), QStringLiteral("Clock Ticking"));

        if (ending == u"done") {
            QTest::mouseClick(list->doneButton(), Qt::LeftButton, {}, list->doneButton()->rect().center());
            QVERIFY(!appState().sheet());
        } else {
            QCOMPARE(appState().sheet(), chooserOf(BackgroundNoise::session));
        }
        // Hiding leaves the list alive, so there the stop must come from the hiding itself. The
        // other endings, "done" included, destroy the list. The log is compared only after this,
        // since the final stop belongs to it.
        if (ending == u"hide")
            list->hide();
        else
            list.reset();
        QCOMPARE(m_players.log, expectedLog);
        QCOMPARE(provider.displayedName(), expectedFile);
        QCOMPARE(provider.volume(), volume);
    }

    // Each slider step is stored at once, from the bottom of the range to its last step; no key or step
    // takes it outside 0 to 1.
    void volumeStepsAreStored_data()
    {
        QTest::addColumn<BackgroundNoise>("slot");
        QTest::addColumn<QString>("key");
        QTest::newRow("focus") << BackgroundNoise::session << "sessionWhiteNoiseVolume";
        QTest::newRow("break end") << BackgroundNoise::rest_end << "breakEndWhiteNoiseVolume";
    }

    void volumeStepsAreStored()
    {
        QFETCH(BackgroundNoise, slot);
        QFETCH(QString, key);
        std::unique_ptr<BackgroundAudioControl> control(
            BackgroundAudioControl::forSlot(m_time->animator, appState(), slot));
        control->resize(400, control->sizeHint().height());
        control->show();
        QSlider* slider = control->volumeRow()->slider();
        QTest::keyClick(slider, Qt::Key_Home);
        QCOMPARE(storedVolume(key), std::optional<float>(0.0f));
        QCOMPARE(slider->maximum(), 33);
        // Runs one step past the maximum of 33: at step 34 std::min gives 33 again, so that key
        // press must leave the stored volume as it was. The loop starts at 1 because qFuzzyCompare
        // is unfit for comparing with 0, which the check after Home covers exactly.
        for (int step = 1; step <= 34; ++step) {
            QTest::keyClick(slider, Qt::Key_Right);
            const float expected = float(std::min(step, 33) * BackgroundAudioControl::volumeStep);
            const std::optional<float> stored = storedVolume(key);
            // A missing value fails here without being dereferenced and appears as -1 in the
            // message, outside the range of volumes.
            QVERIFY2(stored && qFuzzyCompare(*stored, expected),
                     qPrintable(u"step %1: %2"_qs.arg(step).arg(stored ? *stored : -1.0f)));
        }
        QTest::keyClick(slider, Qt::Key_End);
        QVERIFY(control->backgroundNoiseProvider().volume() <= 1.0f);
    }

    // The control shows the slot as the settings hold it, whoever changes them, and its row opens the
    // slot's chooser from anywhere on it.
    void controlFollowsTheSlot()
    {
        std::unique_ptr<BackgroundAudioControl> control(
            BackgroundAudioControl::forSlot(m_time->animator, appState(), BackgroundNoise::rest));
        control->resize(400, control->sizeHint().height());
        control->show();
        QCOMPARE(control->soundName(), QStringLiteral("Ocean Waves"));
        QCOMPARE(control->soundRow()->itemType(), SettingItemType::Modal);

        // A second provider over the same app state plays the part of other code that changes the
        // slot. The control is not told directly and has to follow the app state.
        AppStateBackgroundNoiseProvider elsewhere(BackgroundNoise::rest, appState());
        elsewhere.setUrl(m_sounds.url("Gong.mp3"));
        elsewhere.setVolume(0.6f);
        QCOMPARE(control->soundName(), QStringLiteral("Gong"));
        QCOMPARE(control->volumeRow()->slider()->value(), 20);

        const QRect row = control->soundRow()->rect();
        QTest::mouseClick(control->soundRow(), Qt::LeftButton, {}, QPoint(row.left() + 12, row.center().y()));
        QCOMPARE(appState().sheet(), chooserOf(BackgroundNoise::rest));
    }

    // One flip of the page's switch sends one event with the new value while the setting still holds the
    // old one, then writes the setting.
    void switchRecordsBeforeItWrites_data()
    {
        QTest::addColumn<bool>("before");
        QTest::newRow("turned off") << true;
        QTest::newRow("turned on") << false;
    }

    void switchRecordsBeforeItWrites()
    {
        QFETCH(bool, before);
        // Set before the page is built, so the switch starts in the state under test, and before
        // the recorder exists, so this write cannot be among its events.
        appState().setPlayBackgroundNoiseOnSession(before);
        SettingAtEvent instr(appState());
        SettingBackgroundAudioView page(m_time->animator, *m_theme->theme, appState(), instr);
        page.resize(460, page.sizeHint().height());
        page.show();
        DSToggle* toggle = page.backgroundSoundToggle()->toggle();
        QCOMPARE(toggle->isOn(), before);
        QTest::mouseClick(toggle, Qt::LeftButton);
        QCOMPARE(instr.events.size(), 1);
        QCOMPARE(instr.events[0].name, QStringLiteral("SetBackgroundSound"));
        QCOMPARE(instr.events[0].properties,
                 (QVariantMap{{"source", "SettingViewBackgroundSoundToggleButton"}, {"enabled", !before}}));
        // Turning off, for example, records enabled = false while settingThen is still true. Had
        // the write come first, both would be false.
        QCOMPARE(instr.events[0].settingThen, before);
        QCOMPARE(appState().playBackgroundNoiseOnSession(), !before);
        QCOMPARE(
            parseDefaultsData<bool>(*Defaults::standard(), QStringLiteral("playBackgroundNoiseOnSession")),
            std::optional<bool>(!before));
    }

    // The page holds one control per slot in slot order, each opening its own chooser.
    void pageListsTheSlotsInOrder()
    {
        NullInstrumentation instr;
        SettingBackgroundAudioView page(m_time->animator, *m_theme->theme, appState(), instr);
        page.resize(460, page.sizeHint().height());
        page.show();
        QStringList names;
        for (BackgroundAudioControl* control : page.controls()) {
            // The row's labels are its title and the sound's name. Removing one occurrence of the
            // name leaves the title, which gives entries such as "$session_sound: Clock Ticking".
            // An extra label would show up joined by "|".
            QStringList labels;
            for (const PreferenceLabel* label : control->soundRow()->findChildren<PreferenceLabel*>())
                labels << label->text();
            labels.removeOne(control->soundName());
            names << labels.join(u'|') + u": "_qs + control->soundName();
            QTest::mouseClick(control->soundRow(), Qt::LeftButton, {}, control->soundRow()->rect().center());
            // From the second pass on, the sheet of the control before is still set, so this
            // proves that each click replaced it with its own slot's chooser.
            QCOMPARE(appState().sheet(), chooserOf(control->backgroundNoiseProvider().type()));
        }
        QCOMPARE(names, QStringList({"$session_sound: Clock Ticking", "$session_end_sound: Kitchen Timer",
                                     "$break_sound: Ocean Waves", "$break_end_sound: Gong"}));
    }

    void screenshots_data() { addAppearanceRows(); }

    void screenshots()
    {
        QFETCH(ui::Appearance, appearance);
        NullInstrumentation instr;
        Backdrop pageShot(
            new SettingBackgroundAudioView(m_time->animator, *m_theme->theme, appState(), instr), 24, 460);
        pageShot.resize(460, pageShot.sizeHint().height());
        QVERIFY(coveredPixels(grabView(pageShot, appearance)) > 0);
        saveScreenshot(pageShot, QStringLiteral("page"));

        AudioList list(m_time->animator, *m_theme->theme, appState(), BackgroundNoise::rest, m_players);
        list.resize(300, 400);
        list.show();
        clickRow(list, QStringLiteral("Gong"));
        // Carries out pending deleteLater() calls, so that no widget already let go is still drawn
        // in the picture taken next.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QImage chooser = grabView(list, appearance);
        saveScreenshot(list, QStringLiteral("chooser-gong-ticked"));
        // The ticked row's box is filled with the accent colour, and only one is.
        int filled = 0;
        for (const SettingCheckmark* row : list.rows()) {
            // The picture is of the whole list, so each box is mapped from its checkmark to the
            // list's coordinates.
            const QRect box(row->checkmark()->mapTo(&list, QPoint()), row->checkmark()->size());
            if (findColor(chooser, box,
                          m_theme->theme->activeColor().resolved(appearance == ui::Appearance::dark), 12))
                ++filled;
        }
        QCOMPARE(filled, 1);
    }
};

QTEST_MAIN(TestSoundSettings)
#include "test_soundsettings.moc"
