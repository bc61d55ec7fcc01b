#include "app/design/Palette.h"
#include "app/model/Localization.h"
#include "gui/design/FocusAwareTextField.h"
#include "gui/design/NativeTextField.h"
#include "platform/time/Clock.h"
#include "platform/ui/ShortcutRouter.h"
#include "platform/ui/Sync.h"
#include "platform/ui/Theme.h"
#include "viewtest/ViewTest.h"

#include "ViewFixtures.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <chrono>

using namespace kairu;
using namespace std::chrono_literals;
using ui::Appearance;

namespace {

// Notes the key presses that reach the widget it watches, passed up from a child that left them.
class KeyCatcher final : public QObject
{
public:
    QList<int> keys;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
            keys << static_cast<QKeyEvent*>(event)->key();
        return false;
    }
};

// A window with the field over an owner's text, a second field to Tab to, and shortcuts on Return, Up,
// Down and Escape that note the keys that reach them.
struct FieldWindow
{
    // `initial` is the owner's text when the field is made.
    explicit FieldWindow(NativeTextField::Params params = {}, const QString& initial = {})
    {
        text = initial;
        params.text = ui::Binding<QString>::to(text);
        params.tfInstance = ui::Binding<QPointer<QLineEdit>>::to(tfInstance);
        if (!params.keydownHandler)
            params.keydownHandler = std::make_shared<KeydownHandler>();
        handler = params.keydownHandler;
        auto* column = new QVBoxLayout(&window);
        field = new NativeTextField(scheduler, std::move(params), &window);
        column->addWidget(field);
        next = new QLineEdit(&window);
        column->addWidget(next);
        auto* shortcuts = new QPushButton(QStringLiteral("shortcuts"), &window);
        column->addWidget(shortcuts);
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Up, Qt::Key_Down, Qt::Key_Escape})
            ui::ShortcutRouter::shared().add(
                {.owner = shortcuts, .chord = {key, {}}, .action = [this, key] { routed << key; }});
        ui::ShortcutRouter::shared().add({.owner = shortcuts,
                                          .chord = {Qt::Key_Up, Qt::ControlModifier},
                                          .action = [this] { routed << Qt::Key_Up; }});
        window.resize(240, 120);
        window.installEventFilter(&reachedWindow);
    }

    // Focus starts in the second field.
    bool showActive()
    {
        next->setFocus();
        return test::showActive(window);
    }

    QLineEdit* lineEdit() const { return field->textField(); }

    QString text;
    QPointer<QLineEdit> tfInstance;
    QList<int> routed;
    KeyCatcher reachedWindow; // keys the field left, passed up to the window
    ManualClock clock;
    ManualScheduler scheduler{clock};
    std::shared_ptr<KeydownHandler> handler;
    QWidget window;
    NativeTextField* field;
    QLineEdit* next;
};

} // namespace

class TestNativeTextField : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        initViewTests();
        QVERIFY(installTranslations(*QCoreApplication::instance()));
    }
    void keys_data();
    void keys();
    void defaultHandlerConsumesNothing();
    void quickEditsReportExactPairs();
    void ownerTextComesIn();
    void longTextOpensAtItsStart_data();
    void longTextOpensAtItsStart();
    void focusAndBlur();
    void focusRequestFindsTheFieldFocused();
    void tfInstanceFollowsTheField();
    void alignment_data();
    void alignment();
    void screenshots_data() { test::addAppearanceRows(); }
    void screenshots();
};

