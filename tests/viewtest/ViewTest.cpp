/*
 * Paints widgets into images without a visible window and checks the pixels, and prepares the
 * screens and fonts such tests need. The grabbing and screenshot functions for a widget share one
 * render step, which settles the layout before painting. Pixel checks and colour searches share
 * one colour comparison. Painter warnings are gathered by a message handler into one list for the
 * whole process, guarded by a mutex.
 */
#include "ViewTest.h"

#include "platform/ui/Fonts.h"
#include "platform/ui/Theme.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLayout>
#include <QMutex>
#include <QRegularExpression>
#include <QWidget>
#include <utility>

namespace kairu {

namespace {

QImage render(QWidget& view)
{
    // A size change inside a nested layout reaches the window one posted event at a time.
    for (int round = 0; round < 8; ++round) {
        // activate() redoes an invalidated layout at once, and the posted events then carry the
        // change one level further, so eight rounds settle nested layouts up to a fixed depth.
        if (QLayout* layout = view.layout())
            layout->activate();
        QCoreApplication::sendPostedEvents();
    }
    // Grabbed into an image of ratio 1 whatever the screen's, so points are pixels in every check.
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(1);
    // A new QImage holds uninitialised memory. Without the fill, pixels the view leaves unpainted
    // would be garbage, and coveredPixels() would count them.
    image.fill(Qt::transparent);
    view.render(&image);
    return image;
}

// Written as #AARRGGBB, so a difference in alpha alone still shows in a failure message; opaque
// red reads #ffff0000.
QString describe(const QColor& color)
{
    return color.name(QColor::HexArgb);
}

} // namespace

void useOffscreenScreens(const QList<QRect>& screens)
{
    QJsonArray list;
    for (const QRect& screen : screens) {
        // The size is read before the append, so the names count from zero: screen0, screen1.
        list.append(QJsonObject{{QStringLiteral("name"), QStringLiteral("screen%1").arg(list.size())},
                                {QStringLiteral("x"), screen.x()},
                                {QStringLiteral("y"), screen.y()},
                                {QStringLiteral("width"), screen.width()},
                                {QStringLiteral("height"), screen.height()},
                                {QStringLiteral("logicalDpi"), 96},
                                {QStringLiteral("logicalBaseDpi"), 96},
                                {QStringLiteral("dpr"), 1}});
    }
    const QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR", QDir::tempPath());
    // The process id in the name keeps test programs running side by side from overwriting each
    // other's screens.
    QFile file(QDir(folder).filePath(
        QStringLiteral("kairu-offscreen-screens-%1.json").arg(QCoreApplication::applicationPid())));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(QJsonDocument(QJsonObject{{QStringLiteral("screens"), list}}).toJson()) < 0)
        qFatal("Cannot write the offscreen screen configuration %s", qPrintable(file.fileName()));
    file.close();
    // Qt reads this variable when the application object is constructed, so the file has to stay
    // on disk after this function returns.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(file.fileName()));
}

void initViewTests()
{
    ui::Fonts::install();
}

QImage grabView(QWidget& view, ui::Appearance appearance)
{
    ui::Theme::forceAppearance(&view, appearance);
    // A view that was never shown has not been polished yet, so its final style handling is done
    // here, before it is laid out and painted.
    view.ensurePolished();
    return render(view);
}

bool colorsMatch(const QColor& actual, const QColor& expected, int tolerance)
{
    // Each channel is held to the tolerance by itself and the differences are not added up. With a
    // tolerance of 6, a red of 100 matches 106 but not 107, however well the other channels agree.
    return qAbs(actual.red() - expected.red()) <= tolerance &&
           qAbs(actual.green() - expected.green()) <= tolerance &&
           qAbs(actual.blue() - expected.blue()) <= tolerance &&
           qAbs(actual.alpha() - expected.alpha()) <= tolerance;
}

QString checkPixels(const QImage& image, const QList<PixelCheck>& checks, int tolerance)
{
    QStringList failures;
    for (const PixelCheck& check : checks) {
        // A point outside is reported as a failure of its own and its colour is not read. In a
        // 100x50 image x runs from 0 to 99, so (100, 10) ends up here.
        if (!image.rect().contains(check.at)) {
            failures.append(QStringLiteral("%1: (%2, %3) lies outside the %4x%5 image")
                                .arg(check.name)
                                .arg(check.at.x())
                                .arg(check.at.y())
                                .arg(image.width())
                                .arg(image.height()));
            continue;
        }
        const QColor actual = image.pixelColor(check.at);
        if (!colorsMatch(actual, check.expected, tolerance))
            failures.append(QStringLiteral("%1: (%2, %3) is %4, expected %5 ± %6")
                                .arg(check.name)
                                .arg(check.at.x())
                                .arg(check.at.y())
                                .arg(describe(actual), describe(check.expected))
                                .arg(tolerance));
    }
    // Joining an empty list gives an empty string, which is the sign that all points matched.
    return failures.join(u'\n');
}

