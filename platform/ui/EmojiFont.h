#pragma once

#include <QFont>
#include <QString>
#include <optional>

namespace kairu::ui {

// Colour emoji. None of the bundled faces has them and the desktop's fallback differs between machines, so
// the one colour emoji face is registered by its file path at start (Debian's fonts-noto-color-emoji) and
// asked for by name.
class EmojiFont
{
public:
    static inline const QString path = QStringLiteral("/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf");

    // Registers the face at `path` once; `Fonts::install` calls it. A missing face is logged once, and
    // views show their text without the emoji.
    static void install();
    // The registered face's family; none before `install` or when the face could not be registered.
    static std::optional<QString> family();
    // Registers one font file; its first family, or none (with a warning) when the file cannot be read.
    static std::optional<QString> registerFile(const QString& file);
    // The emoji face at `size` pixels; meaningful only while `family()` has a value.
    static QFont font(qreal size);
};

} // namespace kairu::ui
