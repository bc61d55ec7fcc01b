// The categories offered to callers outside the app, read from the list mirrored into a temporary app group.
#include "app/automation/LocalizedSearch.h"
#include "app/automation/ProjectQuery.h"
#include "app/store/AppGroup.h"

#include <QTest>

using namespace kairu;

Q_DECLARE_METATYPE(ProjectQuery::Mode)

namespace {

// Only id, title and status matter to these tests; the other fields are fillers.
Project category(const QString& id, const QString& title, ProjectStatus status = ProjectStatus::active)
{
    return Project{id, title, std::nullopt, status, ColorHash::two};
}

// Active, archived, active.
QList<Project> threeCategories()
{
    // The archived one stands in the middle and its title contains an "r" like the other two, so
    // it drops out of a result only because of its status.
    return {category(QStringLiteral("w"), QStringLiteral("Work")),
            category(QStringLiteral("r"), QStringLiteral("Reading"), ProjectStatus::archived),
            category(QStringLiteral("c"), QStringLiteral("Côte Research"))};
}

// Reduces a result to its ids in order, so that one comparison checks members, order and
// duplicates. Titles need a check of their own.
QStringList ids(const QList<ProjectEntity>& entities)
{
    QStringList list;
    for (const ProjectEntity& entity : entities)
        list.append(entity.id);
    return list;
}

} // namespace

class TestProjectQuery : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void suggestionsAreActiveInStoredOrder();
    void lookUpByIds_data();
    void lookUpByIds();
    void typedSearch_data();
    void typedSearch();
    void find_data();
    void find();
    void comparatorTriples_data();
    void comparatorTriples();
    void readsTheListAnewEachCall();
    void entitiesAreEqualById();
};

void TestProjectQuery::init()
{
    // Clears what an earlier row stored. The rows and checks for a list that was never mirrored
    // depend on it.
    AppGroup::resetAll();
}

void TestProjectQuery::suggestionsAreActiveInStoredOrder()
{
    // Asked before anything is saved: a missing list gives an empty answer and not an error.
    QVERIFY(ProjectQuery().suggestedEntities().isEmpty());
    QVERIFY(AppGroup::projectsRepository()->save(threeCategories()).has_value());
    // Stored order, not alphabetical, which would put "Côte Research" before "Work".
    QCOMPARE(ids(ProjectQuery().suggestedEntities()), (QStringList{"w", "c"}));
}

// The answer has one entry for each id asked, in the same order. An id that isn't found keeps its
// place and becomes "General" with an empty id.
void TestProjectQuery::lookUpByIds_data()
{
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QStringList>("identifiers");
    QTest::addColumn<QStringList>("expectedIds");
    QTest::addColumn<QStringList>("expectedTitles");
    // Looking up by id finds archived categories too, unlike the suggestions and both kinds of
    // search, so a choice made earlier keeps its title after archiving.
    QTest::newRow("archived, then unknown")
        << true << QStringList{"r", "nobody"} << QStringList{"r", ""} << QStringList{"Reading", "General"};
    QTest::newRow("the same id twice")
        << true << QStringList{"w", "w"} << QStringList{"w", "w"} << QStringList{"Work", "Work"};
    // Without a list every id counts as unknown and gets the same fallback.
    QTest::newRow("no list mirrored")
        << false << QStringList{"w"} << QStringList{""} << QStringList{"General"};
    QTest::newRow("no ids") << true << QStringList{} << QStringList{} << QStringList{};
}

void TestProjectQuery::lookUpByIds()
{
    QFETCH(bool, stored);
    QFETCH(QStringList, identifiers);
    QFETCH(QStringList, expectedIds);
    QFETCH(QStringList, expectedTitles);
    if (stored)
        QVERIFY(AppGroup::projectsRepository()->save(threeCategories()).has_value());
    // The argument type selects the overload: a list of strings means ids, while a single string
    // is searched for in the titles.
    const QList<ProjectEntity> entities = ProjectQuery().entities(identifiers);
    QCOMPARE(ids(entities), expectedIds);
    QStringList titles;
    for (const ProjectEntity& entity : entities)
        titles.append(entity.title);
    // Compared as text because two entities with the same id count as equal whatever their titles
    // say.
    QCOMPARE(titles, expectedTitles);
}

void TestProjectQuery::typedSearch_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expectedIds");
    QTest::newRow("lower-case start") << "wor" << QStringList{"w"};
    // "Reading" would match, but typed search offers active categories only.
    QTest::newRow("archived title") << "read" << QStringList{};
    QTest::newRow("upper case inside") << "RESEARCH" << QStringList{"c"};
    // Case is ignored, accents are not.
    QTest::newRow("accent typed") << "côte" << QStringList{"c"};
    // The "contains" comparator in find_data() does find "Côte" this way; the two searches treat
    // accents differently.
    QTest::newRow("accent left out") << "cote" << QStringList{};
    // Empty text finds nothing here, whereas an empty list of comparators lets every active
    // category through.
    QTest::newRow("empty text") << "" << QStringList{};
}

