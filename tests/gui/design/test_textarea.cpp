/*
 * Drives a TextArea through its key handling, text binding, undo history, placeholder and focus.
 * Most tests build a window with the area between two line edits and bind it to a string they can
 * read and change. Typing reaches that string directly, whereas a change made to the string from
 * outside needs ui::scheduleSync, and ui::flush carries out the pending update. Delays run on a
 * manual clock, so tests step time exactly instead of waiting.
 */
#include "app/design/Palette.h"
#include "app/model/Localization.h"
#include "gui/design/TextArea.h"
#include "platform/time/Clock.h"
#include "platform/ui/Sync.h"
#include "platform/ui/Theme.h"
#include "viewtest/ViewTest.h"

#include "ViewFixtures.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <chrono>

using namespace kairu;
using namespace std::chrono_literals;
using ui::Appearance;

namespace {

// A window with a field before the area and one after it; the area is bound to `text`.
struct AreaWindow
{
    explicit AreaWindow(TextArea::Params params = {})
    {
        // Replaces whatever binding the caller put into the parameters, so `text` is the string
        // the area edits.
        params.text = ui::Binding<QString>::to(text);
        auto* column = new QVBoxLayout(&window);
        // Qt's default Tab order follows the order of creation, which makes `after` the next stop
        // behind the area and `before` the previous one.
        before = new QLineEdit(&window);
        column->addWidget(before);
        area = new TextArea(scheduler, std::move(params), &window);
        column->addWidget(area);
        after = new QLineEdit(&window);
        column->addWidget(after);
        window.resize(260, 220);
    }

    // A widget has keyboard focus only while its window is active, so tests that check focus or
    // type call this first.
    bool showActive() { return test::showActive(window); }

    PlaceholderTextView* view() const { return area->textView(); }

    QString text;
    ManualClock clock;
    ManualScheduler scheduler{clock};
    QWidget window;
    QLineEdit* before;
    TextArea* area;
    QLineEdit* after;
};

} // namespace

class TestTextArea : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        initViewTests();
        QVERIFY(installTranslations(*QCoreApplication::instance()));
    }
    void tabMovesForward_data();
    void tabMovesForward();
    void updatesReplaceOnlyADifferentText();
    void removalForgetsUndo();
    void placeholder_data();
    void placeholder();
    void autoFocusPutsTheCaretAtTheEnd_data();
    void autoFocusPutsTheCaretAtTheEnd();
    void focusReportsComeNextTurn();
    void screenshots_data() { test::addAppearanceRows(); }
    void screenshots();
};

void TestTextArea::tabMovesForward_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    // Both rows expect the field after the area. Shift-Tab would ordinarily go back to the one
    // before.
    QTest::newRow("Tab") << int(Qt::Key_Tab) << Qt::KeyboardModifiers();
    QTest::newRow("Shift-Tab, forward too")
        << int(Qt::Key_Backtab) << Qt::KeyboardModifiers(Qt::ShiftModifier);
}

void TestTextArea::tabMovesForward()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    AreaWindow w;
    QVERIFY(w.showActive());
    w.view()->setFocus();
    QTest::keyClicks(w.view(), QStringLiteral("ab"));
    QTest::keyClick(w.view(), Qt::Key(key), modifiers);
    QVERIFY(w.after->hasFocus());
    // The key must move the focus without also leaving a tab character in the text.
    QCOMPARE(w.text, QStringLiteral("ab"));
}

