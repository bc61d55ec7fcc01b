/*
 * Lays out one calendar block from its model and a width, without painting. The texts are placed
 * from the top down, each measured in the room left once the texts below have kept a line for
 * themselves, so a long title cannot push the others out. The duration goes in last, at the bottom
 * or just under the texts if they reach that far. The layouts used for measuring travel with the
 * result, so the painter can take them over.
 */
#include "gui/calendar/NewCalendarItemGeometry.h"

#include "app/calendar/types/NewCalendarItemModel.h"
#include "app/design/Constant.h"
#include "platform/ui/TextLayout.h"

#include <algorithm>

namespace kairu {

namespace {

ui::TextStyle boldStyle(qreal size, std::optional<int> lineLimit = std::nullopt)
{
    ui::TextStyle style;
    style.size = size;
    style.weight = ui::FontWeight::bold;
    style.lineLimit = lineLimit;
    return style;
}

qreal lineHeight(const ui::TextStyle& style)
{
    return ui::TextLayout(QString(), style).lineHeight();
}

} // namespace

int NewCalendarItemGeometry::Line::lineCount() const
{
    // The text is laid out afresh because the measured layout may already have been taken.
    return ui::TextLayout(text, style, rect.width(), rect.height()).lineCount();
}

ui::TextStyle NewCalendarItemGeometry::timeStyle()
{
    return boldStyle(CONSTANT::FONT_SIZE::XS, 1);
}

ui::TextStyle NewCalendarItemGeometry::titleStyle()
{
    return boldStyle(CONSTANT::FONT_SIZE::BASE);
}

ui::TextStyle NewCalendarItemGeometry::projectOrCalendarStyle()
{
    return boldStyle(CONSTANT::FONT_SIZE::SM);
}

ui::TextStyle NewCalendarItemGeometry::notesStyle()
{
    return boldStyle(CONSTANT::FONT_SIZE::SM, notesLineLimit);
}

ui::TextStyle NewCalendarItemGeometry::durationStyle()
{
    ui::TextStyle style = boldStyle(CONSTANT::FONT_SIZE::XS, 1);
    style.alignment = ui::TextAlignment::trailing;
    return style;
}

NewCalendarItemGeometry newCalendarItemGeometry(const NewCalendarItemModel& model, qreal width)
{
    using G = NewCalendarItemGeometry;
    G g;
    const qreal height = model.height();
    g.block = QRectF(0, 0, std::max<qreal>(0, width), height);
    g.compact = model.type() == NewCalendarItemModel::CalendarItemType::compact;
    g.eventLike = model.isCalendar();
    g.backgroundOpacity = g.eventLike ? G::eventBackgroundOpacity : 1;
    qreal left = 0;
    if (g.eventLike) {
        g.accentBar = QRectF(0, 0, G::accentWidth, height);
        left = G::accentWidth + G::eventLeading;
    } else {
        left = G::filledLeading;
    }
    const qreal vertical = g.compact ? G::compactInset : G::inset;
    // An event 100 wide starts its texts at 3 + 4 = 7 and leaves them 100 - 7 - 6 = 87; a filled
    // block starts at 6 and leaves 88.
    g.content = QRectF(left, vertical, std::max<qreal>(0, g.block.width() - left - G::trailing),
                       std::max<qreal>(0, height - 2 * vertical));

    const QString durationText = model.totalDurationString();
    const qreal durationHeight = ui::TextLayout(durationText, G::durationStyle()).size().height();
    // Below the texts: the column's spacing either side of a spacer of at least 1, then the duration.
    const qreal durationReserve = 3 * G::spacing + durationHeight;
    const qreal bottom = g.content.bottom();
    qreal y = g.content.top();
    // A text placed at `y` with room down to `reserve` above the bottom (a line at least).
    const auto place = [&](const QString& text, const ui::TextStyle& style, double opacity, qreal reserve) {
        auto layout = std::make_shared<ui::TextLayout>(text, style, g.content.width(),
                                                       std::max<qreal>(0, bottom - reserve - y));
        G::Line line{text, style, QRectF(g.content.left(), y, g.content.width(), layout->size().height()),
                     opacity, layout};
        y = line.rect.bottom();
        return line;
    };

    // What the texts below one keep for themselves: a line each, with their spacing.
    const QString projectOrCalendar = model.projectOrCalendarTitle();
    const bool showsNotes = !g.compact && model.hasNotes();
    // The reserves build up from the bottom. With a duration 12 high and lines of 14, notes keep 3
    // + 12 + 2 + 14 = 31 free below the category, which in turn makes it 45 below the title.
    const qreal notesReserve = durationReserve + (showsNotes ? G::notesTop + lineHeight(G::notesStyle()) : 0);
    const qreal projectReserve =
        notesReserve + (projectOrCalendar.isEmpty() ? 0 : lineHeight(G::projectOrCalendarStyle()));
    if (!g.compact) {
        // The time comes before the title, so it also leaves room for one title line and the gap
        // between them.
        g.time = place(model.startDateString(), G::timeStyle(), 0.9,
                       projectReserve + lineHeight(G::titleStyle()) + G::spacing);
        y += G::spacing;
    }
    g.title = place(model.title(), G::titleStyle(), 1, projectReserve);
    if (!projectOrCalendar.isEmpty())
        g.projectOrCalendar = place(projectOrCalendar, G::projectOrCalendarStyle(), 0.8, notesReserve);
    if (showsNotes) {
        y += G::notesTop;
        g.notes = place(model.notes, G::notesStyle(), 0.8, durationReserve);
    }
    // With the bottom at 60, a duration 12 high and texts ending at 30, it starts at 48. If the
    // texts end at 50 it starts at 53 and runs 5 past the bottom instead of covering them.
    const qreal durationTop = std::max(y + 3 * G::spacing, bottom - durationHeight);
    g.duration = {durationText, G::durationStyle(),
                  QRectF(g.content.left(), durationTop, g.content.width(), durationHeight),
                  model.isResizing ? 0.0 : 1.0, {}};

    if (model.isResizing) {
        const qreal textWidth = ui::TextLayout(durationText, G::durationStyle()).size().width();
        // The box grows leftwards from the block's right edge: a text 20 wide gets a box of 28,
        // and taking the padding off again returns exactly the text's size.
        const QRectF box(g.block.right() - textWidth - 2 * G::resizingPadding, 0,
                         textWidth + 2 * G::resizingPadding, durationHeight + 2 * G::resizingPadding);
        g.resizingBox = box;
        g.resizingDuration = G::Line{durationText, G::durationStyle(),
                                     box.marginsRemoved(QMarginsF(G::resizingPadding, G::resizingPadding,
                                                                  G::resizingPadding, G::resizingPadding)),
                                     1, {}};
    }
    // Strips never exceed the block. At a height of 10 they cover 0 to 6 and 4 to 10 and so
    // overlap; at 4 both cover the whole block.
    g.topStrip = QRectF(0, 0, g.block.width(), std::min(G::stripHeight, height));
    g.bottomStrip = QRectF(0, std::max<qreal>(0, height - G::stripHeight), g.block.width(),
                           std::min(G::stripHeight, height));
    return g;
}

} // namespace kairu
