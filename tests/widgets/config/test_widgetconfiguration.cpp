/*
 * Checks how a widget's settings travel from the editor into a placement's JSON and from there to
 * what the widget shows. The editor stands on an intent handler over an in-memory category list
 * and a clock set to 11 March 2026, 15:00, so windows and lists come out the same on each run. The
 * tests pass configurations through stored(), so a setting counts only if it survives being
 * written as text and parsed again. The period tests end in the days a window covers; the category
 * tests end in the titles SimpleProvider puts in its first entry.
 */
#include "app/automation/FocusTotalReader.h"
#include "intents/handler/IntentHandler.h"
#include "platform/defaults/InMemoryRepository.h"
#include "platform/time/Clock.h"
#include "widgets/config/WidgetConfigurationEditor.h"
#include "widgets/project/SimpleProvider.h"
#include "widgets/timeline/LastNDaysProvider.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace kairu;
using namespace Qt::StringLiterals;

namespace {

Project category(const QString& id, const QString& title, ProjectStatus status = ProjectStatus::active)
{
    Project project;
    project.id = id;
    project.title = title;
    project.status = status;
    return project;
}

// As the host keeps a placement: its configuration written to the placements file and read back.
QJsonObject stored(const QJsonObject& configuration)
{
    return QJsonDocument::fromJson(QJsonDocument(configuration).toJson()).object();
}

QStringList ids(const QList<ProjectWidgetModel>& models)
{
    // A model without an identifier becomes "(none)", so it shows up in a failed comparison
    // instead of shortening the list.
    QStringList made;
    for (const ProjectWidgetModel& model : models)
        made.append(model.identifier.value_or(u"(none)"_s));
    return made;
}

} // namespace

class TestWidgetConfiguration : public QObject
{
    Q_OBJECT

private:
    ManualClock m_clock{QDateTime(QDate(2026, 3, 11), QTime(15, 0))};
    // The archived category sits between active ones, so leaving it out and keeping the order of
    // the rest are both visible. Members are initialized in declaration order, and the handler and
    // the editor below are built from those above them.
    std::shared_ptr<InMemoryRepository<QList<Project>>> m_categories =
        std::make_shared<InMemoryRepository<QList<Project>>>(
            QList<Project>{category(u"W"_s, u"Work"_s), category(u"O"_s, u"Old"_s, ProjectStatus::archived),
                           category(u"A"_s, u"Admin"_s), category(u"R"_s, u"Reading"_s)},
            QList<Project>());
    IntentHandler m_intentHandler{{m_categories, FocusTotalReader::readOnly(nullptr), m_clock}};
    WidgetConfigurationEditor m_editor{m_intentHandler};

private Q_SLOTS:
    void periodsOffered()
    {
        QCOMPARE(m_editor.lastPeriodChoices(),
                 (QList<LastPeriod>{LastPeriod::lastSevenDays, LastPeriod::lastFourteenDays,
                                    LastPeriod::lastTwentyEightDays}));
    }

    // Editing a last-days placement moves the window its entries cover; the first day is the one that moves.
    void editedPeriodMovesTheWindow_data()
    {
        QTest::addColumn<QList<int>>("chosen"); // raw periods, in the order the user picked them
        QTest::addColumn<int>("days");
        // With nothing chosen the object has no period at all; that reads as 0 and gives the
        // 30-day window.
        QTest::newRow("never edited") << QList<int>{} << 30;
        QTest::newRow("7 days") << QList<int>{1} << 7;
        QTest::newRow("14 days") << QList<int>{2} << 14;
        // Two choices on one placement: the later one replaces the earlier, whichever is longer.
        QTest::newRow("7, then 28") << QList<int>{1, 3} << 28;
        QTest::newRow("28, then 7") << QList<int>{3, 1} << 7;
    }

