/*
 * Runs the same checks on two JSON dictionary editors, one for feature flags and one for
 * experiments, with the Editor value in each data row choosing the view, the storage key and the
 * file name. A run builds a UserDefaults on a file in a temporary directory, shows the view over
 * it, types into the text area and clicks the real buttons. The outcome is read from the status
 * line's text and colour and from the text area, and in the editing test also from the stored
 * bytes.
 */
#include "app/growth/ExperimentManager.h"
#include "app/growth/ExperimentManagerViewModel.h"
#include "app/growth/FeatureFlagManager.h"
#include "app/growth/FeatureFlagManagerViewModel.h"
#include "gui/growth/ExperimentManagerView.h"
#include "gui/growth/FeatureFlagManagerView.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"
#include "platform/ui/AnimationSettings.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Theme.h"
#include "viewtest/ViewTest.h"

#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace kairu;

namespace {

enum class Editor { flags, experiments };

const QColor kRed(255, 59, 48);
const QColor kGreen(52, 199, 89);

} // namespace

// addColumn and QFETCH carry an Editor through QVariant, which needs this declaration, and it has
// to stand outside any namespace.
Q_DECLARE_METATYPE(Editor)

// Both editors load the store as their text area appears, and load and save through their buttons; the status
// line is green, or red for an error.
class TestDictionaryEditorViews : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // The scheduler is built on the clock and the animator on clock, scheduler and settings, so
    // these members must stay in this order.
    ManualClock m_clock;
    ManualScheduler m_scheduler{m_clock};
    ui::FixedAnimationSettings m_settings{true};
    ui::Animator m_animator{m_clock, m_scheduler, m_settings};

    // Each name gets a file of its own, so the flags and experiments rows do not see each other's
    // stored text.
    std::shared_ptr<UserDefaults> domain(const QString& name)
    {
        return std::make_shared<UserDefaults>(m_dir.filePath(name + u".json"_qs));
    }

    // The animator is a member of the test class and so outlives the views; the view model is
    // handed over as a raw pointer and not deleted here.
    std::unique_ptr<DictionaryEditorView> makeView(Editor editor,
                                                   const std::shared_ptr<UserDefaults>& defaults)
    {
        if (editor == Editor::flags)
            return std::make_unique<FeatureFlagManagerView>(
                new FeatureFlagManagerViewModel(FeatureFlagManager::featureFlagRepository(defaults)),
                m_animator);
        return std::make_unique<ExperimentManagerView>(
            new ExperimentManagerViewModel(ExperimentManager::experimentRepository(defaults)), m_animator);
    }

    static QString storageKey(Editor editor)
    {
        return editor == Editor::flags ? FeatureFlagManager::storageKey : ExperimentManager::storageKey;
    }

    static QString name(Editor editor) { return editor == Editor::flags ? u"flags"_qs : u"experiments"_qs; }

    // Written only when KAIRU_SCREENSHOT_DIR is set.
    static void shoot(QWidget& view, const QString& state)
    {
        for (const ui::Appearance appearance : {ui::Appearance::light, ui::Appearance::dark}) {
            ui::Theme::forceAppearance(&view, appearance);
            saveScreenshot(view, state);
        }
        // Lifts the forced appearance, so the checks after a screenshot do not run in a forced
        // dark mode.
        ui::Theme::forceAppearance(&view, std::nullopt);
    }

    // Reads the palette, so it sees the colour only if the view sets it there and not through a
    // style sheet.
    static QColor statusColor(const QLabel& status) { return status.palette().color(QPalette::WindowText); }

