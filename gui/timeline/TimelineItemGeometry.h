#pragma once

#include "platform/ui/TextStyle.h"

#include <QRectF>
#include <QSizeF>
#include <QString>
#include <limits>
#include <memory>
#include <optional>

namespace kairu {

namespace ui {
class TextLayout;
class TextLayoutCache;
} // namespace ui

class TimelineItemModel;

// What decides where the parts of a timeline row go, besides the row's model.
struct TimelineItemLayoutInput
{
    static constexpr qreal unbounded = std::numeric_limits<qreal>::infinity();

    // May be unbounded (the calendar's context menus): the row then takes its natural width.
    qreal width = unbounded;
    bool withCaret = false;
    bool compactHeight = false;
    // The category chip's size, when the row has one.
    std::optional<QSizeF> chipSize;
};

// Every rectangle a timeline row paints or places a child in, in the row's coordinates. Empty rectangles are
// parts the row does not have.
struct TimelineItemGeometry
{
    bool sideBySide = false;
    QSizeF size;
    QRectF icon;
    QRectF rail;
    QRectF name;
    QRectF calendarTitle;
    QRectF chip;
    QRectF clock;
    QRectF duration;
    // The notes with links under the details (stacked) and their copy button.
    QRectF inlineNotes;
    QRectF copyButton;
    QRectF chevron;
    // The notes column beside the details (side by side): its image and the notes as plain text.
    QRectF notesColumn;
    QRectF notesIcon;
    QRectF notesText;

    static constexpr qreal sideBySideAbove = 550;
    static constexpr qreal pauseIndent = 40;
    static constexpr qreal iconColumn = 32;
    static constexpr qreal railWidth = 5;
    static constexpr qreal railCornerRadius = 2.5;
    static constexpr qreal compactRailHeight = 32;
    static constexpr qreal detailsPadding = 16;
    static constexpr qreal trailingPadding = 32;
    static constexpr QSizeF caretSize{5, 10};
    static constexpr qreal copyButtonSide = 12;

    // Stacked at 550 or less and when unbounded, side by side above.
    static bool isSideBySide(qreal width);
    // An icon that is a character rather than an image.
    static ui::TextStyle glyphStyle();
    static ui::TextStyle nameStyle();
    static ui::TextStyle calendarTitleStyle();
    static ui::TextStyle clockStyle();
    static ui::TextStyle notesTextStyle();
};

// The texts of a row laid out where its geometry measured them, kept so that painting does not shape them
// again; none for a part the row does not have.
struct TimelineItemTexts
{
    std::shared_ptr<const ui::TextLayout> glyph;
    std::shared_ptr<const ui::TextLayout> name;
    std::shared_ptr<const ui::TextLayout> calendarTitle;
    std::shared_ptr<const ui::TextLayout> clock;
    std::shared_ptr<const ui::TextLayout> duration;
    std::shared_ptr<const ui::TextLayout> notesText;
};

// With `texts` the measured texts are kept there; with `cache` they are shared with the other rows laid out
// through it.
TimelineItemGeometry timelineItemGeometry(const TimelineItemModel& model,
                                          const TimelineItemLayoutInput& input,
                                          TimelineItemTexts* texts = nullptr,
                                          ui::TextLayoutCache* cache = nullptr);

} // namespace kairu
