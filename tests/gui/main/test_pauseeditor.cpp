/*
 * Tests the editor for a session's pauses, and the element binding that narrows a binding of a
 * list to one of its items. An Owner holds the list and hands the editor a binding to it. Clicks
 * and key presses on the editor's rows come back as writes of the whole list, which the tests
 * compare and count. Pauses are given in minutes from a fixed session of one hour, whose two
 * bounds decide which date fields are coloured. The Owner has to outlive the editor, since the
 * binding points into it.
 */
#include "app/design/Palette.h"
#include "app/model/Localization.h"
#include "gui/design/FormItem.h"
#include "gui/design/ViewFixtures.h"
#include "gui/design/WarningMessage.h"
#include "gui/main/PauseEditor.h"
#include "platform/ui/Text.h"
#include "viewtest/ViewTest.h"

#include <QDateTimeEdit>
#include <QTest>

using namespace kairu;
using namespace kairu::test;
using Pauses = QList<RenderPauses::PauseTuple>;

namespace {

// A session from 10:00 to 11:00 local time.
const QDateTime sessionStart(QDate(2026, 3, 2), QTime(10, 0));
const QDateTime sessionEnd = sessionStart.addSecs(3600);

// Builds a pause from offsets in minutes after 10:00. Nothing is ordered or clamped: minutes(30,
// 20) is a reversed pause, and minutes(5, 70) ends ten minutes after the session.
RenderPauses::PauseTuple minutes(int from, int to)
{
    return {sessionStart.addSecs(from * 60), sessionStart.addSecs(to * 60)};
}

// The pauses a form holds, with a count of the writes the editor made.
struct Owner
{
    Pauses pauses;
    int writes = 0;

    // The setter replaces the whole list and counts one write, however many pauses differ. The
    // lambdas capture this, so an Owner is declared before the editor that uses it and is not
    // moved.
    ui::Binding<Pauses> binding()
    {
        return {[this] { return pauses; },
                [this](const Pauses& value) {
                    pauses = value;
                    ++writes;
                }};
    }
};

// Base is the palette role Qt fills an input field's background with, so this reads the colour
// given to a date field without grabbing pixels.
QColor baseOf(QDateTimeEdit* editor)
{
    return editor->palette().color(QPalette::Base);
}

} // namespace

class TestPauseEditor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        initViewTests();
        QVERIFY(installTranslations(*QCoreApplication::instance()));
    }

    void elementBinding_data();
    void elementBinding();
    void emptyShowsNothing();
    void rowsShowTheirPauses();
    void removingTheMiddlePause();
    void editingWritesOnlyItsPause();
    void colours();
    void screenshots();
};

// Each row gives an index, the value expected from a read and the list expected after writing 9.
// An index outside the list reads as 0, the default int, and its write leaves the list alone.
void TestPauseEditor::elementBinding_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("read");
    QTest::addColumn<QList<int>>("afterWrite");
    QTest::newRow("first") << 0 << 1 << QList<int>{9, 2, 3};
    QTest::newRow("middle") << 1 << 2 << QList<int>{1, 9, 3};
    QTest::newRow("last") << 2 << 3 << QList<int>{1, 2, 9};
    QTest::newRow("past the end") << 3 << 0 << QList<int>{1, 2, 3};
    QTest::newRow("negative") << -1 << 0 << QList<int>{1, 2, 3};
}

void TestPauseEditor::elementBinding()
{
    QFETCH(int, index);
    QFETCH(int, read);
    QFETCH(QList<int>, afterWrite);
    QList<int> items{1, 2, 3};
    int writes = 0;
    const ui::Binding<QList<int>> list{[&items] { return items; },
                                       [&items, &writes](const QList<int>& value) {
                                           items = value;
                                           ++writes;
                                       }};
    const ui::Binding<int> element = ui::elementBinding(list, index);
    QCOMPARE(element.get(), read);
    element.set(9);
    QCOMPARE(items, afterWrite);
    // A write outside the range must not reach the list's setter at all, not even with an
    // unchanged list. One inside it makes exactly one write.
    QCOMPARE(writes, items == (QList<int>{1, 2, 3}) ? 0 : 1);
    // Reads follow the collection as it is now, not as it was when the binding was made.
    items = {4, 5, 6};
    // The binding keeps the index, not the element: for index 1 it now reads 5.
    QCOMPARE(element.get(), index >= 0 && index < 3 ? items[index] : 0);
}

