#pragma once

#include <QString>

namespace kairu {

// The glyph at the start of a timeline row: an image of the asset catalogue, drawn as a grey template 12
// high, or one character drawn as text, grey, 14 regular.
struct TimelineItemIcon
{
    enum class Kind { image, text };

    Kind kind = Kind::text;
    // The asset's name or the character.
    QString value;

    static TimelineItemIcon image(const QString& name) { return {Kind::image, name}; }
    static TimelineItemIcon text(const QString& glyph) { return {Kind::text, glyph}; }

    friend bool operator==(const TimelineItemIcon&, const TimelineItemIcon&) = default;
};

} // namespace kairu
