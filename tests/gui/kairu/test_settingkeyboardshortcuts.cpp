// The keyboard-shortcuts settings page in the window the app and its delegate build, reached from the
// sidebar, over the real shortcut manager and standard defaults with a stand-in shortcut backend: the rows
// on a first launch, recording with the keyboard (a new combination, Escape, Backspace, keys that are
// refused), the cleared mark across a new backend, the desktop portal's and no backend's rows, and the
// reference of the app's own shortcuts.
#include "SettingPageDriver.h"
#include "app/settings/Defaults.h"
#include "app/shell/FakeShortcutBackend.h"
#include "app/shell/GlobalShortcutName.h"
#include "app/shell/ShortcutRecorderModel.h"
#include "app/shell/types/WindowManagable.h"
#include "gui/design/DSButton.h"
#include "gui/design/ViewFixtures.h"
#include "gui/preferences/KeyboardShortcutDescription.h"
#include "gui/preferences/SettingGroup.h"
#include "gui/settings/SettingKeyboardShortcutView.h"
#include "gui/settings/ShortcutRecorder.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/ui/Text.h"
#include "viewtest/ViewTest.h"

using namespace kairu;
using namespace kairu::test;

Q_DECLARE_METATYPE(kairu::GlobalShortcutName)
Q_DECLARE_METATYPE(kairu::GlobalShortcutBackendKind)

namespace {

using N = GlobalShortcutName;

// One key press as the test types it: a key with its modifiers.
struct Press
{
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

// The texts a widget shows, in the order they were made, outside its recorder.
QStringList textsOf(const QWidget* widget)
{
    QStringList texts;
    for (const ui::Text* text : widget->findChildren<ui::Text*>()) {
        bool inRecorder = false;
        for (const QWidget* up = text; up && up != widget; up = up->parentWidget())
            inRecorder = inRecorder || qobject_cast<const ShortcutRecorder*>(up);
        if (!inRecorder && !text->text().isEmpty())
            texts << text->text();
    }
    return texts;
}

QString stored(N name)
{
    const QVariant value = Defaults::standard()->object(toString(name));
    return value.isValid() ? value.toString() : QStringLiteral("(nothing)");
}

} // namespace

class TestSettingKeyboardShortcuts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initViewTests(); }
    void cleanup() { m_driver.reset(); }

    void firstLaunchRows_data();
    void firstLaunchRows();
    void recording_data();
    void recording();
    void newBackendOnTheSameDefaults_data();
    void newBackendOnTheSameDefaults();
    void otherBackends_data();
    void otherBackends();
    void reference_data();
    void reference();
    void screenshots();

private:
    // The app over `backend` (none: the desktop offers none), on the keyboard-shortcuts page.
    SettingKeyboardShortcutView* launch(std::shared_ptr<GlobalShortcutBackend> backend);
    // The same, the app asking `makeBackend` each time it looks for the desktop's backend.
    SettingKeyboardShortcutView*
    launchWith(std::function<std::shared_ptr<GlobalShortcutBackend>()> makeBackend);
    ShortcutRecorder* recorder(N name) const { return m_page->recorders().at(int(name)); }

    std::unique_ptr<SettingPageDriver> m_driver;
    SettingKeyboardShortcutView* m_page = nullptr;
};

SettingKeyboardShortcutView*
TestSettingKeyboardShortcuts::launch(std::shared_ptr<GlobalShortcutBackend> backend)
{
    if (!backend)
        return launchWith({});
    return launchWith([backend] { return backend; });
}

SettingKeyboardShortcutView*
TestSettingKeyboardShortcuts::launchWith(std::function<std::shared_ptr<GlobalShortcutBackend>()> makeBackend)
{
    m_driver = std::make_unique<SettingPageDriver>([makeBackend](AppFixture& f) {
        if (makeBackend)
            f.globalShortcutBackend = [makeBackend] { return QtFuture::makeReadyFuture(makeBackend()); };
    });
    QWidget* frame = m_driver->open(PreferenceMenu::KeyboardShortcut);
    m_page = frame ? frame->findChild<SettingKeyboardShortcutView*>() : nullptr;
    return m_page;
}