int coveredPixels(const QImage& image)
{
    int covered = 0;
    // Any alpha from 1 up counts as covered, so soft edges and faint shadows are included.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            covered += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    return covered;
}

std::optional<QPoint> findColor(const QImage& image, const QRect& area, const QColor& color, int tolerance)
{
    // Clipping keeps the reads within the image. When the area and the image do not meet, the
    // result is empty, its bottom lies above its top, and the loops never run.
    const QRect inside = area.intersected(image.rect());
    // Rows are searched from the top and each row from the left, so the topmost match wins, and
    // the leftmost within that row.
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (colorsMatch(image.pixelColor(x, y), color, tolerance))
                return QPoint(x, y);
        }
    }
    return std::nullopt;
}

namespace {

// Where a picture of `state` goes, with `suffix`; empty while screenshots are not asked for.
QString screenshotFile(const QString& state, const QString& suffix)
{
    const QString root = qEnvironmentVariable("KAIRU_SCREENSHOT_DIR");
    if (root.isEmpty())
        return {};
    const QDir folder(QDir(root).filePath(QCoreApplication::applicationName()));
    // Creates the folder itself along with missing parents; a failure is treated like screenshots
    // being off.
    if (!folder.mkpath(QStringLiteral(".")))
        return {};
    // A whole run of other characters becomes a single underscore: "after: coffee" gives
    // "after_coffee".
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9._-]+"));
    return folder.filePath(QString(state).replace(unsafe, QStringLiteral("_")) + suffix);
}

// Messages may come from any thread.
QMutex painterWarningsLock;
// Null while no PainterWarnings exists. The living one owns the list, and it is touched only under
// the lock.
QStringList* collectedPainterWarnings = nullptr;
QtMessageHandler handlerBeforePainterWarnings = nullptr;

void collectPainterWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    static const QRegularExpression painting(
        QStringLiteral("QPainter|Painter not active|paint device|QWidgetEffectSource|QGraphicsEffect"));
    // Debug and info messages are left out whatever their text; the rest are picked by wording,
    // not by category.
    if (type != QtDebugMsg && type != QtInfoMsg && message.contains(painting)) {
        const QMutexLocker locked(&painterWarningsLock);
        // Another thread may already be in this function while the collector is being destroyed,
        // so the list can be gone by now.
        if (collectedPainterWarnings)
            collectedPainterWarnings->append(message);
    }
    // The lock has been released here, so a slow handler does not keep other threads waiting for
    // the list.
    if (handlerBeforePainterWarnings)
        handlerBeforePainterWarnings(type, context, message);
}

} // namespace

QString saveScreenshot(QWidget& view, const QString& state)
{
    const bool dark = ui::Theme::appearanceOf(&view) == ui::Appearance::dark;
    const QString file = screenshotFile(state, dark ? u"-dark.png"_qs : u"-light.png"_qs);
    // The name is checked first, so the view is not laid out and painted again when no file is
    // wanted. A failed save also returns an empty string.
    return !file.isEmpty() && render(view).save(file) ? file : QString();
}

QString saveScreenshot(const QImage& picture, const QString& state)
{
    const QString file = screenshotFile(state, u".png"_qs);
    return !file.isEmpty() && picture.save(file) ? file : QString();
}

PainterWarnings::PainterWarnings()
{
    {
        const QMutexLocker locked(&painterWarningsLock);
        // There is one list for the process, so a second collector must not be made while the
        // first lives.
        Q_ASSERT(!collectedPainterWarnings);
        collectedPainterWarnings = new QStringList;
    }
    // Installed only after the list exists, so that the first messages have somewhere to go.
    handlerBeforePainterWarnings = qInstallMessageHandler(collectPainterWarnings);
}

PainterWarnings::~PainterWarnings()
{
    // The handler is taken out before the list is deleted, so new messages no longer head for it;
    // the lock then waits for one still being added.
    qInstallMessageHandler(handlerBeforePainterWarnings);
    const QMutexLocker locked(&painterWarningsLock);
    delete std::exchange(collectedPainterWarnings, nullptr);
}

QStringList PainterWarnings::take()
{
    const QMutexLocker locked(&painterWarningsLock);
    // The exchange leaves an empty list behind, so each warning is returned by one call only.
    return std::exchange(*collectedPainterWarnings, {});
}

} // namespace kairu
