/*
 * Exercises the timeline section as real widgets: pill texts and sizes, the sorting of sessions
 * into four cards, row building in batches, clicks, and a rendered picture. The section tests
 * share one path: sessionAt makes the sessions, SectionFixture lends the app state and services,
 * and a TimelineSection is built from them for a day in March 2024. The fixture is declared before
 * the section, so it is destroyed after it. Default locale and stored defaults are shared by the
 * whole process, so init and cleanup reset them around each test.
 */
#include "app/settings/AppStateFixture.h"

#include "app/design/Palette.h"
#include "app/design/types/ToastQueue.h"
#include "app/model/Localization.h"
#include "app/store/ProjectService.h"
#include "app/timeline/TimeOfDayHeader.h"
#include "gui/timeline/AsyncRenderNotes.h"
#include "gui/timeline/RenderTimelineItem.h"
#include "gui/timeline/SmallPill.h"
#include "gui/timeline/TimelineItemGroup.h"
#include "gui/timeline/TimelineRowFixture.h"
#include "gui/timeline/TimelineSection.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/ui/TextLayout.h"
#include "viewtest/ViewTest.h"

#include <QLocale>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>

using namespace kairu;
using namespace kairu::test;

namespace {

// Local time, the default of this constructor: march(9, 23, 30) is 23:30 on 9 March 2024.
QDateTime march(int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2024, 3, day), QTime(hour, minute));
}

// The end is start plus minutes * 60 seconds and may cross midnight: 23:30 with 60 minutes ends at
// 00:30 the next day. "P1" matches the category that SectionFixture registers, and the tests find
// rows again by id.
SessionTaskStruct sessionAt(const QString& id, const QDateTime& start, int minutes, const QString& notes = {})
{
    return SessionTaskStruct{id,
                             QStringLiteral("Session ") + id,
                             notes,
                             start,
                             start.addSecs(minutes * 60),
                             SessionTaskType::fullFocus,
                             QStringLiteral("P1"),
                             {}};
}

struct SectionFixture : test::TimelineRowFixture
{
    SectionFixture()
        : TimelineRowFixture({category(QStringLiteral("P1"), QStringLiteral("Writing"), ColorHash::two)})
    {
    }

    AppStateFixture app;
};

// The group a row sits in.
TimelineItemGroup* groupOf(QWidget* row)
{
    // Starts at the row itself and climbs the parents, so the number of widgets between row and
    // card does not matter; nullptr if no ancestor is a group.
    for (QWidget* w = row; w; w = w->parentWidget())
        if (auto* group = qobject_cast<TimelineItemGroup*>(w))
            return group;
    return nullptr;
}

} // namespace

