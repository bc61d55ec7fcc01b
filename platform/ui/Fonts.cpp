#include "platform/ui/Fonts.h"

#include "platform/ui/EmojiFont.h"
#include "platform/ui/FontFileIdentity.h"
#include "platform/ui/KitResources.h"

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QResource>

namespace kairu::ui {

namespace {
// Which font files were found is for whoever asks for the category; a start prints nothing of it.
Q_LOGGING_CATEGORY(lcFonts, "kairu.ui.fonts", QtInfoMsg)

// The size the desktop gives body text.
constexpr qreal applicationFontSize = 13;

struct BundledFontFile
{
    const char* name;
    const char* systemPath;
    qint64 size;
    const char* sha1;
    const char* family;
    int weight;
};

// Written by the build from the files it bundled.
constexpr BundledFontFile bundledFontFiles[] = {
#include "BundledFontFiles.inc"
};

// Whether the system draws the bundled font `file` from its own copy of the same bytes: Qt then draws with
// the system's file (it comes first among faces of one family and style), and registering the bundled one too
// would map all of it into the program to be read once and never drawn with. A copy the font configuration
// does not list draws nothing, so the bundled file is needed then.
bool isOfferedAsIs(const BundledFontFile& file)
{
    const FontFileIdentity identity{QString::fromUtf8(file.systemPath), file.size, QByteArray(file.sha1),
                                    QString::fromUtf8(file.family), file.weight};
    return identity.isInstalledAsIs() && identity.isOfferedBySystem();
}

// Registers the font file `path` of the program's resources. Stored uncompressed, its bytes are handed over
// where they lie in the program: registered by path, Qt would copy the file onto the heap, and once more for
// each face it draws with.
int addResourceFont(const QString& path)
{
    const QResource resource(path);
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression)
        return QFontDatabase::addApplicationFont(path);
    return QFontDatabase::addApplicationFontFromData(
        QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), qsizetype(resource.size())));
}
} // namespace

void Fonts::install()
{
    static const bool installed = [] {
        initKitResources();
        // By the build's table, not by listing the resource folder: listing reads each file's header where it
        // lies in the program, and so maps the fonts' megabytes although the system's copies are drawn with.
        const QDir folder(QStringLiteral(":/kairu/fonts"));
        for (const BundledFontFile& bundled : bundledFontFiles) {
            const QString file = QString::fromUtf8(bundled.name);
            if (isOfferedAsIs(bundled)) {
                qCDebug(lcFonts) << "The system offers the bundled font" << file << "as it is";
                continue;
            }
            if (addResourceFont(folder.filePath(file)) < 0)
                qCWarning(lcFonts) << "Could not register the bundled font" << file;
        }
        EmojiFont::install();
        QGuiApplication::setFont(font(applicationFontSize));
        return true;
    }();
    Q_UNUSED(installed);
}

QFont Fonts::font(qreal size, FontWeight weight, FontDesign design)
{
    QFont font(design == FontDesign::monospaced ? monoFamily : sansFamily);
    // Whole pixels: the size scale has no fractions, and pixel sizes keep text independent of the screen's
    // DPI.
    font.setPixelSize(qMax(1, qRound(size)));
    font.setWeight(QFont::Weight(cssWeight(weight)));
    // Hinting differs between machines' font settings; unhinted outlines measure the same everywhere.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

int Fonts::cssWeight(FontWeight weight)
{
    switch (weight) {
    case FontWeight::regular:
        return 400;
    case FontWeight::medium:
        return 500;
    case FontWeight::semibold:
        return 600;
    case FontWeight::bold:
        return 700;
    case FontWeight::heavy:
        return 800;
    }
    return 400;
}

} // namespace kairu::ui
