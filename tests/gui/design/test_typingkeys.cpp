// Keys typed into each kind of text input, with the app's in-app keys bound beside it on the real shortcut
// router, and nothing telling those bindings that an input has the keyboard: the input edits with its keys,
// and only what it hands on reaches a binding.
#include "app/settings/AppStateFixture.h"
#include "gui/design/DSTextField.h"
#include "gui/design/DSTextFieldInteger.h"
#include "gui/design/FocusAwareTextField.h"
#include "gui/design/KeyboardShortcuts.h"
#include "gui/design/NativeTextField.h"
#include "gui/design/TextArea.h"
#include "viewtest/ViewTest.h"

#include "ViewFixtures.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace kairu;

namespace {

// A window with one input of a kind and a hidden button per in-app key that logs the key's name when it runs.
struct Typing
{
    explicit Typing(const QString& kind)
    {
        test::AppStateFixture::clearDefaults();
        AppState& appState = state.make();
        auto* column = new QVBoxLayout(&window);
        if (kind == u"native field") {
            auto* field = new NativeTextField(scheduler, {.text = ui::Binding<QString>::to(text)});
            column->addWidget(field);
            lineEdit = field->textField();
        } else if (kind == u"styled field") {
            auto* field = new DSTextField({.text = ui::Binding<QString>::to(text)});
            column->addWidget(field);
            lineEdit = field->lineEdit();
        } else if (kind == u"integer field") {
            auto* field = new DSTextFieldInteger({.text = ui::Binding<QString>::to(text)});
            column->addWidget(field);
            lineEdit = field->field()->lineEdit();
        } else {
            auto* area = new TextArea(scheduler, {.text = ui::Binding<QString>::to(text)});
            column->addWidget(area);
            textView = area->textView();
        }
        column->addWidget(new QLineEdit); // where Tab goes
        away = new QWidget;
        away->setFocusPolicy(Qt::StrongFocus);
        column->addWidget(away);
        using M = KSModifier;
        for (const M modifier : {M::KSSpace, M::KSLeft, M::KSRight, M::KSUp, M::KSDown, M::KSDelete, M::KSTab,
                                 M::KSEnter, M::KSEscape, M::KSCommandEnter}) {
            auto* button = new QPushButton(&window);
            const KSRow& row = ksRow(modifier);
            // A screen that binds them without conditions of its own, where a row lets it.
            std::optional<KSDisableList> none;
            if (row.takesDisableList)
                none = KSDisableList{};
            applyKS(modifier, button, appState, none,
                    [this, name = QString::fromLatin1(row.name)] { ran << name; });
        }
        window.resize(400, 300);
    }

    QWidget* input() const { return lineEdit ? static_cast<QWidget*>(lineEdit) : textView; }

    QString shownText() const { return lineEdit ? lineEdit->text() : textView->toPlainText(); }

    // The input holds "12" with the caret between the digits and has the keyboard.
    bool ready()
    {
        if (!test::showActive(window))
            return false;
        input()->setFocus();
        if (lineEdit) {
            lineEdit->setText(u"12"_qs);
            lineEdit->setCursorPosition(1);
        } else {
            textView->setPlainText(u"12"_qs);
            QTextCursor cursor = textView->textCursor();
            cursor.setPosition(1);
            textView->setTextCursor(cursor);
        }
        return input()->hasFocus();
    }

    test::AppStateFixture state;
    ManualClock clock;
    ManualScheduler scheduler{clock};
    QString text;
    QWidget window;
    QLineEdit* lineEdit = nullptr;
    QPlainTextEdit* textView = nullptr;
    QWidget* away = nullptr; // takes the keyboard and no typing
    QStringList ran;
};

} // namespace

class TestTypingKeys : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initViewTests(); }

    void keysWhileTyping_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("binding"); // the in-app key that runs; empty: none
        struct Key
        {
            const char* name;
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            const char* lineText;
            const char* areaText;
            const char* binding;
        };
        const Key keys[] = {
            {"Space", Qt::Key_Space, {}, "1 2", "1 2", ""},
            {"Left", Qt::Key_Left, {}, "12", "12", ""},
            {"Right", Qt::Key_Right, {}, "12", "12", ""},
            {"Up", Qt::Key_Up, {}, "12", "12", ""},
            {"Down", Qt::Key_Down, {}, "12", "12", ""},
            {"Backspace", Qt::Key_Backspace, {}, "2", "2", ""},
            {"Tab", Qt::Key_Tab, {}, "12", "12", ""},
            {"Return", Qt::Key_Return, {}, "12", "1\n2", ""},
            {"Ctrl+Left", Qt::Key_Left, Qt::ControlModifier, "12", "12", ""},
            {"Escape", Qt::Key_Escape, {}, "12", "12", "KSEscape"},
            {"Ctrl+Return", Qt::Key_Return, Qt::ControlModifier, "12", "12", "KSCommandEnter"},
        };
        for (const char* kind : {"native field", "styled field", "integer field", "text area"}) {
            const bool area = QByteArray(kind) == "text area";
            for (const Key& key : keys) {
                QTest::addRow("%s, %s", kind, key.name)
                    << QString::fromLatin1(kind) << int(key.key) << key.modifiers
                    << QString::fromLatin1(area ? key.areaText : key.lineText)
                    << QString::fromLatin1(key.binding);
            }
        }
    }

    void keysWhileTyping()
    {
        QFETCH(QString, kind);
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, text);
        QFETCH(QString, binding);
        Typing typing(kind);
        QVERIFY(typing.ready());

        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);

        QCOMPARE(typing.shownText(), text);
        QCOMPARE(typing.ran, binding.isEmpty() ? QStringList() : QStringList{binding});
    }

    // Away from any input the same keys reach their bindings.
    void keysAwayFromInputs()
    {
        Typing typing(u"native field"_qs);
        QVERIFY(test::showActive(typing.window));
        typing.away->setFocus();
        QVERIFY(typing.away->hasFocus());
        QTest::keyClick(typing.away, Qt::Key_Space);
        QTest::keyClick(typing.away, Qt::Key_Left);
        QTest::keyClick(typing.away, Qt::Key_Return);
        QCOMPARE(typing.ran, (QStringList{u"KSSpace"_qs, u"KSLeft"_qs, u"KSEnter"_qs}));
    }
};

QTEST_MAIN(TestTypingKeys)
#include "test_typingkeys.moc"
