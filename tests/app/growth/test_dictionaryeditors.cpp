/*
 * Checks the two editors that show a stored dictionary as JSON text and write edited text back,
 * one for feature flags and one for experiments. makeEditor and storageKey pick the editor and its
 * key, so the same load and save tests run over both through the DictionaryEditorViewModel
 * interface. Those tests set and read the stored bytes directly in UserDefaults, which keeps the
 * check independent of the repository. The last two tests use the flag editor's own methods to
 * show that a save reaches a FeatureFlagManager and that a refused write is reported.
 */
#include "app/growth/ExperimentManager.h"
#include "app/growth/ExperimentManagerViewModel.h"
#include "app/growth/FeatureFlagManager.h"
#include "app/growth/FeatureFlagManagerViewModel.h"
#include "platform/defaults/UserDefaults.h"

#include <QDir>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>

using namespace kairu;

namespace {

using Dictionary = DictionaryEditorViewModel::Dictionary;

const QString kFlagsLoaded =
    u"Feature flags loaded successfully. Restart the app to refresh the features."_qs;
const QString kFlagsSaved = u"Feature flags saved successfully. Restart the app to refresh the features."_qs;
// save() also compares against this text to decide which rows must raise the error flag.
const QString kInvalid = u"Error: Invalid JSON format"_qs;

// One of the two editors over a repository of the test's domain.
enum class Editor { flags, experiments };

std::unique_ptr<DictionaryEditorViewModel> makeEditor(Editor editor,
                                                      const std::shared_ptr<UserDefaults>& defaults)
{
    if (editor == Editor::flags)
        return std::make_unique<FeatureFlagManagerViewModel>(
            FeatureFlagManager::featureFlagRepository(defaults));
    return std::make_unique<ExperimentManagerViewModel>(ExperimentManager::experimentRepository(defaults));
}

QString storageKey(Editor editor)
{
    return editor == Editor::flags ? FeatureFlagManager::storageKey : ExperimentManager::storageKey;
}

} // namespace

Q_DECLARE_METATYPE(Editor)

// The developer editors show the stored map as indented JSON and store back only an object of texts.
class TestDictionaryEditors : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::shared_ptr<UserDefaults> m_defaults;

