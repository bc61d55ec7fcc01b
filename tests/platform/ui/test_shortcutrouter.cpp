/*
 * Checks which binding added to ShortcutRouter::shared() runs for a key, and when the key goes on
 * to the focused widget instead. A test registers widgets as owners, gets its window active,
 * clicks a key, and compares what the actions noted with what the focused widget or the window
 * did. Windows and KeyLog keep both records for the routing tests; the others cover dialogs,
 * action shortcuts, menus, transitions and text inputs. The router is shared by the whole process,
 * so a test's bindings have to stop counting once their owners are destroyed at its end.
 */
#include "platform/ui/OverlayHost.h"
#include "platform/ui/ShortcutRouter.h"
#include "platform/ui/SlotFixture.h"
#include "platform/ui/Transaction.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

using namespace kairu;
using namespace kairu::ui;
using namespace std::chrono_literals;

namespace {

// The focus widget of a window: notes the keys that reach it.
class KeyLog final : public QWidget
{
public:
    explicit KeyLog(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::StrongFocus); }
    QList<int> keys;

protected:
    // Does not call the base class, which would ignore the event and pass it to the parent: a
    // logged key ends here.
    void keyPressEvent(QKeyEvent* event) override { keys << event->key(); }
};

bool showActive(QWidget& window)
{
    window.show();
    window.activateWindow();
    // activateWindow() only asks the window system, so wait for the answer; false means that it
    // did not come in time.
    return QTest::qWaitForWindowActive(&window);
}

// Two windows, the first active with a key log in focus; bindings are Escape on push buttons that log their
// names when they run.
struct Windows
{
    // The actions made in bind() capture `this`, so the object must not be copied or moved.
    Windows()
    {
        main.resize(240, 160);
        other.resize(240, 160);
        log = new KeyLog(&main);
        log->resize(main.size());
    }

    bool show()
    {
        // The second window goes first, so that activating main afterwards leaves main as the
        // active one.
        other.show();
        if (!showActive(main))
            return false;
        log->setFocus();
        // Callers verify this result: without focus in the log, an empty list of keys would prove
        // nothing.
        return log->hasFocus();
    }

    QWidget* place(const QString& where)
    {
        if (where == QLatin1String("overlay"))
            return OverlayHost::of(&main)->layer(OverlayHost::overlayZ);
        if (where == QLatin1String("toast"))
            return OverlayHost::of(&main)->layer(OverlayHost::toastZ);
        if (where == QLatin1String("other"))
            return &other;
        // Where "content" ends up, and any other name that is not listed above.
        return &main;
    }

    // "where[:state]": content, overlay, toast or other; states hidden (shown on the hierarchy: no),
    // hide (hidden widget), off (its condition holds), gone (deleted), disabled (widget disabled).
    void bind(const QString& binding, KeyChord chord = {Qt::Key_Escape, {}})
    {
        const QStringList parts = binding.split(QLatin1Char(':'));
        // Without a colon there is no second part, and value() gives an empty string instead of
        // failing.
        const QString state = parts.value(1);
        // Numbers follow the order of binding and are used up by hidden and deleted owners too, so
        // a name is the position in the row's list: in content, overlay:gone the content is "0".
        const QString name = QString::number(count++);
        auto* button = new QPushButton(name, place(parts[0]));
        button->setGeometry(10, 10, 60, 30);
        // A child added to a window that is already on screen stays hidden until it is shown, and
        // some tests bind after show().
        button->show();
        // The name is captured by value because the button may be gone before the key comes. "off"
        // and "hidden" are part of the binding itself.
        ShortcutRouter::shared().add({.owner = button,
                                      .chord = chord,
                                      .action = [this, name] { ran << name; },
                                      .disabled = [off = state == QLatin1String("off")] { return off; },
                                      .shown = state != QLatin1String("hidden")});
        // These three change the widget only after it is registered, so they show that the router
        // goes by the owner's state at the time of the key and not at the time of add().
        if (state == QLatin1String("hide"))
            button->hide();
        else if (state == QLatin1String("gone"))
            delete button;
        else if (state == QLatin1String("disabled"))
            button->setEnabled(false);
    }

    QWidget main;
    QWidget other;
    KeyLog* log;
    QStringList ran;
    int count = 0;
};

} // namespace

class TestShortcutRouter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void routing_data();
    void routing();
    void dialogsDoNotPreemptABinding_data();
    void dialogsDoNotPreemptABinding();
    void winsOverActionShortcut();
    void popupTakesKeysForItself();
    void widgetLeavingByTransitionDoesNotCount();
    void actionRemovingItsBinding();
    void hiddenOwnerCannotBeSeenClickedOrFocused();
    void textInputsKeepTheirKeys_data();
    void textInputsKeepTheirKeys();
};

