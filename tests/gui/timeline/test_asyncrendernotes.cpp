/*
 * Tests a notes widget that turns plain text into text with links on a worker thread and then
 * shows it. A test can pass in its own converter, which waits on semaphores, so the test decides
 * when a conversion ends and can look at the widget before, between and after results. Results
 * reach the widget through the GUI thread's event loop, which is why the tests wait with QTRY
 * macros or process events before they look. The click and screenshot tests use the default
 * conversion, wait for its result and only then size the widget.
 */
#include "app/design/Palette.h"
#include "gui/timeline/AsyncRenderNotes.h"
#include "gui/timeline/NotesLayout.h"
#include "platform/time/BackgroundPool.h"
#include "platform/ui/Theme.h"
#include "support/BusySharedPool.h"
#include "viewtest/ViewTest.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <atomic>
#include <optional>

using namespace kairu;

namespace {

// The row around the notes: a card background, and the clicks that reach it.
class Row : public QWidget
{
public:
    // Counts the presses that the notes on top ignored, since Qt passes an ignored mouse press on
    // to the parent widget.
    int presses = 0;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), ui::color(DSWhite(), this)); }
    void mousePressEvent(QMouseEvent*) override { ++presses; }
};

// Where a click lands on the first line, `prefix` characters in.
QPoint onFirstLine(const QString& prefix, qreal extra)
{
    // Uses the font and top padding of the layout itself, so the point follows the text whatever
    // font is in use. The height is the middle of the first line.
    const QFontMetricsF metrics(NotesLayout::font());
    return QPointF(metrics.horizontalAdvance(prefix) + extra, NotesLayout::topPadding + metrics.height() / 2)
        .toPoint();
}

// Holds two links, a web address and a mail address, with plain words before and between them for
// clicks that must miss.
const QString linkedNotes = QStringLiteral("Read https://example.com/notes now, mail ana@example.org");

} // namespace

