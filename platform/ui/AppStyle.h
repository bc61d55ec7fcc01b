#pragma once

#include "platform/color/NamedColor.h"

#include <QProxyStyle>

namespace kairu::ui {

// The application's style: the desktop's Fusion with our own scroll bars. Fusion draws the thumb lighter than
// its track, so a list at its top looked scrolled to its end; here the thumb is the darker of the two in
// either appearance.
class AppStyle final : public QProxyStyle
{
    Q_OBJECT

public:
    static inline const NamedColor scrollTrack{QColor(0xEBEBEB), QColor(0x474747)};
    static inline const NamedColor scrollThumb{QColor(0x9A9A9A), QColor(0x1C1C1C)};
    static constexpr int thumbInset = 2;

    AppStyle();

    // Makes this the application's style unless it is already; a plain QGuiApplication keeps its own.
    static void install();

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
};

} // namespace kairu::ui
