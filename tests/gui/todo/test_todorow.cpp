#include "app/design/Palette.h"
#include "app/model/project/NamedColors.h"
#include "app/model/project/Project.h"
#include "app/todo/TodoEditorPayloads.h"
#include "gui/todo/Line.h"
#include "gui/todo/TodoCheckbox.h"
#include "gui/todo/TodoItemGeometry.h"
#include "gui/todo/TodoItemProps.h"
#include "gui/todo/TodoItemView.h"

#include <QTest>
#include <cmath>
#include <limits>

using namespace kairu;
using Kind = TodoItemVariant::Kind;

// Test table columns keep their values as QVariant, so a type named in addColumn and QFETCH has to
// be a metatype. The macro specialises a Qt template and must therefore stand at global scope,
// outside the anonymous namespace below.
Q_DECLARE_METATYPE(kairu::TodoItemVariant::Kind)
Q_DECLARE_METATYPE(kairu::DurationSuggestionBoxVariant)

namespace {

// Goal and time spent are in seconds. The project id is a parameter because the break test passes
// REST_KEY there, while the other rows take the plain "w" category.
TodoStruct todo(int goal, int spent, const QString& projectId = u"w"_qs)
{
    TodoStruct item;
    item.id = u"t1"_qs;
    item.title = u"Draft the plan"_qs;
    item.project = Project{projectId, u"Work"_qs, std::nullopt, ProjectStatus::active, ColorHash::one};
    item.goalDuration = goal;
    item.durationSpent = spent;
    return item;
}

// Every field alike.
bool same(const UpdateTodoPayload& a, const UpdateTodoPayload& b)
{
    // A payload that sets one field too many fails here just as one that sets a wrong value does.
    // A field added to UpdateTodoPayload has to be added to this chain as well, or differences in
    // it go unnoticed.
    return a.id == b.id && a.title == b.title && a.projectId == b.projectId &&
           a.isCompleted == b.isCompleted && a.status == b.status && a.goalDuration == b.goalDuration &&
           a.durationSpent == b.durationSpent && a.order == b.order;
}

} // namespace

// The pure parts of a todo row: where things go, which colours each variant and scheme takes, what the
// running row shows, and what each choice in the editor saves.
class TestTodoRow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void geometry_data();
    void geometry();
    void variantColours_data();
    void variantColours();
    void checkboxFillAndMark();
    void timeTextReadsSpentBarGoal();
    void lineRunsAlongTheTop();
    void itemProps_data();
    void itemProps();
    void breakCategoryIsGrey();
    void editorPayloads();
    void durationPayloads_data();
    void durationPayloads();
};

void TestTodoRow::geometry_data()
{
    QTest::addColumn<qreal>("width");
    QTest::addColumn<bool>("editing");
    QTest::addColumn<qreal>("titleHeight");
    QTest::addColumn<qreal>("height");
    QTest::addColumn<QRectF>("checkbox");
    QTest::addColumn<QRectF>("title");
    QTest::addColumn<QRectF>("dot");
    QTest::addColumn<QRectF>("category");
    QTest::addColumn<QRectF>("time");
    QTest::addColumn<QRectF>("pie");
    // Column: 2 + title + 2, 2 of spacing, a category line of 15; everything centred in it, 12 around.
    QTest::newRow("plain row 400 wide")
        << 400.0 << false << 17.0 << 62.0 << QRectF(12, 23, 16, 16) << QRectF(40, 14, 232, 17)
        << QRectF(40, 39.5, 6, 6) << QRectF(50, 35, 40, 15) << QRectF(296, 22, 60, 18)
        << QRectF(368, 21, 20, 20);
    // The height is 12 + 2 + 33 + 2 + 2 + 15 + 12 = 78. Whatever is centred moves down with it,
    // such as the checkbox at (78 - 16) / 2 = 31. The title starts at 38 instead of 40 but keeps
    // its width of 232.
    QTest::newRow("edited: the editor shifted 2 to the leading side, the row grows")
        << 400.0 << true << 33.0 << 78.0 << QRectF(12, 31, 16, 16) << QRectF(38, 14, 232, 33)
        << QRectF(40, 55.5, 6, 6) << QRectF(50, 51, 40, 15) << QRectF(296, 30, 60, 18)
        << QRectF(368, 29, 20, 20);
    // Laid out from the right, the pie starts at 150 - 12 - 20 = 118 and the time at 118 - 12 - 60
    // = 46. With 24 kept free before the time, the column would end at 22, left of its start at
    // 40, so its width is held at 0 instead of becoming -18.
    QTest::newRow("too narrow: the column has no width, the category title none either")
        << 150.0 << false << 17.0 << 62.0 << QRectF(12, 23, 16, 16) << QRectF(40, 14, 0, 17)
        << QRectF(40, 39.5, 6, 6) << QRectF(50, 35, 0, 15) << QRectF(46, 22, 60, 18)
        << QRectF(118, 21, 20, 20);
}

