#pragma once

#include <QFont>
#include <QString>

namespace kairu::ui {

// Weights of the interface font; regular … heavy are 400 … 800.
enum class FontWeight { regular, medium, semibold, bold, heavy };
// The default design is Inter, the monospaced one JetBrains Mono.
enum class FontDesign { default_, monospaced };

// The bundled fonts. Text must measure the same on every machine, so no system font is relied on.
class Fonts
{
public:
    static inline const QString sansFamily = QStringLiteral("Inter");
    static inline const QString monoFamily = QStringLiteral("JetBrains Mono");

    // Registers the bundled font files and makes Inter the application font; call before the first widget.
    // Calling it again does nothing.
    static void install();

    // The font of a size in logical pixels (one point is one pixel), a weight and a design.
    static QFont font(qreal size, FontWeight weight = FontWeight::regular,
                      FontDesign design = FontDesign::default_);
    static int cssWeight(FontWeight weight);
};

} // namespace kairu::ui
