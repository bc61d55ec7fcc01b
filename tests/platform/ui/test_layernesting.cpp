// Layers inside layers on a real window system: xcb on a private X server, the pictures taken from the
// server itself. A nesting must look like the same picture built flat, one layer at a time, and no painter
// may complain on the way.
#include "platform/ui/Layer.h"
#include "viewtest/ViewTest.h"
#include "xdisplay/XDisplay.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

using namespace kairu;
using namespace kairu::ui;

Q_DECLARE_METATYPE(kairu::ui::LayerState)

namespace {

constexpr QSize cellSize(240, 200);
const QRect boxRect(50, 50, 140, 100); // in its cell
const QRect patchRect(30, 30, 80, 40); // in the box
const QColor boxBlue(0, 0, 255);

// Paints a fixed picture: a colour, red and green halves, or an image.
class Paint final : public QWidget
{
public:
    explicit Paint(QWidget* parent, QColor color = {}) : QWidget(parent), m_color(color) {}
    void setPicture(QImage picture)
    {
        m_picture = std::move(picture);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        if (!m_picture.isNull()) {
            painter.drawImage(QPoint(), m_picture);
        } else if (m_color.isValid()) {
            painter.fillRect(rect(), m_color);
        } else {
            painter.fillRect(QRect(0, 0, width() / 2, height()), Qt::red);
            painter.fillRect(QRect(width() / 2, 0, width() - width() / 2, height()), Qt::green);
        }
    }

private:
    QColor m_color;
    QImage m_picture;
};

LayerState with(auto change)
{
    LayerState state;
    change(state);
    return state;
}

// The largest difference of any channel between two pictures of one size.
int largestDifference(const QImage& a, const QImage& b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q))});
        }
    }
    return largest;
}

} // namespace

class TestLayerNesting : public QObject
{
    Q_OBJECT

public:
    explicit TestLayerNesting(bool onX) : m_onX(onX) {}

private Q_SLOTS:
    void initTestCase()
    {
        if (!m_onX)
            QSKIP("Xvfb is not installed (scripts/install-deps.sh installs it); no real window system here");
        QCOMPARE(QGuiApplication::platformName(), u"xcb"_qs);
        initViewTests();
    }
    void matchesTheFlatPicture_data();
    void matchesTheFlatPicture();
    void filledWidgetShowsWhenItsLayerAppears_data();
    void filledWidgetShowsWhenItsLayerAppears();

private:
    bool m_onX;
};

void TestLayerNesting::matchesTheFlatPicture_data()
{
    QTest::addColumn<LayerState>("inner");
    QTest::addColumn<LayerState>("outer");
    const QList<std::pair<const char*, LayerState>> inners{
        {"saturation 0", with([](LayerState& s) { s.saturation = 0; })},
        {"opacity 0.5", with([](LayerState& s) { s.opacity = 0.5; })},
        {"blur 6", with([](LayerState& s) { s.blurRadius = 6; })},
    };
    // An outer layer at identity is still installed: the paused dial sits in such a column.
    const QList<std::pair<const char*, LayerState>> outers{
        {"identity", LayerState{}},
        {"opacity 0.5", with([](LayerState& s) { s.opacity = 0.5; })},
        {"scale 0.8", with([](LayerState& s) { s.scale = 0.8; })},
        {"blur 6", with([](LayerState& s) { s.blurRadius = 6; })},
    };
    for (const auto& [innerName, inner] : inners)
        for (const auto& [outerName, outer] : outers)
            QTest::addRow("%s inside %s", innerName, outerName) << inner << outer;
}