void TestSettingKeyboardShortcuts::firstLaunchRows_data()
{
    QTest::addColumn<N>("name");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("field");
    const auto row = [](N name, QStringList texts, const char* field) {
        QTest::newRow(qPrintable(toString(name))) << name << texts << QString::fromLatin1(field);
    };
    row(N::showKairu, {u"Show or hide the timer window"_qs}, "Ctrl+Alt+Super+=");
    row(N::showLog, {u"Open the report"_qs}, "Ctrl+Alt+Super+A");
    row(N::startSession, {u"Start a session"_qs, u"Starts at once, without an intention"_qs},
        "Ctrl+Alt+Super+S");
    row(N::startLastSession,
        {u"Start the last session again"_qs, u"With the intention and category of your last session"_qs},
        "Ctrl+Alt+Super+K");
    row(N::pauseSession, {u"Pause or resume the session"_qs, u"Works while a session runs"_qs},
        "Ctrl+Alt+Super+P");
    row(N::abandonSession, {u"Abandon the session or break"_qs, u"The time so far is not recorded"_qs},
        "Ctrl+Alt+Super+X");
    row(N::finishSession, {u"Finish the session or break"_qs, u"The time so far is recorded"_qs},
        "Ctrl+Alt+Super+F");
    row(N::repeatSession, {u"Repeat the session"_qs}, "Ctrl+Alt+Super+E");
    row(N::breakSession, {u"Take a break"_qs, u"The time so far is recorded"_qs}, "Ctrl+Alt+Super+B");
    row(N::toggleBackgroundSound, {u"Switch the background sound on or off"_qs}, "Ctrl+Alt+Super+`");
    row(N::decrementBy5, {u"Five minutes less"_qs}, "Ctrl+Alt+Super+,");
    row(N::incrementBy5, {u"Five minutes more"_qs}, "Ctrl+Alt+Super+.");
    row(N::toggleMiniPlayerWindow, {u"Switch the mini player window"_qs}, "Ctrl+Alt+Super+J");
}

// A first launch stores each default and shows it in Linux key names, row by row in the names' order.
void TestSettingKeyboardShortcuts::firstLaunchRows()
{
    QFETCH(N, name);
    QFETCH(QStringList, texts);
    QFETCH(QString, field);
    QVERIFY(launch(std::make_shared<FakeShortcutBackend>()));
    QCOMPARE(m_page->recorders().size(), 13);
    ShortcutRecorder* shown = recorder(name);
    QVERIFY(shown->model().name() == name);
    QWidget* row = shown->parentWidget();
    while (row && !qobject_cast<SettingAnyItem*>(row))
        row = row->parentWidget();
    QVERIFY(row);
    QStringList shownTexts = textsOf(row);
    shownTexts.sort();
    texts.sort();
    QCOMPARE(shownTexts, texts);
    QCOMPARE(shown->fieldText(), field);
    QCOMPARE(shown->messageText(), QString());
    QVERIFY(stored(name).startsWith(u"Meta+Ctrl+Alt+"_qs));
}