void TestShortcutRouter::routing_data()
{
    QTest::addColumn<QStringList>("bindings");
    QTest::addColumn<QString>("expected"); // the binding that runs; empty: the key goes on to the window
    QTest::newRow("one binding") << QStringList{"content"} << "0";
    QTest::newRow("equal in one layer: the later") << QStringList{"content", "content"} << "1";
    // Registration order decides only within one layer. Here the content is the later one, but the
    // overlay lies above it and wins.
    QTest::newRow("equal in two layers: the upper, though earlier")
        << QStringList{"overlay", "content"} << "0";
    QTest::newRow("toasts above overlays") << QStringList{"toast", "overlay", "content"} << "0";
    QTest::newRow("in an inactive window only") << QStringList{"other"} << "";
    QTest::newRow("the active window's, though earlier") << QStringList{"content", "other"} << "0";
    QTest::newRow("hidden shortcut owner counts") << QStringList{"content:hidden"} << "0";
    QTest::newRow("hidden shortcut owner on an upper layer")
        << QStringList{"content", "overlay:hidden"} << "1";
    QTest::newRow("hidden widget does not count") << QStringList{"content", "content:hide"} << "0";
    // The overlay would win by its layer, but its condition holds, so the search goes on to the
    // content instead of ending there.
    QTest::newRow("condition on: the next match runs") << QStringList{"content", "overlay:off"} << "0";
    QTest::newRow("condition on and no other: the key goes on") << QStringList{"content:off"} << "";
    QTest::newRow("owner gone") << QStringList{"content", "overlay:gone"} << "0";
    QTest::newRow("only owner gone: the key goes on") << QStringList{"content:gone"} << "";
    QTest::newRow("disabled owner") << QStringList{"content", "overlay:disabled"} << "0";
    QTest::newRow("none") << QStringList{} << "";
}

void TestShortcutRouter::routing()
{
    QFETCH(QStringList, bindings);
    QFETCH(QString, expected);
    Windows w;
    for (const QString& binding : bindings)
        w.bind(binding);
    QVERIFY(w.show());

    QTest::keyClick(w.log, Qt::Key_Escape);

    // One of the two records stays empty: either the expected action ran and the log saw nothing,
    // or nothing ran and the log got the Escape. A key that did both would fail.
    QCOMPARE(w.ran, expected.isEmpty() ? QStringList() : QStringList{expected});
    QCOMPARE(w.log->keys, expected.isEmpty() ? QList<int>{Qt::Key_Escape} : QList<int>{});
}

void TestShortcutRouter::dialogsDoNotPreemptABinding_data()
{
    QTest::addColumn<bool>("messageBox");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("bound");
    QTest::newRow("dialog, Escape bound") << false << int(Qt::Key_Escape) << true;
    QTest::newRow("dialog, Escape not bound: rejects") << false << int(Qt::Key_Escape) << false;
    QTest::newRow("message box, Escape bound") << true << int(Qt::Key_Escape) << true;
    QTest::newRow("message box, Return bound") << true << int(Qt::Key_Return) << true;
    QTest::newRow("message box, Return not bound: default button") << true << int(Qt::Key_Return) << false;
}

void TestShortcutRouter::dialogsDoNotPreemptABinding()
{
    QFETCH(bool, messageBox);
    QFETCH(int, key);
    QFETCH(bool, bound);
    std::unique_ptr<QDialog> dialog;
    if (messageBox) {
        auto box =
            std::make_unique<QMessageBox>(QMessageBox::Question, QStringLiteral("Title"),
                                          QStringLiteral("Text"), QMessageBox::Ok | QMessageBox::Cancel);
        // Return needs a default button to press; the row without a binding depends on it.
        box->setDefaultButton(QMessageBox::Ok);
        dialog = std::move(box);
    } else {
        dialog = std::make_unique<QDialog>();
        new QPushButton(QStringLiteral("Default"), dialog.get());
    }
    int ran = 0;
    if (bound) {
        // Made before the dialog opens, so it is shown along with it.
        auto* hidden = new QPushButton(dialog.get());
        ShortcutRouter::shared().add(
            {.owner = hidden, .chord = {Qt::Key(key), {}}, .action = [&ran] { ++ran; }, .shown = false});
    }
    // Returns at once, where exec() would block in its own event loop before the key could be
    // sent.
    dialog->open();
    QVERIFY(showActive(*dialog));

    QTest::keyClick(dialog.get(), Qt::Key(key));

    QCOMPARE(ran, bound ? 1 : 0);
    // With a binding the dialog must stay open, because the key never reached it. Without one its
    // own handling closes it: Escape rejects, and Return presses the default button.
    QCOMPARE(dialog->isVisible(), bound);
}