class TestAsyncRenderNotes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initViewTests(); }

    // The text wraps at 70 % of the row, below a padding of 6; an empty note takes no room.
    void layoutSize_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qreal>("rowWidth");
        QTest::addColumn<int>("lines");
        QTest::newRow("empty") << "" << 400.0 << 0;
        QTest::newRow("one line") << "short note" << 400.0 << 1;
        // A row of 200 leaves 200 × 0.7 = 140 for the text, which breaks it into 4 lines.
        QTest::newRow("wrapped") << linkedNotes << 200.0 << 4;
        // The carriage return and the line feed each break the line, so the lines are "a", "b", an
        // empty one and "c".
        QTest::newRow("line breaks kept") << "a\nb\r\nc" << 400.0 << 4;
        QTest::newRow("a long word breaks anywhere") << QString(200, u'x') << 200.0 << 10;
    }
    void layoutSize()
    {
        QFETCH(QString, text);
        QFETCH(qreal, rowWidth);
        QFETCH(int, lines);
        const NotesLayout layout(textToAttributedStringWithLink(text),
                                 rowWidth * AsyncRenderNotes::widthShare);
        // One letter fits on one line, so its height less the padding of 6 is the height of a
        // line. Measuring it keeps the expected heights independent of the font.
        const qreal lineHeight =
            NotesLayout(textToAttributedStringWithLink(QStringLiteral("x")), 100).size().height() - 6;
        QVERIFY(layout.size().width() <= rowWidth * 0.7);
        // An empty note drops the padding as well, so its height is 0 and not 6.
        if (lines == 0)
            QCOMPARE(layout.size(), QSizeF(0, 0));
        else
            QCOMPARE(layout.size().height(), 6 + lines * lineHeight);
    }

    // The links are found on a worker; the GUI thread only takes the result. Qt's shared pool, which painting
    // keeps busy, is never waited for.
    void convertsOffTheGuiThread_data()
    {
        QTest::addColumn<bool>("sharedPoolBusy");
        QTest::newRow("shared pool idle") << false;
        QTest::newRow("shared pool busy") << true;
    }
    void convertsOffTheGuiThread()
    {
        QFETCH(bool, sharedPoolBusy);
        std::optional<test::BusySharedPool> busy;
        if (sharedPoolBusy)
            busy.emplace();
        // Atomic because the worker writes it while the GUI thread may read it.
        std::atomic<QThread*> ranOn = nullptr;
        QSemaphore release;
        // If the conversion ran on the GUI thread, the constructor would block in acquire() and
        // never reach the release below.
        const AsyncRenderNotes notes(linkedNotes, 400, nullptr, {}, [&](const QString& text) {
            ranOn = QThread::currentThread();
            release.acquire(); // held until the GUI thread has looked
            return textToAttributedStringWithLink(text);
        });
        QCOMPARE(notes.notes().text, QString()); // nothing until the worker is done
        release.release();
        // Waits with the event loop running, since the result is taken over on the GUI thread.
        QTRY_COMPARE(notes.notes().text, linkedNotes);
        QCOMPARE(notes.notes().links.size(), 2);
        QVERIFY(ranOn.load() != nullptr && ranOn.load() != QThread::currentThread());
    }

    // Of two quick changes only the newer result lands, whichever finishes first.
    void olderResultNeverReplacesNewer_data()
    {
        QTest::addColumn<bool>("olderFinishesLast");
        QTest::newRow("older finishes last") << true;
        QTest::newRow("older finishes first") << false;
    }
    void olderResultNeverReplacesNewer()
    {
        QFETCH(bool, olderFinishesLast);
        QSemaphore older;
        QSemaphore newer;
        const QString first = QStringLiteral("first www.one.com");
        const QString second = QStringLiteral("second www.two.com");
        // Each of the two texts waits for its own semaphore, so the test picks the order in which
        // they finish. The empty starting text passes straight through.
        AsyncRenderNotes notes(QString(), 400, nullptr, {}, [&](const QString& text) {
            if (text == first)
                older.acquire();
            else if (text == second)
                newer.acquire();
            return textToAttributedStringWithLink(text);
        });
        QTRY_VERIFY(notes.notes().text.isEmpty());
        notes.setOriginalNotes(first);
        notes.setOriginalNotes(second);
        if (olderFinishesLast) {
            newer.release();
            // The newer text must arrive while the older conversion is still held, so it must not
            // have to queue behind it.
            QTRY_COMPARE(notes.notes().text, second);
            older.release();
        } else {
            older.release();
            // Gives the older result time to arrive. It was already replaced by the second call,
            // so the text must stay empty until the newer one is done.
            QTest::qWait(50);
            QCOMPARE(notes.notes().text, QString());
            newer.release();
            QTRY_COMPARE(notes.notes().text, second);
        }
        // Once the workers have ended and their posted events have been handled, a late older
        // result would have shown itself.
        BackgroundPool::shared()->waitForDone();
        QCoreApplication::processEvents();
        QCOMPARE(notes.notes().text, second);
        QCOMPARE(notes.notes().links.first().url, QStringLiteral("http://www.two.com"));
    }

    // The view goes while its conversion runs: the result is dropped.
    void viewGoneBeforeTheResult()
    {
        QSemaphore hold;
        auto* notes = new AsyncRenderNotes(linkedNotes, 400, nullptr, {}, [&](const QString& text) {
            hold.acquire();
            return textToAttributedStringWithLink(text);
        });
        QPointer<AsyncRenderNotes> guard(notes);
        // The converter may still be blocked here, so the destructor must not wait for it: the
        // release comes only afterwards.
        delete notes;
        hold.release();
        // Also keeps the semaphore alive until the worker, which holds a reference to it, has
        // finished.
        BackgroundPool::shared()->waitForDone();
        QCoreApplication::processEvents();
        QVERIFY(guard.isNull());
    }

    // A click on a link opens it; a click beside it reaches the row and opens nothing.
    void clicks_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QStringList>("opened");
        QTest::addColumn<int>("rowPresses");
        QTest::newRow("on the web link") << "Read http" << QStringList{"https://example.com/notes"} << 0;
        QTest::newRow("on the word before it") << "Re" << QStringList{} << 1;
        QTest::newRow("on the blank after it") << "Read https://example.com/notes n" << QStringList{} << 1;
        QTest::newRow("right of the text") << QString(linkedNotes).append("     ") << QStringList{} << 1;
    }
    void clicks()
    {
        QFETCH(QString, prefix);
        Row row;
        row.resize(600, 60);
        QStringList opened;
        auto* notes =
            new AsyncRenderNotes(linkedNotes, 600, &row, [&](const QString& url) { opened.append(url); });
        notes->move(0, 0);
        QTRY_COMPARE(notes->notes().text, linkedNotes);
        // The size hint depends on the converted text, so it is read only after the text has
        // arrived.
        notes->resize(notes->sizeHint());
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        const QPoint at = onFirstLine(prefix, 1);
        // The event goes to the notes first. On a link they keep the press and the row counts 0;
        // elsewhere they let it through and the row counts 1.
        QTest::mouseClick(notes, Qt::LeftButton, {}, at);
        QTEST(opened, "opened");
        QTEST(row.presses, "rowPresses");
    }

    // Pressed on a link and released away from it: nothing opens.
    void dragOffALinkOpensNothing()
    {
        QStringList opened;
        AsyncRenderNotes notes(linkedNotes, 600, nullptr, [&](const QString& url) { opened.append(url); });
        QTRY_COMPARE(notes.notes().text, linkedNotes);
        notes.resize(notes.sizeHint());
        notes.show();
        QVERIFY(QTest::qWaitForWindowExposed(&notes));
        // The press alone must not open the link, and a release on the plain word "Read" must not
        // either.
        QTest::mousePress(&notes, Qt::LeftButton, {}, onFirstLine(QStringLiteral("Read http"), 1));
        QTest::mouseRelease(&notes, Qt::LeftButton, {}, onFirstLine(QStringLiteral("Re"), 1));
        QVERIFY(opened.isEmpty());
    }

    // Grey bold text, links underlined, in both appearances.
    void screenshots_data()
    {
        QTest::addColumn<ui::Appearance>("appearance");
        QTest::newRow("light") << ui::Appearance::light;
        QTest::newRow("dark") << ui::Appearance::dark;
    }
    void screenshots()
    {
        QFETCH(ui::Appearance, appearance);
        Row row;
        row.resize(320, 90);
        auto* notes = new AsyncRenderNotes(
            QStringLiteral("Notes with links: https://example.com/a, www.kairu.app and ana@example.org. "
                           "Markup stays text: <b>bold</b> \u05e9\u05dc\u05d5\u05dd"),
            300, &row);
        notes->move(10, 4);
        QTRY_VERIFY(!notes->notes().links.isEmpty());
        notes->resize(notes->sizeHint());
        // The notes were given a row width of 300, and 300 × 0.7 = 210.
        QVERIFY(notes->width() <= 210);
        const QImage image = grabView(row, appearance);
        const QColor grey = DSGray().resolved(appearance == ui::Appearance::dark);
        QVERIFY(findColor(image, QRect(10, 10, 210, 70), grey, 24).has_value());
        // Nothing is drawn past the 70 % the notes may take.
        QVERIFY(!findColor(image, QRect(225, 0, 95, 90), grey, 60).has_value());
        saveScreenshot(row, QStringLiteral("notes-with-links"));
    }
};

QTEST_MAIN(TestAsyncRenderNotes)
#include "test_asyncrendernotes.moc"
