#include "gui/growth/OnboardingItemView.h"

#include "app/design/Constant.h"
#include "app/design/Palette.h"
#include "gui/design/AssetImages.h"
#include "gui/design/Boxes.h"
#include "platform/ui/Text.h"
#include "platform/ui/Theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <cmath>

namespace kairu {

class OnboardingItemView::Mark : public QWidget
{
public:
    Mark(bool isCompleted, QWidget* parent) : QWidget(parent), m_isCompleted(isCompleted)
    {
        // A ring's stroke straddles the circle's edge: one point of room round the disc keeps it whole.
        const int side = int(std::lround(RADIUS)) + 2 * ringReach;
        setFixedSize(side, side);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF frame = QRectF(rect()).adjusted(ringReach, ringReach, -ringReach, -ringReach);
        const bool dark = ui::Theme::appearanceOf(this) == ui::Appearance::dark;
        if (m_isCompleted) {
            // The disc keeps its light look in the dark appearance too.
            painter.setPen(Qt::NoPen);
            painter.setBrush(DSGreen().resolved(false));
            painter.drawEllipse(frame);
            const qreal check = RADIUS - 4 - 4;
            paintTemplateAsset(painter, centredSquare(frame, check), QStringLiteral("check"), Qt::white);
            return;
        }
        // The ring is centred on the circle's edge, as a stroked outline is.
        QPen ring(DSLightGray().resolved(dark), 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        ring.setMiterLimit(10);
        painter.setPen(ring);
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(frame);
    }

private:
    static constexpr int ringReach = 1;
    bool m_isCompleted;
};

OnboardingItemView::OnboardingItemView(OnboardingItem item, bool isCompleted, QWidget* parent)
    : QWidget(parent), m_item(std::move(item)), m_isCompleted(isCompleted),
      m_mark(new Mark(isCompleted, this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, int(std::lround(RADIUS * 0.5)));
    // The mark's room for the ring comes out of the gap.
    row->setSpacing(spacing - 1);
    row->addWidget(m_mark, 0, Qt::AlignVCenter);
    ui::TextStyle style;
    style.size = CONSTANT::FONT_SIZE::BASE;
    style.color = DSBlack();
    row->addWidget(new ui::Text(m_item.title, style, this), 1, Qt::AlignVCenter);
}

QRectF OnboardingItemView::markRect() const
{
    return QRectF(m_mark->geometry()).adjusted(1, 1, -1, -1);
}

} // namespace kairu