void TestShortcutRouter::winsOverActionShortcut()
{
    Windows w;
    int triggered = 0;
    auto* action = new QAction(&w.main);
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    w.main.addAction(action);
    connect(action, &QAction::triggered, [&triggered] { ++triggered; });
    QVERIFY(w.show());

    QTest::keyClick(w.log, Qt::Key_Comma, Qt::ControlModifier);
    QCOMPARE(triggered, 1); // no binding: the action's shortcut works as usual

    w.bind(QStringLiteral("content"), {Qt::Key_Comma, Qt::ControlModifier});
    QTest::keyClick(w.log, Qt::Key_Comma, Qt::ControlModifier);
    // Still 1 from the first press: the second ran the binding and did not trigger the action as
    // well.
    QCOMPARE(triggered, 1);
    QCOMPARE(w.ran, QStringList{"0"});
}

void TestShortcutRouter::popupTakesKeysForItself()
{
    Windows w;
    w.bind(QStringLiteral("content"));
    QVERIFY(w.show());
    // Declared after `w` and so destroyed before it. The other way round, main would delete its
    // child menu, which lives on the stack.
    QMenu menu(&w.main);
    menu.addAction(QStringLiteral("Item"));
    menu.popup(w.main.mapToGlobal(QPoint(20, 20)));
    QVERIFY(QTest::qWaitForWindowExposed(&menu));

    QTest::keyClick(&menu, Qt::Key_Escape);

    QVERIFY(w.ran.isEmpty()); // the main window's binding waits while the menu is open
    QTRY_VERIFY(!menu.isVisible());
}

// A widget that a transition is removing is gone for the keyboard, though its picture is still on screen.
void TestShortcutRouter::widgetLeavingByTransitionDoesNotCount()
{
    test::SlotFixture f;
    QStringList ran;
    // Makes slot content whose button brings its own Escape binding. The key both identifies the
    // content and is what the action notes.
    auto content = [&ran](const QString& key) {
        return TransitionSlot::Content{.key = key,
                                       .build =
                                           [&ran, key] {
                                               auto button = std::make_unique<QPushButton>(key);
                                               ShortcutRouter::shared().add(
                                                   {.owner = button.get(),
                                                    .chord = {Qt::Key_Escape, {}},
                                                    .action = [&ran, key] { ran << key; }});
                                               return std::unique_ptr<QWidget>(std::move(button));
                                           },
                                       .onInsert = {},
                                       .onRemove = {}};
    };
    auto* log = new KeyLog(&f.window);
    // Puts the log beneath its siblings; it is there for the keyboard only.
    log->lower();
    f.slot->setContent(content(QStringLiteral("first")));
    QVERIFY(showActive(f.window));
    log->setFocus();
    // The animated change is what keeps the first button alive as a leaving widget while the empty
    // one takes its place.
    Transaction::withAnimation(Anim::linear(0.4), [&] {
        f.slot->setContent({.key = QStringLiteral("empty"),
                            .build = [] { return std::make_unique<QWidget>(); },
                            .onInsert = {},
                            .onRemove = {}});
    });
    // Makes sure the first button is still on its way out; had it been deleted already, the checks
    // below would pass for the wrong reason.
    QCOMPARE(f.slot->leaving().size(), 1);

    QTest::keyClick(log, Qt::Key_Escape);
    QVERIFY(ran.isEmpty());
    QCOMPARE(log->keys, QList<int>{Qt::Key_Escape});

    f.slot->setContent(content(QStringLiteral("second")));
    QTest::keyClick(log, Qt::Key_Escape);
    // Only the new content answers, and the first one's binding does not come back with it.
    QCOMPARE(ran, QStringList{"second"});
}

