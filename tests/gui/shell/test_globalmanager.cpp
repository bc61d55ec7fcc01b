#include "ShellTest.h"
#include "app/model/Localization.h"
#include "gui/shell/GlobalManager.h"

#include <QAction>
#include <QUndoStack>

using namespace kairu;

namespace {

// The registry over the history of a main window (none when made without), recording the toasts it shows
// and the edits its steps run.
struct Registry
{
    explicit Registry(bool withWindow = true)
    {
        if (withWindow)
            window = std::make_unique<QUndoStack>();
    }

    std::unique_ptr<QUndoStack> window;
    QList<ToastMessage> toasts;
    QStringList edits;
    GlobalManager manager{[this] { return window.get(); },
                          [this](ToastMessage toast) { toasts.append(std::move(toast)); }};

    void registerEdit(const QString& name)
    {
        manager.registerUndo([this, name] { edits << u"undo "_qs + name; },
                             [this, name] { edits << u"redo "_qs + name; });
    }
    // Ends the current turn of the event loop.
    static void nextTurn() { QCoreApplication::processEvents(); }
};

} // namespace

class TestGlobalManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void beforeTheWindowNothingIsRegistered()
    {
        Registry registry(false);
        registry.registerEdit(QStringLiteral("A"));
        registry.manager.reset();
        QVERIFY(registry.toasts.isEmpty());

        registry.window = std::make_unique<QUndoStack>();
        registry.nextTurn();
        QVERIFY(!registry.window->canUndo());
        QVERIFY(registry.edits.isEmpty());
    }

    // Registering shows the toast; each undo and each redo runs the edit and shows it once more.
    void undoRedoUndoRunTheEditAndToastEachTime()
    {
        Registry registry;
        registry.registerEdit(QStringLiteral("A"));
        QVERIFY(registry.edits.isEmpty()); // the caller has applied it already
        QCOMPARE(registry.toasts.size(), 1);
        registry.nextTurn();

        registry.window->undo();
        QCOMPARE(registry.toasts.size(), 2);
        registry.window->redo();
        QCOMPARE(registry.toasts.size(), 3);
        registry.window->undo();
        QCOMPARE(registry.toasts.size(), 4);
        QCOMPARE(registry.edits, (QStringList{u"undo A"_qs, u"redo A"_qs, u"undo A"_qs}));
        for (const ToastMessage& toast : registry.toasts) {
            QCOMPARE(toast.title, std::optional<QString>(undoString()));
            QCOMPARE(toast.message, QStringLiteral("$updated"));
        }
    }

    void editsOfOneTurnAreOneStep()
    {
        Registry registry;
        registry.registerEdit(QStringLiteral("A"));
        registry.registerEdit(QStringLiteral("B"));
        registry.nextTurn();
        registry.registerEdit(QStringLiteral("C"));
        QCOMPARE(registry.window->count(), 2);

        registry.window->undo();
        registry.window->undo();
        QCOMPARE(registry.edits, (QStringList{u"undo C"_qs, u"undo B"_qs, u"undo A"_qs}));
        QCOMPARE(registry.toasts.size(), 3 + 2);
        registry.window->redo();
        QCOMPARE(registry.edits.mid(3), (QStringList{u"redo A"_qs, u"redo B"_qs}));
    }

    // An undo ends the step: an edit after it in the same turn is a new step, and there is nothing to redo.
    void editAfterAnUndoInTheSameTurnIsANewStep()
    {
        Registry registry;
        registry.registerEdit(QStringLiteral("A"));
        registry.window->undo();
        registry.registerEdit(QStringLiteral("B"));
        QCOMPARE(registry.window->count(), 1);
        QVERIFY(!registry.window->canRedo());
        registry.window->undo();
        QCOMPARE(registry.edits, (QStringList{u"undo A"_qs, u"undo B"_qs}));
    }

    void resetLeavesNothingToUndoOrRedo()
    {
        Registry registry;
        registry.registerEdit(QStringLiteral("A"));
        registry.nextTurn();
        registry.registerEdit(QStringLiteral("B"));
        registry.nextTurn();
        registry.window->undo();
        registry.registerEdit(QStringLiteral("C"));
        registry.manager.reset();
        QVERIFY(!registry.window->canUndo());
        QVERIFY(!registry.window->canRedo());

        // An edit in the turn of the reset is a step of its own.
        registry.registerEdit(QStringLiteral("D"));
        QCOMPARE(registry.window->count(), 1);
        registry.window->undo();
        QCOMPARE(registry.edits, (QStringList{u"undo B"_qs, u"undo D"_qs}));
    }

    // The toast's button looks the history up when pressed.
    void toastButtonUndoesLikeTheUndoCommand()
    {
        Registry registry;
        registry.registerEdit(QStringLiteral("A"));
        const std::function<void()> undoButton = registry.toasts.first().action;
        QVERIFY(undoButton);
        undoButton();
        QCOMPARE(registry.edits, QStringList{u"undo A"_qs});
        QVERIFY(registry.window->canRedo());

        registry.window.reset();
        undoButton(); // no window any more: nothing happens
        QCOMPARE(registry.edits.size(), 1);
    }

    void editMenuCommandsFollowTheHistory()
    {
        Registry registry(false);
        QObject menu;
        QAction* undo = registry.manager.createUndoAction(&menu);
        QAction* redo = registry.manager.createRedoAction(&menu);
        QCOMPARE(undo->text(), localizedString(QStringLiteral("$undo_action")));
        QCOMPARE(undo->shortcuts(), QKeySequence::keyBindings(QKeySequence::Undo));
        QVERIFY(!undo->isEnabled());
        undo->trigger(); // nothing to act on yet

        registry.window = std::make_unique<QUndoStack>();
        registry.registerEdit(QStringLiteral("A"));
        QVERIFY(undo->isEnabled());
        QVERIFY(!redo->isEnabled());
        undo->trigger();
        QCOMPARE(registry.edits, QStringList{u"undo A"_qs});
        QVERIFY(!undo->isEnabled());
        QVERIFY(redo->isEnabled());
        redo->trigger();
        QCOMPARE(registry.edits.last(), u"redo A"_qs);
        registry.manager.reset();
        QVERIFY(!undo->isEnabled());
        QVERIFY(!redo->isEnabled());
    }
};

KAIRU_SHELL_TEST_MAIN(TestGlobalManager)
#include "test_globalmanager.moc"