void TestSettingKeyboardShortcuts::recording_data()
{
    QTest::addColumn<QList<Press>>("presses");
    // Combinations another application holds.
    QTest::addColumn<QList<QKeyCombination>>("heldElsewhere");
    QTest::addColumn<bool>("stillRecording");
    QTest::addColumn<QString>("storedAfter");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("message");
    const QString pause = u"Meta+Ctrl+Alt+P"_qs;
    const QString pauseShown = u"Ctrl+Alt+Super+P"_qs;
    QTest::newRow("new combination") << QList<Press>{{Qt::Key_F8, Qt::ControlModifier | Qt::ShiftModifier}}
                                     << QList<QKeyCombination>{} << false << u"Ctrl+Shift+F8"_qs
                                     << u"Ctrl+Shift+F8"_qs << QString();
    QTest::newRow("modifier first, then the key")
        << QList<Press>{{Qt::Key_Control, Qt::ControlModifier},
                        {Qt::Key_Y, Qt::ControlModifier | Qt::MetaModifier}}
        << QList<QKeyCombination>{} << false << u"Meta+Ctrl+Y"_qs << u"Ctrl+Super+Y"_qs << QString();
    QTest::newRow("function key alone") << QList<Press>{{Qt::Key_F9}} << QList<QKeyCombination>{} << false
                                        << u"F9"_qs << u"F9"_qs << QString();
    QTest::newRow("escape cancels") << QList<Press>{{Qt::Key_Escape}} << QList<QKeyCombination>{} << false
                                    << pause << pauseShown << QString();
    QTest::newRow("backspace clears") << QList<Press>{{Qt::Key_Backspace}} << QList<QKeyCombination>{}
                                      << false << QString() << u"Click to record"_qs << QString();
    QTest::newRow("a letter alone is not taken")
        << QList<Press>{{Qt::Key_Q}} << QList<QKeyCombination>{} << true << pause << u"Press the keys…"_qs
        << u"Use Ctrl, Alt or Super with the key, or a function key."_qs;
    QTest::newRow("another name's combination")
        << QList<Press>{{Qt::Key_S, Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier}}
        << QList<QKeyCombination>{} << false << pause << pauseShown
        << u"Ctrl+Alt+Super+S is already set for “Start a session”."_qs;
    QTest::newRow("held by another application")
        << QList<Press>{{Qt::Key_F7, Qt::ControlModifier | Qt::ShiftModifier}}
        << QList<QKeyCombination>{QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_F7)}
        << false << pause << pauseShown << u"Ctrl+Shift+F7 is held by another application."_qs;
}

// A click on the field listens (no shortcut acts meanwhile) and the next keys decide: a combination is
// stored and bound, Escape keeps the old one, Backspace clears it; a refusal keeps the old one and says why.
void TestSettingKeyboardShortcuts::recording()
{
    QFETCH(QList<Press>, presses);
    QFETCH(QList<QKeyCombination>, heldElsewhere);
    QFETCH(bool, stillRecording);
    QFETCH(QString, storedAfter);
    QFETCH(QString, field);
    QFETCH(QString, message);
    auto backend = std::make_shared<FakeShortcutBackend>();
    backend->heldElsewhere = heldElsewhere;
    QVERIFY(launch(backend));
    ShortcutRecorder* shown = recorder(N::pauseSession);
    QVERIFY(m_driver->click(shown, shown->fieldRect().center()));
    QVERIFY(shown->model().isRecording());
    QVERIFY(backend->suspended);
    QCOMPARE(shown->fieldText(), u"Press the keys…"_qs);
    for (const Press& press : presses)
        QTest::keyClick(m_driver->window().windowHandle(), press.key, press.modifiers);
    SettingPageDriver::settle();
    QCOMPARE(shown->model().isRecording(), stillRecording);
    QCOMPARE(backend->suspended, stillRecording);
    QCOMPARE(stored(N::pauseSession), storedAfter);
    QCOMPARE(shown->fieldText(), field);
    QCOMPARE(shown->messageText(), message);
    // What the backend binds is what is stored; the other names keep theirs.
    const GlobalShortcut bound = backend->binds.last().at(int(N::pauseSession));
    QCOMPARE(bound.trigger.has_value(), !storedAfter.isEmpty());
    QCOMPARE(backend->binds.last().at(int(N::startSession)).trigger,
             std::optional(defaultCombination(N::startSession)));
    // The recorder lets go of the keyboard when the user clicks elsewhere.
    if (stillRecording) {
        QVERIFY(m_driver->click(recorder(N::showLog)->parentWidget()));
        QVERIFY(!shown->model().isRecording());
        QVERIFY(!backend->suspended);
    }
}