void TestNativeTextField::keys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("answer");    // what the owner's callback returns
    QTest::addColumn<QString>("called"); // the callback and its argument, empty when none ran
    QTest::addColumn<bool>("consumed");
    const Qt::KeyboardModifiers none;
    // The text is "abc" with the caret at its end.
    QTest::newRow("Return, handled") << int(Qt::Key_Return) << none << true << "enter abc" << true;
    QTest::newRow("Return, passed on") << int(Qt::Key_Return) << none << false << "enter abc" << false;
    QTest::newRow("keypad Enter, handled")
        << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << true << "enter abc" << true;
    QTest::newRow("Up, handled") << int(Qt::Key_Up) << none << true << "up" << true;
    QTest::newRow("Up, passed on") << int(Qt::Key_Up) << none << false << "up" << false;
    QTest::newRow("Down, handled") << int(Qt::Key_Down) << none << true << "down" << true;
    QTest::newRow("Down, passed on") << int(Qt::Key_Down) << none << false << "down" << false;
    QTest::newRow("Escape, handled") << int(Qt::Key_Escape) << none << true << "escape" << true;
    QTest::newRow("Escape, passed on") << int(Qt::Key_Escape) << none << false << "escape" << false;
    QTest::newRow("Tab, handled") << int(Qt::Key_Tab) << none << true << "tab" << true;
    QTest::newRow("Tab, passed on") << int(Qt::Key_Tab) << none << false << "tab" << false;
    QTest::newRow("Backspace, handled") << int(Qt::Key_Backspace) << none << true << "backspace c" << true;
    QTest::newRow("Backspace, passed on")
        << int(Qt::Key_Backspace) << none << false << "backspace c" << false;
    // Not commands: the owner never hears them.
    QTest::newRow("Shift-Tab") << int(Qt::Key_Backtab) << Qt::KeyboardModifiers(Qt::ShiftModifier) << true
                               << "" << false;
    QTest::newRow("Shift-Return") << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ShiftModifier) << true
                                  << "" << false;
    QTest::newRow("Ctrl-Up") << int(Qt::Key_Up) << Qt::KeyboardModifiers(Qt::ControlModifier) << true << ""
                             << false;
}

void TestNativeTextField::keys()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, answer);
    QFETCH(QString, called);
    QFETCH(bool, consumed);

    QStringList calls;
    const auto note = [&](const QString& call) {
        return [&, call] {
            calls << call;
            return answer;
        };
    };
    const auto noteText = [&](const QString& call) {
        return [&, call](const QString& argument) {
            calls << call + ' ' + argument;
            return answer;
        };
    };
    auto handler = std::make_shared<KeydownHandler>(noteText("enter"), note("tab"), note("up"), note("down"),
                                                    note("escape"), noteText("backspace"));
    FieldWindow w({.keydownHandler = handler});
    w.text = QStringLiteral("abc");
    ui::scheduleSync(w.field);
    QVERIFY(w.showActive());
    w.lineEdit()->setFocus();
    ui::flush();
    QVERIFY(w.lineEdit()->hasFocus());
    QCOMPARE(w.lineEdit()->text(), QStringLiteral("abc"));
    // A Return the field handles itself is seen here.
    int returnPressed = 0;
    connect(w.lineEdit(), &QLineEdit::returnPressed, w.field, [&] { ++returnPressed; });

    QTest::keyClick(w.lineEdit(), Qt::Key(key), modifiers);

    QCOMPARE(calls, called.isEmpty() ? QStringList() : QStringList{called});
    // Passed on, the key goes on as in any text input: the field's editing, the focus chain, or up to the
    // window. Of the app's shortcuts only Escape hears it, as a text input hands that on.
    const bool routed = !w.routed.isEmpty();
    const bool focusMoved = !w.lineEdit()->hasFocus();
    const bool edited = w.lineEdit()->text() != QLatin1String("abc");
    const bool passedUp = !w.reachedWindow.keys.isEmpty();
    const bool reachedSomething = routed || focusMoved || edited || returnPressed > 0 || passedUp;
    QCOMPARE(reachedSomething, !consumed);
    QCOMPARE(routed, !consumed && key == Qt::Key_Escape);
    if (key == Qt::Key_Backspace && !consumed)
        QCOMPARE(w.text, QStringLiteral("ab"));
}

void TestNativeTextField::defaultHandlerConsumesNothing()
{
    FieldWindow w;
    w.text = QStringLiteral("ab");
    ui::scheduleSync(w.field);
    QVERIFY(w.showActive());
    w.lineEdit()->setFocus();
    ui::flush();
    int returnPressed = 0;
    QObject::connect(w.lineEdit(), &QLineEdit::returnPressed, w.field, [&] { ++returnPressed; });
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Up, Qt::Key_Down, Qt::Key_Escape})
        QTest::keyClick(w.lineEdit(), key);
    // Each goes on as in any text input; only Escape is one the app's shortcuts hear.
    QCOMPARE(returnPressed, 1);
    QVERIFY(w.reachedWindow.keys.contains(Qt::Key_Up) && w.reachedWindow.keys.contains(Qt::Key_Down));
    QCOMPARE(w.routed, QList<int>{Qt::Key_Escape});
    QTest::keyClick(w.lineEdit(), Qt::Key_Backspace);
    QCOMPARE(w.text, QStringLiteral("a"));
    QTest::keyClick(w.lineEdit(), Qt::Key_Tab);
    QVERIFY(w.next->hasFocus());
}

