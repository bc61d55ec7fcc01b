#pragma once

#include "platform/widgetkit/WidgetFamily.h"
#include "widgets/bundle/WidgetConfiguration.h"

#include <QList>
#include <QWidget>

namespace kairu {

// The host's widget gallery: the bundle's widgets in its order, each with its name and description and a
// placeholder preview in each of its sizes, the preview's button adding that widget in that size.
class GalleryWindow final : public QWidget
{
    Q_OBJECT

public:
    GalleryWindow(const QList<WidgetConfiguration>& widgets, const WidgetHostServices& services);

Q_SIGNALS:
    void addRequested(const QString& kind, kairu::WidgetFamily family);
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
};

} // namespace kairu
