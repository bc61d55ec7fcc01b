// The calendar picker by account over a gateway that groups with the gateway's own rule (read-only calendars
// included in its lists), and the pop-up menu row: order, headers, the check, clicks, cancel, the rows' look.
#include "gui/design/ControlFixture.h"

#include "app/calendar/CalendarLookup.h"
#include "app/calendar/types/CalendarManager.h"
#include "app/model/Localization.h"
#include "gui/calendar/CalendarDot.h"
#include "gui/calendar/GroupedCalendarItems.h"
#include "gui/calendar/PickerItem.h"
#include "gui/design/KairuCheckmarkView.h"
#include "gui/design/SecondaryButton.h"
#include "gui/preferences/SettingAnyItem.h"
#include "platform/ui/Sync.h"
#include "platform/ui/Text.h"

#include <QApplication>
#include <QtTest>

using namespace kairu;
using namespace kairu::test;

namespace {

// The store's lists, grouped as the real gateway groups them; counts the reads.
class ListedCalendarManager final : public NullCalendarManager
{
public:
    // The method is const, which is why the counter is mutable. The grouping runs over the two
    // lists below on each call, so a change to them shows at the next read.
    QMap<QString, QList<UserCalendar>> getAllCalendarsGroupedBySource(bool userModifiableOnly) const override
    {
        ++reads;
        return calendarlookup::groupedBySource(calendars, sources, userModifiableOnly);
    }

    QList<StoreSource> sources;
    QList<UserCalendar> calendars;
    mutable int reads = 0;
};

// Takes the source before the colour, while UserCalendar takes them the other way round; both are
// strings, so a swap would compile unnoticed.
UserCalendar calendar(const QString& id, const QString& title, const QString& source, const QString& color,
                      bool writable = true)
{
    return UserCalendar{id, title, color, source, writable};
}

// Flushes after the click, so callers can check the result on the next line.
void click(QWidget* widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    ui::flush();
}

} // namespace

class TestCalendarPickers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        initViewTests();
        QVERIFY(installTranslations(*QCoreApplication::instance()));
    }
    void init();

    void groupsHeadersAndCheck_data();
    void groupsHeadersAndCheck();
    void oneCallPerClickOrCancel();
    void followsTheStore();
    void noCalendarsLeavesTheCancel();
    void pickerItemRows_data();
    void pickerItemRows();

private:
    GroupedCalendarItems* picker(std::optional<UserCalendar> selected);

    ThemeFixture m_theme;
    VirtualAnimator m_anim;
    ListedCalendarManager m_gateway;
    // Declared after the theme, animator and gateway that its view is built on, so it is destroyed
    // before them.
    std::unique_ptr<Host> m_host;
    QList<UserCalendar> m_clicked;
    int m_cancels = 0;
};

// Runs before each data row. Assigning the lists announces nothing to a view, so they have to be
// in place before picker builds one.
void TestCalendarPickers::init()
{
    // Three writable accounts, their calendars interleaved in the store, and one account that is read-only.
    m_gateway.sources = {{u"ic"_qs, u"iCloud"_qs},
                         {u"wk"_qs, u"Work"_qs},
                         {u"hm"_qs, u"Home"_qs},
                         {u"sh"_qs, u"Shared <b>&amp;</b>"_qs}};
    // Two entries matter below: sh/a is read-only and so missing from the picker, and the colour
    // text of ic/a is not one QColor can parse.
    m_gateway.calendars = {calendar(u"wk/a"_qs, u"Standups"_qs, u"wk"_qs, u"#d84343"_qs),
                           calendar(u"hm/a"_qs, u"Family, \"home\""_qs, u"hm"_qs, u"#43a047"_qs),
                           calendar(u"wk/b"_qs, u"Reviews %1"_qs, u"wk"_qs, u"#1e88e5"_qs),
                           calendar(u"sh/a"_qs, u"Holidays"_qs, u"sh"_qs, u"#8e24aa"_qs, false),
                           calendar(u"ic/a"_qs, u"Personal"_qs, u"ic"_qs, u"not a colour"_qs)};
    m_gateway.reads = 0;
    m_clicked.clear();
    m_cancels = 0;
}

