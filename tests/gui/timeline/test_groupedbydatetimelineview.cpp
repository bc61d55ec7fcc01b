#include "app/settings/AppStateFixture.h"

#include "app/design/Palette.h"
#include "app/design/types/ToastQueue.h"
#include "app/model/Localization.h"
#include "app/store/ProjectService.h"
#include "gui/design/LLazyVStack.h"
#include "gui/timeline/AsyncRenderNotes.h"
#include "gui/timeline/GroupedByDateTimelineView.h"
#include "gui/timeline/RenderTimelineItem.h"
#include "gui/timeline/TimelineItem.h"
#include "gui/timeline/TimelineRowFixture.h"
#include "gui/timeline/TimelineSection.h"
#include "platform/defaults/UserDefaults.h"
#include "viewtest/ViewTest.h"

#include <QLocale>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <algorithm>

using namespace kairu;
using namespace kairu::test;

namespace {

QDateTime dayAt(int daysAgo, int hour)
{
    return QDateTime(QDate(2024, 6, 30).addDays(-daysAgo), QTime(hour, 0));
}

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

// Sixty days, every other one with three sessions.
QList<SessionTaskStruct> manyDays()
{
    QList<SessionTaskStruct> sessions;
    for (int d = 0; d < 120; d += 2)
        for (int h : {9, 13, 17})
            sessions.append(sessionAt(QStringLiteral("%1-%2").arg(d).arg(h), dayAt(d, h), 50));
    return sessions;
}

struct ViewFixture : test::TimelineRowFixture
{
    ViewFixture()
        : TimelineRowFixture({category(QStringLiteral("P1"), QStringLiteral("Writing"), ColorHash::six)})
    {
    }
    GroupedByDateTimelineView* make(const QList<SessionTaskStruct>& sessions, bool header, bool scroll,
                                    std::optional<QDateTime> first = {}, std::optional<QDateTime> last = {})
    {
        return new GroupedByDateTimelineView(sessions, first, last, header, scroll, app.make(), services(),
                                             QDateTime(QDate(2024, 7, 1), QTime(12, 0)));
    }

    AppStateFixture app;
};

// A finished day reaches the scroll area's range through a chain of posted layout requests (card, its box,
// the stack, the area's content); a busy machine may test between two links of it.
void settleLayouts()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

// Every built section lies within one viewport height of what is on screen.
QString farSection(LLazyVStack& stack, QScrollArea& area)
{
    const QRect visible(stack.mapFrom(area.viewport(), QPoint(0, 0)), area.viewport()->size());
    for (const QString& key : stack.builtKeys()) {
        QWidget* body = stack.bodyOf(key);
        QRect section = body->geometry();
        if (QWidget* header = stack.headerOf(key))
            section.setTop(section.top() - header->height()); // the header sits above its body

        if (section.bottom() < visible.top() - visible.height() - 1 ||
            section.top() > visible.bottom() + visible.height() + 1)
            return QStringLiteral("%1 at %2-%3, visible %4-%5")
                .arg(key)
                .arg(section.top())
                .arg(section.bottom())
                .arg(visible.top())
                .arg(visible.bottom());
    }
    return {};
}

} // namespace