void TestTodoRow::geometry()
{
    QFETCH(qreal, width);
    QFETCH(bool, editing);
    QFETCH(qreal, titleHeight);
    TodoItemMetrics metrics;
    metrics.titleHeight = titleHeight;
    metrics.categoryHeight = 15;
    metrics.categoryTitleWidth = 40;
    metrics.time = QSizeF(60, 18);
    metrics.pie = QSizeF(20, 20);
    metrics.editing = editing;
    const TodoItemGeometry g = todoItemGeometry(width, metrics);
    QTEST(todoItemHeight(metrics), "height");
    // The background has no column of its own: it must cover the full width and exactly the height
    // that the line above has just checked against the table.
    QCOMPARE(g.background, QRectF(0, 0, width, todoItemHeight(metrics)));
    QTEST(g.checkbox, "checkbox");
    QTEST(g.title, "title");
    QTEST(g.categoryDot, "dot");
    QTEST(g.categoryTitle, "category");
    QTEST(g.time, "time");
    QTEST(g.pie, "pie");
}

void TestTodoRow::variantColours_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QColor>("border");
    QTest::addColumn<QColor>("background");
    // Qt::transparent is black with alpha 0. QColor compares the colour channels as well as alpha,
    // so another fully transparent colour would not match.
    const QColor clear = Qt::transparent;
    const QColor lightGrayLight = DSLightGray().light;
    const QColor lightGrayDark = DSLightGray().dark;
    QTest::newRow("idle, light: neither outline nor fill") << Kind::idle << false << clear << clear;
    QTest::newRow("idle, dark: neither outline nor fill") << Kind::idle << true << clear << clear;
    // The selected fill is black at low alpha: 13 of 255 is about 5 % in the light scheme, and 51
    // of 255 is 20 % in the dark one.
    QTest::newRow("selected, light") << Kind::active << false << lightGrayLight << QColor(0, 0, 0, 13);
    QTest::newRow("selected, dark") << Kind::active << true << lightGrayDark << QColor(0, 0, 0, 51);
    QTest::newRow("edited, light: white") << Kind::edit << false << lightGrayLight << QColor(Qt::white);
    QTest::newRow("edited, dark: black") << Kind::edit << true << lightGrayDark << QColor(Qt::black);
}

void TestTodoRow::variantColours()
{
    QFETCH(Kind, kind);
    QFETCH(bool, dark);
    // Both functions return a colour for the two schemes, and resolved() picks one by the dark
    // flag. They are static, so no view is needed.
    QTEST(TodoItemView::borderColor(kind).resolved(dark), "border");
    QTEST(TodoItemView::backgroundColor(kind).resolved(dark), "background");
}

void TestTodoRow::checkboxFillAndMark()
{
    // The light fill is checked against plain white, the dark one against the dark half of the
    // palette's white, so a change to that palette entry moves the expectation along with it.
    QCOMPARE(TodoCheckbox::checkboxBackgroundColor().resolved(false), QColor(Qt::white));
    QCOMPARE(TodoCheckbox::checkboxBackgroundColor().resolved(true), DSWhite().dark);
    QCOMPARE(TodoCheckbox::markOpacity(true), 1.0);
    QCOMPARE(TodoCheckbox::markOpacity(false), 0.0);
    QVERIFY(TodoItemVariant::active().isActive());
    QVERIFY(!TodoItemVariant::idle().isActive());
    // A row being edited does not count as active, even though its outline has the same colour as
    // that of a selected row.
    QVERIFY(!TodoItemVariant::edit({}).isActive());
}

