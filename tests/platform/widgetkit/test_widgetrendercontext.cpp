/*
 * Draws a small sample widget through WidgetRenderContext and checks the pixels that come out. The
 * sample takes its size, background and colours from the context, so a rendering case picks a
 * family or mode, grabs the widget into an image and compares chosen points or the covered area.
 * The view test setup runs once, before the first widget is created.
 */
#include "platform/widgetkit/WidgetRenderContext.h"
#include "viewtest/ViewTest.h"

#include <QPainter>
#include <QTest>
#include <QWidget>

using namespace kairu;

Q_DECLARE_METATYPE(kairu::WidgetRenderingMode)
Q_DECLARE_METATYPE(kairu::WidgetFamily)

namespace {

const QColor kBackground(0xf4, 0xf1, 0xea);
const QColor kMarked(0xe0, 0x40, 0x30);
const QColor kPlain(0x20, 0x80, 0x40);
const QColor kAccent(0x0a, 0x84, 0xff);
const QColor kTint(0xfa, 0xfa, 0xfa);

// A widget view in miniature: the container background, one marked square and one plain one.
class SampleWidget : public QWidget
{
public:
    SampleWidget(WidgetRenderContext context, std::optional<QColor> background)
        : m_context(context), m_background(background)
    {
        setFixedSize(m_context.size().toSize());
    }

protected:
    // The background goes first because the squares lie on top of it. They cover x 16 to 55 and 72
    // to 111, both at y 16 to 55, so the probes at (30, 30) and (90, 30) fall inside; moving a
    // square means moving its probe.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        if (m_background)
            m_context.widgetBackground(p, *m_background);
        else
            m_context.widgetBackground(p);
        p.fillRect(QRectF(16, 16, 40, 40), m_context.color(kMarked, true));
        p.fillRect(QRectF(72, 16, 40, 40), m_context.color(kPlain, false));
    }

private:
    WidgetRenderContext m_context;
    std::optional<QColor> m_background;
};

} // namespace

class TestWidgetRenderContext : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { initViewTests(); }

    void marksAndBackground_data()
    {
        QTest::addColumn<WidgetRenderingMode>("mode");
        QTest::addColumn<QColor>("marked");
        QTest::addColumn<QColor>("plain");
        QTest::newRow("full colour ignores the marks") << WidgetRenderingMode::fullColor << kMarked << kPlain;
        QTest::newRow("accented: marks in the accent, the rest in the tint")
            << WidgetRenderingMode::accented << kAccent << kTint;
        QTest::newRow("vibrant ignores the marks") << WidgetRenderingMode::vibrant << kMarked << kPlain;
    }

    void marksAndBackground()
    {
        QFETCH(WidgetRenderingMode, mode);
        QFETCH(QColor, marked);
        QFETCH(QColor, plain);
        SampleWidget view(WidgetRenderContext(WidgetFamily::systemSmall, mode, kAccent, kTint), kBackground);
        const QImage image = grabView(view, ui::Appearance::light);
        // The comparison expects an empty string when the points match. A small widget is 170 by
        // 170, so (169, 169) is its last pixel and the two corners show that the fill reaches the
        // edges.
        QCOMPARE(checkPixels(image, {{QStringLiteral("container corner"), {0, 0}, kBackground},
                                     {QStringLiteral("container far corner"), {169, 169}, kBackground},
                                     {QStringLiteral("marked"), {30, 30}, marked},
                                     {QStringLiteral("plain"), {90, 30}, plain}}),
                 QString());
        // The mode's number in the name keeps one row from overwriting another's picture.
        saveScreenshot(view, QStringLiteral("mode-%1").arg(int(mode)));
    }

    // Without a colour the container stays clear: only the two squares cover anything.
    void defaultBackgroundIsClear()
    {
        SampleWidget view(WidgetRenderContext(WidgetFamily::systemSmall), std::nullopt);
        // Without this attribute Qt would fill the widget with its opaque palette colour, and the
        // area outside the squares would count as covered too.
        view.setAttribute(Qt::WA_TranslucentBackground);
        const QImage image = grabView(view, ui::Appearance::light);
        QCOMPARE(coveredPixels(image), 2 * 40 * 40);
    }

    void halfTransparentItemKeepsItsOpacityWhenTinted()
    {
        const WidgetRenderContext context(WidgetFamily::systemMedium, WidgetRenderingMode::accented, kAccent,
                                          kTint);
        QColor faint = kPlain;
        faint.setAlphaF(0.5);
        // QColor stores alpha as an integer, so 0.5 does not come back exactly and needs a
        // tolerance.
        QVERIFY(qAbs(context.color(faint, true).alphaF() - 0.5) < 0.01);
        // rgb() leaves the alpha out, so this checks the colour alone: the green of kPlain gives
        // way to the accent.
        QCOMPARE(context.color(faint, true).rgb(), kAccent.rgb());
    }

    void familySizes_data()
    {
        QTest::addColumn<WidgetFamily>("family");
        QTest::addColumn<QSizeF>("size");
        QTest::newRow("small") << WidgetFamily::systemSmall << QSizeF(170, 170);
        QTest::newRow("medium") << WidgetFamily::systemMedium << QSizeF(364, 170);
        QTest::newRow("large") << WidgetFamily::systemLarge << QSizeF(364, 376);
    }

    void familySizes()
    {
        QFETCH(WidgetFamily, family);
        QFETCH(QSizeF, size);
        QCOMPARE(widgetSize(family), size);
        SampleWidget view(WidgetRenderContext(family), kBackground);
        const QImage image = grabView(view, ui::Appearance::light);
        // An image's size is in device pixels, so this equality relies on a scale factor of 1. The
        // last pixel checked next is (363, 169) for the medium family.
        QCOMPARE(image.size(), size.toSize());
        QCOMPARE(checkPixels(image, {{QStringLiteral("last pixel"),
                                      QPoint(int(size.width()) - 1, int(size.height()) - 1), kBackground}}),
                 QString());
    }
};

QTEST_MAIN(TestWidgetRenderContext)
#include "test_widgetrendercontext.moc"