class TestGroupedByDateTimelineView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        initViewTests();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QVERIFY(installTranslations(*QCoreApplication::instance()));
    }
    void init() { AppStateFixture::clearDefaults(); }

    // Only the sections near the viewport exist, wherever the wheel takes it.
    void onlyNearSectionsExist()
    {
        ViewFixture f;
        std::unique_ptr<GroupedByDateTimelineView> view(f.make(manyDays(), true, true));
        view->resize(600, 500);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        LLazyVStack& stack = *view->stack();
        QCOMPARE(stack.sectionCount(), 60 + 59); // the days and the connectors between them
        QVERIFY(!stack.builtKeys().isEmpty());
        QVERIFY(stack.builtKeys().size() < 12);
        QCOMPARE(stack.builtKeys().first(), QStringLiteral("2024/06/30"));
        QScrollArea& area = *view->scrollArea();
        for (int step = 0; step < 12; ++step) {
            QWheelEvent wheel(QPointF(300, 250), area.viewport()->mapToGlobal(QPointF(300, 250)), QPoint(),
                              QPoint(0, -360), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(area.viewport(), &wheel);
            QCOMPARE(farSection(stack, area), QString());
        }
        QVERIFY(area.verticalScrollBar()->value() > 1000);
        QVERIFY(!stack.builtKeys().contains(QStringLiteral("2024/06/30")));
        // The scroll range follows the measured heights once the area has laid out again.
        const QString oldest = view->plan().days.last().key;
        for (int tries = 0; tries < 20 && !stack.builtKeys().contains(oldest); ++tries) {
            area.verticalScrollBar()->setValue(area.verticalScrollBar()->maximum());
            QCoreApplication::processEvents();
        }
        QVERIFY(stack.builtKeys().contains(oldest));
        QCOMPARE(farSection(stack, area), QString());
    }

    // Estimates corrected above the screen while scrolling up leave the day on screen where it was.
    void correctedEstimateKeepsTheVisibleDay()
    {
        ViewFixture f;
        // One short session a day with a long name: the name wraps, so the day is taller than estimated,
        // though still shorter than the screen.
        QList<SessionTaskStruct> sessions;
        for (const SessionTaskStruct& task : manyDays())
            if (task.startDate.time().hour() == 9)
                sessions.append(task);
        for (SessionTaskStruct& task : sessions) {
            task.name = QString(QStringLiteral("a long intention ")).repeated(12);
            task.endDate = task.startDate.addSecs(600);
        }
        std::unique_ptr<GroupedByDateTimelineView> view(f.make(sessions, false, true));
        view->resize(600, 500);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        QScrollArea& area = *view->scrollArea();
        LLazyVStack& stack = *view->stack();
        QScrollBar* bar = area.verticalScrollBar();
        // One jump to the end: the days passed over keep their estimates.
        bar->setValue(bar->maximum());
        QCoreApplication::processEvents();
        int corrected = 0; // steps whose scroll was moved to make up for measured heights
        for (int step = 0; step < 20 && bar->value() > 0; ++step) {
            // The topmost section on screen, and where it stands.
            QString key;
            int onScreen = 0;
            for (const QString& k : stack.builtKeys()) {
                const int y = stack.bodyOf(k)->mapTo(area.viewport(), QPoint(0, 0)).y();
                if (y + stack.bodyOf(k)->height() > 0) {
                    key = k;
                    onScreen = y;
                    break;
                }
            }
            QVERIFY(!key.isEmpty());
            // Scrolling up 300 builds days above whose estimates give way to measured heights; the day on
            // screen moves by the 300 alone.
            if (bar->value() < 300)
                break;
            const int target = bar->value() - 300;
            bar->setValue(target);
            corrected += bar->value() != target ? 1 : 0;
            QVERIFY(stack.bodyOf(key));
            QCOMPARE(stack.bodyOf(key)->mapTo(area.viewport(), QPoint(0, 0)).y(), onScreen + 300);
        }
        QVERIFY(corrected > 0);
    }

    // A header stays at the top of the scroll area while its day scrolls under it.
    void headerIsPinned()
    {
        ViewFixture f;
        QList<SessionTaskStruct> sessions;
        for (int h = 0; h < 20; ++h)
            sessions.append(sessionAt(QString::number(h), dayAt(0, h), 50));
        sessions.append(sessionAt("y", dayAt(1, 9), 25));
        std::unique_ptr<GroupedByDateTimelineView> view(f.make(sessions, true, true));
        view->resize(600, 400);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        QScrollArea& area = *view->scrollArea();
        // Rows come in over turns under a time budget; a slow machine needs several.
        QWidget* today = view->stack()->bodyOf(QStringLiteral("2024/06/30"));
        QVERIFY(today);
        QTRY_COMPARE(today->findChildren<RenderTimelineItem*>().size(), 20);
        settleLayouts();
        area.verticalScrollBar()->setValue(600);
        QWidget* header = view->stack()->headerOf(QStringLiteral("2024/06/30"));
        QVERIFY(header);
        QCOMPARE(header->mapTo(area.viewport(), QPoint(0, 0)).y(), 0);
        const QImage image = grabView(*view, ui::Appearance::light);
        // White header band at the very top, with the date's black text in it.
        QVERIFY(colorsMatch(image.pixelColor(30, 3), DSWhite().light, 4));
        QVERIFY(findColor(image, QRect(16, 0, 300, header->height()), DSBlack().light, 60).has_value());
        saveScreenshot(*view, QStringLiteral("pinned-header"));
    }

    // Without its own scroll view the rows are unbounded and the enclosing scroll area drives the stack.
    void enclosingScrollAreaDrivesTheStack()
    {
        ViewFixture f;
        QScrollArea outer;
        outer.setWidgetResizable(true);
        auto* view = f.make(manyDays(), false, false);
        outer.setWidget(view);
        outer.resize(600, 500);
        outer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&outer));
        LLazyVStack& stack = *view->stack();
        QVERIFY(stack.builtKeys().size() < 12);
        // Unbounded rows take their natural width: the stacked layout, narrower than the area.
        TimelineItem* row = stack.findChild<RenderTimelineItem*>()->rows()[0];
        QVERIFY(!row->geometry().sideBySide);
        QVERIFY(row->width() < 600);
        outer.verticalScrollBar()->setValue(outer.verticalScrollBar()->maximum() / 2);
        QVERIFY(!stack.builtKeys().contains(QStringLiteral("2024/06/30")));
        QCOMPARE(farSection(stack, outer), QString());
    }

    // A day of hundreds of sessions fills in over several turns; scrolled to, it shows every row, newest
    // first, one under the other, and the day below starts under its last row.
    void longDayFillsInOverTurns()
    {
        ViewFixture f;
        QList<SessionTaskStruct> sessions;
        for (int i = 0; i < 200; ++i)
            sessions.append(sessionAt(QString::number(i), dayAt(1, 0).addSecs(i * 420), 5));
        sessions.append(sessionAt("older", dayAt(3, 9), 25));
        std::unique_ptr<GroupedByDateTimelineView> view(f.make(sessions, true, true));
        view->resize(600, 500);
        view->show();
        LLazyVStack& stack = *view->stack();
        QWidget* day = stack.bodyOf(QStringLiteral("2024/06/29"));
        QVERIFY(day);
        QVERIFY(day->findChildren<RenderTimelineItem*>().size() <= TimelineSection::rowsPerTurn);
        QTRY_COMPARE(day->findChildren<RenderTimelineItem*>().size(), 200);
        settleLayouts();

        QScrollArea& area = *view->scrollArea();
        // The range follows the measured heights once the area has laid out again.
        const auto bottomBuilt = [&stack] {
            return stack.bodyOf(QStringLiteral("2024/06/27")) &&
                   stack.bodyOf(QStringLiteral("2024/06/29 gap"));
        };
        for (int tries = 0; tries < 200 && !bottomBuilt(); ++tries) {
            area.verticalScrollBar()->setValue(area.verticalScrollBar()->maximum());
            QTest::qWait(10);
            settleLayouts();
        }
        QVERIFY(bottomBuilt());
        day = stack.bodyOf(QStringLiteral("2024/06/29"));
        QVERIFY(day);
        QList<RenderTimelineItem*> rows = day->findChildren<RenderTimelineItem*>();
        QCOMPARE(rows.size(), 200);
        std::sort(rows.begin(), rows.end(), [day](RenderTimelineItem* a, RenderTimelineItem* b) {
            return a->mapTo(day, QPoint(0, 0)).y() < b->mapTo(day, QPoint(0, 0)).y();
        });
        for (qsizetype i = 0; i < rows.size(); ++i) {
            QCOMPARE(rows[i]->sessionTask().id, QString::number(199 - i));
            if (i > 0)
                QCOMPARE(rows[i]->mapTo(day, QPoint(0, 0)).y(),
                         rows[i - 1]->mapTo(day, QPoint(0, 0)).y() + rows[i - 1]->height());
        }
        const int lastBottom = rows.last()->mapTo(&stack, QPoint(0, rows.last()->height())).y();
        QVERIFY(lastBottom <= day->geometry().bottom() + 1);
        // Measured again once full: the estimate it kept while filling has given way.
        QCOMPARE(day->height(), day->sizeHint().height());
        // The connector over the empty day, then the older day, both under the long one.
        QWidget* gap = stack.bodyOf(QStringLiteral("2024/06/29 gap"));
        QVERIFY(gap);
        QCOMPARE(gap->geometry().top(), day->geometry().bottom() + 1);
        QVERIFY(stack.bodyOf(QStringLiteral("2024/06/27"))->geometry().top() > gap->geometry().top());
        // The last row can be brought on screen.
        area.ensureWidgetVisible(rows.last());
        QVERIFY(!rows.last()->visibleRegion().isEmpty());
    }

    // While a long day fills in, the rows built so far stand one under another from the top of its card, and
    // the card keeps its estimated height below them; once full, it is as tall as its rows.
    void aFillingDayStacksItsRowsFromTheTop()
    {
        ViewFixture f;
        QList<SessionTaskStruct> sessions;
        for (int i = 0; i < 200; ++i)
            sessions.append(sessionAt(QString::number(i), dayAt(1, 0).addSecs(i * 420), 5));
        std::unique_ptr<GroupedByDateTimelineView> view(f.make(sessions, true, true));
        view->resize(600, 500);
        view->show();
        QWidget* day = view->stack()->bodyOf(QStringLiteral("2024/06/29"));
        QVERIFY(day);
        const auto stacked = [day](int built) {
            QList<RenderTimelineItem*> rows = day->findChildren<RenderTimelineItem*>();
            if (rows.size() != built)
                return QStringLiteral("%1 rows, not %2").arg(rows.size()).arg(built);
            std::sort(rows.begin(), rows.end(),
                      [](RenderTimelineItem* a, RenderTimelineItem* b) { return a->y() < b->y(); });
            int y = 16; // the card's top padding
            for (RenderTimelineItem* row : rows) {
                if (row->y() != y)
                    return QStringLiteral("row %1 at %2, not %3")
                        .arg(row->sessionTask().id)
                        .arg(row->y())
                        .arg(y);
                y += row->height();
            }
            QWidget* card = rows.first()->parentWidget();
            if (built < 200 && card->height() < y + 32)
                return QStringLiteral("card %1 high under rows reaching %2").arg(card->height()).arg(y);
            if (built == 200 && card->height() != y + 32)
                return QStringLiteral("full card %1 high, rows reach %2").arg(card->height()).arg(y);
            return QString();
        };
        settleLayouts();
        const int first = int(day->findChildren<RenderTimelineItem*>().size());
        QVERIFY(first < 200);
        QCOMPARE(stacked(first), QString());
        // The last batch reaches the card's height through a chain of layout requests.
        QTRY_COMPARE(stacked(200), QString());
    }

    // A long day scrolled far away leaves the screen at once; its rows go over the next turns, and it builds
    // no more rows meanwhile. What stays is the rows of the sections built now.
    void aDayScrolledAwayGoesOverTurns()
    {
        ViewFixture f;
        QList<SessionTaskStruct> sessions;
        for (int i = 0; i < 200; ++i)
            sessions.append(sessionAt(QString::number(i), dayAt(0, 0).addSecs(i * 420), 5));
        for (int d = 2; d < 60; d += 2)
            sessions.append(sessionAt(QStringLiteral("d%1").arg(d), dayAt(d, 9), 25));
        std::unique_ptr<GroupedByDateTimelineView> view(f.make(sessions, true, true));
        view->resize(600, 500);
        view->show();
        settleLayouts();
        LLazyVStack& stack = *view->stack();
        QPointer<QWidget> today = stack.bodyOf(QStringLiteral("2024/06/30"));
        QVERIFY(today);
        QScrollBar* bar = view->scrollArea()->verticalScrollBar();
        QVERIFY(bar->maximum() > 5000);
        bar->setValue(bar->maximum());
        QVERIFY(!stack.builtKeys().contains(QStringLiteral("2024/06/30")));
        QVERIFY(today);
        QVERIFY(!today->isVisible());
        const qsizetype rowsWhenLeft = today->findChildren<RenderTimelineItem*>().size();
        QVERIFY(rowsWhenLeft < 200); // still filling when it left
        for (int turn = 0; turn < 10'000 && today; ++turn) {
            QVERIFY(today->findChildren<RenderTimelineItem*>().size() <= rowsWhenLeft);
            QCoreApplication::processEvents();
        }
        QVERIFY(!today);
        for (RenderTimelineItem* row : stack.findChildren<RenderTimelineItem*>()) {
            const QStringList keys = stack.builtKeys();
            QVERIFY(std::any_of(keys.cbegin(), keys.cend(),
                                [&](const QString& key) { return stack.bodyOf(key)->isAncestorOf(row); }));
        }
    }

    // A long day hidden while it fills builds nothing until it is shown again, then finishes.
    void aDayHiddenWhileItFillsFinishesOnceShown()
    {
        ViewFixture f;
        QList<SessionTaskStruct> sessions;
        for (int i = 0; i < 200; ++i)
            sessions.append(sessionAt(QString::number(i), dayAt(1, 0).addSecs(i * 420), 5));
        std::unique_ptr<GroupedByDateTimelineView> view(f.make(sessions, true, true));
        view->resize(600, 500);
        view->show();
        QWidget* day = view->stack()->bodyOf(QStringLiteral("2024/06/29"));
        QVERIFY(day);
        const qsizetype first = day->findChildren<RenderTimelineItem*>().size();
        QVERIFY(first < 200);
        view->hide();
        for (int turn = 0; turn < 50; ++turn)
            QCoreApplication::processEvents();
        QCOMPARE(day->findChildren<RenderTimelineItem*>().size(), first);
        view->show();
        QTRY_COMPARE(day->findChildren<RenderTimelineItem*>().size(), 200);
    }

    // A click on a row opens its context menu from the analytics page.
    void clickSetsTheContextModel()
    {
        ViewFixture f;
        AppState& state = f.app.make();
        GroupedByDateTimelineView view({sessionAt("a", dayAt(0, 9), 25), sessionAt("b", dayAt(0, 11), 25)},
                                       {}, {}, true, true, state, f.services(),
                                       QDateTime(QDate(2024, 7, 1), QTime(12, 0)));
        view.resize(600, 500);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        RenderTimelineItem* first = view.stack()->findChildren<RenderTimelineItem*>().first();
        QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(first->width() / 2, 4));
        QVERIFY(state.sessionContextModel().has_value());
        QCOMPARE(state.sessionContextModel()->id(), QStringLiteral("b")); // the later start comes first
        QVERIFY(state.sessionContextModel()->componentPosition == ComponentPosition::AnalyticsPage);
        QVERIFY(state.sessionContextModel()->source == UsageInstrumentation::Source::TimelineItem);
    }

    void screenshots_data()
    {
        QTest::addColumn<bool>("header");
        QTest::addColumn<ui::Appearance>("appearance");
        QTest::newRow("headers-light") << true << ui::Appearance::light;
        QTest::newRow("headers-dark") << true << ui::Appearance::dark;
        QTest::newRow("plain-light") << false << ui::Appearance::light;
        QTest::newRow("plain-dark") << false << ui::Appearance::dark;
    }
    void screenshots()
    {
        QFETCH(bool, header);
        QFETCH(ui::Appearance, appearance);
        ViewFixture f;
        std::unique_ptr<GroupedByDateTimelineView> view(
            f.make({sessionAt("a", dayAt(4, 9), 25, QStringLiteral("Read www.example.com")),
                    sessionAt("b", dayAt(4, 14), 50), sessionAt("c", dayAt(7, 10), 40)},
                   header, true, dayAt(10, 0), dayAt(1, 0)));
        view->resize(600, 900);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        for (AsyncRenderNotes* notes : view->findChildren<AsyncRenderNotes*>())
            QTRY_VERIFY(!notes->notes().text.isEmpty());
        const QImage image = grabView(*view, appearance);
        QVERIFY(!image.isNull());
        saveScreenshot(*view, header ? QStringLiteral("with-headers") : QStringLiteral("without-headers"));
    }
};

QTEST_MAIN(TestGroupedByDateTimelineView)
#include "test_groupedbydatetimelineview.moc"