void TestPauseEditor::emptyShowsNothing()
{
    Owner owner;
    PauseEditor editor(owner.binding(), sessionStart, sessionEnd);
    editor.show();
    // Without pauses there is no form item, no child widget and no height, so the form around the
    // editor shows nothing in its place.
    QCOMPARE(editor.formItem(), nullptr);
    QCOMPARE(editor.rowCount(), 0);
    QCOMPARE(editor.sizeHint().height(), 0);
    QVERIFY(editor.findChildren<QWidget*>().isEmpty());
    QCOMPARE(owner.writes, 0);
}

void TestPauseEditor::rowsShowTheirPauses()
{
    Owner owner;
    // The second ends before it starts: it is shown as it is, never moved into order.
    owner.pauses = {minutes(5, 70), minutes(30, 20)};
    PauseEditor editor(owner.binding(), sessionStart, sessionEnd);
    editor.show();
    QVERIFY(editor.formItem());
    QVERIFY(editor.formItem()->withDivider());
    QCOMPARE(editor.rowCount(), 2);
    // Filling the date fields must not come back as edits of the list.
    QCOMPARE(owner.writes, 0);
    for (int row = 0; row < 2; ++row) {
        QCOMPARE(editor.startEditor(row)->dateTime(), owner.pauses[row].first);
        QCOMPARE(editor.endEditor(row)->dateTime(), owner.pauses[row].second);
        QCOMPARE(editor.removeButton(row)->size(), QSize(20, 20));
    }
    QCOMPARE(editor.lengthText(0)->text(), RenderPauses::lengthLine(minutes(5, 70)));
    // From minute 5 to minute 70 is 65 minutes, shown as 1h 5min.
    QVERIFY(editor.lengthText(0)->text().endsWith(u": 1h 5min"_qs));
    QCOMPARE(editor.lengthText(1)->text(), RenderPauses::lengthLine(minutes(30, 20)));
    // The ranges keep a pause from being reversed by the user.
    QCOMPARE(editor.startEditor(0)->maximumDateTime(), owner.pauses[0].second);
    // The two fields of a row limit each other: the start may go up to the end, and the end down
    // to the start.
    QCOMPARE(editor.endEditor(0)->minimumDateTime(), owner.pauses[0].first);
}

void TestPauseEditor::removingTheMiddlePause()
{
    Owner owner;
    owner.pauses = {minutes(1, 2), minutes(3, 4), minutes(5, 6)};
    PauseEditor editor(owner.binding(), sessionStart, sessionEnd);
    QVERIFY(showActive(editor));
    QTest::mouseClick(editor.removeButton(1), Qt::LeftButton);
    QCOMPARE(owner.pauses, (Pauses{minutes(1, 2), minutes(5, 6)}));
    QCOMPARE(owner.writes, 1);
    QCOMPARE(editor.rowCount(), 2);
    // The former third pause has moved up into row 1, so the rows follow the list's new indexes.
    QCOMPARE(editor.startEditor(1)->dateTime(), minutes(5, 6).first);

    // The new second row removes what is now second.
    QTest::mouseClick(editor.removeButton(1), Qt::LeftButton);
    QCOMPARE(owner.pauses, (Pauses{minutes(1, 2)}));
    QTest::mouseClick(editor.removeButton(0), Qt::LeftButton);
    QVERIFY(owner.pauses.isEmpty());
    // Removing the last pause brings the editor back to its empty state, with no form item.
    QCOMPARE(editor.formItem(), nullptr);
}

