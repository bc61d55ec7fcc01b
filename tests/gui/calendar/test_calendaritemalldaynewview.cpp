/*
 * Checks the layout, colours and title fitting of an all-day row. Blocks come from makeBlock()
 * through block(), which sets their calendar height to 0. Layout is read straight from
 * calendarItemAllDayGeometry(); painting is checked by placing a view at (10, 10) in a white host,
 * grabbing the host and comparing single pixels. The expected faded colours are mixed with white,
 * so they hold only on that host.
 */
#include "CalendarBlocks.h"

#include "app/model/Localization.h"
#include "app/model/project/ColorHash.h"
#include "gui/calendar/CalendarItemAllDayGeometry.h"
#include "gui/calendar/CalendarItemAllDayNewView.h"
#include "gui/calendar/CalendarItemModelTextModifier.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/Theme.h"
#include "viewtest/ViewTest.h"

#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

using namespace kairu;
using namespace kairu::test;
using ui::Appearance;
using G = CalendarItemAllDayGeometry;

Q_DECLARE_METATYPE(kairu::ui::Appearance)

namespace {

const QColor white(Qt::white);
const QColor red(0xE5, 0x39, 0x35);

// `over` at `alpha` on white.
QColor onWhite(const QColor& over, double alpha)
{
    // Mixes one channel and rounds it. For red at 0.4 the green channel 57 gives 255 * 0.6 + 57 *
    // 0.4 = 175.8, so 176; the whole colour becomes (245, 176, 174).
    const auto mix = [alpha](int o) { return int(std::lround(255 * (1 - alpha) + o * alpha)); };
    return QColor(mix(over.red()), mix(over.green()), mix(over.blue()));
}

// One row 240 wide on a white window.
struct Row
{
    explicit Row(NewCalendarItemModel model)
    {
        // The host is the parent and deletes the view, so the raw pointer is valid as long as the
        // Row.
        view = new CalendarItemAllDayNewView(std::move(model), &host);
        // At 20 high the row covers x 10 to 249 and y 10 to 29, which leaves 10 pixels of host on
        // each side. The pixel positions in the tests below count from the host's corner, not the
        // row's.
        view->setGeometry(10, 10, 240, view->sizeHint().height());
    }
    PlainHost host{QSize(260, 40), white};
    CalendarItemAllDayNewView* view;
};

} // namespace

class TestCalendarItemAllDayNewView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void geometry_data();
    void geometry();
    void eventsAreFaded_data();
    void eventsAreFaded();
    void accentFromACategoryNamedLikeTheCalendar();
    void longTitlesStayInTheRow_data();
    void longTitlesStayInTheRow();
    void screenshots();

private:
    NewCalendarItemModel block(BlockRecipe recipe) const
    {
        // The recipe is a copy, so the caller's own stays as it was; a height set by a test is
        // overwritten here.
        recipe.calendarHeight = 0;
        return makeBlock(recipe, m_categories);
    }
    CalendarCategories m_categories;
};

// 20 high whatever is offered; the 3-point bar, 4 points, then the title up to 6 before the end, one line
// centred in the row.
void TestCalendarItemAllDayNewView::geometry_data()
{
    QTest::addColumn<qreal>("width");
    QTest::newRow("240") << qreal(240);
    // The insets take 7 + 6 = 13, more than the 8 offered, so the title width must stop at 0 and
    // not become -5.
    QTest::newRow("narrower than its insets") << qreal(8);
}

void TestCalendarItemAllDayNewView::geometry()
{
    QFETCH(qreal, width);
    BlockRecipe recipe;
    recipe.kind = QStringLiteral("event");
    const G g = calendarItemAllDayGeometry(block(recipe), width);
    QCOMPARE(g.row, QRectF(0, 0, width, 20));
    QCOMPARE(g.accentBar, QRectF(0, 0, 3, 20));
    // Measured from an empty text, since the line height depends on the font and not on the title.
    const qreal line = ui::TextLayout(QString(), G::titleStyle()).lineHeight();
    QCOMPARE(g.title, QRectF(7, (20 - line) / 2, std::max<qreal>(0, width - 13), line));
    QCOMPARE(G::titleStyle().size, 11.0);
    QCOMPARE(G::titleStyle().weight, ui::FontWeight::bold);
    QCOMPARE(CalendarItemAllDayNewView(block(recipe)).sizeHint().height(), 20);
}

// An all-day event of a red calendar whose name is no category: a red bar on red at 40 %. A block of another
// kind is filled at full strength.
void TestCalendarItemAllDayNewView::eventsAreFaded_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<double>("opacity");
    QTest::newRow("event") << "event" << 0.4;
    QTest::newRow("drawn event") << "unknown" << 0.4;
    QTest::newRow("session") << "focus" << 1.0;
}

void TestCalendarItemAllDayNewView::eventsAreFaded()
{
    QFETCH(QString, kind);
    QFETCH(double, opacity);
    BlockRecipe recipe;
    recipe.kind = kind;
    // The owner means a category id for a session but a calendar title for an event. "Holidays"
    // matches no category, so the event's bar keeps the calendar's red.
    recipe.owner = kind == u"focus" ? writingId : QStringLiteral("Holidays");
    recipe.calendarColor = red;
    const NewCalendarItemModel model = block(recipe);
    QCOMPARE(calendarItemAllDayGeometry(model, 240).backgroundOpacity, opacity);

    Row row(model);
    const QImage image = grabView(row.host, Appearance::light);
    // Taken from the model because makeBlock() does not use calendarColor for a session, whose
    // fill is therefore not the red set above.
    const QColor fill = model.background().light;
    // x 11 is the second of the bar's three pixels, and y 20 is halfway down the row. x 240 is 230
    // into the row, where the short title no longer reaches. At (10, 10) the rounding cuts the
    // corner off and the host's white shows.
    QCOMPARE(checkPixels(image,
                         {{"accent bar", QPoint(11, 20), model.accentBackground().light},
                          {"background past the title", QPoint(240, 20), onWhite(fill, opacity)},
                          {"rounded corner", QPoint(10, 10), white}},
                         3),
             QString());
    if (kind == u"event")
        QCOMPARE(model.accentBackground().light, red);
}