private Q_SLOTS:
    void init()
    {
        // Each test and data row gets a file of its own, so rows start with an empty store. The
        // row "flags, texts" of load uses load-flags,_texts.json; a test without rows has an empty
        // tag, as in savedFlagIsSeenAtOnce-.json.
        m_defaults = std::make_shared<UserDefaults>(
            m_dir.filePath(QString::fromLatin1(QTest::currentTestFunction()) + u'-' +
                           QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_') + u".json"));
    }

    void load_data()
    {
        QTest::addColumn<Editor>("editor");
        QTest::addColumn<QByteArray>("stored"); // empty: the key is absent
        QTest::addColumn<Dictionary>("shown");
        QTest::addColumn<QString>("message");
        const QString experimentsLoaded = u"Experiments loaded successfully"_qs;
        QTest::newRow("flags, nothing stored")
            << Editor::flags << QByteArray() << Dictionary() << kFlagsLoaded;
        QTest::newRow("experiments, nothing stored")
            << Editor::experiments << QByteArray() << Dictionary() << experimentsLoaded;
        QTest::newRow("flags, texts")
            << Editor::flags << QByteArray(R"({"intention_list":"true","ä b":"x"})")
            << Dictionary{{u"intention_list"_qs, u"true"_qs}, {u"ä b"_qs, u"x"_qs}} << kFlagsLoaded;
        QTest::newRow("experiments, texts")
            << Editor::experiments << QByteArray(R"({"TimerOnlyUserToCustomSettingsOctober2024":"Default"})")
            << Dictionary{{u"TimerOnlyUserToCustomSettingsOctober2024"_qs, u"Default"_qs}}
            << experimentsLoaded;
        // One value that is no text makes the whole map show as empty. Loading still reports
        // success, and load() checks that the stored bytes are left alone.
        QTest::newRow("flags, a Boolean stored")
            << Editor::flags << QByteArray(R"({"intention_list":true})") << Dictionary() << kFlagsLoaded;
        // The bytes ff and fe never occur in UTF-8, so the data cannot be read as JSON text; the
        // result is again an empty map without an error.
        QTest::newRow("flags, invalid UTF-8 stored")
            << Editor::flags << QByteArray("{\"intention_list\":\"tr\xff\xfe\"}") << Dictionary()
            << kFlagsLoaded;
    }

    void load()
    {
        QFETCH(Editor, editor);
        QFETCH(QByteArray, stored);
        QFETCH(Dictionary, shown);
        QFETCH(QString, message);
        if (!stored.isEmpty())
            m_defaults->setData(storageKey(editor), stored);
        const auto model = makeEditor(editor, m_defaults);
        QVERIFY(model->text().isEmpty());
        QVERIFY(model->statusMessage().isEmpty());
        // Text from before the load must be replaced, even when nothing is stored.
        model->setText(u"left over"_qs);
        QSignalSpy errorSpy(model.get(), &DictionaryEditorViewModel::isErrorChanged);
        model->load();
        // Parsed before comparing, so the check does not depend on key order or spacing; the next
        // one looks at the indent, which an empty map has no entry line to show.
        QCOMPARE(DictionaryEditorViewModel::parseDictionary(model->text()), std::optional(shown));
        QVERIFY2(model->text().contains(u"\n    \""_qs) || shown.isEmpty(),
                 qPrintable(model->text())); // indented
        QCOMPARE(model->statusMessage(), message);
        QVERIFY(!model->isError());
        QCOMPARE(errorSpy.size(), 1);
        // Loading must not write: an absent key stays absent, and unreadable data keeps its exact
        // bytes.
        QCOMPARE(m_defaults->dataForKey(storageKey(editor)),
                 stored.isEmpty() ? std::nullopt : std::optional(stored));
    }

    void save_data()
    {
        QTest::addColumn<Editor>("editor");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QByteArray>("storedAfter"); // the stored data before was {"old":"entry"}
        const QByteArray before = R"({"old":"entry"})";
        QTest::newRow("flags, empty object") << Editor::flags << u"{}"_qs << kFlagsSaved << QByteArray("{}");
        // The old entry is gone afterwards, so a save replaces and does not merge. The stored form
        // is compact with sorted keys: Beta comes before intention_list although it was typed
        // second.
        QTest::newRow("flags, texts replace the store whole")
            << Editor::flags << u"{\n  \"intention_list\" : \"true\",\n  \"Beta\": \"x\"\n}"_qs << kFlagsSaved
            << QByteArray(R"({"Beta":"x","intention_list":"true"})");
        QTest::newRow("experiments, texts")
            << Editor::experiments << u"{\"TimerOnlyUserToCustomSettingsOctober2024\":\"FullGuidance\"}"_qs
            << u"Experiments saved successfully"_qs
            << QByteArray(R"({"TimerOnlyUserToCustomSettingsOctober2024":"FullGuidance"})");
        // From here on the rows are refused: the message is kInvalid and the stored bytes stay as
        // they were. Some, such as the array and the bare text, are valid JSON but not an object
        // of texts.
        QTest::newRow("a Boolean value")
            << Editor::flags << u"{\"intention_list\": true}"_qs << kInvalid << before;
        QTest::newRow("a number value") << Editor::experiments << u"{\"a\": 1}"_qs << kInvalid << before;
        QTest::newRow("a nested object")
            << Editor::flags << u"{\"a\": {\"b\": \"c\"}}"_qs << kInvalid << before;
        QTest::newRow("an array of texts")
            << Editor::experiments << u"[\"a\", \"b\"]"_qs << kInvalid << before;
        QTest::newRow("a bare text") << Editor::flags << u"\"intention_list\""_qs << kInvalid << before;
        QTest::newRow("not JSON") << Editor::flags << u"{intention_list: \"true\"}"_qs << kInvalid << before;
        QTest::newRow("empty text") << Editor::experiments << QString() << kInvalid << before;
        // A QString can hold half a surrogate pair, but UTF-8 has no form for it, so the text
        // could not be stored as typed.
        QTest::newRow("a lone surrogate, no UTF-8 form")
            << Editor::flags << (u"{\"a\":\""_qs + QChar(0xD800) + u"\"}"_qs) << kInvalid << before;
    }

    void save()
    {
        QFETCH(Editor, editor);
        QFETCH(QString, text);
        QFETCH(QString, message);
        QFETCH(QByteArray, storedAfter);
        m_defaults->setData(storageKey(editor), QByteArray(R"({"old":"entry"})"));
        const auto model = makeEditor(editor, m_defaults);
        model->setText(text);
        model->save();
        QCOMPARE(model->statusMessage(), message);
        QCOMPARE(model->isError(), message == kInvalid);
        QCOMPARE(model->text(), text); // as typed, never reformatted
        QCOMPARE(m_defaults->dataForKey(storageKey(editor)), std::optional(storedAfter));
    }

    // The flag editor's save counts at the next question, without a restart.
    void savedFlagIsSeenAtOnce()
    {
        // Manager and editor share this one repository, so the manager's next read finds what the
        // editor saved.
        const auto repository = FeatureFlagManager::featureFlagRepository(m_defaults);
        const FeatureFlagManager manager(repository);
        FeatureFlagManagerViewModel editor(repository);
        editor.loadFeatureFlags();
        QVERIFY(!manager.isTodoEnabled());
        editor.setFeatureFlagString(u"{\"intention_list\":\"true\"}"_qs);
        editor.saveFeatureFlags();
        QVERIFY(manager.isTodoEnabled());
        editor.loadFeatureFlags();
        QCOMPARE(DictionaryEditorViewModel::parseDictionary(editor.featureFlagString()),
                 std::optional(Dictionary{{u"intention_list"_qs, u"true"_qs}}));
    }

    // A store that refuses the write says so in red and keeps the text, instead of claiming it saved.
    void refusedSaveShowsTheReason()
    {
        const QString file = m_dir.filePath(u"refusing.json"_qs);
        // A directory now occupies the lock file's path, so opening it as a file for writing fails
        // whatever the user's permissions are.
        QVERIFY(QDir().mkpath(file + u".lock"_qs)); // the domain's lock file cannot be opened
        const auto refusing = std::make_shared<UserDefaults>(file);
        FeatureFlagManagerViewModel editor(FeatureFlagManager::featureFlagRepository(refusing));
        const QString typed = u"{\"intention_list\":\"true\"}"_qs;
        editor.setFeatureFlagString(typed);
        // Must be set before the save; the test also fails if the expected warning does not come.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"lock file cannot be opened"_qs));
        editor.saveFeatureFlags();
        QCOMPARE(editor.statusMessage(),
                 u"Error: featureFlag not saved: the defaults file cannot be written"_qs);
        QVERIFY(editor.isError());
        QCOMPARE(editor.featureFlagString(), typed);
        // A new manager over the same repository still reads the flag as off, so the refused value
        // was not kept in memory either.
        QVERIFY(!FeatureFlagManager(editor.featureFlagRepository()).isTodoEnabled());
    }
};

QTEST_GUILESS_MAIN(TestDictionaryEditors)
#include "test_dictionaryeditors.moc"