    void editedPeriodMovesTheWindow()
    {
        QFETCH(QList<int>, chosen);
        QFETCH(int, days);
        // Another setting of the placement stays as it was.
        QJsonObject configuration{{u"note"_s, u"kept"_s}};
        for (const int raw : chosen) {
            const auto edited = m_editor.choosePeriod(configuration, LastPeriod(raw));
            // error() is read only when the edit failed; a successful result has none to give.
            QVERIFY2(edited, edited ? "" : qPrintable(edited.error()));
            configuration = stored(*edited);
        }
        QCOMPARE(configuration.value(u"note"_s).toString(), u"kept"_s);
        const LastPeriodIntent intent = WidgetConfigurationEditor::lastPeriodIntent(configuration);
        QCOMPARE(int(intent.period), chosen.isEmpty() ? 0 : chosen.last());
        const LastDaysWindow window = lastDaysWindow(intent.period, m_clock);
        QCOMPARE(window.end, QDate(2026, 3, 12).startOfDay());
        // For 7 days the window starts on 5 March and ends as 12 March begins, so 5 to 11 March
        // are seven whole days, today included. Days are taken off the date, not off a time, so a
        // daylight-saving change in between does not shift the start.
        QCOMPARE(window.start, QDate(2026, 3, 12).addDays(-days).startOfDay());
    }

    // A configuration changed by hand reads as never edited, not as whatever its text happens to hold.
    void unreadablePeriodIsNone_data()
    {
        QTest::addColumn<QJsonValue>("period");
        QTest::newRow("out of range") << QJsonValue(9);
        QTest::newRow("a text") << QJsonValue(u"7"_s);
        // Must not be cut down to 1, which would read as the 7-day period.
        QTest::newRow("a fraction") << QJsonValue(1.5);
    }

    void unreadablePeriodIsNone()
    {
        QFETCH(QJsonValue, period);
        const QJsonObject configuration = stored({{u"period"_s, period}});
        QCOMPARE(int(WidgetConfigurationEditor::lastPeriodIntent(configuration).period), 0);
        // Thirty days back from 12 March is 10 February, the same window as for a placement never
        // edited.
        QCOMPARE(lastDaysWindow(LastPeriod::unknown, m_clock).start, QDate(2026, 2, 10).startOfDay());
    }

    void categoriesOfferedFromTheAppGroupList()
    {
        const auto choices = m_editor.projectChoices();
        // Waits with the event loop running; result() on an unfinished future would block this
        // thread instead.
        QTRY_VERIFY(choices.isFinished());
        QCOMPARE(ids(choices.result()), (QStringList{u"W"_s, u"A"_s, u"R"_s}));
        QCOMPARE(choices.result().at(1).displayString, u"Admin"_s);
    }

    // Several categories in the order picked, kept with the placement, shown by the widget in that order.
    void categoriesKeptInPickedOrder_data()
    {
        QTest::addColumn<QStringList>("picked");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("none") << QStringList{} << QStringList{};
        QTest::newRow("one") << QStringList{u"A"_s} << QStringList{u"Admin"_s};
        QTest::newRow("three, not in stored order")
            << QStringList{u"R"_s, u"W"_s, u"A"_s} << QStringList{u"Reading"_s, u"Work"_s, u"Admin"_s};
        QTest::newRow("one archived since it was offered")
            << QStringList{u"W"_s, u"O"_s} << QStringList{u"Work"_s};
    }

    void categoriesKeptInPickedOrder()
    {
        QFETCH(QStringList, picked);
        QFETCH(QStringList, shown);
        QList<ProjectWidgetModel> models;
        // The picked titles differ from the stored ones on purpose: "Reading" on the widget, not
        // "R title", shows that titles come from the repository and only the ids from the
        // configuration.
        for (const QString& id : picked)
            models.append(ProjectWidgetModel(id, id + u" title"_s));
        const auto edited = m_editor.chooseProjects({}, models);
        QVERIFY2(edited, edited ? "" : qPrintable(edited.error()));
        const SelectProjectIntent intent = WidgetConfigurationEditor::selectProjectIntent(stored(*edited));
        // Picking none must still leave a list, an empty one, rather than no value.
        QVERIFY(intent.project);
        // The archived id stays in the configuration too; it drops out only when the provider
        // makes its entry.
        QCOMPARE(ids(*intent.project), picked);

        SimpleProvider provider(m_categories, m_clock);
        QStringList titles;
        // The titles are compared right after this call, so the provider has to complete before
        // getTimeline() returns.
        provider.getTimeline(intent, {}, [&](Timeline<SimpleEntry> timeline) {
            for (const Project& project : timeline.entries.first().project)
                titles.append(project.title);
        });
        QCOMPARE(titles, shown);
    }
};

QTEST_GUILESS_MAIN(TestWidgetConfiguration)
#include "test_widgetconfiguration.moc"