// Three cells side by side on white: a blue box holding a red and green patch. The first has only the
// patch's layer; the second nests it in the box's layer; the third gives the box's layer a plain widget that
// shows the first cell's box as the server has it. The second and the third must agree.
void TestLayerNesting::matchesTheFlatPicture()
{
    QFETCH(LayerState, inner);
    QFETCH(LayerState, outer);
    PainterWarnings warnings;

    Paint window(nullptr, Qt::white);
    window.setWindowFlag(Qt::FramelessWindowHint);
    window.setGeometry(QRect(QPoint(0, 0), QSize(3 * cellSize.width(), cellSize.height())));
    QList<Paint*> boxes;
    for (int cell = 0; cell < 3; ++cell) {
        auto* box = new Paint(&window, boxBlue);
        box->setGeometry(boxRect.translated(cell * cellSize.width(), 0));
        boxes << box;
        if (cell == 2)
            continue;
        auto* patch = new Paint(box);
        patch->setGeometry(patchRect);
        layer(patch)->setState(inner);
    }
    layer(boxes[1])->setState(outer);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QScreen* screen = window.screen();
    const auto picture = [&](int cell, const QRect& area) {
        window.repaint();
        const QPoint at = window.mapToGlobal(area.topLeft() + QPoint(cell * cellSize.width(), 0));
        return screen->grabWindow(0, at.x(), at.y(), area.width(), area.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    const QImage oneLayer = picture(0, boxRect);
    // The patch shows in it with its layer, not as the box's blue.
    const QColor patchLeft = oneLayer.pixelColor(patchRect.topLeft() + QPoint(10, patchRect.height() / 2));
    QVERIFY2(!colorsMatch(patchLeft, boxBlue, 40), qPrintable(patchLeft.name()));

    boxes[2]->setPicture(oneLayer);
    layer(boxes[2])->setState(outer);
    const QRect cell(QPoint(), cellSize);
    const QImage nested = picture(1, cell);
    const QImage flat = picture(2, cell);
    saveScreenshot(nested, QString::fromLatin1(QTest::currentDataTag()) + u"-nested");
    saveScreenshot(flat, QString::fromLatin1(QTest::currentDataTag()) + u"-flat");
    QVERIFY2(largestDifference(nested, flat) <= 3,
             qPrintable(u"differs by %1"_qs.arg(largestDifference(nested, flat))));
    QCOMPARE(warnings.take(), QStringList());
}

void TestLayerNesting::filledWidgetShowsWhenItsLayerAppears_data()
{
    QTest::addColumn<double>("opacity");
    QTest::newRow("at identity") << 1.0;
    QTest::newRow("half faded") << 0.5;
}

// A layered box fades in over a window already on screen, holding a scroll area whose page fills its own
// background: the page's colour must reach the screen through the layer, not be left out as opaque.
void TestLayerNesting::filledWidgetShowsWhenItsLayerAppears()
{
    QFETCH(double, opacity);
    PainterWarnings warnings;
    Paint window(nullptr, Qt::white);
    window.setWindowFlag(Qt::FramelessWindowHint);
    window.setGeometry(QRect(QPoint(0, 0), cellSize));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    auto* box = new Paint(&window, boxBlue);
    box->setGeometry(boxRect);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(10, 10, 10, 10);
    auto* scroll = new QScrollArea(box);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->viewport()->setAutoFillBackground(false);
    auto* page = new QWidget;
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, Qt::red);
    page->setPalette(palette);
    scroll->setWidget(page); // the toolkit makes the page fill its background
    scroll->setWidgetResizable(true);
    layout->addWidget(scroll);
    // It fades in from nothing, as screens do, painted at each step.
    layer(box)->setOpacity(0);
    box->show();
    for (double step = 0; step <= 1; step += 0.25) {
        layer(box)->setOpacity(step * opacity);
        QCoreApplication::processEvents();
        window.repaint();
    }

    const QPoint centre = window.mapToGlobal(boxRect.center());
    const QColor shown =
        window.screen()->grabWindow(0, centre.x(), centre.y(), 1, 1).toImage().pixelColor(0, 0);
    const QColor expected = opacity < 1 ? QColor(255, 128, 128) : QColor(Qt::red);
    QVERIFY2(colorsMatch(shown, expected, 3), qPrintable(shown.name()));
    QCOMPARE(warnings.take(), QStringList());
}

int main(int argc, char** argv)
{
    test::Xvfb server;
    const bool onX = test::runOnXvfb(server, QSize(800, 600));
    QApplication application(argc, argv);
    TestLayerNesting test(onX);
    return QTest::qExec(&test, argc, argv);
}

#include "test_layernesting.moc"
