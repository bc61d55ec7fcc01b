/*
 * Checks a widget that lists chosen categories, from the stored list through to pixels and clicks.
 * Group writes a category list through a writable suite and builds SimpleProvider on a read-only
 * suite over the same directory, so timeline tests cross the same boundary as app and widget. The
 * view tests skip the provider: they hand a SimpleEntry straight to ProjectEntryView, call body
 * with a recording channel, then inspect geometry, a grabbed image and the URLs opened by
 * simulated clicks. The links tests tie both halves together by fixing the exact URL text for an
 * id.
 */
#include "app/automation/types/URLParams.h"
#include "app/design/Palette.h"
#include "app/model/project/NamedColors.h"
#include "app/store/ProjectListSuiteRepository.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/time/Clock.h"
#include "platform/ui/Theme.h"
#include "viewtest/ViewTest.h"
#include "widgets/project/ProjectEntryView.h"
#include "widgets/project/ProjectLink.h"
#include "widgets/project/ProjectWidgetViews.h"
#include "widgets/project/SimpleProvider.h"
#include "widgets/view/RecordingAppChannel.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

using namespace kairu;
using namespace Qt::StringLiterals;

namespace {

// The ids are upper case on purpose: one timeline row looks up work.toLower() and expects no
// match.
const QString work = u"4C1D2E7A-9B0F-4E7B-8D61-3F2A1C5B7E90"_s;
const QString admin = u"A0B1C2D3-E4F5-4A6B-9C7D-8E9F0A1B2C3D"_s;
const QString reading = u"0F9E8D7C-6B5A-4F3E-8D2C-1B0A9F8E7D6C"_s;

Project category(const QString& id, const QString& title, ColorHash color = ColorHash::three,
                 ProjectStatus status = ProjectStatus::active)
{
    Project project;
    project.id = id;
    project.title = title;
    project.hexColor = color;
    project.status = status;
    return project;
}

// Builds the intent for a list of ids. Without a list, intent.project is left as constructed; an
// empty list still assigns an empty list, so the tests can tell "never configured" from "choice
// emptied".
SelectProjectIntent configured(const std::optional<QStringList>& ids)
{
    SelectProjectIntent intent;
    if (!ids)
        return intent;
    QList<ProjectWidgetModel> models;
    // A null QString becomes a model without an id. The id also serves as the second argument, so
    // a real title such as "Admin" in a result can only have come from the stored list.
    for (const QString& id : *ids)
        models.append(ProjectWidgetModel(id.isNull() ? std::nullopt : std::optional<QString>(id), id));
    intent.project = models;
    return intent;
}

QStringList titles(const QList<Project>& projects)
{
    QStringList made;
    for (const Project& project : projects)
        made.append(project.title);
    return made;
}

// The app writes the category list into the group's suite; the widget reads it through the read-only one.
struct Group
{
    // Declared first because the suites below are initialised from dir.path(). Members are
    // destroyed in reverse order, so the directory also outlives both suites.
    QTemporaryDir dir;
    // Time stands still unless a test moves it, which lets entry dates be compared with
    // clock.now() exactly.
    ManualClock clock{QDateTime(QDate(2026, 3, 11), QTime(15, 0))};
    std::shared_ptr<UserDefaults> appSuite = UserDefaults::suite(u"group"_s, dir.path());
    std::shared_ptr<UserDefaults> widgetSuite = UserDefaults::readOnlySuite(u"group"_s, dir.path());

    void write(const QList<Project>& projects)
    {
        QVERIFY(ProjectListSuiteRepository(u"KairuProjects"_s, appSuite).save(projects));
        // The reading suite is a separate object over the same directory, so the saved list is
        // flushed before a test reads it.
        QVERIFY(appSuite->flush());
    }

    // Makes a new provider per call, over the read-only suite and under the same "KairuProjects"
    // key that write uses. The two keys must stay equal or the widget side finds no list.
    SimpleProvider provider()
    {
        return SimpleProvider(std::make_shared<ProjectListSuiteRepository>(u"KairuProjects"_s, widgetSuite),
                              clock);
    }

