/*
 * Computes where each part of a timeline row goes, from the model, the width and a few flags,
 * without touching a widget. The main function works from top to bottom: title line, time line,
 * stacked notes, then the notes column and the chevron, each step using the heights found before
 * it. Texts are measured through one helper that can also keep the layouts, so that the painted
 * text is the measured one. An infinite width means the row takes its natural width, and the
 * calculations that depend on the width have a separate branch for it.
 */
#include "gui/timeline/TimelineItemGeometry.h"

#include "app/design/Palette.h"
#include "app/timeline/LinkedText.h"
#include "app/timeline/TimelineItemModel.h"
#include "gui/timeline/AsyncRenderNotes.h"
#include "gui/timeline/NotesLayout.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/TextLayoutCache.h"

#include <algorithm>
#include <cmath>
#include <variant>

namespace kairu {

namespace {

constexpr qreal hstackSpacing = 8; // between the name block and the chip, the notes and their button
constexpr qreal detailsSpacing = 4;
constexpr qreal nameBlockSpacing = 2;
constexpr qreal timeLineTrailing = 14;
constexpr qreal iconOffset = 10;
constexpr qreal railOffset = 5;
constexpr qreal imageGlyphHeight = 12;
constexpr qreal notesIconHeight = 10;
constexpr qreal notesIconTop = 2;
constexpr qreal notesMinimumGap = 8;

ui::TextStyle style(qreal size, const ui::NamedColor& color)
{
    ui::TextStyle s;
    s.size = size;
    s.weight = ui::FontWeight::bold;
    s.color = color;
    return s;
}

// Which texts rows repeat: a clock range or notes are seldom the same twice, and would only push the
// others out of the cache.
enum class Repeats { often, seldom };

// Lays out a text for its size, keeping the layout in `kept` when asked to.
class Measure
{
public:
    Measure(TimelineItemTexts* texts, ui::TextLayoutCache* cache) : m_texts(texts), m_cache(cache) {}