void TestPauseEditor::editingWritesOnlyItsPause()
{
    Owner owner;
    owner.pauses = {minutes(1, 2), minutes(10, 20), minutes(30, 40)};
    PauseEditor editor(owner.binding(), sessionStart, sessionEnd);
    QVERIFY(showActive(editor));
    QDateTimeEdit* end = editor.endEditor(1);
    end->setFocus();
    // The up key steps the section that is current, so the minute section is chosen first. One
    // press then takes the end from 10:20 to 10:21.
    end->setCurrentSection(QDateTimeEdit::MinuteSection);
    QTest::keyClick(end, Qt::Key_Up);
    QCOMPARE(owner.pauses, (Pauses{minutes(1, 2), minutes(10, 21), minutes(30, 40)}));
    // The edit has to reach the rest of the row too: the length text is worked out anew, and the
    // start's upper limit moves with the end.
    QCOMPARE(editor.lengthText(1)->text(), RenderPauses::lengthLine(minutes(10, 21)));
    QCOMPARE(editor.startEditor(1)->maximumDateTime(), minutes(10, 21).second);

    // The start cannot pass the end.
    QDateTimeEdit* start = editor.startEditor(1);
    start->setFocus();
    // A full hour more would take the start from 10:10 to 11:10, past the end at 10:21. The test
    // asks just that the pause is not reversed and leaves open where the start stops.
    start->setCurrentSection(QDateTimeEdit::HourSection);
    QTest::keyClick(start, Qt::Key_Up);
    QVERIFY(owner.pauses[1].first <= owner.pauses[1].second);
    QCOMPARE(owner.pauses[0], minutes(1, 2));
    QCOMPARE(owner.pauses[2], minutes(30, 40));
}

void TestPauseEditor::colours()
{
    Owner owner;
    // Three cases: a pause that fills the session exactly, one that sticks out by a second on both
    // sides, and a reversed one inside the session. Touching a bound counts as inside, so the
    // first stays clear; the second gets a faint colour of 0.2 opacity, the third an opaque one.
    owner.pauses = {minutes(0, 60), {sessionStart.addSecs(-1), sessionEnd.addSecs(1)}, minutes(30, 20)};
    PauseEditor editor(owner.binding(), sessionStart, sessionEnd);
    editor.show();
    const QColor clear(Qt::transparent);
    QCOMPARE(baseOf(editor.startEditor(0)), clear);
    QCOMPARE(baseOf(editor.endEditor(0)), clear);
    QCOMPARE(baseOf(editor.startEditor(1)).alphaF(), baseOf(editor.endEditor(1)).alphaF());
    QVERIFY(qAbs(baseOf(editor.startEditor(1)).alphaF() - 0.2) < 0.01);
    QCOMPARE(baseOf(editor.startEditor(2)).rgb(), baseOf(editor.endEditor(2)).rgb());
    QCOMPARE(baseOf(editor.startEditor(2)).alpha(), 255);

    // Moving the session's end past the pause takes the end side's colour away.
    editor.setSessionBounds(sessionStart, sessionEnd.addSecs(1));
    QCOMPARE(baseOf(editor.endEditor(1)), clear);
    // The two sides are judged apart: the pause's end now equals the session's, while its start is
    // still one second too early.
    QVERIFY(baseOf(editor.startEditor(1)).alpha() > 0);
}

void TestPauseEditor::screenshots()
{
    PainterWarnings warnings;
    struct Case
    {
        QString state;
        Pauses pauses;
    };
    const QList<Case> cases{
        {u"no-pauses"_qs, {}},
        {u"coloured-rows"_qs,
         {minutes(5, 70), {sessionStart.addSecs(-60), minutes(0, 10).second}, minutes(30, 20)}},
    };
    for (const Case& item : cases) {
        Owner owner;
        owner.pauses = item.pauses;
        // The Owner is declared before the backdrop in the loop body, so it is still there when
        // the backdrop and the editor on it are destroyed.
        Backdrop backdrop(new PauseEditor(owner.binding(), sessionStart, sessionEnd), 12, 480);
        backdrop.adjustSize();
        for (const ui::Appearance appearance : {ui::Appearance::light, ui::Appearance::dark}) {
            grabView(backdrop, appearance);
            saveScreenshot(backdrop, item.state);
        }
    }
    QCOMPARE(warnings.take(), QStringList());
}

QTEST_MAIN(TestPauseEditor)
#include "test_pauseeditor.moc"