    // Runs getTimeline and hands back what the completion received. The completion captures locals
    // by reference, so it must run before this function returns; the counter shows that it ran
    // exactly once.
    Timeline<SimpleEntry> timeline(const SelectProjectIntent& configuration)
    {
        Timeline<SimpleEntry> made;
        int calls = 0;
        provider().getTimeline(configuration, {}, [&](Timeline<SimpleEntry> timeline) {
            made = std::move(timeline);
            ++calls;
        });
        // A failing QCOMPARE executes a plain return, which does not compile in a function that
        // returns a Timeline. The void lambda gives it somewhere to return from.
        [&] { QCOMPARE(calls, 1); }();
        return made;
    }
};

// Turns a named colour into the QColor that grabbed pixels are compared with.
QColor resolved(const ui::NamedColor& color)
{
    return ui::color(color);
}

} // namespace

class TestProjectWidget : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initViewTests(); }

    // Each row gives the ids chosen in the widget and the titles expected back, in order. The
    // optional keeps "nothing configured" apart from an empty choice, though both expect no
    // titles.
    void timeline_data()
    {
        QTest::addColumn<bool>("listWritten");
        QTest::addColumn<std::optional<QStringList>>("configuration");
        QTest::addColumn<QStringList>("expected");
        const QStringList all{work, admin, reading};
        QTest::newRow("nothing configured") << true << std::optional<QStringList>() << QStringList{};
        QTest::newRow("the choice emptied")
            << true << std::optional<QStringList>(QStringList{}) << QStringList{};
        // The stored list has Work before Reading, so getting Reading first shows that the order
        // comes from the configuration.
        QTest::newRow("in the configuration's order")
            << true << std::optional<QStringList>(QStringList{reading, work})
            << QStringList{u"Reading"_s, u"Work"_s};
        // The archived category is in the stored list but is dropped, and the two around it close
        // up without a gap.
        QTest::newRow("the second of three archived")
            << true << std::optional<QStringList>(QStringList{work, u"ARCHIVED"_s, reading})
            << QStringList{u"Work"_s, u"Reading"_s};
        // Duplicates are kept: three ids in, three titles out, with Admin at both ends.
        QTest::newRow("one twice") << true << std::optional<QStringList>(QStringList{admin, work, admin})
                                   << QStringList{u"Admin"_s, u"Work"_s, u"Admin"_s};
        // Three of the four ids fail to match: one is not in the list, one is null and one differs
        // only in case. Only Admin is left.
        QTest::newRow("deleted, no identifier, another case")
            << true << std::optional<QStringList>(QStringList{u"GONE"_s, QString(), work.toLower(), admin})
            << QStringList{u"Admin"_s};
        QTest::newRow("the break category")
            << true << std::optional<QStringList>(QStringList{REST_KEY}) << QStringList{u"Break"_s};
        // Three valid ids are configured, but nothing has been saved under the key, so the result
        // is empty rather than a set of placeholders.
        QTest::newRow("no list written yet") << false << std::optional<QStringList>(all) << QStringList{};
    }

    void timeline()
    {
        QFETCH(bool, listWritten);
        QFETCH(std::optional<QStringList>, configuration);
        QFETCH(QStringList, expected);
        Group group;
        if (listWritten)
            group.write({category(work, u"Work"_s),
                         category(u"ARCHIVED"_s, u"Old"_s, ColorHash::four, ProjectStatus::archived),
                         category(admin, u"Admin"_s), category(reading, u"Reading"_s),
                         category(REST_KEY, u"Break"_s)});
        const Timeline<SimpleEntry> timeline = group.timeline(configured(configuration));
        // There is a single entry, dated now, and the policy never asks for another, so a changed
        // list shows only when a new timeline is requested.
        QCOMPARE(timeline.entries.size(), 1);
        QCOMPARE(timeline.policy, TimelineReloadPolicy::never());
        QCOMPARE(timeline.entries.first().date, group.clock.now());
        QCOMPARE(titles(timeline.entries.first().project), expected);
    }

    // Matched by id, titled from the list: after the app renames a category and asks for a reload, the new
    // title.
    void renamedTitleAfterAReload()
    {
        Group group;
        group.write({category(work, u"Work"_s), category(admin, u"Admin"_s)});
        // The same intent serves both timelines, so the title can change only through the stored
        // list.
        const SelectProjectIntent configuration = configured(QStringList{admin});
        QCOMPARE(titles(group.timeline(configuration).entries.first().project), QStringList{u"Admin"_s});
        group.write({category(work, u"Work"_s), category(admin, u"Paperwork"_s)});
        // QTRY_COMPARE evaluates the expression again until it matches or times out. That gives
        // the already open read-only suite time to pick up the second write.
        QTRY_COMPARE(titles(group.timeline(configuration).entries.first().project),
                     QStringList{u"Paperwork"_s});
    }

    // Placeholder and snapshot both show the fixed samples, even though Work is stored and the
    // snapshot's intent selects it. Only the timeline reads real categories.
    void samplesWhateverTheConfiguration()
    {
        Group group;
        group.write({category(work, u"Work"_s)});
        SimpleProvider provider = group.provider();
        const QList<Project> expected = default_project();
        QCOMPARE(titles(expected), (QStringList{u"Hello"_s, u"Hello2"_s}));
        QCOMPARE(expected[0].hexColor, ColorHash(ColorHash::one));
        QCOMPARE(expected[1].hexColor, ColorHash(ColorHash::two));
        QVERIFY(expected[0].id.isEmpty() && !expected[0].order &&
                expected[0].status == ProjectStatus::active);
        QCOMPARE(provider.placeholder({}), (SimpleEntry{group.clock.now(), expected}));
        // Stays empty unless the completion runs before getSnapshot returns, which the check after
        // the call requires.
        std::optional<SimpleEntry> snapshot;
        provider.getSnapshot(configured(QStringList{work}), {}, [&](SimpleEntry entry) { snapshot = entry; });
        QVERIFY(snapshot);
        QCOMPARE(*snapshot, (SimpleEntry{group.clock.now(), expected}));
    }

    void links_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("text");
        QTest::newRow("a UUID reads the same") << work << u"kairu:///start?categoryId="_s + work;
        QTest::newRow("the break id reads the same")
            << REST_KEY << u"kairu:///start?categoryId=REST_KEY_SESSION"_s;
        QTest::newRow("the fallback ends at the key") << QString() << u"kairu:///start?categoryId="_s;
        // Left unescaped, the & would begin a second key named variant and the # would start a
        // fragment. Encoding them as %26, %3D and %23 keeps the whole id in one value.
        QTest::newRow("& and # stay in the value")
            << u"a&variant=timer#x"_s << u"kairu:///start?categoryId=a%26variant%3Dtimer%23x"_s;
        // Non-ASCII letters are encoded as their UTF-8 bytes, so é becomes %C3%A9, and a space
        // becomes %20 rather than a plus sign.
        QTest::newRow("spaces and accents")
            << u"Café au lait"_s << u"kairu:///start?categoryId=Caf%C3%A9%20au%20lait"_s;
    }

    void links()
    {
        QFETCH(QString, id);
        QFETCH(QString, text);
        const auto link = projectStartLink(id);
        QVERIFY(link);
        // Compared fully encoded, because QUrl's default text form shows some escapes decoded and
        // would hide a difference.
        QCOMPARE(link->toString(QUrl::FullyEncoded), text);
        QCOMPARE(link->scheme(), u"kairu"_s);
        QCOMPARE(link->path(), u"/start"_s);
        // The app's route reads exactly one key back, holding the id.
        QCOMPARE(urlParams(*link), (QHash<QString, QString>{{u"categoryId"_s, id}}));
    }

    void smallShowsOneCategoryAndLinksTheWidget_data()
    {
        QTest::addColumn<QList<Project>>("projects");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("link");
        // With no category the small size falls back to "General" and a link whose categoryId is
        // empty. The medium and large sizes have no such fallback.
        QTest::newRow("nothing: General")
            << QList<Project>{} << u"General"_s << u"kairu:///start?categoryId="_s;
        // Only the first category counts at this size. Its title contains tags and an ampersand so
        // that any reading as rich text would change what is shown.
        QTest::newRow("the first of two")
            << QList<Project>{category(work, u"<b>Work</b> & more"_s), category(admin, u"Admin"_s)}
            << u"<b>Work</b> & more"_s << u"kairu:///start?categoryId="_s + work;
    }

    void smallShowsOneCategoryAndLinksTheWidget()
    {
        QFETCH(QList<Project>, projects);
        QFETCH(QString, title);
        QFETCH(QString, link);
        test::RecordingAppChannel channel;
        const ProjectEntryView view(SimpleEntry{QDateTime(), projects}, WidgetFamily::systemSmall);
        const auto widget = view.body(channel);
        QCOMPARE(widget->size(), QSize(170, 170));
        const auto labels = widget->findChildren<QLabel*>();
        QCOMPARE(labels.size(), 1);
        QCOMPARE(labels.first()->text(), title); // verbatim, never read as markup
        QCOMPARE(labels.first()->textFormat(), Qt::PlainText);
        // Anywhere on the widget, the title included, is the one link.
        QVERIFY(labels.first()->testAttribute(Qt::WA_TransparentForMouseEvents));
        // The point lies near the top right corner of the 170 pixel square. mouseClick delivers
        // the event to the widget it is given, so the label letting clicks through is checked
        // separately by its attribute.
        QTest::mouseClick(widget.get(), Qt::LeftButton, {}, QPoint(160, 10));
        QCOMPARE(channel.openedUrls, QList<QUrl>{QUrl(link)});
    }

    // The family travels as an int and is cast back in the test. The rows are shared with
    // nothingConfiguredLeavesMediumAndLargeWhite_data.
    void rowsInTheirColours_data()
    {
        QTest::addColumn<int>("family");
        QTest::newRow("medium") << int(WidgetFamily::systemMedium);
        QTest::newRow("large") << int(WidgetFamily::systemLarge);
    }

    void rowsInTheirColours()
    {
        QFETCH(int, family);
        test::RecordingAppChannel channel;
        // The break category is stored with colour five, yet its expected fill below is DSGray:
        // the view overrides the stored colour for REST_KEY.
        const Project breakRow = category(REST_KEY, u"Break"_s, ColorHash::five);
        const ProjectEntryView view(SimpleEntry{QDateTime(),
                                                {category(work, u"Work"_s, ColorHash::one), breakRow,
                                                 category(admin, u"Admin"_s, ColorHash::two)}},
                                    WidgetFamily(family));
        const auto widget = view.body(channel);
        const QImage image = grabView(*widget, ui::Appearance::light);
        const auto rows = widget->findChildren<ProjectRowView*>();
        QCOMPARE(rows.size(), 3);
        const QList<QColor> fills{resolved(ColorHash(ColorHash::one).color()), resolved(DSGray()),
                                  resolved(ColorHash(ColorHash::two).color())};
        for (int i = 0; i < rows.size(); ++i) {
            const QRect row = rows[i]->geometry();
            QCOMPARE(row.left(), 8);
            // QRect::right() is the last pixel inside the rectangle. In a widget 100 wide, an 8
            // pixel margin covers 92 to 99, so the row ends at 91, which is width minus 9.
            QCOMPARE(row.right(), widget->width() - 9);
            // bottom() is inclusive too, hence the extra 1. A row ending at 49 followed by one
            // starting at 52 leaves pixels 50 and 51, a gap of 2.
            if (i > 0)
                QCOMPARE(row.top() - rows[i - 1]->geometry().bottom() - 1, 2);
            // The fill just inside the left edge at mid height, and white title text somewhere on the row.
            const QString wrong =
                checkPixels(image, {{rows[i]->title(), QPoint(row.left() + 3, row.center().y()), fills[i]}});
            // checkPixels returns a description of what differs and an empty string when the
            // pixels match, so the text doubles as the failure message.
            QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
            QVERIFY(findColor(image, row.adjusted(8, 8, -8, -8), Qt::white, 40));
        }
        // Together with the fixed gaps, this pins the rows to the full height between two 8 pixel
        // margins.
        QCOMPARE(rows.first()->geometry().top(), 8);
        QCOMPARE(rows.last()->geometry().bottom(), widget->height() - 9);
        // White background around the stack.
        QVERIFY(checkPixels(image, {{u"corner"_s, QPoint(2, 2), resolved(DSWhite())}}).isEmpty());

        // Each row follows its own link; the surface between rows none.
        QTest::mouseClick(rows[1], Qt::LeftButton, {}, QPoint(rows[1]->width() - 4, 4));
        // Without a position, mouseClick aims at the widget's centre.
        QTest::mouseClick(rows[2], Qt::LeftButton);
        QTest::mouseClick(widget.get(), Qt::LeftButton, {}, QPoint(2, 2));
        // Three clicks but two URLs, in click order: the last click, at (2, 2), falls in the
        // margin and opens nothing.
        QCOMPARE(channel.openedUrls, (QList<QUrl>{QUrl(u"kairu:///start?categoryId=REST_KEY_SESSION"_s),
                                                  QUrl(u"kairu:///start?categoryId="_s + admin)}));
    }

    void nothingConfiguredLeavesMediumAndLargeWhite_data() { rowsInTheirColours_data(); }

    void nothingConfiguredLeavesMediumAndLargeWhite()
    {
        QFETCH(int, family);
        test::RecordingAppChannel channel;
        const ProjectEntryView view(SimpleEntry{QDateTime(), {}}, WidgetFamily(family));
        const auto widget = view.body(channel);
        QVERIFY(widget->findChildren<ProjectRowView*>().isEmpty());
        QVERIFY(widget->findChildren<QLabel*>().isEmpty());
        const QImage image = grabView(*widget, ui::Appearance::light);
        // Every pixel is compared, so a stray line or an empty row's background would fail the
        // test and report its coordinates.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                QVERIFY2(colorsMatch(image.pixelColor(x, y), resolved(DSWhite()), 2),
                         qPrintable(u"at %1,%2"_s.arg(x).arg(y)));
        QTest::mouseClick(widget.get(), Qt::LeftButton);
        QVERIFY(channel.openedUrls.isEmpty());
    }

    void samplesInEachSize()
    {
        test::RecordingAppChannel channel;
        const SimpleEntry samples{QDateTime(), default_project()};
        for (const WidgetFamily family :
             {WidgetFamily::systemSmall, WidgetFamily::systemMedium, WidgetFamily::systemLarge}) {
            // The view is a temporary that is gone once this statement ends, so the widget made by
            // body must not refer back to it.
            const auto widget = ProjectEntryView(samples, family).body(channel);
            const QImage image = grabView(*widget, ui::Appearance::light);
            if (family == WidgetFamily::systemSmall) {
                QCOMPARE(widget->findChild<QLabel*>()->text(), u"Hello"_s);
            } else {
                const auto rows = widget->findChildren<ProjectRowView*>();
                QCOMPARE(rows.size(), 2);
                QCOMPARE(rows[0]->title(), u"Hello"_s);
                QCOMPARE(rows[1]->title(), u"Hello2"_s);
                // The sample points sit 4 pixels in and 10 down from each row's top left corner,
                // on the fill and not on the title.
                const QString wrong =
                    checkPixels(image, {{u"Hello"_s, rows[0]->geometry().topLeft() + QPoint(4, 10),
                                         resolved(ColorHash(ColorHash::one).color())},
                                        {u"Hello2"_s, rows[1]->geometry().topLeft() + QPoint(4, 10),
                                         resolved(ColorHash(ColorHash::two).color())}});
                QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
            }
            saveScreenshot(*widget, family == WidgetFamily::systemSmall    ? u"samples-small"_s
                                    : family == WidgetFamily::systemMedium ? u"samples-medium"_s
                                                                           : u"samples-large"_s);
        }
    }
};

// Expands to a main function that creates the application object and runs the slots. The moc
// output is included after it because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestProjectWidget)
#include "test_projectwidget.moc"
