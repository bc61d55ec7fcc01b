#pragma once

#include "platform/ui/TextLayout.h"
#include "platform/ui/TextStyle.h"

#include <QRectF>
#include <QString>
#include <memory>
#include <optional>

namespace kairu {

struct NewCalendarItemModel;

// Where everything of one day-calendar block goes, for a block `width` wide and as tall as its model says.
// Events (stored or being drawn) have an accent bar and a pale fill; the other blocks a solid one. A block
// no taller than the model's compact height keeps 1 above and below its texts and shows neither the start
// time nor the notes; a taller one keeps 4. Texts stack from the top: start time, title, category or
// calendar, notes; the duration sits at the bottom right. Each text takes the lines it needs, at least one,
// while those below it keep theirs; what still runs past the block is clipped with it.
struct NewCalendarItemGeometry
{
    static constexpr qreal accentWidth = 3;
    static constexpr qreal compactInset = 1;
    static constexpr qreal inset = 4;
    static constexpr qreal eventLeading = 4;
    static constexpr qreal filledLeading = 6;
    static constexpr qreal trailing = 6;
    static constexpr qreal spacing = 1;
    static constexpr qreal notesTop = 2;
    static constexpr int notesLineLimit = 3;
    static constexpr qreal resizingPadding = 4;
    static constexpr qreal stripHeight = 6;
    static constexpr double eventBackgroundOpacity = 0.4;
    static constexpr double hoveredOpacity = 0.8;

    // One text: what it says, its style (the colour comes from the block's text style when painted), its box
    // and the opacity it is drawn at.
    struct Line
    {
        QString text;
        ui::TextStyle style;
        QRectF rect;
        double opacity = 1;
        // The layout the box was measured with, for the first paint to take rather than shape the text again;
        // none once taken, and for texts not measured at the box's width.
        std::shared_ptr<ui::TextLayout> measured;
        // How many lines of the text fit its box.
        int lineCount() const;
    };

    QRectF block;
    bool compact = false;
    bool eventLike = false;
    double backgroundOpacity = 1;
    std::optional<QRectF> accentBar;
    // The block less its insets and the accent bar.
    QRectF content;
    std::optional<Line> time;
    Line title;
    std::optional<Line> projectOrCalendar;
    std::optional<Line> notes;
    // Invisible while the block is resized, keeping its place.
    Line duration;
    // While resizing: the duration again, at the top right, with the box it is padded in.
    std::optional<Line> resizingDuration;
    std::optional<QRectF> resizingBox;
    // Where the pointer shows the resize cursor.
    QRectF topStrip;
    QRectF bottomStrip;

    static ui::TextStyle timeStyle();
    static ui::TextStyle titleStyle();
    static ui::TextStyle projectOrCalendarStyle();
    static ui::TextStyle notesStyle();
    static ui::TextStyle durationStyle();
};

NewCalendarItemGeometry newCalendarItemGeometry(const NewCalendarItemModel& model, qreal width);

} // namespace kairu