void TestTextArea::updatesReplaceOnlyADifferentText()
{
    QStringList changes;
    // The handler captures `changes` by reference, and the area calls it while being built, so the
    // list is declared first.
    AreaWindow w({.onChange = [&](const QString& text) { changes << text; }});
    // The first update fills the area.
    QCOMPARE(changes, QStringList{""});
    QVERIFY(w.showActive());
    w.view()->setFocus();
    QTest::keyClicks(w.view(), QStringLiteral("abc"));
    // Each edit goes to the binding at once, and its update reports it.
    QCOMPARE(w.text, QStringLiteral("abc"));
    QCOMPARE(changes, (QStringList{"", "a", "ab", "abc"}));

    // The owner re-renders with the same text: nothing is reported, caret and undo stay.
    w.view()->moveCursor(QTextCursor::Start);
    ui::scheduleSync(w.area);
    ui::flush();
    QCOMPARE(changes.size(), 4);
    QCOMPARE(w.view()->textCursor().position(), 0);
    QVERIFY(w.view()->document()->isUndoAvailable());

    // The owner empties the text: the report has the text shown before the replacement.
    w.text.clear();
    ui::scheduleSync(w.area);
    ui::flush();
    QCOMPARE(changes.last(), QStringLiteral("abc"));
    QCOMPARE(w.view()->toPlainText(), QString());
    QCOMPARE(w.text, QString());

    // A new change handler is used from the next update on.
    QStringList later;
    // The area is empty by now, so typing one letter makes the whole reported text "z".
    w.area->setOnChange([&](const QString& text) { later << text; });
    QTest::keyClicks(w.view(), QStringLiteral("z"));
    QCOMPARE(later, QStringList{"z"});
}

void TestTextArea::removalForgetsUndo()
{
    AreaWindow w;
    QVERIFY(w.showActive());
    w.view()->setFocus();
    QTest::keyClicks(w.view(), QStringLiteral("notes"));
    QVERIFY(w.view()->document()->isUndoAvailable());
    // Hiding the area is enough to drop the undo history. The text itself stays, so the later
    // undo() finds nothing to take back and both the view and the bound string keep "notes".
    w.area->hide();
    QVERIFY(!w.view()->document()->isUndoAvailable());
    w.area->show();
    w.view()->undo();
    QCOMPARE(w.view()->toPlainText(), QStringLiteral("notes"));
    QCOMPARE(w.text, QStringLiteral("notes"));
}

void TestTextArea::placeholder_data()
{
    QTest::addColumn<std::optional<QString>>("placeholder");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("focused");
    QTest::addColumn<bool>("shown");
    // A translation key, which is why initTestCase installs the translations.
    const std::optional<QString> key = QStringLiteral("$whats_your_focus");
    QTest::newRow("empty") << key << "" << false << true;
    QTest::newRow("empty and focused") << key << "" << true << true;
    QTest::newRow("with text") << key << " " << false << false; // a blank: nothing of its own to see
    QTest::newRow("no placeholder key") << std::optional<QString>() << "" << false << false;
}

void TestTextArea::placeholder()
{
    QFETCH(std::optional<QString>, placeholder);
    QFETCH(QString, text);
    QFETCH(bool, focused);
    QFETCH(bool, shown);
    AreaWindow w({.placeholder = placeholder});
    w.text = text;
    // The string was changed after the area had been built, so a sync is needed to bring it into
    // the view.
    ui::scheduleSync(w.area);
    QVERIFY(w.showActive());
    if (focused)
        w.view()->setFocus();
    const QImage image = grabView(w.window, Appearance::light);
    // Read after the grab, so that the colour belongs to the light appearance just drawn.
    const QColor grey = w.view()->palette().color(QPalette::PlaceholderText);
    // The rectangle is in the view's coordinates and the image in the window's, so it is shifted
    // by the view's position in the window.
    const QRect inset = w.view()->placeholderRect().translated(w.view()->mapTo(&w.window, QPoint()));
    // The placeholder starts at its inset: nothing of it above or left of it.
    QCOMPARE(findColor(image, QRect(inset.topLeft(), QSize(80, 18)), grey, 24).has_value(), shown);
    // Two strips 4 points thick, one above the inset and one to its left, must be free of the
    // placeholder colour in every row of the table.
    QVERIFY(!findColor(image, QRect(inset.topLeft() - QPoint(4, 4), QSize(inset.width(), 4)), grey, 24));
    QVERIFY(!findColor(image, QRect(inset.topLeft() - QPoint(4, 0), QSize(4, 18)), grey, 24));
}

void TestTextArea::autoFocusPutsTheCaretAtTheEnd_data()
{
    QTest::addColumn<bool>("autoFocus");
    QTest::addColumn<int>("caret");
    QTest::newRow("auto focus: at the end") << true << 5;
    QTest::newRow("no auto focus: at the start") << false << 0;
}

