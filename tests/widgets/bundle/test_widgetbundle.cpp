/*
 * Checks the text form of the widget kinds, which widgets the bundle lists and how each is
 * configured. The kinds are tested first as plain values, then the bundle's list by order and
 * content, then the Project widget, which is built apart from the bundle. The tests only read
 * configurations; they draw no widget and need no set-up between them.
 */
#include "widgets/bundle/BaseWidget.h"

#include <QTest>

using namespace kairu;
using namespace kairu::widgets;

// Lets the optional kind be a column type in the test tables. The macro has to stand at global
// scope, outside any namespace, and before the type is used as a column.
Q_DECLARE_METATYPE(std::optional<kairu::WidgetKind>)

namespace {

// Reduces the configurations to their kinds in list order, so one comparison covers both
// membership and order.
QStringList kindsOf(const QList<WidgetConfiguration>& widgets)
{
    QStringList kinds;
    for (const WidgetConfiguration& widget : widgets)
        kinds.append(widget.kind);
    return kinds;
}

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data fills the table for
// the slot it is named after, which then runs once per row.
class TestWidgetBundle : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void kindFromText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<WidgetKind>>("expected");
        QTest::newRow("running session") << "RunningSession" << std::optional(WidgetKind::RunningSession);
        QTest::newRow("category") << "Project" << std::optional(WidgetKind::Project);
        QTest::newRow("last days") << "LastNDays" << std::optional(WidgetKind::LastNDays);
        QTest::newRow("weekly") << "WeeklySummary" << std::optional(WidgetKind::WeeklySummary);
        QTest::newRow("monthly") << "MonthlySummary" << std::optional(WidgetKind::MonthlySummary);
        QTest::newRow("control") << "RunningSessionControl"
                                 << std::optional(WidgetKind::RunningSessionControl);
        // From here on the rows expect no kind: the match is exact, with no case folding and no
        // trimming, so one trailing space is enough to be refused.
        QTest::newRow("lower case") << "runningsession" << std::optional<WidgetKind>();
        QTest::newRow("upper case") << "RUNNINGSESSION" << std::optional<WidgetKind>();
        QTest::newRow("trailing space") << "RunningSession " << std::optional<WidgetKind>();
        QTest::newRow("empty") << "" << std::optional<WidgetKind>();
        QTest::newRow("a widget name, not a kind") << "LastNSummaryWidget" << std::optional<WidgetKind>();
    }

    void kindFromText()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<WidgetKind>, expected);
        QCOMPARE(WidgetKindFromString(text), expected);
        // Accepted texts must survive the way back: "Project" becomes a kind whose text is
        // "Project" again. Refused texts have no kind to convert.
        if (expected) {
            QCOMPARE(toString(*expected), text);
            // A kind has to hash like its text, so changing either hash alone fails here.
            QCOMPARE(qHash(*expected), qHash(text));
        }
    }

    void kindsInDeclaredOrder()
    {
        QStringList texts;
        for (WidgetKind kind : allWidgetKinds())
            texts.append(toString(kind));
        // Pins both the set and the order, so a kind that is added, removed or moved needs this
        // list changed too.
        QCOMPARE(texts, (QStringList{"RunningSession", "Project", "LastNDays", "WeeklySummary",
                                     "MonthlySummary", "RunningSessionControl"}));
    }

    void bundleListsFourInOrder()
    {
        const QList<WidgetConfiguration> widgets = BaseWidget().body();
        QCOMPARE(kindsOf(widgets),
                 (QStringList{"RunningSession", "WeeklySummary", "MonthlySummary", "LastNDays"}));
        QVERIFY(!kindsOf(widgets).contains(QStringLiteral("Project")));
        // Of the six kinds the bundle lists four. Looking up either of the other two by its text
        // must find nothing, although both are valid kinds.
        QVERIFY(!BaseWidget().widget(QStringLiteral("Project")));
        QVERIFY(!BaseWidget().widget(QStringLiteral("RunningSessionControl")));
    }

    void configuration_data()
    {
        // The position is an index into the bundle's list, so these rows depend on the same order
        // that bundleListsFourInOrder() checks; moving a widget means renumbering them.
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("userConfigured");
        QTest::addColumn<QString>("intent");
        QTest::addColumn<QString>("nameKey");
        QTest::addColumn<QString>("descriptionKey");
        QTest::newRow("running session") << 0 << "RunningSession" << false << ""
                                         << "$current_active_session"
                                         << "$current_active_session_details";
        QTest::newRow("weekly") << 1 << "WeeklySummary" << false << ""
                                << "$weekly_summary"
                                << "$weekly_summary_details";
        QTest::newRow("monthly") << 2 << "MonthlySummary" << false << ""
                                 << "$monthly_summary"
                                 << "$monthly_summary_details";
        // The one row the user can configure, and so the only one that names an intent; the others
        // expect an empty string.
        QTest::newRow("last days") << 3 << "LastNDays" << true << "LastPeriodIntent"
                                   << "$custom_summary"
                                   << "$custom_summary_details";
    }

    void configuration()
    {
        QFETCH(int, position);
        QFETCH(QString, kind);
        QFETCH(bool, userConfigured);
        QFETCH(QString, intent);
        QFETCH(QString, nameKey);
        QFETCH(QString, descriptionKey);
        const WidgetConfiguration widget = BaseWidget().body().at(position);
        QCOMPARE(widget.kind, kind);
        // Both sides are booleans, so a row marked false also fails if its widget turns into an
        // intent configuration.
        QCOMPARE(widget.type == WidgetConfiguration::Type::intentConfiguration, userConfigured);
        QCOMPARE(widget.intent, intent);
        QCOMPARE(widget.displayName, nameKey);
        QCOMPARE(widget.description, descriptionKey);
        QCOMPARE(widget.families,
                 (QList<WidgetFamily>{WidgetFamily::systemSmall, WidgetFamily::systemMedium}));
        // The host adds no margin around any of them.
        QVERIFY(widget.contentMarginsDisabled);
        QCOMPARE(widget.contentMargin(), 0.0);
        // Checks only that a source factory is set; it is not called.
        QVERIFY(widget.makeSource);
    }

    // The bundle does not list this widget, so it is built directly. It differs from the listed
    // ones in offering the large size as well, and its name and description are plain words, not
    // keys beginning with "$".
    void categoryWidgetDefinedApart()
    {
        const WidgetConfiguration project = ProjectWidget().body();
        QCOMPARE(project.kind, QStringLiteral("Project"));
        QCOMPARE(project.intent, QStringLiteral("SelectProjectIntent"));
        QCOMPARE(project.displayName, QStringLiteral("Project"));
        QCOMPARE(project.description, QStringLiteral("By project"));
        QCOMPARE(project.families, (QList<WidgetFamily>{WidgetFamily::systemSmall, WidgetFamily::systemMedium,
                                                        WidgetFamily::systemLarge}));
    }

    void marginsKeptUntilDisabled()
    {
        // Only the margins matter here, so the kind is arbitrary and the second argument is left
        // empty.
        const WidgetConfiguration plain = WidgetConfiguration::staticConfiguration(QStringLiteral("x"), {});
        QVERIFY(!plain.contentMarginsDisabled);
        QCOMPARE(plain.contentMargin(), WidgetConfiguration::defaultContentMargin);
        // `plain` is const, so the disabled margins are looked for in what the call returns.
        QVERIFY(plain.contentMarginsDisabledIfAvailable().contentMarginsDisabled);
    }
};

QTEST_MAIN(TestWidgetBundle)
#include "test_widgetbundle.moc"