// Places a picker in a new host and shows it. Replacing m_host destroys the host of an earlier
// call, so a returned view is good only until the next call. The callbacks record into m_clicked
// and m_cancels and change nothing in the picker.
GroupedCalendarItems* TestCalendarPickers::picker(std::optional<UserCalendar> selected)
{
    m_host = std::make_unique<Host>(QSize(380, 520));
    auto* view = m_host->place(
        new GroupedCalendarItems(
            m_anim.animator, *m_theme.theme, m_gateway,
            {.selectedCalendar = std::move(selected),
             .onCancel = [this] { ++m_cancels; },
             .onCalendarClick = [this](const UserCalendar& chosen) { m_clicked.append(chosen); }}),
        QPoint(0, 0), QSize(380, 520));
    // QVERIFY returns without a value on failure, which would not compile in a function returning
    // a pointer; the lambda takes that return. A failure is recorded, but picker goes on and hands
    // back the view.
    [&] { QVERIFY(m_host->showExposed()); }();
    ui::flush();
    return view;
}

void TestCalendarPickers::groupsHeadersAndCheck_data()
{
    QTest::addColumn<std::optional<UserCalendar>>("selected");
    QTest::addColumn<QString>("checked"); // the identifier of the checked row; empty: none
    // Same identifier as the stored calendar but another title and colour, so the check has to go
    // by identifier alone.
    UserCalendar reviews = calendar(u"wk/b"_qs, u"Old name"_qs, u"wk"_qs, u"#000000"_qs);
    QTest::newRow("by identifier") << std::optional(reviews) << u"wk/b"_qs;
    QTest::newRow("none") << std::optional<UserCalendar>() << QString();
    // The picker lists writable calendars, so this selection has no row, and no other row may be
    // checked in its place.
    QTest::newRow("read-only, not listed")
        << std::optional(calendar(u"sh/a"_qs, u"Holidays"_qs, u"sh"_qs, u"#8e24aa"_qs, false)) << QString();
}

void TestCalendarPickers::groupsHeadersAndCheck()
{
    QFETCH(std::optional<UserCalendar>, selected);
    QFETCH(QString, checked);
    PainterWarnings warnings;
    GroupedCalendarItems* view = picker(selected);
    // QMap orders its keys by character code, capitals first, which puts iCloud after Work. The
    // shared account is missing because its one calendar is read-only.
    QCOMPARE(view->headers(), (QStringList{u"Home"_qs, u"Work"_qs, u"iCloud"_qs}));
    const QMap<QString, QList<UserCalendar>> grouped = m_gateway.getAllCalendarsGroupedBySource(true);
    QList<UserCalendar> expected;
    for (const QString& source : {u"Home"_qs, u"Work"_qs, u"iCloud"_qs})
        expected += grouped.value(source); // each account's calendars in the gateway's order
    QList<UserCalendar> shown;
    QStringList checkedRows;
    for (const auto& [row, rowCalendar] : view->rows()) {
        shown.append(rowCalendar);
        auto* check = row->findChild<KairuCheckmarkView*>();
        QVERIFY(check);
        if (check->isActive())
            checkedRows.append(rowCalendar.calendarIdentifier);
        QCOMPARE(row->focusPolicy(), Qt::NoFocus);
        QVERIFY(!row->tracksHover());
    }
    QCOMPARE(shown, expected);
    // Comparing whole lists also rules out a second checked row.
    QCOMPARE(checkedRows, checked.isEmpty() ? QStringList() : QStringList{checked});
    // The colour dot: the calendar's own colour, grey when the store's text is no colour.
    for (const auto& [row, rowCalendar] : view->rows()) {
        auto* dot = row->findChild<CalendarDot*>();
        QVERIFY(dot);
        const QColor own(rowCalendar.color);
        QCOMPARE(dot->fill(), own.isValid() ? own : ui::color(DSGray(), dot));
    }
    for (const ui::Appearance appearance : {ui::Appearance::light, ui::Appearance::dark}) {
        grabView(*m_host, appearance);
        saveScreenshot(*m_host, QString::fromLatin1(QTest::currentDataTag()));
    }
    QCOMPARE(warnings.take(), QStringList());
}

void TestCalendarPickers::oneCallPerClickOrCancel()
{
    GroupedCalendarItems* view = picker(std::nullopt);
    // Home has one calendar, so row 1 is the first of Work. The pair is copied and stays usable
    // whatever rows() returned.
    const auto [row, rowCalendar] = view->rows().at(1);
    click(row);
    QCOMPARE(m_clicked, QList<UserCalendar>{rowCalendar});
    QCOMPARE(m_cancels, 0);
    // The check follows the presenter's choice only.
    QVERIFY(!row->findChild<KairuCheckmarkView*>()->isActive());
    click(view->cancelButton());
    QCOMPARE(m_cancels, 1);
    QCOMPARE(m_clicked.size(), 1);
}