    // The member pointer names the slot that receives the layout. Without a texts object only the
    // size is worked out and the cache is not used.
    QSizeF operator()(const QString& text, const ui::TextStyle& textStyle, qreal width,
                      std::shared_ptr<const ui::TextLayout> TimelineItemTexts::*kept,
                      Repeats repeats = Repeats::often) const
    {
        // A width that is not finite becomes the text layout's own unbounded value, and a negative
        // one, left over when a row is too narrow, becomes 0.
        const qreal limit = std::isfinite(width) ? std::max<qreal>(0, width) : ui::TextLayout::unbounded;
        if (!m_texts)
            return ui::measureText(text, textStyle, limit);
        std::shared_ptr<const ui::TextLayout> layout =
            m_cache && repeats == Repeats::often
                ? m_cache->layout(text, textStyle, limit)
                : std::make_shared<const ui::TextLayout>(text, textStyle, limit);
        // Read before the move below, which leaves the local pointer null.
        const QSizeF size = layout->size();
        m_texts->*kept = std::move(layout);
        return size;
    }

private:
    TimelineItemTexts* m_texts;
    ui::TextLayoutCache* m_cache;
};

// An image icon has a fixed size and leaves the glyph's slot empty; only a character icon is
// measured as text.
QSizeF iconSize(const TimelineItemModel& model, const Measure& measured)
{
    const TimelineItemIcon icon = model.icon();
    if (icon.kind == TimelineItemIcon::Kind::image)
        return {imageGlyphHeight, imageGlyphHeight}; // the catalogue's interface images are square
    return measured(icon.value, TimelineItemGeometry::glyphStyle(), TimelineItemLayoutInput::unbounded,
                    &TimelineItemTexts::glyph);
}

} // namespace

bool TimelineItemGeometry::isSideBySide(qreal width)
{
    // The finite test matters: infinity is greater than 550, yet an unbounded row has to be
    // stacked because it has no half to give to the notes.
    return std::isfinite(width) && width > sideBySideAbove;
}

ui::TextStyle TimelineItemGeometry::glyphStyle()
{
    ui::TextStyle s;
    s.size = 14;
    s.color = DSGray();
    s.lineLimit = 1;
    return s;
}

ui::TextStyle TimelineItemGeometry::nameStyle()
{
    return style(12, DSBlack());
}

ui::TextStyle TimelineItemGeometry::calendarTitleStyle()
{
    return style(10, DSDarkGray().withOpacity(0.8));
}

ui::TextStyle TimelineItemGeometry::clockStyle()
{
    ui::TextStyle s = style(10, DSGray());
    s.lineLimit = 1;
    return s;
}

ui::TextStyle TimelineItemGeometry::notesTextStyle()
{
    return style(11, DSGray());
}

TimelineItemGeometry timelineItemGeometry(const TimelineItemModel& model,
                                          const TimelineItemLayoutInput& input, TimelineItemTexts* texts,
                                          ui::TextLayoutCache* cache)
{
    using G = TimelineItemGeometry;
    using T = TimelineItemTexts;
    const Measure measured(texts, cache);
    // Clears layouts of an earlier pass, so a part this row lacks does not keep an old text.
    if (texts)
        *texts = {};
    G g;
    const qreal width = input.width;
    const bool bounded = std::isfinite(width);
    g.sideBySide = G::isSideBySide(width);
    const bool isPauseType = model.type == SessionTaskType::pause;
    // Pause-type rows reserve the chevron's room even without a caret.
    const bool hasChevron = input.withCaret || isPauseType;
    const bool hasNotes = !model.notes.isEmpty();

    // The main column: everything but the notes column, which takes the other half side by side.
    const qreal mainWidth = g.sideBySide ? width / 2 : width;
    const qreal left = isPauseType ? G::pauseIndent : 0;
    const qreal chevronWidth = hasChevron ? G::detailsPadding + G::caretSize.width() : 0;
    // In a stacked row 400 wide without a caret, the details start at 32 + 5 + 16 = 53 and get 400
    // - 53 - 32 = 315. A caret takes another 16 + 5, leaving 294. A pause-type row is indented by
    // 40 but has no rail, so it starts at 72 and gets 275.
    const qreal detailsLeft = left + G::iconColumn + (isPauseType ? 0 : G::railWidth + G::detailsPadding);
    const qreal detailsWidth =
        bounded ? std::max<qreal>(0, mainWidth - detailsLeft - chevronWidth - G::trailingPadding)
                : TimelineItemLayoutInput::unbounded;

    const QSizeF glyph = iconSize(model, measured);
    // Centred in the 32 wide icon column: an image 12 wide starts 10 in from the column's left
    // edge.
    g.icon = QRectF(left + (G::iconColumn - glyph.width()) / 2, iconOffset, glyph.width(), glyph.height());
    const qreal railHeight = input.compactHeight ? G::compactRailHeight : model.totalHeight();
    if (!isPauseType)
        g.rail = QRectF(left + G::iconColumn, railOffset, G::railWidth, railHeight);

    // Title line: the name block takes up to 70 % of the row, the chip follows it.
    const qreal chipRoom = input.chipSize ? input.chipSize->width() + hstackSpacing : 0;
    // The 70 % is taken from the whole row, so side by side, where the details have less than half
    // of it, the room in the details decides. At 400 wide with 315 for the details, a chip 80 wide
    // leaves min(280, 315 - 88) = 227 for the name; without a chip it gets 280.
    const qreal nameLimit = bounded ? std::max<qreal>(0, std::min(width * 0.7, detailsWidth - chipRoom))
                                    : TimelineItemLayoutInput::unbounded;
    const QSizeF nameSize = measured(model.displayedName(), G::nameStyle(), nameLimit, &T::name);
    g.name = QRectF(detailsLeft, 0, nameSize.width(), nameSize.height());
    qreal nameBlockHeight = nameSize.height();
    qreal nameBlockWidth = nameSize.width();
    // Only calendar entries have a second line in the name block. It shares the name's width limit
    // and pushes the time line down.
    if (std::holds_alternative<TimelineItemModel::Calendar>(model.variant)) {
        const QSizeF titleSize =
            measured(model.projectOrCalendarTitle, G::calendarTitleStyle(), nameLimit, &T::calendarTitle);
        g.calendarTitle =
            QRectF(detailsLeft, nameBlockHeight + nameBlockSpacing, titleSize.width(), titleSize.height());
        nameBlockHeight = g.calendarTitle.bottom();
        nameBlockWidth = std::max(nameBlockWidth, titleSize.width());
    }
    // A bounded name block is as wide as it may be; the chip sits after it.
    if (bounded)
        nameBlockWidth = nameLimit;
    qreal titleHeight = nameBlockHeight;
    if (input.chipSize) {
        g.chip = QRectF(QPointF(detailsLeft + nameBlockWidth + hstackSpacing, 0), *input.chipSize);
        titleHeight = std::max(titleHeight, input.chipSize->height());
    }

    // Time line: the clock on the left, the duration at the right end.
    const QSizeF clockSize = measured(model.clockDisplay(), G::clockStyle(),
                                      TimelineItemLayoutInput::unbounded, &T::clock, Repeats::seldom);
    const QSizeF durationSize = measured(model.durationDisplayCompact(), G::clockStyle(),
                                         TimelineItemLayoutInput::unbounded, &T::duration);
    const qreal timeTop = titleHeight + detailsSpacing;
    // Bounded, the duration ends 14 before the right edge of the details; unbounded, it follows
    // the clock after a gap of 8.
    const qreal timeRight = bounded ? detailsLeft + detailsWidth - timeLineTrailing
                                    : detailsLeft + clockSize.width() + hstackSpacing + durationSize.width();
    g.clock = QRectF(QPointF(detailsLeft, timeTop), clockSize);
    // In a narrow row the duration starts where the clock ends instead of overlapping it, even if
    // it then passes the right edge.
    g.duration =
        QRectF(QPointF(std::max(g.clock.right(), timeRight - durationSize.width()), timeTop), durationSize);
    qreal detailsBottom = timeTop + std::max(clockSize.height(), durationSize.height());
    // Counts only for an unbounded row. Parts the row lacks are default rectangles with a right
    // edge of 0, so they do not widen it.
    qreal naturalRight = std::max(
        {g.name.right(), g.calendarTitle.right(), g.chip.right(), g.duration.right() + timeLineTrailing});

    // Stacked: the notes with links and their copy button under the details.
    if (!g.sideBySide && hasNotes) {
        const qreal share =
            bounded ? width * AsyncRenderNotes::widthShare : TimelineItemLayoutInput::unbounded;
        // Keeps room for the gap and the copy button, so that the button stays within the details:
        // 315 wide details allow notes of at most 295.
        const qreal notesLimit =
            bounded ? std::max<qreal>(0, std::min(share, detailsWidth - hstackSpacing - G::copyButtonSide))
                    : TimelineItemLayoutInput::unbounded;
        // Measured outside the helper, so no layout is kept: stacked notes are drawn by their own
        // child widget.
        const QSizeF notesSize = NotesLayout(LinkedText{model.notes, {}}, notesLimit).size();
        const qreal top = detailsBottom + detailsSpacing;
        // The taller of notes and button sets the height, and the other is centred on it: notes 20
        // high put the button 4 down.
        const qreal rowHeight = std::max(notesSize.height(), G::copyButtonSide);
        g.inlineNotes = QRectF(detailsLeft, top + (rowHeight - notesSize.height()) / 2, notesSize.width(),
                               notesSize.height());
        g.copyButton =
            QRectF(g.inlineNotes.right() + hstackSpacing, top + (rowHeight - G::copyButtonSide) / 2,
                   G::copyButtonSide, G::copyButtonSide);
        detailsBottom = top + rowHeight;
        naturalRight = std::max(naturalRight, g.copyButton.right());
    }

    const qreal mainRight = bounded ? mainWidth : naturalRight + chevronWidth + G::trailingPadding;
    // A row is at least as high as its icon and rail: a compact rail runs from 5 to 37, so its row
    // is 37 high even with shorter details.
    qreal height = std::max({g.icon.bottom(), g.rail.bottom(), detailsBottom});

    // Side by side: the notes as plain text in a column of their own, the copy button at its end.
    if (g.sideBySide) {
        // Starts with no height, which is set once the text is measured and stays 0 without notes.
        // At 600 wide the column starts at 316 and is 252 wide.
        g.notesColumn =
            QRectF(mainWidth + G::detailsPadding, 0,
                   std::max<qreal>(0, width - mainWidth - G::detailsPadding - G::trailingPadding), 0);
        if (hasNotes) {
            const qreal x = g.notesColumn.left();
            g.notesIcon = QRectF(x, notesIconTop, notesIconHeight, notesIconHeight);
            g.copyButton =
                QRectF(g.notesColumn.right() - G::copyButtonSide, 0, G::copyButtonSide, G::copyButtonSide);
            const qreal textLeft = g.notesIcon.right() + hstackSpacing;
            // The text gets what is left between image and button: at 600 wide it starts at 334
            // and the button at 556, which leaves 556 - 8 - 334 = 214.
            const qreal textLimit = std::max<qreal>(0, g.copyButton.left() - notesMinimumGap - textLeft);
            const QSizeF textSize =
                measured(model.notes, G::notesTextStyle(), textLimit, &T::notesText, Repeats::seldom);
            g.notesText = QRectF(QPointF(textLeft, 0), textSize);
            g.notesColumn.setHeight(std::max({g.notesIcon.bottom(), textSize.height(), G::copyButtonSide}));
        }
        height = std::max(height, g.notesColumn.height());
    }
    // Comes after the notes because the chevron is centred on the final height.
    if (hasChevron) {
        // The indent cancels out, so in bounded rows of one width and arrangement the chevron
        // column is at the same place for pause-type and other rows: at 400 wide and stacked, 400
        // - 32 - 5 = 363.
        const qreal x = left + (bounded ? mainWidth - left : mainRight - left) - G::trailingPadding -
                        G::caretSize.width();
        g.chevron =
            QRectF(x, (height - G::caretSize.height()) / 2, G::caretSize.width(), G::caretSize.height());
    }
    // A bounded row reports the width it was given, even if a part sticks out; the height is
    // rounded up to a whole number.
    g.size = QSizeF(bounded ? width : mainRight, std::ceil(height));
    return g;
}

} // namespace kairu
