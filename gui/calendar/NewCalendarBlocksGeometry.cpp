/*
 * Computes plain rectangles from the day's groups, without touching a widget. The width is split
 * into two columns, then each column's groups are walked in turn, every drawn item adding a block
 * and, for sessions, its pause markers. The order of appending is the stacking order, so the user
 * column has to be placed before the session column.
 */
#include "gui/calendar/NewCalendarBlocksGeometry.h"

#include "app/design/Constant.h"
#include "app/model/date/ConvertSecondToHHMM.h"
#include "platform/ui/TextLayout.h"

#include <QHash>
#include <algorithm>
#include <variant>

namespace kairu {

namespace {

using G = NewCalendarBlocksGeometry;

// A pause of another day (a session over midnight keeps all its pauses on both of its days) would land at the
// wrong time: only the pauses that begin on the block's own day get a marker.
bool pauseOnBlockDay(const NewCalendarItemModel& pause, const NewCalendarItemModel& block)
{
    // Days are compared in local time: at UTC+2 a pause starting at 22:30 UTC belongs to the next
    // day.
    return pause.startDate.toLocalTime().date() == block.startDate.toLocalTime().date();
}

void addMarkers(G& g, const G::Block& block)
{
    const QRectF& r = block.rect;
    for (const NewCalendarItemModel& pause : block.model.pauses()) {
        if (!pauseOnBlockDay(pause, block.model))
            continue;
        G::PauseMarker marker;
        marker.blockKey = block.key;
        marker.id = pause.id;
        marker.color = pause.background();
        marker.text =
            convertSecondToHHMM(double(pause.startDate.msecsTo(pause.endDate)) / 1000, true, false, true);
        // For a block whose right edge is at 200 the bar spans 194 to 198, the icon 205 to 215,
        // and the label starts at 219.
        const qreal x = r.right() - G::markerInset;
        // Measured from the start of the day like the block's own rectangle, not from the block's
        // top.
        const qreal y = pause.normalizedOffset() * pause.calendarHeight;
        marker.bar = QRectF(x, y, G::markerBarWidth, std::max(0.0, pause.height()));
        const QSizeF label = ui::TextLayout(marker.text, G::markerLabelStyle()).size();
        // The row is as high as its tallest part and all three are centred on its middle. A bar 2
        // high beside a label 12 high gives a row of 12, with the bar 5 below the row's top; a bar
        // 40 high stays where it is and the icon sits 15 down.
        const qreal rowHeight = std::max({marker.bar.height(), G::markerIconHeight, label.height()});
        const qreal middle = y + rowHeight / 2;
        const qreal iconX = marker.bar.right() + G::markerBarTrailing;
        // The pause icon is square.
        marker.icon =
            QRectF(iconX, middle - G::markerIconHeight / 2, G::markerIconHeight, G::markerIconHeight);
        marker.label =
            QRectF(QPointF(marker.icon.right() + G::markerSpacing, middle - label.height() / 2), label);
        marker.bar.moveTop(middle - marker.bar.height() / 2);
        g.pauses.append(std::move(marker));
    }
}

// Lays out the groups of one column; `draws` says which blocks the column shows (the others keep their
// place).
template <typename Draws>
void placeColumn(G& g, const QList<GroupedCalendarItemModel>& groups, G::Column column, const QRectF& area,
                 Draws draws)
{
    QHash<QString, int> seen;
    const QString prefix = column == G::Column::user ? QStringLiteral("user:") : QStringLiteral("session:");
    for (const GroupedCalendarItemModel& group : groups) {
        const qsizetype n = group.items.size();
        if (n == 0)
            continue;
        // Three items in a column 100 wide get (100 - 4) / 3 = 32 each, at 0, 34 and 68. The floor
        // of 0 covers a column narrower than its gaps.
        const qreal width = std::max<qreal>(0, (area.width() - G::groupSpacing * qreal(n - 1)) / qreal(n));
        for (qsizetype i = 0; i < n; ++i) {
            const NewCalendarItemModel& model = group.items.at(i);
            if (!draws(model))
                continue;
            // The first item with an id keeps the plain key, the next ones get #1, #2 and so on.
            // Keys of repeated ids thus depend on the order of the groups, and the prefix keeps
            // equal ids in the two columns apart.
            const int count = seen[model.id]++;
            G::Block block{prefix + model.id + (count ? u'#' + QString::number(count) : QString()), column,
                           model,
                           QRectF(area.left() + qreal(i) * (width + G::groupSpacing),
                                  model.normalizedOffset() * model.calendarHeight, width, model.height())};
            // Must come before the block is moved into the list, since the markers take their key,
            // rectangle and pauses from it.
            if (column == G::Column::session)
                addMarkers(g, block);
            g.blocks.append(std::move(block));
        }
    }
}

} // namespace

ui::TextStyle NewCalendarBlocksGeometry::markerLabelStyle()
{
    ui::TextStyle style;
    style.size = CONSTANT::FONT_SIZE::XS;
    style.weight = ui::FontWeight::bold;
    style.lineLimit = 1;
    return style;
}

NewCalendarBlocksGeometry newCalendarBlocksGeometry(const QList<GroupedCalendarItemModel>& sessionGroups,
                                                    const QList<GroupedCalendarItemModel>& userGroups,
                                                    qreal width, qreal height, bool showProjectedSession)
{
    G g;
    // A width of 304 gives two columns of 150, the second starting at 154; below 4 both are 0
    // wide.
    const qreal column = std::max<qreal>(0, (width - G::columnSpacing) / 2);
    g.userColumn = QRectF(0, 0, column, std::max<qreal>(0, height));
    g.sessionColumn = QRectF(column + G::columnSpacing, 0, column, std::max<qreal>(0, height));
    placeColumn(g, userGroups, G::Column::user, g.userColumn, [](const NewCalendarItemModel& model) {
        return std::holds_alternative<NewCalendarItemModel::Calendar>(model.variant);
    });
    placeColumn(g, sessionGroups, G::Column::session, g.sessionColumn, [](const NewCalendarItemModel& model) {
        return std::holds_alternative<NewCalendarItemModel::Session>(model.variant);
    });
    if (showProjectedSession)
        g.projected = g.sessionColumn;
    return g;
}

} // namespace kairu
