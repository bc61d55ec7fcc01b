#pragma once

#include "app/analytics/charts/PieSlice.h"
#include "app/analytics/types/ProgressChart.h"
#include "gui/analytics/ChartLayer.h"
#include "platform/ui/Appearance.h"

#include <QList>
#include <QWidget>
#include <optional>

namespace kairu {

// The category distribution as a pie 120 high: one slice per row in the category's colour, sized by its
// ratio, the first starting at 12 o'clock, under a soft wash that is stronger in the dark appearance.
// Without rows, a grey disc under the same wash.
class PieChartContainer : public QWidget
{
    Q_OBJECT

public:
    // Without `colorScheme` the wash follows the appearance the container is shown in.
    explicit PieChartContainer(QList<ProgressChart> data,
                               std::optional<ui::Appearance> colorScheme = std::nullopt,
                               QWidget* parent = nullptr);

    const QList<ProgressChart>& data() const { return m_data; }
    const QList<PieSlice>& slices() const { return m_slices; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintContent(QPainter& painter, bool darkShown, bool darkWash) const;

    QList<ProgressChart> m_data;
    std::optional<ui::Appearance> m_colorScheme;
    QList<PieSlice> m_slices;
    ChartLayer m_layer;
};

} // namespace kairu
