#pragma once

#include "app/main/RootRouting.h"
#include "platform/ui/Animated.h"

#include <QList>
#include <QWidget>

namespace kairu {

class AppTheme;
class ViewContext;

// The layers behind everything in the main window: the card colour, then by destination and state the
// category colour, the dark grey of a break under its veil, or the background.
class RootBackdrop : public QWidget
{
public:
    RootBackdrop(const ViewContext& context, QWidget* parent);

    void setLayers(QList<BackdropLayer> layers);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AppTheme& m_theme;
    ui::Animated<double> m_activeOpacity;
    ui::Animated<double> m_veil;
    QList<BackdropLayer> m_layers;
};

} // namespace kairu