void TestTextArea::autoFocusPutsTheCaretAtTheEnd()
{
    QFETCH(bool, autoFocus);
    QFETCH(int, caret);
    // The string holds its text before the area is built, which AreaWindow cannot offer, as it
    // starts out empty. It is also declared before the window, so it outlives the area.
    QString stored = QStringLiteral("hello");
    ManualClock clock;
    ManualScheduler scheduler(clock);
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* other = new QLineEdit(&window);
    column->addWidget(other);
    auto* area =
        new TextArea(scheduler, {.text = ui::Binding<QString>::to(stored), .autoFocus = autoFocus}, &window);
    column->addWidget(area);
    // Another field takes the focus first, so the area can only get it through auto focus.
    other->setFocus();
    QVERIFY(test::showActive(window));
    // The focus moves after 100 ms: at 99 ms it has not, and one more millisecond brings it. The
    // caret then stands at 5, the length of "hello"; without auto focus it stays at 0.
    scheduler.advance(99ms);
    QVERIFY(!area->textView()->hasFocus());
    scheduler.advance(1ms);
    QCOMPARE(area->textView()->hasFocus(), autoFocus);
    QCOMPARE(area->textView()->textCursor().position(), caret);
}

void TestTextArea::focusReportsComeNextTurn()
{
    QStringList log;
    bool focused = false;
    // A binding made of a getter and a setter; the setter logs each write, so its order against
    // the two callbacks can be checked.
    AreaWindow w({.isFocused = {[&] { return focused; },
                                [&](const bool& value) {
                                    focused = value;
                                    log << (value ? "isFocused" : "not focused");
                                }},
                  .onFocus = [&] { log << "focus"; },
                  .onBlur = [&] { log << "blur"; }});
    QVERIFY(w.showActive());
    w.view()->setFocus();
    // Nothing is reported from within setFocus(). The flush delivers the reports, the binding's
    // write first and then the callback, and losing the focus works the same way.
    QVERIFY(log.isEmpty());
    ui::flush();
    QCOMPARE(log, (QStringList{"isFocused", "focus"}));
    w.after->setFocus();
    QCOMPARE(log.size(), 2);
    ui::flush();
    QCOMPARE(log, (QStringList{"isFocused", "focus", "not focused", "blur"}));
}

void TestTextArea::screenshots()
{
    QFETCH(Appearance, appearance);
    ManualClock clock;
    ManualScheduler scheduler(clock);
    QString empty;
    QString notes = QStringLiteral("Outlined the chapter.\nNext: the figures.");
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* blank = new TextArea(scheduler, {.placeholder = QStringLiteral("$whats_your_focus"),
                                           .text = ui::Binding<QString>::to(empty),
                                           .backgroundColor = DSWhite()});
    auto* written = new TextArea(scheduler, {.placeholder = QStringLiteral("$whats_your_focus"),
                                             .text = ui::Binding<QString>::to(notes),
                                             .backgroundColor = DSWhite()});
    for (TextArea* area : {blank, written}) {
        area->setFixedHeight(90);
        layout->addWidget(area);
    }
    column->setFixedWidth(280);
    test::Backdrop backdrop(column);
    const QImage image = grabView(backdrop, appearance);
    saveScreenshot(backdrop, QStringLiteral("placeholder-and-notes"));
    const auto at = [&backdrop](QWidget* view, QPoint point) { return view->mapTo(&backdrop, point); };
    // A point 4 in from the corner lies before the text inset, so it shows plain background.
    // ui::color is asked after the grab, when the backdrop has its appearance.
    QCOMPARE(checkPixels(image, {{"background", at(blank, {4, 4}), ui::color(DSWhite(), &backdrop)}}),
             QString());
    // The text starts at the inset the placeholder uses: typed text does not jump.
    const QColor ink = ui::color(DSBlack(), &backdrop);
    // Ink must appear in the box that starts at (16, 12), and none in columns 0 to 14 or rows 0 to
    // 10. The wide tolerance lets softened glyph edges count as ink.
    QVERIFY(findColor(image, QRect(at(written, {16, 12}), QSize(12, 16)), ink, 60));
    QVERIFY(!findColor(image, QRect(at(written, {0, 0}), QSize(15, 90)), ink, 60));
    QVERIFY(!findColor(image, QRect(at(written, {0, 0}), QSize(200, 11)), ink, 60));
}

QTEST_MAIN(TestTextArea)
#include "test_textarea.moc"