void TestTodoRow::timeTextReadsSpentBarGoal()
{
    QCOMPARE(TodoItemView::timeText(u"15m"_qs, u"30m"_qs), u"15m | 30m"_qs);
}

void TestTodoRow::lineRunsAlongTheTop()
{
    // The path is one move and one line along the upper edge. The rectangle's height of 1 plays no
    // part in it, which is why the bounding rectangle below has height 0.
    const QPainterPath path = Line::path(QRectF(0, 0, 300, 1));
    QCOMPARE(path.elementCount(), 2);
    QCOMPARE(QPointF(path.elementAt(0)), QPointF(0, 0));
    QCOMPARE(QPointF(path.elementAt(1)), QPointF(300, 0));
    QCOMPARE(path.boundingRect(), QRectF(0, 0, 300, 0));
}

void TestTodoRow::itemProps_data()
{
    QTest::addColumn<int>("goal");
    QTest::addColumn<int>("spent");
    QTest::addColumn<double>("elapsed");
    QTest::addColumn<double>("progress");
    QTest::addColumn<QString>("spentText");
    QTest::addColumn<QString>("goalText");
    // The elapsed seconds of a running countdown are added to the stored ones: 900 + 300 = 1200,
    // which reads "20m" and gives a share of 1200 / 1800, about 0.67.
    QTest::newRow("300 s into a countdown: 1200 of 1800")
        << 1800 << 900 << 300.0 << 1200.0 / 1800 << u"20m"_qs << u"30m"_qs;
    QTest::newRow("no countdown: the stored time alone")
        << 1800 << 900 << 0.0 << 0.5 << u"15m"_qs << u"30m"_qs;
    // 3000 + 1200 = 4200 seconds against 3600 gives about 1.17. The share is not capped at 1, so
    // code that draws it has to cope with larger values.
    QTest::newRow("past the goal: the share goes over 1")
        << 3600 << 3000 << 1200.0 << 4200.0 / 3600 << u"1h 10m"_qs << u"1h"_qs;
    // Dividing by a goal of 0 would give infinity here and not-a-number in the next row, so the
    // share must be set to 0 without dividing.
    QTest::newRow("a goal of 0: an empty pie") << 0 << 600 << 0.0 << 0.0 << u"10m"_qs << u"0m"_qs;
    QTest::newRow("a goal of 0 and nothing spent: an empty pie")
        << 0 << 0 << 0.0 << 0.0 << u"0m"_qs << u"0m"_qs;
}

void TestTodoRow::itemProps()
{
    QFETCH(int, goal);
    QFETCH(int, spent);
    QFETCH(double, elapsed);
    const TodoStruct item = todo(goal, spent);
    const TodoItemView::Props props = todoItemProps(item, elapsed);
    QCOMPARE(props.id, u"t1"_qs);
    QCOMPARE(props.title, u"Draft the plan"_qs);
    QCOMPARE(props.projectTitle, u"Work"_qs);
    QVERIFY(props.projectColor == item.project.hexColor.color());
    // Checked ahead of the exact value, so that a division by a zero goal shows up as such.
    QVERIFY(std::isfinite(props.progress));
    QTEST(props.progress, "progress");
    QTEST(props.durationSpent, "spentText");
    QTEST(props.totalDuration, "goalText");
    // The props come out idle even with a countdown running. The elapsed time changes the numbers,
    // not the variant.
    QCOMPARE(props.variant.kind(), Kind::idle);
}

void TestTodoRow::breakCategoryIsGrey()
{
    TodoStruct item = todo(1800, 0, REST_KEY);
    // A colour other than grey is stored on purpose: the break's id has to win over whatever
    // colour the project carries.
    item.project.hexColor = ColorHash::two;
    QVERIFY(todoItemProps(item).projectColor == DSGray());
}