// Qt Test runs the private slots in declaration order. A slot ending in _data fills a table, and
// its partner then runs once per row.
class TestTimelineSection : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // A failure in this slot keeps all the tests from running. The translations come first
        // because pillTexts compares displayed text.
        initViewTests();
        QVERIFY(installTranslations(*QCoreApplication::instance()));
    }
    void init() { AppStateFixture::clearDefaults(); }
    // Runs after each data row, even a failed one. pillTexts leaves the United Kingdom locale set,
    // which would give later tests a 24-hour clock.
    void cleanup() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // The label, " - " and the start hour in the locale's clock; night is the evening, unknown a dash.
    void pillTexts_data()
    {
        QTest::addColumn<DayOfTime>("part");
        QTest::addColumn<QString>("h12");
        QTest::addColumn<QString>("h24");
        QTest::addColumn<QString>("icon");
        QTest::newRow("midnight") << DayOfTime::midnight << "Midnight - 12:00 AM"
                                  << "Midnight - 00:00"
                                  << "moon";
        QTest::newRow("morning") << DayOfTime::morning << "Morning - 04:00 AM"
                                 << "Morning - 04:00"
                                 << "sunrise";
        QTest::newRow("noon") << DayOfTime::noon << "Afternoon - 12:00 PM"
                              << "Afternoon - 12:00"
                              << "sun";
        QTest::newRow("night") << DayOfTime::night << "Evening - 06:00 PM"
                               << "Evening - 18:00"
                               << "sunset";
        // The label is itself a dash, so label, separator and hour 0 join to "- - 12:00 AM".
        QTest::newRow("unknown") << DayOfTime::unknown << "- - 12:00 AM"
                                 << "- - 00:00"
                                 << "sunset";
    }
    void pillTexts()
    {
        QFETCH(DayOfTime, part);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QTEST(TimeOfDayHeader::of(part).text.text(), "h12");
        QTEST(TimeOfDayHeader::of(part).icon, "icon");
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        QTEST(TimeOfDayHeader::of(part).text.text(), "h24");
        // Built after the switch to the 24-hour locale, so its pill must show the h24 text; a
        // group without sessions has a pill too.
        const TimelineItemGroup group(part, {});
        QTEST(group.pill()->displayedText(), "h24");
    }

    // A pill without an icon keeps its paddings; one with an icon is wider by the icon and its spacing.
    void pillSize()
    {
        const SmallPill plain(LocalizedKey{QStringLiteral("Focus"), {}}, std::nullopt);
        const SmallPill withIcon(LocalizedKey{QStringLiteral("Focus"), {}}, QStringLiteral("sun"));
        // Both pills have the same text, so text width and paddings cancel out and only the icon's
        // share is left.
        QCOMPARE(withIcon.sizeHint().width() - plain.sizeHint().width(), 12 + 8);
        QVERIFY(plain.sizeHint().height() >=
                int(ui::measureText("Focus", SmallPill::textStyle()).height()) + 8);
    }

    // Four cards always; a session of the day by its hour, of another day under midnight.
    void grouping_data()
    {
        QTest::addColumn<QList<SessionTaskStruct>>("sessions");
        QTest::addColumn<QStringList>("groupOfEach"); // the part of each session, in order
        QTest::newRow("none") << QList<SessionTaskStruct>{} << QStringList{};
        // Runs from 23:30 on the 9th to 00:30 on the 10th. By its hour it would be evening; its
        // start on another day puts it under midnight.
        QTest::newRow("another day") << QList<SessionTaskStruct>{sessionAt("a", march(9, 23, 30), 60)}
                                     << QStringList{"$midnight"};
        QTest::newRow("18:30") << QList<SessionTaskStruct>{sessionAt("a", march(10, 18, 30), 25)}
                               << QStringList{"$evening"};
        // Deliberately out of time order. 13:00 and 13:40 both fall in noon (12:00 to 18:00),
        // 09:00 in morning, 02:00 in midnight; the expected list follows the input order.
        QTest::newRow("a day") << QList<SessionTaskStruct>{sessionAt("a", march(10, 13), 25),
                                                           sessionAt("b", march(10, 9), 25),
                                                           sessionAt("c", march(10, 13, 40), 25),
                                                           sessionAt("d", march(10, 2), 25)}
                               << QStringList{"$noon", "$morning", "$noon", "$midnight"};
    }
    void grouping()
    {
        QFETCH(QList<SessionTaskStruct>, sessions);
        QFETCH(QStringList, groupOfEach);
        SectionFixture f;
        // The day is given as 12:00, yet sessions at 02:00 and 09:00 still belong to it: the date
        // counts, not the hour.
        TimelineSection section(sessions, 500, march(10, 12), f.app.make(), f.services());
        QCOMPARE(section.groups().size(), 4);
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // argument.
        QVERIFY((QList<DayOfTime>{section.groups()[0]->type(), section.groups()[1]->type(),
                                  section.groups()[2]->type(), section.groups()[3]->type()}) ==
                DayOfTimes::validCases());
        // No event loop has run yet, so the constructor itself must have built these rows.
        QCOMPARE(section.rows().size(), sessions.size());
        QStringList found;
        // Sessions are the outer loop, so found keeps their order. A missing row makes the list
        // shorter and a doubled one longer; both fail the comparison.
        for (const SessionTaskStruct& task : sessions)
            for (RenderTimelineItem* row : section.rows())
                if (row->sessionTask().id == task.id)
                    found.append(toString(groupOf(row)->type()));
        QCOMPARE(found, groupOfEach);
    }

    // A long day's rows come a batch per turn of the event loop, in the end all of them.
    void rowsComeInBatches()
    {
        SectionFixture f;
        QList<SessionTaskStruct> sessions;
        // Starts 600 seconds apart, from 00:00 to 16:30 for i = 99, so the whole list stays within
        // one day.
        for (int i = 0; i < 100; ++i)
            sessions.append(sessionAt(QString::number(i), march(10, 0).addSecs(i * 600), 8));
        TimelineSection section(sessions, 500, march(10, 0), f.app.make(), f.services());
        QSignalSpy built(&section, &TimelineSection::rowsBuilt);
        // Checked before the event loop turns: the first batch comes from the constructor, the
        // others need the loop that QTRY_VERIFY runs.
        QCOMPARE(section.rows().size(), TimelineSection::rowsPerTurn);
        QVERIFY(!section.isComplete());
        QTRY_VERIFY(section.isComplete());
        QCOMPARE(section.rows().size(), 100);
        // One signal for the whole build, not one per batch.
        QCOMPARE(built.count(), 1);
        // Starts 00:00 to 03:50 are i = 0 to 23, so 24 rows; i = 24 starts at 04:00 and belongs to
        // the next card.
        QCOMPARE(section.groups()[0]->findChildren<RenderTimelineItem*>().size(), 24); // before 04:00
    }

    // A click on a row asks for its context menu, from the analytics page and the timeline row.
    void clickSetsTheContextModel()
    {
        SectionFixture f;
        AppState& state = f.app.make();
        TimelineSection section({sessionAt("a", march(10, 9), 25), sessionAt("b", march(10, 14), 50)}, 500,
                                march(10, 0), state, f.services());
        section.resize(section.sizeHint());
        section.show();
        // The window must be exposed before the click, so that the row has its final place and
        // size.
        QVERIFY(QTest::qWaitForWindowExposed(&section));
        RenderTimelineItem* second = section.rows()[1];
        QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(second->width() / 2, 4));
        // QVERIFY leaves the function on failure, which guards the dereferences below.
        QVERIFY(state.sessionContextModel().has_value());
        QCOMPARE(state.sessionContextModel()->id(), QStringLiteral("b"));
        QVERIFY(state.sessionContextModel()->componentPosition == ComponentPosition::AnalyticsPage);
        QVERIFY(state.sessionContextModel()->source == UsageInstrumentation::Source::TimelineItem);
    }

    void screenshots_data()
    {
        QTest::addColumn<ui::Appearance>("appearance");
        QTest::newRow("light") << ui::Appearance::light;
        QTest::newRow("dark") << ui::Appearance::dark;
    }
    void screenshots()
    {
        QFETCH(ui::Appearance, appearance);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        SectionFixture f;
        // The session of 9 March lands under midnight, so the first card holds a row.
        TimelineSection section({sessionAt("a", march(10, 9), 25, QStringLiteral("See www.example.com")),
                                 sessionAt("b", march(10, 14), 50), sessionAt("c", march(9, 22), 45)},
                                480, march(10, 0), f.app.make(), f.services());
        section.resize(500, section.sizeHint().height());
        // Notes are rendered asynchronously; a grab before their text arrives would miss them.
        for (AsyncRenderNotes* notes : section.findChildren<AsyncRenderNotes*>())
            QTRY_VERIFY(!notes->notes().text.isEmpty());
        const QImage image = grabView(section, appearance);
        // The guide line of the first card, 34 in.
        const QColor line = DSExtraLightGray().resolved(appearance == ui::Appearance::dark);
        // Saved before the check, so the picture is there to look at when the check fails.
        saveScreenshot(section, QStringLiteral("section"));
        // The strip spans x 33 to 35 and y 10 to 19, leaving the line one pixel of play to either
        // side.
        QVERIFY(findColor(image, QRect(33, 10, 3, 10), line, 10).has_value());
    }
};

// Q_OBJECT is used in a .cpp, so the moc output has to be included after the class.
QTEST_MAIN(TestTimelineSection)
#include "test_timelinesection.moc"
