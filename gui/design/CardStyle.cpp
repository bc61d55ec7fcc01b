/*
 * Paints a rounded fill behind a content widget and a border line in front of it. The fill comes
 * from the card's own paintEvent, which runs before its children paint, while the border needs a
 * child widget raised above the content. Both go through the two free helpers, which other
 * painters can call directly with the same corner radius.
 */
#include "gui/design/CardStyle.h"

#include "app/design/Constant.h"
#include "app/design/Palette.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Theme.h"

#include <QPainter>
#include <QPen>

namespace kairu {

namespace {

constexpr qreal cornerRadius = CONSTANT::CORNER_RADIUS::MD;
constexpr qreal borderWidth = 1;

// The border above the content; it takes no clicks.
class CardBorder final : public QWidget
{
public:
    explicit CardBorder(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        paintCardBorder(painter, QRectF(rect()), this);
    }
};

} // namespace

void paintCardBackground(QPainter& painter, const QRectF& rect, const QWidget* widget)
{
    // The antialiasing hint set here must not leak into the caller's painter, so its state is
    // saved and restored.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    ui::fillRoundedRect(painter, rect, cornerRadius, ui::color(DSCard(), widget));
    painter.restore();
}

void paintCardBorder(QPainter& painter, const QRectF& rect, const QWidget* widget)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(ui::color(DSBorder(), widget), borderWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    ui::strokeRoundedRect(painter, rect, cornerRadius, pen, ui::StrokeAlignment::Inside);
    painter.restore();
}

CardStyle::CardStyle(QWidget* content, QWidget* parent)
    : ContentWrapper(content, parent), m_border(new CardBorder(this))
{
    // Copied once, here: a policy the content takes on later does not reach the card. The content
    // must not be null.
    setSizePolicy(content->sizePolicy());
    m_border->raise();
    // The corners clip the content too, as they do the fill.
    ui::layer(this)->setMask(ui::LayerMask::roundedRect(cornerRadius));
}

void CardStyle::resizeEvent(QResizeEvent* event)
{
    ContentWrapper::resizeEvent(event);
    // No layout manages the border, so it has to be given the card's full size on every resize.
    m_border->setGeometry(rect());
}

void CardStyle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintCardBackground(painter, QRectF(rect()), this);
}

CardStyle* cardStyle(QWidget* content)
{
    return new CardStyle(content);
}

} // namespace kairu
