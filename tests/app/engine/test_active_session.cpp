#include "app/engine/ActiveSessionRepresentable.h"

#include <QTest>

using namespace kairu;

// Lets the test table store an optional project in a column and fetch it back by type.
Q_DECLARE_METATYPE(std::optional<kairu::Project>)

class TestActiveSession : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void freeSessionColour_data();
    void freeSessionColour();
    void todoSessionColour();
};

namespace {

Project project(const QString& id, ColorHash color)
{
    return Project{id, QStringLiteral("Work"), {}, ProjectStatus::active, color};
}

} // namespace

void TestActiveSession::freeSessionColour_data()
{
    QTest::addColumn<std::optional<Project>>("category");
    QTest::addColumn<QColor>("light");
    QTest::addColumn<QColor>("dark");
    const QColor grayLight(0x84, 0x84, 0x84), grayDark(0x9B, 0x9B, 0x9B);
    QTest::newRow("no category") << std::optional<Project>() << grayLight << grayDark;
    QTest::newRow("break category keeps grey whatever it stores")
        << std::optional<Project>(project(REST_KEY, ColorHash::one)) << grayLight << grayDark;
    // A category colour is expected to be the same in light and dark, unlike grey, which has a
    // shade for each.
    const QColor one = QColor::fromString(ColorHash(ColorHash::one).hex());
    QTest::newRow("category colour") << std::optional<Project>(project("P1", ColorHash::one)) << one << one;
    const QColor unknown = QColor::fromString(ColorHash().hex());
    QTest::newRow("unknown colour") << std::optional<Project>(project("P1", ColorHash())) << unknown << unknown;
}

void TestActiveSession::freeSessionColour()
{
    QFETCH(std::optional<Project>, category);
    QFETCH(QColor, light);
    QFETCH(QColor, dark);
    const FreeActiveSession session(QStringLiteral("Write"), category);
    // Guards the table itself: a hex text that failed to parse would give an invalid colour, and
    // two invalid colours could compare as equal.
    QVERIFY(light.isValid());
    QCOMPARE(session.color().light, light);
    QCOMPARE(session.color().dark, dark);
}

void TestActiveSession::todoSessionColour()
{
    TodoStruct todo;
    todo.title = QStringLiteral("Read");
    todo.project = project(REST_KEY, ColorHash::three);
    // The stored colour is three, yet grey is expected: the break key wins over the colour.
    QCOMPARE(TodoActiveSession(todo).color(), DSGray());
    todo.project = project("P3", ColorHash::three);
    QCOMPARE(TodoActiveSession(todo).color().light, QColor::fromString(ColorHash(ColorHash::three).hex()));
    QCOMPARE(TodoActiveSession(todo).mainTask(), QStringLiteral("Read"));
}

QTEST_GUILESS_MAIN(TestActiveSession)
#include "test_active_session.moc"