// A calendar named like a category lends the bar that category's colour; the fill stays the calendar's.
void TestCalendarItemAllDayNewView::accentFromACategoryNamedLikeTheCalendar()
{
    BlockRecipe recipe;
    recipe.kind = QStringLiteral("event");
    // The surrounding spaces are part of the case: the name has to match its category in spite of
    // them.
    recipe.owner = QStringLiteral(" writing ");
    recipe.calendarColor = red;
    Row row(block(recipe));
    const QImage image = grabView(row.host, Appearance::light);
    const QColor writing = ColorHash(ColorHash::three).color().light;
    QCOMPARE(checkPixels(image,
                         {{"accent bar", QPoint(11, 20), writing},
                          {"background", QPoint(240, 20), onWhite(red, 0.4)}},
                         3),
             QString());
}

// Any title stays on one line inside the row, ending in an ellipsis when it is too long; the row never grows.
void TestCalendarItemAllDayNewView::longTitlesStayInTheRow_data()
{
    // "holiday " has 8 characters, and 8 * 1250 = 10,000.
    QTest::addColumn<QString>("title");
    QTest::newRow("10,000 characters") << QStringLiteral("holiday ").repeated(1250);
    QTest::newRow("line breaks") << QStringLiteral("first\nsecond\nthird");
    // Read as rich text, the <br/> would start a second line; the test expects one.
    QTest::newRow("markup") << QStringLiteral("<b>Offsite</b> &amp; <br/> dinner");
    QTest::newRow("right to left") << QStringLiteral("יום חופש عطلة");
}

void TestCalendarItemAllDayNewView::longTitlesStayInTheRow()
{
    QFETCH(QString, title);
    BlockRecipe recipe;
    recipe.kind = QStringLiteral("event");
    recipe.title = title;
    const NewCalendarItemModel model = block(recipe);
    const G g = calendarItemAllDayGeometry(model, 240);
    // Laid out with the same style and width as the row's own title, so its line count stands for
    // what the row can show.
    const ui::TextLayout layout(model.title(), G::titleStyle(), g.title.width(), G::height);
    QCOMPARE(layout.lineCount(), 1);
    QVERIFY(g.title.top() >= 0 && g.title.bottom() <= 20);

    Row row(model);
    // Created before the grab, so that warnings raised while painting are collected for the check
    // after it.
    PainterWarnings warnings;
    const QImage image = grabView(row.host, Appearance::light);
    QCOMPARE(warnings.take(), QStringList());
    QCOMPARE(row.view->height(), 20);
    // The trailing padding stays clear of text: only the fill shows there.
    const QColor fill = onWhite(model.background().light, 0.4);
    // x 247 lies in the 6 pixels of padding at x 244 to 249. y runs from 14 to 25, which keeps
    // clear of the rounded corners at the row's top and bottom. On a failure the message is the y
    // that differed.
    for (int y = 14; y < 26; ++y)
        QVERIFY2(colorsMatch(image.pixelColor(10 + 240 - 3, y), fill, 3), qPrintable(QString::number(y)));
    saveScreenshot(row.host, QStringLiteral("title-") + QString::fromLatin1(QTest::currentDataTag()));
}

// Events in a pale and a dark calendar colour, a category's accent, a session row, in both appearances.
void TestCalendarItemAllDayNewView::screenshots()
{
    QWidget sheet;
    // The rows are partly transparent, so the sheet has to paint its own background beneath them.
    sheet.setAutoFillBackground(true);
    auto* column = new QVBoxLayout(&sheet);
    column->setSpacing(4);
    // Kind, title, owner and colour. The drawn event has no owner to store, and the session takes
    // a category id and ignores the colour.
    const QList<std::tuple<QString, QString, QString, QColor>> rows{
        {"event", "Company offsite", "Work", paleYellow},  {"event", "Conference", "Work", darkNavy},
        {"event", "Writing retreat", "Writing", darkNavy}, {"unknown", "New all-day event", "", red},
        {"focus", "A session row", writingId, red},
    };
    for (const auto& [kind, title, owner, color] : rows) {
        BlockRecipe recipe;
        recipe.kind = kind;
        recipe.title = title;
        recipe.owner = owner;
        recipe.calendarColor = color;
        // addWidget() makes the sheet the parent of the view, which is then deleted with it.
        auto* view = new CalendarItemAllDayNewView(block(recipe));
        view->setFixedWidth(220);
        column->addWidget(view);
    }
    PainterWarnings warnings;
    for (Appearance appearance : {Appearance::light, Appearance::dark}) {
        // The same rows are painted twice, so the sheet's palette is changed before each grab to
        // match the appearance of the rows.
        sheet.setPalette(ui::Theme::palette(appearance));
        grabView(sheet, appearance);
        saveScreenshot(sheet, QStringLiteral("rows"));
    }
    // Taken once after the loop, so it covers the painting of both appearances.
    QCOMPARE(warnings.take(), QStringList());
}

KAIRU_CALENDAR_VIEW_TEST_MAIN(TestCalendarItemAllDayNewView)
#include "test_calendaritemalldaynewview.moc"
