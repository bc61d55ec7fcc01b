/*
 * Supplies sample blocks, a plain host window and a main() for calendar view tests. A test fills
 * in a BlockRecipe, changing only the fields it cares about, and makeBlock() turns it into a
 * NewCalendarItemModel starting at 9:00 on a fixed day. PlainHost puts a known colour behind the
 * view under test, so pixels can be compared. The macro at the end sets time zone and locale
 * before the application exists, which keeps times and texts the same on every machine.
 */
#pragma once

#include "app/calendar/CalendarCategories.h"
#include "app/calendar/RecordingCursorStack.h"
#include "app/calendar/types/NewCalendarItemModel.h"

#include <QApplication>
#include <QDateTime>
#include <QList>
#include <QPainter>
#include <QString>
#include <QWidget>

namespace kairu::test {

// 1 May 2024, local time.
inline QDateTime at(int hour, int minute, int second = 0)
{
    // Read in the process's time zone, so the instant it stands for is fixed only under the main()
    // below, which sets TZ.
    return QDateTime(QDate(2024, 5, 1), QTime(hour, minute, second));
}

// A pale and a dark calendar colour.
inline const QColor paleYellow(0xFF, 0xE0, 0x66);
inline const QColor darkNavy(0x1A, 0x23, 0x7E);

// What a block is: "focus", "break", "pause" (sessions of those types), "event" (a stored event), "unknown"
// (an event being drawn), "unknownSession", "todo", "projected" or "meta".
struct BlockRecipe
{
    // Must be one of allKinds; another value stops the program in makeBlock().
    QString kind = QStringLiteral("focus");
    QString title = QStringLiteral("Deep work");
    // A session's or todo's category id, or an event's calendar title.
    QString owner = writingId;
    QString notes;
    QColor calendarColor = darkNavy;
    // Fractions work: 0.5 ends the block 30 seconds after its start.
    double minutes = 60;
    // Handed to the block as it is, not worked out from minutes; a test that changes the length
    // has to set a matching height itself.
    double calendarHeight = 60;
    bool isResizing = false;
};

// Picks the variant by recipe.kind and wraps it with the shared start, end, notes and height. The
// ids are constants, so two blocks from here cannot be told apart by id. "projected" and "meta"
// ignore title, owner and colour.
inline NewCalendarItemModel makeBlock(const BlockRecipe& recipe, const CalendarCategories& categories)
{
    using Block = NewCalendarItemModel;
    const QDateTime start = at(9, 0);
    // 60 minutes become 3,600,000 ms, so the default block ends at 10:00.
    const QDateTime end = start.addMSecs(qint64(recipe.minutes * 60'000));
    // The three session kinds differ in type alone. The owner is stored as the category id without
    // a lookup.
    const auto session = [&](SessionTaskType type) {
        return Block::Session{SessionTaskStruct{
            QStringLiteral("S1"), recipe.title, recipe.notes, start, end, type, recipe.owner, {}}};
    };
    // Doubles as the answer for "meta", which therefore has no branch of its own; the last
    // condition below lets it pass and stops unknown names.
    Block::Variant variant = Block::Meta{};
    if (recipe.kind == u"focus")
        variant = session(SessionTaskType::fullFocus);
    else if (recipe.kind == u"break")
        variant = session(SessionTaskType::rest);
    else if (recipe.kind == u"pause")
        variant = session(SessionTaskType::pause);
    else if (recipe.kind == u"event")
        variant = Block::Calendar{EventCalendarDomain{
            QStringLiteral("E1"), recipe.title, recipe.notes, start, end, false,
            CalendarDomain{QStringLiteral("C1"), recipe.owner, recipe.calendarColor, true}}};
    else if (recipe.kind == u"unknown")
        variant = Block::Unknown{recipe.title, ui::NamedColor::fixed(recipe.calendarColor)};
    else if (recipe.kind == u"unknownSession")
        variant = Block::UnknownSession{recipe.title, ui::NamedColor::fixed(QColor(0x8E, 0x44, 0xAD))};
    else if (recipe.kind == u"todo") {
        TodoStruct todo;
        todo.id = QStringLiteral("T1");
        todo.title = recipe.title;
        todo.project = categories.project(recipe.owner);
        variant = Block::ProjectedSessionTodo{todo};
    } else if (recipe.kind == u"projected")
        variant = Block::ProjectedSession{};
    else if (recipe.kind != u"meta")
        qFatal("unknown kind");
    return Block(QStringLiteral("B1"), start, end, recipe.notes, {}, std::move(variant), recipe.isResizing,
                 recipe.calendarHeight, *categories.service);
}

// For tests that go through the kinds. A name added here needs a branch in makeBlock(), or
// qFatal() ends the run.
inline const QStringList allKinds{"focus",          "break", "pause",     "event", "unknown",
                                  "unknownSession", "todo",  "projected", "meta"};

// A window in one plain colour, whatever the appearance, that counts the presses reaching it.
class PlainHost : public QWidget
{
public:
    explicit PlainHost(QSize size, QColor fill) : m_fill(std::move(fill)) { resize(size); }
    // A press that a child widget ignores travels up to its parent, so this tells whether the
    // child kept a press or let it through.
    int presses = 0;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), m_fill); }
    void mousePressEvent(QMouseEvent*) override { ++presses; }

private:
    QColor m_fill;
};

} // namespace kairu::test

// Calendar view tests run in Berlin, in US English, with the bundled fonts and the app's texts.
#define KAIRU_CALENDAR_VIEW_TEST_MAIN(TestClass)                                                             \
    int main(int argc, char** argv)                                                                          \
    {                                                                                                        \
        qputenv("TZ", "Europe/Berlin");                                                                      \
        tzset();                                                                                             \
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));                               \
        QApplication app(argc, argv);                                                                        \
        kairu::initViewTests();                                                                              \
        if (!kairu::installTranslations(app))                                                                \
            return 1;                                                                                        \
        TestClass test;                                                                                      \
        return QTest::qExec(&test, argc, argv);                                                              \
    }
