/*
 * Paints a pie of category shares, or a plain disc when there are no rows, and lays a vertical
 * gradient over it. The slices are computed once at construction; each paint event works out the
 * appearance and hands the drawing to the kept layer under a number that identifies it.
 */
#include "gui/analytics/PieChartContainer.h"

#include "app/analytics/charts/OverlayGradient.h"
#include "app/analytics/charts/PieChartGeometry.h"
#include "app/design/Palette.h"
#include "gui/analytics/PieChart.h"
#include "platform/ui/Theme.h"

#include <QLinearGradient>
#include <QPainter>

namespace kairu {

// The slices are calculated from m_data, since data has been moved from by then; this relies on
// m_data being declared before m_slices.
PieChartContainer::PieChartContainer(QList<ProgressChart> data, std::optional<ui::Appearance> colorScheme,
                                     QWidget* parent)
    : QWidget(parent), m_data(std::move(data)), m_colorScheme(colorScheme),
      m_slices(calculateSlices(pieChartPairs(m_data)))
{
    setFixedHeight(int(PieChartContainerLayout::height));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize PieChartContainer::sizeHint() const
{
    // Wide enough for the pie to take the whole height.
    const double width = PieChartContainerLayout::height + 2 * PieChartContainerLayout::sidePadding;
    return {int(width), int(PieChartContainerLayout::height)};
}

void PieChartContainer::paintEvent(QPaintEvent*)
{
    // Read at every paint, so a change of appearance switches the wash at once.
    const ui::Appearance shown = ui::Theme::appearanceOf(this);
    const bool darkShown = shown == ui::Appearance::dark;
    // A given colour scheme decides only which wash is used; the wash's colours are still resolved
    // for the appearance shown.
    const bool darkWash = m_colorScheme.value_or(shown) == ui::Appearance::dark;
    QPainter painter(this);
    // Two bits keep the four combinations apart: a dark wash shown in the light appearance gives
    // 2, a light wash in the dark appearance 1, dark in both 3.
    m_layer.paint(painter, rect(), (darkShown ? 1 : 0) | (darkWash ? 2 : 0),
                  [&](QPainter& p) { paintContent(p, darkShown, darkWash); });
}

void PieChartContainer::paintContent(QPainter& painter, bool darkShown, bool darkWash) const
{
    const QRectF area = PieChartContainerLayout::area(width());
    const QRectF circle = PieChartGeometry::in(area).circle();
    if (circle.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Without this the ellipses, the wash included, would be outlined with the painter's current
    // pen.
    painter.setPen(Qt::NoPen);
    if (m_data.isEmpty()) {
        painter.setBrush(DSHighlight().resolved(darkShown));
        painter.drawEllipse(circle);
    } else {
        paintPieChart(painter, area, m_slices, PieChartContainerLayout::turnDegrees);
    }

    const OverlayGradient& wash = darkWash ? gradOverlayDark() : gradOverlayLight();
    QLinearGradient gradient(area.topLeft(), area.bottomLeft());
    gradient.setColorAt(0, wash.top.resolved(darkShown));
    gradient.setColorAt(1, wash.bottom.resolved(darkShown));
    painter.setBrush(gradient);
    painter.drawEllipse(circle);
    painter.restore();
}

} // namespace kairu
