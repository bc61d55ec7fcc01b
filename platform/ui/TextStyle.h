#pragma once

#include "platform/color/NamedColor.h"
#include "platform/ui/Fonts.h"

#include <QFont>
#include <optional>

namespace kairu::ui {

// How the lines of a text of several lines line up.
enum class TextAlignment { leading, center, trailing };

// Everything that decides how one text looks and how much room it takes.
struct TextStyle
{
    qreal size = 13;
    FontWeight weight = FontWeight::regular;
    FontDesign design = FontDesign::default_;
    NamedColor color{QColor(0, 0, 0, 217), QColor(255, 255, 255, 217)}; // the desktop's label colour
    qreal tracking = 0;    // extra pixels after every character; negative draws tighter
    qreal lineSpacing = 0; // extra pixels between two lines
    TextAlignment alignment = TextAlignment::leading;
    std::optional<int> lineLimit; // no value: as many lines as the text needs
    // Takes every line it needs whatever height it is given: never truncated, only wrapped.
    bool fixedSizeVertical = false;
    bool upperCase = false;
    // Every digit gets a cell as wide as the widest digit, so counting numbers do not jitter.
    bool monospacedDigits = false;
    // A face of its own instead of the design's, such as the colour emoji one.
    std::optional<QString> family;

    // The font with the tracking applied.
    QFont font() const;

    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

} // namespace kairu::ui