void TestCalendarPickers::followsTheStore()
{
    GroupedCalendarItems* view = picker(std::nullopt);
    const int reads = m_gateway.reads;
    m_gateway.calendars.append(calendar(u"sh/b"_qs, u"Team"_qs, u"sh"_qs, u"#00897b"_qs));
    // Appending is silent; the change of status is what makes the picker read again, and it may do
    // so just once.
    m_gateway.setAuthorizationStatus(CalendarAuthorizationStatus::fullAccess);
    QCOMPARE(m_gateway.reads, reads + 1);
    // The added calendar is writable, so its account now appears, its title unchanged, markup and
    // all.
    QCOMPARE(view->headers(), (QStringList{u"Home"_qs, u"Shared <b>&amp;</b>"_qs, u"Work"_qs, u"iCloud"_qs}));
    // Four writable calendars from init and the new one; sh/a stays out.
    QCOMPARE(view->rows().size(), 5);
}

void TestCalendarPickers::noCalendarsLeavesTheCancel()
{
    // The accounts stay in sources: one without calendars must give no header.
    m_gateway.calendars.clear();
    GroupedCalendarItems* view = picker(std::nullopt);
    QVERIFY(view->headers().isEmpty());
    QVERIFY(view->rows().isEmpty());
    QVERIFY(view->cancelButton()->isVisible());
    saveScreenshot(*m_host, u"empty"_qs);
}

void TestCalendarPickers::pickerItemRows_data()
{
    QTest::addColumn<bool>("danger");
    QTest::addColumn<bool>("described");
    QTest::addColumn<bool>("hovered");
    QTest::newRow("default") << false << false << false;
    QTest::newRow("danger, hovered") << true << false << true;
    QTest::newRow("described, hovered") << false << true << true;
}

void TestCalendarPickers::pickerItemRows()
{
    QFETCH(bool, danger);
    QFETCH(bool, described);
    QFETCH(bool, hovered);
    // Declared ahead of the host, so the counter outlives the item whose action refers to it.
    int runs = 0;
    PickerItemArgs args{.variant =
                            danger ? PickerItemArgs::Variant::Danger : PickerItemArgs::Variant::Default,
                        .title = u"$delete_event"_qs,
                        .description = described ? std::optional(u"$notes"_qs) : std::nullopt,
                        .systemImage = u"trash"_qs,
                        .action = [&runs] { ++runs; },
                        .hovered = hovered};
    Host host(QSize(260, 80));
    auto* item = host.place(new PickerItem(args), QPoint(10, 10), QSize(240, 0));
    // The height depends on the description, so it is taken from the item once built.
    item->resize(240, item->sizeHint().height());
    QVERIFY(host.showExposed());
    ui::flush();
    if (described)
        QVERIFY(item->height() >= PickerItem::rowHeight);
    else
        QCOMPARE(item->height(), PickerItem::rowHeight);
    QCOMPARE(item->isHovered(), hovered);
    QCOMPARE(item->title()->textStyle().color, danger ? DSRed() : DSBlack());
    QCOMPARE(item->iconRect().width(), PickerItem::ICON_SIZE);
    QCOMPARE(item->iconRect().right(), qreal(item->width() - PickerItem::horizontalInset));
    if (described)
        QVERIFY(item->iconRect().bottom() < item->height() / 2.0 + 4); // on the title's line, not centred
    else
        QCOMPARE(item->iconRect().center().y(), item->height() / 2.0);

    const QImage image = grabView(*item, ui::Appearance::light);
    // The highlight shows in the row's middle while hovered, and its rounded corner leaves the corner bare.
    const QColor highlight = resolved(DSHighlight(), ui::Appearance::light);
    // Centred across, but three pixels above the lower edge rather than at mid-height, where the
    // sample could hit text.
    const QPoint middle(item->width() / 2, item->height() - 3);
    // Compared with hovered itself, so the highlight must also be absent when the row is not
    // hovered.
    QCOMPARE(colorsMatch(image.pixelColor(middle), highlight, 8), hovered);
    if (hovered)
        QVERIFY(!colorsMatch(image.pixelColor(0, 0), highlight, 8));
    saveScreenshot(*item, QString::fromLatin1(QTest::currentDataTag()));
    click(item);
    QCOMPARE(runs, 1);
}

int main(int argc, char** argv)
{
    // The application has to exist before the test object, whose fixtures are members built along
    // with it, and before the widgets the tests make.
    QApplication app(argc, argv);
    TestCalendarPickers test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_calendarpickers.moc"
