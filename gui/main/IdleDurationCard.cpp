/*
 * Paints a fixed-size card with a caption, a large clock text and an outlined row of start and end
 * times. The constructor builds the texts empty, and mirror fills all of them from one set of
 * values, so a caller has to run it before the card says anything. Painting is split in three: the
 * shadow in the layer's underlay, the card's face and border in paintEvent, and the outline in
 * TimesRow.
 */
#include "gui/main/IdleDurationCard.h"

#include "app/design/Constant.h"
#include "app/design/Palette.h"
#include "app/model/Localization.h"
#include "app/model/date/DateFormatter.h"
#include "app/model/date/DurationText.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Text.h"
#include "platform/ui/Theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace kairu {

namespace {

constexpr qreal shadowRadius = 40;
constexpr qreal timesOutlineWidth = 2;

ui::TextStyle timeStyle()
{
    ui::TextStyle style;
    style.size = CONSTANT::FONT_SIZE::BASE;
    style.weight = ui::FontWeight::bold;
    // Digits of equal width keep the row from shifting sideways as the times change during a drag.
    style.monospacedDigits = true;
    style.color = DSGray();
    return style;
}

// The row of times outlined by a capsule.
class TimesRow final : public QWidget
{
public:
    explicit TimesRow(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // A centred pen spills half its width outside the path, so a width of 2 needs an inset of
        // 1 to stay within the widget.
        const qreal inset = timesOutlineWidth / 2;
        ui::strokeRoundedRect(
            painter, QRectF(rect()).adjusted(inset, inset, -inset, -inset), CONSTANT::BUTTON::CORNER_RADIUS,
            QPen(ui::color(DSHighlight(), this), timesOutlineWidth), ui::StrokeAlignment::Centred);
    }
};

} // namespace

IdleDurationCard::IdleDurationCard(QWidget* parent) : QWidget(parent)
{
    setFixedSize(cardSize);
    ui::TextStyle titleStyle;
    titleStyle.size = CONSTANT::FONT_SIZE::XL;
    titleStyle.color = DSGray();
    titleStyle.alignment = ui::TextAlignment::center;
    titleStyle.lineSpacing = 2;
    titleStyle.tracking = -0.3;
    m_title = new ui::Text({}, titleStyle, this);

    ui::TextStyle clockStyle;
    clockStyle.size = CONSTANT::FONT_SIZE::XXXXXL;
    clockStyle.color = DSBlack();
    clockStyle.monospacedDigits = true;
    // The large clock also uses digits of equal width, so it holds still while its numbers run.
    clockStyle.tracking = -0.3;
    m_clock = new ui::Text({}, clockStyle, this);

    // The row has a layout of its own, so its outline follows the width of the two times and the
    // arrow.
    m_times = new TimesRow(this);
    auto* row = new QHBoxLayout(m_times);
    row->setContentsMargins(24, 4, 24, 4);
    row->setSpacing(10);
    m_start = new ui::Text({}, timeStyle(), m_times);
    ui::TextStyle arrowStyle = timeStyle();
    arrowStyle.color = DSGray().withOpacity(0.5);
    auto* arrow = new ui::Text(QStringLiteral("→"), arrowStyle, m_times);
    m_end = new ui::Text({}, timeStyle(), m_times);
    row->addWidget(m_start);
    row->addWidget(arrow);
    row->addWidget(m_end);

    auto* column = new QVBoxLayout(this);
    // This stretch and the one at the end share the spare height equally, which centres the three
    // lines in the card.
    column->addStretch();
    column->addWidget(m_title, 0, Qt::AlignHCenter);
    column->addWidget(m_clock, 0, Qt::AlignHCenter);
    column->addWidget(m_times, 0, Qt::AlignHCenter);
    column->addStretch();

    // The shadow reaches past the card's edges, where paintEvent would be clipped, so it is drawn
    // in an underlay. Its margins are twice the blur radius, 80 on each side, which gives the 300
    // by 160 card an area of 460 by 320 for the shadow to fade out in.
    ui::layer(this)->setUnderlay(
        {QMarginsF(2 * shadowRadius, 2 * shadowRadius, 2 * shadowRadius, 2 * shadowRadius),
         [this](QPainter& painter) {
             QColor shadow(Qt::black);
             shadow.setAlphaF(0.4f);
             ui::drawShadow(painter, QRectF(rect()), CONSTANT::CORNER_RADIUS::LG, {shadow, shadowRadius, {}});
         }});
}

// Anything but a session gets the break's caption. totalSecond is meant to be zero or more, since
// the end time is counted forward from now: 1500 seconds from 10:00 ends at 10:25. Both times come
// from the same now, so they cannot drift apart between two readings of the clock.
void IdleDurationCard::mirror(BaseType type, qint64 totalSecond, const QDateTime& now)
{
    m_title->setText(localizedString(type == BaseType::session ? QStringLiteral("$start_session_for")
                                                               : QStringLiteral("$start_rest_for")));
    m_clock->setText(clockString(totalSecond));
    m_start->setText(localizedStringTime(now));
    m_end->setText(localizedStringTime(now.addSecs(totalSecond)));
}

void IdleDurationCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen 1 wide centred on half coordinates covers whole pixels. The path runs from 0.5 to
    // 299.5 across and 0.5 to 159.5 down, so the border is crisp and stays inside the card.
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    ui::fillRoundedRect(painter, card, CONSTANT::CORNER_RADIUS::LG, ui::color(DSCard(), this));
    ui::strokeRoundedRect(painter, card, CONSTANT::CORNER_RADIUS::LG, QPen(ui::color(DSBorder(), this), 1),
                          ui::StrokeAlignment::Centred);
}

} // namespace kairu
