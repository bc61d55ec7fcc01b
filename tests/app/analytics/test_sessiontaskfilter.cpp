// The analytics filters that the analytics screens and the data export apply, as a table of the cases
// where breaks, hidden types and hidden categories meet.
#include "app/analytics/SessionTaskFilter.h"

#include <QTest>

using namespace kairu;

// Each row of filters_data describes one session and one filter, and filters() judges that session
// in both its stored and its resolved form.
class TestSessionTaskFilter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void filters_data();
    void filters();
};

void TestSessionTaskFilter::filters_data()
{
    QTest::addColumn<SessionTaskType>("type");
    QTest::addColumn<QString>("projectId");
    QTest::addColumn<QStringList>("hiddenCategories");
    QTest::addColumn<QList<SessionTaskType>>("hiddenTypes");
    QTest::addColumn<bool>("passes");

    using T = SessionTaskType;
    const QList<T> none;
    QTest::newRow("no filter") << T::fullFocus << u"A"_qs << QStringList() << none << true;
    QTest::newRow("hidden category") << T::fullFocus << u"A"_qs << QStringList{u"A"_qs} << none << false;
    QTest::newRow("other category") << T::fullFocus << u"B"_qs << QStringList{u"A"_qs} << none << true;
    QTest::newRow("hidden type") << T::endEarly << u"A"_qs << QStringList() << QList<T>{T::endEarly} << false;
    // Hiding any type also hides breaks, even though rest is not in the hidden list; the next row
    // shows that focus sessions are unaffected.
    QTest::newRow("another type hides breaks")
        << T::rest << u"A"_qs << QStringList() << QList<T>{T::endEarly} << false;
    QTest::newRow("a type filter keeps other sessions")
        << T::fullFocus << u"A"_qs << QStringList() << QList<T>{T::endEarly} << true;
    // Breaks ignore the category they carry. Only REST_KEY among the hidden categories, or a type
    // filter, removes them.
    QTest::newRow("a break in a hidden category shows")
        << T::rest << u"A"_qs << QStringList{u"A"_qs} << none << true;
    QTest::newRow("breaks hidden") << T::rest << u"A"_qs << QStringList{REST_KEY} << none << false;
    QTest::newRow("breaks hidden, a session shows")
        << T::fullFocus << u"B"_qs << QStringList{REST_KEY} << none << true;
    // REST_KEY does not affect a focus session; this one fails because its own category "A" is
    // hidden as well.
    QTest::newRow("breaks and its category hidden")
        << T::fullFocus << u"A"_qs << QStringList{REST_KEY, u"A"_qs} << none << false;
}

void TestSessionTaskFilter::filters()
{
    QFETCH(SessionTaskType, type);
    QFETCH(QString, projectId);
    QFETCH(QStringList, hiddenCategories);
    QFETCH(QList<SessionTaskType>, hiddenTypes);
    QFETCH(bool, passes);

    // The columns hold lists, which are easy to write in a row, while the filter takes sets, so
    // order and duplicates have no influence.
    const AnalyticsFilter filter{QSet<QString>(hiddenCategories.begin(), hiddenCategories.end()),
                                 QSet<SessionTaskType>(hiddenTypes.begin(), hiddenTypes.end())};
    SessionTaskStruct task;
    task.type = type;
    task.projectId = projectId;
    QCOMPARE(sessionTaskFilterComparator(task, filter), passes);

    // The resolved form judges its resolved category the same way.
    SessionTaskViewStruct view;
    // The resolved form carries its category as a project, so the id goes into project.id instead
    // of projectId.
    view.type = type;
    view.project.id = projectId;
    QCOMPARE(sessionTaskFilterComparator(view, filter), passes);
}

QTEST_GUILESS_MAIN(TestSessionTaskFilter)
#include "test_sessiontaskfilter.moc"
