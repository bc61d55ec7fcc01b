#pragma once

#include "platform/ui/Appearance.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace kairu {

// Registers the bundled fonts; call once before the first view is built (initTestCase).
void initViewTests();

// Call in main() before the application is made: the offscreen platform then has these screens, the first
// one primary, instead of its one 800 by 600 screen.
void useOffscreenScreens(const QList<QRect>& screens);

// The view painted at pixel ratio 1 (one point is one pixel) after forcing it, and everything in it, into an
// appearance. Lays the view out first.
QImage grabView(QWidget& view, ui::Appearance appearance);

struct PixelCheck
{
    QString name;
    QPoint at;
    QColor expected;
};

// Whether two colours differ by at most `tolerance` in every channel, alpha included.
bool colorsMatch(const QColor& actual, const QColor& expected, int tolerance);
// Empty when every named point has its colour within `tolerance`; otherwise one line per point that does not.
QString checkPixels(const QImage& image, const QList<PixelCheck>& checks, int tolerance = 6);
// How many pixels of the image are not fully transparent.
int coveredPixels(const QImage& image);
// The first pixel of `area` whose colour is within `tolerance` of `color`.
std::optional<QPoint> findColor(const QImage& image, const QRect& area, const QColor& color,
                                int tolerance = 6);

// Writes the view as "<state>-<appearance>.png" into a folder named after the test under
// KAIRU_SCREENSHOT_DIR; does nothing while that is not set. Returns the file written.
QString saveScreenshot(QWidget& view, const QString& state);
// The same for a picture taken elsewhere (from the X server), as "<state>.png".
QString saveScreenshot(const QImage& picture, const QString& state);

// Collects, while it exists, the warnings of painting gone wrong: a painter that could not begin or was not
// active, a widget effect without one. Every message still goes on to the handler before it.
class PainterWarnings
{
public:
    PainterWarnings();
    PainterWarnings(const PainterWarnings&) = delete;
    PainterWarnings& operator=(const PainterWarnings&) = delete;
    ~PainterWarnings();

    // The warnings so far, which are then forgotten.
    QStringList take();
};

} // namespace kairu
