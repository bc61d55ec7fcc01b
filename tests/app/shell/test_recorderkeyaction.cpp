/*
 * Checks which action a recorder takes for one pressed key and its modifiers: cancel, clear, wait
 * with or without a reason, or record the combination. Each table row is passed through
 * recorderKeyAction, and describe turns the variant that comes back into one line of text, so the
 * rows can compare plain strings.
 */
#include "app/shell/ShortcutRecorderModel.h"

#include <QtTest>

using namespace kairu;

namespace {

// The action as the table writes it.
QString describe(const RecorderKeyAction& action)
{
    if (std::holds_alternative<RecorderCancel>(action))
        return QStringLiteral("cancel");
    if (std::holds_alternative<RecorderClear>(action))
        return QStringLiteral("clear");
    if (const auto* wait = std::get_if<RecorderWait>(&action))
        return wait->reason.isEmpty() ? QStringLiteral("wait") : QStringLiteral("wait: ") + wait->reason;
    // Reached only when none of the alternatives above is held; an alternative added to
    // RecorderKeyAction without a branch here makes std::get throw. toString() defaults to the
    // portable format, so the expected texts do not depend on the language.
    return QStringLiteral("record ") + QKeySequence(std::get<QKeyCombination>(action)).toString();
}

} // namespace

class TestRecorderKeyAction : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void action_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("expected");
        const int ctrl = Qt::ControlModifier;
        const int alt = Qt::AltModifier;
        const int super = Qt::MetaModifier;
        const int shift = Qt::ShiftModifier;
        const QString needsModifier =
            QStringLiteral("wait: Use Ctrl, Alt or Super with the key, or a function key.");
        QTest::newRow("Escape cancels") << 0 << int(Qt::Key_Escape) << u"cancel"_qs;
        QTest::newRow("Ctrl+Escape is a combination") << ctrl << int(Qt::Key_Escape) << u"record Ctrl+Esc"_qs;
        QTest::newRow("Backspace clears") << 0 << int(Qt::Key_Backspace) << u"clear"_qs;
        QTest::newRow("Delete clears") << 0 << int(Qt::Key_Delete) << u"clear"_qs;
        QTest::newRow("a modifier alone waits") << ctrl << int(Qt::Key_Control) << u"wait"_qs;
        QTest::newRow("Super alone waits") << super << int(Qt::Key_Super_L) << u"wait"_qs;
        QTest::newRow("a letter alone") << 0 << int(Qt::Key_A) << needsModifier;
        QTest::newRow("Shift and a letter") << shift << int(Qt::Key_A) << needsModifier;
        // The modifier flags are distinct bits, so adding them equals or-ing them. QKeySequence
        // writes them in its own fixed order, which is why Meta comes first.
        QTest::newRow("Ctrl Alt Super S")
            << ctrl + alt + super << int(Qt::Key_S) << u"record Meta+Ctrl+Alt+S"_qs;
        QTest::newRow("Alt and a digit") << alt << int(Qt::Key_5) << u"record Alt+5"_qs;
        // The keypad flag has to be dropped before the combination is recorded; kept, the text
        // would read Ctrl+Num+5.
        QTest::newRow("keypad digit")
            << ctrl + int(Qt::KeypadModifier) << int(Qt::Key_5) << u"record Ctrl+5"_qs;
        QTest::newRow("F5 alone") << 0 << int(Qt::Key_F5) << u"record F5"_qs;
        QTest::newRow("Shift F12") << shift << int(Qt::Key_F12) << u"record Shift+F12"_qs;
        QTest::newRow("a key no grab can use")
            << ctrl << int(Qt::Key_LaunchMail) << u"wait: This key cannot start a system-wide shortcut."_qs;
    }

    // What a key pressed while a recorder listens does.
    void action()
    {
        QFETCH(int, modifiers);
        QFETCH(int, key);
        QFETCH(QString, expected);
        QCOMPARE(describe(recorderKeyAction(QKeyCombination(Qt::KeyboardModifiers(modifiers), Qt::Key(key)))),
                 expected);
    }
};

QTEST_GUILESS_MAIN(TestRecorderKeyAction)
#include "test_recorderkeyaction.moc"