void TestProjectQuery::typedSearch()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expectedIds);
    QVERIFY(AppGroup::projectsRepository()->save(threeCategories()).has_value());
    QCOMPARE(ids(ProjectQuery().entities(text)), expectedIds);
}

// A limit of -1 stands for no limit; find() turns it into an empty optional.
void TestProjectQuery::find_data()
{
    using C = ProjectQuery::Comparator;
    using M = ProjectQuery::Mode;
    QTest::addColumn<QList<C>>("comparators");
    QTest::addColumn<M>("mode");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QStringList>("expectedIds");
    const C containsR{C::Kind::contains, QStringLiteral("r")};
    QTest::newRow("contains a shared letter")
        << QList<C>{containsR} << M::and_ << -1 << QStringList{"w", "c"};
    // Both active titles pass the first comparator and only one passes the second, so "and" leaves
    // just that one.
    QTest::newRow("and equal to the third")
        << QList<C>{containsR, C{C::Kind::equalTo, QStringLiteral("Côte Research")}} << M::and_ << -1
        << QStringList{"c"};
    // Unlike contains, equalTo compares the title exactly: "work" is not "Work".
    QTest::newRow("equal is case-sensitive")
        << QList<C>{C{C::Kind::equalTo, QStringLiteral("work")}} << M::and_ << -1 << QStringList{};
    // Accents and case both ignored here.
    QTest::newRow("contains ignores accents")
        << QList<C>{C{C::Kind::contains, QStringLiteral("COTE")}} << M::and_ << -1 << QStringList{"c"};
    QTest::newRow("no comparator") << QList<C>{} << M::and_ << -1 << QStringList{"w", "c"};
    // Each title satisfies one comparator only: "Work" the first, "Côte Research" the second
    // through the "search" inside it. With "and" nothing would be left.
    QTest::newRow("or keeps either") << QList<C>{C{C::Kind::equalTo, QStringLiteral("Work")},
                                                 C{C::Kind::contains, QStringLiteral("search")}}
                                     << M::or_ << -1 << QStringList{"w", "c"};
    // The limit cuts from the front of the stored order.
    QTest::newRow("limit") << QList<C>{} << M::and_ << 1 << QStringList{"w"};
    QTest::newRow("archived never found")
        << QList<C>{C{C::Kind::equalTo, QStringLiteral("Reading")}} << M::or_ << -1 << QStringList{};
}

void TestProjectQuery::find()
{
    using C = ProjectQuery::Comparator;
    QFETCH(QList<C>, comparators);
    QFETCH(ProjectQuery::Mode, mode);
    QFETCH(int, limit);
    QFETCH(QStringList, expectedIds);
    QVERIFY(AppGroup::projectsRepository()->save(threeCategories()).has_value());
    QCOMPARE(
        ids(ProjectQuery().entities(comparators, mode, limit < 0 ? std::nullopt : std::optional<int>(limit))),
        expectedIds);
}

// Only the property "title" with "equalTo" or "contains" can be turned into a comparator; the
// other two rows change one part each, so each part is seen to be checked.
void TestProjectQuery::comparatorTriples_data()
{
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("comparator");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("title equal to") << "title"
                                    << "equalTo" << true;
    QTest::newRow("title contains") << "title"
                                    << "contains" << true;
    QTest::newRow("another property") << "id"
                                      << "equalTo" << false;
    QTest::newRow("another comparator") << "title"
                                        << "startsWith" << false;
}

void TestProjectQuery::comparatorTriples()
{
    QFETCH(QString, property);
    QFETCH(QString, comparator);
    QFETCH(bool, accepted);
    // The result is empty for a refused triple. Only acceptance is checked here, not what the
    // comparator then holds.
    QCOMPARE(ProjectQuery::Comparator::fromTriple(property, comparator, QStringLiteral("W")).has_value(),
             accepted);
}

void TestProjectQuery::readsTheListAnewEachCall()
{
    // One object serves both reads. If it kept the list from the first read, "w" would still be
    // there in the second.
    const ProjectQuery query;
    QVERIFY(AppGroup::projectsRepository()->save(threeCategories()).has_value());
    QCOMPARE(ids(query.suggestedEntities()), (QStringList{"w", "c"}));
    QList<Project> retitled = threeCategories();
    // The titles stay as they were; it is the status of the first category that changes.
    retitled[0].status = ProjectStatus::archived;
    QVERIFY(AppGroup::projectsRepository()->save(retitled).has_value());
    QCOMPARE(ids(query.suggestedEntities()), QStringList{"c"});
}

void TestProjectQuery::entitiesAreEqualById()
{
    // Same id with different titles is equal, and below, same title with different ids is not. A
    // renamed category thus remains the same choice.
    QCOMPARE((ProjectEntity{QStringLiteral("w"), QStringLiteral("Work")}),
             (ProjectEntity{QStringLiteral("w"), QStringLiteral("Job")}));
    QVERIFY(!(ProjectEntity{QStringLiteral("w"), QStringLiteral("Work")} ==
              ProjectEntity{QStringLiteral("c"), QStringLiteral("Work")}));
}

QTEST_MAIN(TestProjectQuery)
#include "test_projectquery.moc"