void TestTodoRow::editorPayloads()
{
    const Project work{u"w"_qs, u"Work"_qs, std::nullopt, ProjectStatus::active, ColorHash::one};
    const UpdateTodoPayload title = TodoEditorPayloads::title(u"t1"_qs, u"Write more words"_qs);
    // This one object is extended step by step through the test. The project id set for the
    // suggestion is still there for the category check, so the blocks cannot be reordered freely.
    UpdateTodoPayload expected{u"t1"_qs};
    expected.title = u"Write more words"_qs;
    QVERIFY(same(title, expected));

    const UpdateTodoPayload suggestion =
        TodoEditorPayloads::suggestion(u"t1"_qs, {u"Write the report"_qs, work});
    expected.title = u"Write the report"_qs;
    expected.projectId = u"w"_qs;
    QVERIFY(same(suggestion, expected));

    // The trailing space in "Plan " has to survive, which shows that the title is passed on as
    // typed, untrimmed.
    const UpdateTodoPayload category = TodoEditorPayloads::project(u"t1"_qs, u"Plan "_qs, work);
    expected.title = u"Plan "_qs;
    QVERIFY(same(category, expected));
    // Never the done flag, the status, the time spent or the order.
    for (const UpdateTodoPayload& payload : {title, suggestion, category}) {
        QVERIFY(!payload.isCompleted && !payload.status && !payload.durationSpent && !payload.order);
        QVERIFY(!payload.goalDuration);
    }
}

void TestTodoRow::durationPayloads_data()
{
    using D = DurationSuggestionBoxVariant;
    QTest::addColumn<D>("variant");
    // The column doubles as a flag, since durationPayloads() takes a negative number to mean that
    // no payload may come back.
    QTest::addColumn<int>("seconds"); // -1: nothing is sent
    QTest::addColumn<bool>("withTitle");
    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("1.5 hours") << D::SessionHour(1.5) << 5400 << true;
    QTest::newRow("0.5 minutes") << D::SessionMinute(0.5) << 30 << true;
    // A break's choice sends the duration alone. With no title in the payload, the typed text
    // "Plan " must not show up in it.
    QTest::newRow("a break's 25 minutes count like a session's, the title kept")
        << D::BreakMinute(25) << 1500 << false;
    QTest::newRow("a break's 2 hours") << D::BreakHour(2) << 7200 << false;
    // 0.0251 minutes are 1.506 seconds, which become 1. Rounding to the nearest would give 2.
    QTest::newRow("fractions of a second are cut") << D::SessionMinute(0.0251) << 1 << true;
    QTest::newRow("the largest goal")
        << D::SessionMinute(std::numeric_limits<int>::max() / 60.0) << 2147483647 << true;
    // 2147483648 seconds is one more than an int can hold. Converting such a double to int is
    // undefined behaviour in C++, so the range has to be checked before the conversion.
    QTest::newRow("one second past the largest goal") << D::SessionMinute(2147483648.0 / 60) << -1 << true;
    QTest::newRow("1e20 hours") << D::SessionHour(1e20) << -1 << true;
    QTest::newRow("infinite") << D::SessionMinute(inf) << -1 << true;
    QTest::newRow("minus infinite") << D::BreakHour(-inf) << -1 << false;
    // Comparisons such as < and > are false for not-a-number, so a check that merely asks whether
    // the value is too large would let it through.
    QTest::newRow("not a number") << D::SessionMinute(std::nan("")) << -1 << true;
}

void TestTodoRow::durationPayloads()
{
    QFETCH(DurationSuggestionBoxVariant, variant);
    QFETCH(int, seconds);
    QFETCH(bool, withTitle);
    const std::optional<UpdateTodoPayload> payload =
        TodoEditorPayloads::duration(u"t1"_qs, u"Plan "_qs, variant);
    QCOMPARE(payload.has_value(), seconds >= 0);
    // Rows without a payload end here, since the optional is dereferenced below.
    if (!payload)
        return;
    UpdateTodoPayload expected{u"t1"_qs};
    if (withTitle)
        expected.title = u"Plan "_qs;
    expected.goalDuration = seconds;
    QVERIFY(same(*payload, expected));
}

// The class is declared in a .cpp file, so its moc output has to be included after it. Without
// that include the meta-object is undefined and the program does not link.
QTEST_MAIN(TestTodoRow)
#include "test_todorow.moc"