// A sheet's Escape closes it: the binding's owner goes while its own action runs.
void TestShortcutRouter::actionRemovingItsBinding()
{
    Windows w;
    auto* sheet = new QPushButton(&w.main);
    sheet->show();
    int closed = 0;
    ShortcutRouter::shared().add({.owner = sheet, .chord = {Qt::Key_Escape, {}}, .action = [&] {
                                      ++closed;
                                      // The last step of the action, so nothing in it touches the
                                      // sheet after it is gone.
                                      delete sheet;
                                  }});
    QVERIFY(w.show());
    QTest::keyClick(w.log, Qt::Key_Escape);
    // The second press finds no binding and reaches the log, which is why one close and one logged
    // Escape are expected from two presses.
    QTest::keyClick(w.log, Qt::Key_Escape);
    QCOMPARE(closed, 1);
    QCOMPARE(w.log->keys, QList<int>{Qt::Key_Escape});
}

void TestShortcutRouter::hiddenOwnerCannotBeSeenClickedOrFocused()
{
    QWidget window;
    window.resize(100, 60);
    auto* under = new QPushButton(&window);
    under->setGeometry(0, 0, 100, 60);
    // Same size as `under` and created later, so it lies on top and would normally take the click.
    auto* hidden = new QPushButton(&window);
    hidden->setGeometry(0, 0, 100, 60);
    // Set on purpose before add(), so that NoFocus further down can only come from the
    // registration.
    hidden->setFocusPolicy(Qt::StrongFocus);
    int clicks = 0;
    connect(hidden, &QPushButton::clicked, [&clicks] { ++clicks; });
    ShortcutRouter::shared().add({.owner = hidden,
                                  .chord = {Qt::Key_Escape, {}},
                                  .action = [hidden] { activate(hidden); },
                                  .shown = false});
    QVERIFY(showActive(window));

    QCOMPARE(hidden->focusPolicy(), Qt::NoFocus);
    QVERIFY(hidden->isVisible()); // still in the shown tree, with its place
    QCOMPARE(window.childAt(50, 30), under);
    // Sent to the window handle, so the toolkit picks the widget under the point; a click sent to
    // a widget directly would skip that choice.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(50, 30));
    QCOMPARE(clicks, 0);
    QTest::keyClick(&window, Qt::Key_Escape);
    // The owner is out of reach for mouse and focus, yet its action still clicks it through
    // activate().
    QCOMPARE(clicks, 1);
}

// The focused widget decides: whatever takes typing keeps Space, whatever does not leaves it to a binding.
void TestShortcutRouter::textInputsKeepTheirKeys_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("bindingRuns");
    QTest::newRow("line edit") << "line edit" << false;
    // Read-only inputs take no typing, so they count with the push button: the binding gets Space.
    QTest::newRow("read-only line edit") << "read-only line edit" << true;
    QTest::newRow("text edit") << "text edit" << false;
    QTest::newRow("read-only text edit") << "read-only text edit" << true;
    QTest::newRow("spin box") << "spin box" << false;
    QTest::newRow("editable combo box") << "editable combo box" << false;
    // A focused push button normally reacts to Space itself; the binding goes first.
    QTest::newRow("push button") << "push button" << true;
}

void TestShortcutRouter::textInputsKeepTheirKeys()
{
    QFETCH(QString, focus);
    QFETCH(bool, bindingRuns);
    Windows w;
    w.bind(QStringLiteral("content"), {Qt::Key_Space, {}});
    QWidget* focused = nullptr;
    // The ending picks the widget and the beginning its read-only state, so one branch serves both
    // rows of a kind.
    if (focus.endsWith(u"line edit")) {
        auto* edit = new QLineEdit(&w.main);
        edit->setReadOnly(focus.startsWith(u"read-only"));
        focused = edit;
    } else if (focus.endsWith(u"text edit")) {
        auto* edit = new QPlainTextEdit(&w.main);
        edit->setReadOnly(focus.startsWith(u"read-only"));
        focused = edit;
    } else if (focus == u"spin box") {
        focused = new QSpinBox(&w.main);
    } else if (focus == u"editable combo box") {
        auto* box = new QComboBox(&w.main);
        box->setEditable(true);
        focused = box;
    } else {
        focused = new QPushButton(&w.main);
    }
    focused->setFocusPolicy(Qt::StrongFocus);
    // Clear of the binding's button, which ends at x = 70.
    focused->setGeometry(80, 60, 120, 30);
    QVERIFY(w.show());
    // After show(), which gives the focus to the log.
    focused->setFocus();
    // A compound widget such as a spin box may pass the focus to an editor inside it. Either is
    // accepted, and the key goes to whichever widget really has the focus.
    QVERIFY(focused->hasFocus() || focused->isAncestorOf(QApplication::focusWidget()));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);

    QCOMPARE(w.ran, bindingRuns ? QStringList{"0"} : QStringList{});
}

QTEST_MAIN(TestShortcutRouter)
#include "test_shortcutrouter.moc"