void TestSettingKeyboardShortcuts::newBackendOnTheSameDefaults_data()
{
    QTest::addColumn<bool>("clear");
    QTest::addColumn<QString>("storedAfter");
    QTest::addColumn<QString>("field");
    QTest::newRow("cleared stays cleared") << true << QString() << u"Click to record"_qs;
    QTest::newRow("nothing stored: the default") << false << u"Meta+Ctrl+Alt+A"_qs << u"Ctrl+Alt+Super+A"_qs;
}

// The mark of a cleared combination is kept in the defaults: a new backend over the same defaults (as after
// a restart) binds nothing for it, while a name with nothing stored gets its default again.
void TestSettingKeyboardShortcuts::newBackendOnTheSameDefaults()
{
    QFETCH(bool, clear);
    QFETCH(QString, storedAfter);
    QFETCH(QString, field);
    QList<std::shared_ptr<FakeShortcutBackend>> backends;
    QVERIFY(launchWith([&backends] {
        backends << std::make_shared<FakeShortcutBackend>();
        return backends.last();
    }));
    if (clear) {
        QVERIFY(m_driver->click(recorder(N::showLog), recorder(N::showLog)->fieldRect().center()));
        QTest::keyClick(m_driver->window().windowHandle(), Qt::Key_Backspace);
    } else {
        QVERIFY(Defaults::standard()->removeObject(toString(N::showLog)));
    }
    m_driver->app().startKeyboardShortcuts(std::make_shared<NullWindowManager>());
    SettingPageDriver::settle();
    QCOMPARE(backends.size(), 2);
    QCOMPARE(backends.last()->binds.size(), 1);
    QCOMPARE(backends.last()->binds.last().at(int(N::showLog)).trigger.has_value(), !clear);
    QCOMPARE(stored(N::showLog), storedAfter);
    QCOMPARE(recorder(N::showLog)->fieldText(), field);
}

void TestSettingKeyboardShortcuts::otherBackends_data()
{
    QTest::addColumn<std::optional<GlobalShortcutBackendKind>>("kind");
    QTest::addColumn<bool>("configurable");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("message");
    // The portal keeps its own; without a backend the app keeps the default for a later one.
    QTest::addColumn<QString>("storedAfter");
    QTest::newRow("portal with its dialog") << std::optional(GlobalShortcutBackendKind::portal) << true
                                            << u"Ctrl+Alt+Super+S"_qs << QString() << u"(nothing)"_qs;
    QTest::newRow("portal without a dialog")
        << std::optional(GlobalShortcutBackendKind::portal) << false << u"Ctrl+Alt+Super+S"_qs
        << u"Change it in your desktop’s keyboard settings."_qs << u"(nothing)"_qs;
    QTest::newRow("no backend")
        << std::optional<GlobalShortcutBackendKind>() << false << u"Ctrl+Alt+Super+S"_qs
        << u"System-wide shortcuts need the desktop's shortcut portal or an X11 session; this desktop offers "
           u"neither."_qs
        << u"Meta+Ctrl+Alt+S"_qs;
}

// Where the desktop keeps the combinations the row shows the desktop's and a way to its settings; with no
// backend it says why; neither records.
void TestSettingKeyboardShortcuts::otherBackends()
{
    QFETCH(std::optional<GlobalShortcutBackendKind>, kind);
    QFETCH(bool, configurable);
    QFETCH(QString, field);
    QFETCH(QString, message);
    QFETCH(QString, storedAfter);
    std::shared_ptr<FakeShortcutBackend> backend;
    if (kind) {
        backend = std::make_shared<FakeShortcutBackend>(*kind);
        backend->configurable = configurable;
    }
    QVERIFY(launch(backend));
    ShortcutRecorder* shown = recorder(N::startSession);
    QCOMPARE(shown->fieldText(), field);
    QCOMPARE(shown->messageText(), message);
    QCOMPARE(shown->configureButton()->isVisible(), configurable);
    QVERIFY(m_driver->click(shown, shown->fieldRect().center()));
    QVERIFY(!shown->model().isRecording());
    if (configurable) {
        QVERIFY(m_driver->click(shown->configureButton()));
        QCOMPARE(backend->configureCalls, 1);
    }
    QCOMPARE(stored(N::startSession), storedAfter);
}