private Q_SLOTS:
    void initTestCase() { initViewTests(); }

    void editors_data()
    {
        QTest::addColumn<Editor>("editor");
        QTest::addColumn<QString>("loaded");
        QTest::addColumn<QString>("saved");
        QTest::newRow("flags")
            << Editor::flags
            << u"Feature flags loaded successfully. Restart the app to refresh the features."_qs
            << u"Feature flags saved successfully. Restart the app to refresh the features."_qs;
        QTest::newRow("experiments") << Editor::experiments << u"Experiments loaded successfully"_qs
                                     << u"Experiments saved successfully"_qs;
    }

    // Inserted, it shows the store; typed text is saved by the button, rejected text stays in red.
    void editors()
    {
        QFETCH(Editor, editor);
        QFETCH(QString, loaded);
        QFETCH(QString, saved);
        const auto defaults = domain(name(editor));
        // Stored before the view is shown, because the editor loads as it appears.
        defaults->setData(storageKey(editor), QByteArray(R"({"stored":"entry"})"));
        const auto view = makeView(editor, defaults);
        view->resize(520, 640);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));

        QCOMPARE(view->textArea()->height(), 400);
        QVERIFY(view->textArea()->font().family().contains(u"Mono"_qs));
        // The store holds the entry without spaces, the editor shows it with one after the colon:
        // the text is laid out anew on loading.
        QVERIFY(view->textArea()->toPlainText().contains(u"\"stored\": \"entry\""_qs));
        QVERIFY(view->statusLine()->isVisible());
        QCOMPARE(view->statusLine()->text(), loaded);
        QCOMPARE(statusColor(*view->statusLine()), kGreen);
        shoot(*view, name(editor) + u"-loaded"_qs);

        view->textArea()->selectAll();
        QTest::keyClicks(view->textArea(), u"{\"typed\": true}"_qs);
        QTest::mouseClick(view->saveButton(), Qt::LeftButton);
        // The typed text is well-formed JSON, but its value is true rather than a string; the same
        // entry with "yes" is accepted below.
        QCOMPARE(view->statusLine()->text(), u"Error: Invalid JSON format"_qs);
        QCOMPARE(statusColor(*view->statusLine()), kRed);
        QCOMPARE(view->textArea()->toPlainText(), u"{\"typed\": true}"_qs);
        QCOMPARE(defaults->dataForKey(storageKey(editor)),
                 std::optional(QByteArray(R"({"stored":"entry"})")));
        shoot(*view, name(editor) + u"-rejected"_qs);

        view->textArea()->selectAll();
        QTest::keyClicks(view->textArea(), u"{\"typed\": \"yes\"}"_qs);
        QTest::mouseClick(view->saveButton(), Qt::LeftButton);
        QCOMPARE(view->statusLine()->text(), saved);
        QCOMPARE(statusColor(*view->statusLine()), kGreen);
        // Written compactly: the space typed after the colon is gone in the stored bytes.
        QCOMPARE(defaults->dataForKey(storageKey(editor)), std::optional(QByteArray(R"({"typed":"yes"})")));
        shoot(*view, name(editor) + u"-saved"_qs);

        // This text is not saved, so seeing the earlier entry again shows that the button reads
        // the store.
        view->textArea()->selectAll();
        QTest::keyClicks(view->textArea(), u"scratch"_qs);
        QTest::mouseClick(view->loadButton(), Qt::LeftButton);
        QVERIFY(view->textArea()->toPlainText().contains(u"\"typed\": \"yes\""_qs));
        QCOMPARE(view->statusLine()->text(), loaded);
    }

    void refusedSave_data()
    {
        QTest::addColumn<Editor>("editor");
        QTest::addColumn<QString>("reason");
        QTest::newRow("flags") << Editor::flags
                               << u"featureFlag not saved: the defaults file cannot be written"_qs;
        QTest::newRow("experiments")
            << Editor::experiments
            << u"experimentDictionary not saved: the defaults file cannot be written"_qs;
    }

    // A store that refuses the write: the reason in red, the text kept.
    void refusedSave()
    {
        QFETCH(Editor, editor);
        QFETCH(QString, reason);
        const QString file = m_dir.filePath(u"refusing-"_qs + name(editor) + u".json"_qs);
        // A directory under the lock file's name cannot be opened as a file, whatever rights the
        // user has; a write-protected file would not stop a test run as root.
        QVERIFY(QDir().mkpath(file + u".lock"_qs)); // the domain's lock file cannot be opened
        const auto view = makeView(editor, std::make_shared<UserDefaults>(file));
        view->resize(520, 640);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        view->textArea()->selectAll();
        QTest::keyClicks(view->textArea(), u"{\"intention_list\": \"true\"}"_qs);
        // Has to be announced before the click that triggers it; Qt Test also fails the test if
        // the message does not come.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"lock file cannot be opened"_qs));
        QTest::mouseClick(view->saveButton(), Qt::LeftButton);
        QCOMPARE(view->statusLine()->text(), u"Error: "_qs + reason);
        QCOMPARE(statusColor(*view->statusLine()), kRed);
        QCOMPARE(view->textArea()->toPlainText(), u"{\"intention_list\": \"true\"}"_qs);
        shoot(*view, name(editor) + u"-refused"_qs);
    }
};

QTEST_MAIN(TestDictionaryEditorViews)
#include "test_dictionaryeditorviews.moc"
