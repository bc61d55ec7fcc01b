/*
 * Drives the text fields with simulated keys and focus changes, then compares the bound string,
 * the callbacks and the line edit's own text. Each test binds a local QString to a field and
 * collects callbacks in a string list, so the order of events is checked along with their values.
 * The integer cases are a table: a row gives a starting text, the keys, how editing ends, and the
 * expected reports and final text. Bindings and callbacks refer to locals, so those are declared
 * ahead of the widgets that use them. The last test checks where ink falls in a rendered image.
 */
#include "app/design/Palette.h"
#include "app/model/Localization.h"
#include "gui/design/DSTextField.h"
#include "gui/design/DSTextFieldInteger.h"
#include "platform/ui/Sync.h"
#include "platform/ui/Theme.h"
#include "viewtest/ViewTest.h"

#include "ViewFixtures.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

using namespace kairu;
using ui::Appearance;

namespace {

// Typed into the focused line edit; "\b" is Backspace.
void type(QLineEdit* edit, const QStringList& keys)
{
    // The keys go in entry by entry, and Backspace is recognised only when "\b" is an entry by
    // itself; inside a longer entry it would be typed as a character.
    for (const QString& key : keys) {
        if (key == QLatin1String("\b"))
            QTest::keyClick(edit, Qt::Key_Backspace);
        else
            QTest::keyClicks(edit, key);
    }
}

} // namespace

class TestDSTextField : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // QTest runs this once before the other slots, and if a check in it fails none of them
        // run.
        initViewTests();
        QVERIFY(installTranslations(*QCoreApplication::instance()));
    }
    void editingAndCommit();
    void variantChangeReplacesTheField();
    void integerField_data();
    void integerField();
    void integerFieldIgnoresItsFirstText();
    void screenshots_data() { test::addAppearanceRows(); }
    void screenshots();
};

void TestDSTextField::editingAndCommit()
{
    // The field keeps a binding to text and callbacks that write to log. Both stand before the
    // window, so the window and its children are destroyed first.
    QString text;
    QStringList log;
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* field =
        new DSTextField({.text = ui::Binding<QString>::to(text),
                         .onEditingChanged = [&](bool editing) { log << (editing ? "begin" : "end"); },
                         .onCommit = [&] { log << "commit"; }},
                        &window);
    column->addWidget(field);
    auto* other = new QLineEdit(&window);
    column->addWidget(other);
    // A widget gets focus events only while its window is active; without this, setFocus() below
    // would start no editing.
    QVERIFY(test::showActive(window));
    field->lineEdit()->setFocus();
    QTest::keyClicks(field->lineEdit(), QStringLiteral("abc"));
    QCOMPARE(text, QStringLiteral("abc"));
    QTest::keyClick(field->lineEdit(), Qt::Key_Return);
    other->setFocus();
    // Return gives one commit and leaving the field gives one end. A second commit on leaving
    // would make the list longer and fail here.
    QCOMPARE(log, (QStringList{"begin", "commit", "end"}));
}

void TestDSTextField::variantChangeReplacesTheField()
{
    QString text = QStringLiteral("42");
    DSTextField field({.text = ui::Binding<QString>::to(text)});
    // The guarded pointer turns null when its line edit is destroyed. It is checked right after
    // setVariant() with no event loop turn between, so the old editor must be gone by then, and a
    // pointer from lineEdit() must be fetched again after a variant change.
    const QPointer<QLineEdit> before = field.lineEdit();
    // A number-pad field takes any characters, like the base one.
    field.setVariant(DSTextField::Variant::NumPad);
    QVERIFY(before.isNull());
    // The new editor takes its text from the binding, and its cursor stands at the end: typing
    // "x!" gives "42x!".
    QCOMPARE(field.lineEdit()->text(), QStringLiteral("42"));
    QTest::keyClicks(field.lineEdit(), QStringLiteral("x!"));
    QCOMPARE(text, QStringLiteral("42x!"));
}

void TestDSTextField::integerField_data()
{
    QTest::addColumn<QString>("initial"); // the text the field is shown with: not reported
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QString>("ending"); // "", "return", "blur" or "return, blur"
    // Numbers passed to the value callback and "violated" from the range callback share this one
    // list, in the order they arrive. A text that is refused gives a pair: "violated", then the
    // value used in its place.
    QTest::addColumn<QStringList>("reports");
    QTest::addColumn<QString>("finalText");
    // The range 1...120, the default 25.
    QTest::newRow("typing 1, 5, 0 and Return")
        << "" << QStringList{"1", "5", "0"} << "return"
        << QStringList{"1", "15", "violated", "120", "violated", "120", "120"} << "120";
    // 150 lies above the range, so the upper bound 120 stands in for it. Typing gives the first
    // pair and leaving the field judges 150 again for the second; one more 120 comes with the text
    // being rewritten.
    QTest::newRow("150 stays until editing ends")
        << "15" << QStringList{"0"} << "blur" << QStringList{"violated", "120", "violated", "120", "120"}
        << "120";
    // 0 lies below the range, so the lower bound 1 is reported. Editing never ends in this row, so
    // the text is still "0".
    QTest::newRow("typing 0") << "" << QStringList{"0"} << "" << QStringList{"violated", "1"} << "0";
    // "+007" reads as 7, which is in range, so nothing is violated; ending still rewrites the text
    // in its plain form, "7".
    QTest::newRow("+007") << "+00" << QStringList{"7"} << "return" << QStringList{"7", "7", "7"} << "7";
    // Without a number there is no nearer bound to take, so the default 25 is reported instead of
    // 1 or 120.
    QTest::newRow("12a: no number") << "12" << QStringList{"a"} << "return"
                                    << QStringList{"violated", "25", "violated", "25", "25"} << "25";
    // Backspace leaves an empty text, which is handled like one that is no number: the default 25.
    QTest::newRow("deleting every character")
        << "5" << QStringList{"\b"} << "blur" << QStringList{"violated", "25", "violated", "25", "25"}
        << "25";
    // Twenty nines exceed the largest qint64, about 9.2e18. The text counts as no number and gives
    // the default 25, not the upper bound 120.
    QTest::newRow("twenty nines") << QString(19, u'9') << QStringList{"9"} << ""
                                  << QStringList{"violated", "25"} << QString(20, u'9');
    // The second commit finds the rewritten text: the same value again, the text left alone.
    QTest::newRow("Return, then a click elsewhere")
        << "150" << QStringList{} << "return, blur" << QStringList{"violated", "120", "120", "120"} << "120";
}

