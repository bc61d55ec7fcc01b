/*
 * Registers the colour emoji font file with Qt at most once through install, keeps the resulting
 * family name in one shared optional, and builds fonts from it.
 */
#include "platform/ui/EmojiFont.h"

#include <QFontDatabase>
#include <QLoggingCategory>

namespace kairu::ui {

namespace {
Q_LOGGING_CATEGORY(lcEmojiFont, "kairu.ui.fonts")

std::optional<QString>& registeredFamily()
{
    static std::optional<QString> family;
    return family;
}
} // namespace

void EmojiFont::install()
{
    // Becomes true even when registration fails, so later calls neither retry a missing file nor
    // repeat its warning.
    static const bool installed = [] {
        registeredFamily() = registerFile(path);
        return true;
    }();
    Q_UNUSED(installed);
}

std::optional<QString> EmojiFont::family()
{
    return registeredFamily();
}

std::optional<QString> EmojiFont::registerFile(const QString& file)
{
    // Qt reports a file it cannot load with a negative id.
    const int id = QFontDatabase::addApplicationFont(file);
    const QStringList families = id < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) {
        qCWarning(lcEmojiFont).noquote() << "No colour emoji: could not register" << file
                                         << "(fonts-noto-color-emoji); moods show their labels alone";
        return std::nullopt;
    }
    return families.first();
}

QFont EmojiFont::font(qreal size)
{
    QFont font(registeredFamily().value_or(QString()));
    // Qt refuses pixel sizes of zero or less, so 0.3, which rounds to 0, becomes 1.
    font.setPixelSize(qMax(1, qRound(size)));
    // Only this face draws the glyphs; another face's black-and-white emoji would look different.
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

} // namespace kairu::ui