void TestNativeTextField::quickEditsReportExactPairs()
{
    QList<QStringList> reports;
    FieldWindow* window = nullptr;
    NativeTextField::Params params;
    params.onTextChange = [&](const QString& previous, const QString& current) {
        // Told before the binding takes the new text.
        reports << QStringList{previous, current, window->text};
    };
    FieldWindow w(std::move(params));
    window = &w;
    QVERIFY(w.showActive());
    w.lineEdit()->setFocus();
    // Three keys in one go, nothing deferred in between: each report has its own pair.
    QTest::keyClicks(w.lineEdit(), QStringLiteral("ab"));
    QTest::keyClick(w.lineEdit(), Qt::Key_Backspace);
    QCOMPARE(reports, (QList<QStringList>{{"", "a", ""}, {"a", "ab", "a"}, {"ab", "a", "ab"}}));
    QCOMPARE(w.text, QStringLiteral("a"));

    // The owner's own change is no edit.
    w.text = QStringLiteral("xyz");
    ui::scheduleSync(w.field);
    ui::flush();
    QCOMPARE(w.lineEdit()->text(), QStringLiteral("xyz"));
    QCOMPARE(reports.size(), 3);
    QTest::keyClick(w.lineEdit(), Qt::Key_Backspace);
    QCOMPARE(reports.last(), (QStringList{"xyz", "xy", "xyz"}));
}

void TestNativeTextField::ownerTextComesIn()
{
    FieldWindow w;
    QVERIFY(w.showActive());
    w.lineEdit()->setFocus();
    QTest::keyClicks(w.lineEdit(), QStringLiteral("abc"));
    w.lineEdit()->setCursorPosition(1);
    // A sync with the same text keeps the caret and the undo history.
    ui::scheduleSync(w.field);
    ui::flush();
    QCOMPARE(w.lineEdit()->cursorPosition(), 1);
    QVERIFY(w.lineEdit()->isUndoAvailable());
    w.text = QStringLiteral("new");
    ui::scheduleSync(w.field);
    ui::flush();
    QCOMPARE(w.lineEdit()->text(), QStringLiteral("new"));
}

// A text a little or much longer than the field, given while the user is elsewhere, shows from its first
// letter; entering the field puts the caret back at its end for typing.
void TestNativeTextField::longTextOpensAtItsStart_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("atCreation");
    const QString longer = QStringLiteral("Write the quarterly report for the board and the team");
    QTest::newRow("when made") << longer << true;
    QTest::newRow("given later") << longer << false;
    QTest::newRow("much longer, given later") << longer.repeated(4) << false;
}

void TestNativeTextField::longTextOpensAtItsStart()
{
    QFETCH(QString, text);
    QFETCH(bool, atCreation);
    const auto w = std::make_unique<FieldWindow>(NativeTextField::Params{}, atCreation ? text : QString());
    w->text = text;
    QVERIFY(w->showActive());
    ui::scheduleSync(w->field);
    ui::flush();
    QCOMPARE(w->lineEdit()->text(), text);
    QVERIFY(w->lineEdit()->fontMetrics().horizontalAdvance(text) > w->lineEdit()->width());
    QCOMPARE(w->lineEdit()->cursorPosition(), 0);
    // The caret, at the first letter, lies at the field's left, so the letter is in sight.
    QVERIFY(w->lineEdit()->inputMethodQuery(Qt::ImCursorRectangle).toRect().left() < 10);
    saveScreenshot(w->window, u"long-text"_qs);

    // Entered other than by a click, typing goes on at the end; a text given meanwhile leaves the caret at
    // its end too.
    w->lineEdit()->setFocus();
    QVERIFY(w->lineEdit()->hasFocus());
    QCOMPARE(w->lineEdit()->cursorPosition(), text.size());
    w->text = text + u" now"_qs;
    ui::scheduleSync(w->field);
    ui::flush();
    QCOMPARE(w->lineEdit()->cursorPosition(), w->lineEdit()->text().size());
}