void TestDSTextField::integerField()
{
    QFETCH(QString, initial);
    QFETCH(QStringList, typed);
    QFETCH(QString, ending);
    QFETCH(QStringList, reports);
    QFETCH(QString, finalText);

    QString text = initial;
    QStringList log;
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    DSTextFieldInteger::Params params;
    params.text = ui::Binding<QString>::to(text);
    params.integerParams = {{1, 120}, [&](qint64 value) { log << QString::number(value); }, 25};
    params.onRangeViolated = [&](const IntegerRange& range) {
        // A mismatch returns from the lambda alone, but QTest still marks the row as failed.
        QCOMPARE(range, (IntegerRange{1, 120}));
        log << "violated";
    };
    auto* field = new DSTextFieldInteger(std::move(params), &window);
    column->addWidget(field);
    auto* other = new QLineEdit(&window);
    column->addWidget(other);
    QVERIFY(test::showActive(window));
    QLineEdit* edit = field->field()->lineEdit();
    edit->setFocus();
    // The cursor goes behind the initial text with nothing selected, so "15" and a typed "0" make
    // "150" and Backspace removes the last character.
    edit->end(false);

    type(edit, typed);
    ui::flush();
    // Whatever was typed stays while editing.
    QCOMPARE(edit->text(), text);
    // "return, blur" matches this test and the next one, so both endings run, Return first. The
    // flush between them lets the rewritten text settle before focus leaves.
    if (ending.contains(QLatin1String("return"))) {
        QTest::keyClick(edit, Qt::Key_Return);
        ui::flush();
    }
    if (ending.contains(QLatin1String("blur"))) {
        other->setFocus();
        ui::flush();
    }
    QCOMPARE(log, reports);
    QCOMPARE(text, finalText);
    QCOMPARE(edit->text(), finalText);
}

void TestDSTextField::integerFieldIgnoresItsFirstText()
{
    // 500 is out of range, so a field that judged its first text would log "violated"-style values
    // here; the list must stay empty even after a flush.
    QString text = QStringLiteral("500");
    QStringList log;
    DSTextFieldInteger::Params params;
    params.text = ui::Binding<QString>::to(text);
    params.integerParams = {{1, 120}, [&](qint64 value) { log << QString::number(value); }, 25};
    DSTextFieldInteger field(std::move(params));
    ui::flush();
    QVERIFY(log.isEmpty());
    // A text set from outside is judged like a typed one.
    text = QStringLiteral("60");
    // The binding refers to a plain QString, which cannot announce a change, so the field has to
    // be told to read it again.
    ui::scheduleSync(&field);
    ui::flush();
    QCOMPARE(log, QStringList{"60"});
    QCOMPARE(field.field()->lineEdit()->text(), QStringLiteral("60"));
}

void TestDSTextField::screenshots()
{
    QFETCH(Appearance, appearance);
    QString empty;
    QString filled = QStringLiteral("25");
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* placeholder = new DSTextField(
        {.text = ui::Binding<QString>::to(empty), .placeholder = QStringLiteral("$whats_your_focus")});
    auto* value = new DSTextField({.text = ui::Binding<QString>::to(filled)});
    layout->addWidget(placeholder);
    layout->addWidget(value);
    column->setFixedWidth(200);
    test::Backdrop backdrop(column);
    const QImage image = grabView(backdrop, appearance);
    saveScreenshot(backdrop, QStringLiteral("placeholder-and-value"));
    // Right-aligned text between 12 points of room above and below.
    QCOMPARE(placeholder->height(), value->height());
    // The field is 200 wide, so this strip covers its last 40 columns and the next one the first
    // 160. Ink in the first strip and none in the second shows the text is at the right.
    const QRect right(value->mapTo(&backdrop, QPoint(value->width() - 40, 0)), QSize(40, value->height()));
    const QRect left(value->mapTo(&backdrop, QPoint(0, 0)), QSize(value->width() - 40, value->height()));
    const QColor ink = ui::color(DSBlack(), &backdrop);
    QVERIFY(findColor(image, right, ink, 40));
    QVERIFY(!findColor(image, left, ink, 40));
    QVERIFY(!findColor(image, QRect(right.topLeft(), QSize(40, 11)), ink, 40));
    QVERIFY(findColor(image,
                      QRect(placeholder->mapTo(&backdrop, QPoint(placeholder->width() - 60, 0)),
                            QSize(60, placeholder->height())),
                      backdrop.palette().color(QPalette::PlaceholderText), 30));
}

QTEST_MAIN(TestDSTextField)
#include "test_dstextfield.moc"