void TestSettingKeyboardShortcuts::reference_data()
{
    QTest::addColumn<int>("group");
    // The group's title and subtitle, then each row's title with its caps.
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("caps");
    QTest::newRow("general")
        << 1
        << QStringList{u"General"_qs,
                       u"Session"_qs,
                       u"Report"_qs,
                       u"More"_qs,
                       u"Next sidebar item"_qs,
                       u"Previous sidebar item"_qs,
                       u"Ctrl+1 opens the first page of the sidebar, Ctrl+2 the second, and so on."_qs}
        << QStringList{u"Ctrl 1"_qs, u"Ctrl 2"_qs, u"Ctrl 3++"_qs, u"Ctrl Alt Super ↓"_qs,
                       u"Ctrl Alt Super ↑"_qs};
    QTest::newRow("intention") << 3 << QStringList() << QStringList{u"@ + GENE..."_qs, u"+ 40M"_qs};
    QTest::newRow("session") << 6 << QStringList()
                             << QStringList{u"Ctrl Shift P"_qs, u"Ctrl Shift P"_qs, u"Ctrl Shift B"_qs,
                                            u"Ctrl Shift F"_qs, u"Ctrl Shift E"_qs, u"Ctrl Shift X"_qs,
                                            u"Ctrl Shift M"_qs};
    QTest::newRow("break") << 7 << QStringList()
                           << QStringList{u"Ctrl Return ↩"_qs, u"Ctrl Shift F"_qs, u"Ctrl Shift X"_qs,
                                          u"Ctrl Shift M"_qs};
}

// The seven groups of the reference follow the recorders, text only, with this desktop's key names.
void TestSettingKeyboardShortcuts::reference()
{
    QFETCH(int, group);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, caps);
    QVERIFY(launch(std::make_shared<FakeShortcutBackend>()));
    const QList<SettingGroup*> groups = m_page->findChildren<SettingGroup*>(Qt::FindDirectChildrenOnly);
    QCOMPARE(groups.size(), 8);
    SettingGroup* shown = groups.at(group);
    if (!texts.isEmpty()) {
        QStringList shownTexts = textsOf(shown);
        shownTexts.sort();
        texts.sort();
        QCOMPARE(shownTexts, texts);
    }
    QStringList shownCaps;
    for (const KeyboardShortcutDescription* row : shown->findChildren<KeyboardShortcutDescription*>()) {
        QStringList keys;
        for (const KeyboardShortcutKeyView* key : row->keys())
            keys << key->variant().id();
        shownCaps << keys.join(u' ');
    }
    QCOMPARE(shownCaps, caps);
}

void TestSettingKeyboardShortcuts::screenshots()
{
    QVERIFY(launch(std::make_shared<FakeShortcutBackend>()));
    saveScreenshots(m_driver->window(), u"settings-KeyboardShortcut"_qs);
    QVERIFY(m_driver->click(recorder(N::pauseSession), recorder(N::pauseSession)->fieldRect().center()));
    QTest::keyClick(m_driver->window().windowHandle(), Qt::Key_S,
                    Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    SettingPageDriver::settle();
    saveScreenshots(m_driver->window(), u"settings-KeyboardShortcut-refused"_qs);
}

int main(int argc, char** argv)
{
    useOffscreenScreens({QRect(0, 0, 1440, 900)});
    installTranslations(keptGuiApplication(argc, argv));
    TestSettingKeyboardShortcuts test;
    return QTest::qExec(&test, argc, argv);
}
#include "test_settingkeyboardshortcuts.moc"