void TestNativeTextField::focusAndBlur()
{
    QStringList log;
    NativeTextField::Params params;
    params.makeFirstResponder = true;
    params.onFocus = [&] { log << "focus"; };
    params.onBlur = [&](const QString& text) { log << "blur " + text; };
    FieldWindow w(std::move(params));
    QVERIFY(w.showActive());
    ui::flush();
    QVERIFY(w.next->hasFocus());
    QVERIFY(log.isEmpty());

    w.scheduler.advance(99ms);
    QVERIFY(!w.lineEdit()->hasFocus());
    w.scheduler.advance(1ms);
    QVERIFY(w.lineEdit()->hasFocus());
    // Told at once, before editing starts.
    QCOMPARE(log, QStringList{"focus"});

    // The first edit begins editing: told again, one turn later.
    QTest::keyClicks(w.lineEdit(), QStringLiteral("hi"));
    QCOMPARE(log, QStringList{"focus"});
    ui::flush();
    QCOMPARE(log, (QStringList{"focus", "focus"}));

    w.next->setFocus();
    QCOMPARE(log.size(), 2);
    // The text as it is when the report runs.
    w.tfInstance->setText(QStringLiteral("later"));
    ui::flush();
    QCOMPARE(log, (QStringList{"focus", "focus", "blur later"}));
}

void TestNativeTextField::focusRequestFindsTheFieldFocused()
{
    int focused = 0;
    NativeTextField::Params params;
    params.makeFirstResponder = true;
    params.onFocus = [&] { ++focused; };
    FieldWindow w(std::move(params));
    QVERIFY(w.showActive());
    w.lineEdit()->setFocus();
    QCOMPARE(focused, 1);
    w.scheduler.advance(100ms);
    ui::flush();
    QCOMPARE(focused, 1);
    QCOMPARE(w.scheduler.pendingCount(), 0);
}

void TestNativeTextField::tfInstanceFollowsTheField()
{
    FieldWindow w;
    QVERIFY(w.tfInstance.isNull());
    ui::flush();
    QCOMPARE(w.tfInstance.data(), w.lineEdit());
    delete w.field;
    QVERIFY(w.tfInstance.isNull());
}

void TestNativeTextField::alignment_data()
{
    QTest::addColumn<ui::TextAlignment>("alignment");
    QTest::addColumn<bool>("right");
    QTest::newRow("leading: left") << ui::TextAlignment::leading << false;
    QTest::newRow("centre: right, not centred") << ui::TextAlignment::center << true;
    QTest::newRow("trailing: right") << ui::TextAlignment::trailing << true;
}

void TestNativeTextField::alignment()
{
    QFETCH(ui::TextAlignment, alignment);
    QFETCH(bool, right);
    ManualClock clock;
    ManualScheduler scheduler(clock);
    QString text = QStringLiteral("WWW");
    auto* field =
        new NativeTextField(scheduler, {.text = ui::Binding<QString>::to(text), .textAlignment = alignment});
    field->setFixedWidth(200);
    test::Backdrop backdrop(field, 0);
    const QImage image = grabView(backdrop, Appearance::light);
    const QColor ink = ui::color(DSBlack(), &backdrop);
    const int height = backdrop.height();
    QCOMPARE(findColor(image, QRect(0, 0, 60, height), ink, 40).has_value(), !right);
    QCOMPARE(findColor(image, QRect(140, 0, 60, height), ink, 40).has_value(), right);
    QVERIFY(!findColor(image, QRect(70, 0, 60, height), ink, 40));
}

void TestNativeTextField::screenshots()
{
    QFETCH(Appearance, appearance);
    ManualClock clock;
    ManualScheduler scheduler(clock);
    QString empty;
    QString typed = QStringLiteral("Write the report");
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* placeholder = new NativeTextField(scheduler, {.text = ui::Binding<QString>::to(empty),
                                                        .placeholder = QStringLiteral("$whats_your_focus")});
    auto* withText = new NativeTextField(scheduler, {.text = ui::Binding<QString>::to(typed)});
    layout->addWidget(placeholder);
    layout->addWidget(withText);
    column->setFixedWidth(240);
    test::Backdrop backdrop(column);
    const QImage image = grabView(backdrop, appearance);
    saveScreenshot(backdrop, QStringLiteral("placeholder-and-text"));
    const QRect first(placeholder->mapTo(&backdrop, QPoint()), placeholder->size());
    const QRect second(withText->mapTo(&backdrop, QPoint()), withText->size());
    QVERIFY(findColor(image, first, backdrop.palette().color(QPalette::PlaceholderText), 30));
    QVERIFY(findColor(image, second, ui::color(DSBlack(), &backdrop), 30));
    // No frame and no background of the field's own.
    QCOMPARE(checkPixels(image, {{"behind the field", first.topLeft() + QPoint(1, 1),
                                  ui::color(DSBackground(), &backdrop)}}),
             QString());
}

QTEST_MAIN(TestNativeTextField)
#include "test_nativetextfield.moc"
