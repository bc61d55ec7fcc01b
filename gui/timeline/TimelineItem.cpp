#include "gui/timeline/TimelineItem.h"

#include "app/design/Palette.h"
#include "app/design/types/ToastManagable.h"
#include "app/design/types/ToastMessage.h"
#include "gui/design/AssetImages.h"
#include "gui/design/ProjectTagItem.h"
#include "gui/design/SmallCaret.h"
#include "gui/design/Tappable.h"
#include "gui/timeline/AsyncRenderNotes.h"
#include "platform/ui/Paint.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/Theme.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>
#include <cmath>

namespace kairu {

namespace {

// The clipboard image; clicked, it copies the row's notes. It never takes the keyboard focus.
class CopyButton : public QWidget
{
public:
    explicit CopyButton(QWidget* parent) : QWidget(parent)
    {
        setFocusPolicy(Qt::NoFocus);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintTemplateAsset(painter, QRectF(rect()), QStringLiteral("clipboard"), ui::color(DSGray(), this));
    }
};

void drawText(QPainter& painter, const QString& text, const ui::TextStyle& style, const QRectF& box,
              const QWidget* widget)
{
    if (box.isEmpty())
        return;
    ui::TextLayout(text, style, box.width() + 0.5)
        .draw(painter, box.topLeft(), ui::color(style.color, widget));
}

} // namespace

TimelineItem::TimelineItem(TimelineItemModel model, qreal width, bool withCaret, bool compactHeight,
                           const TimelineRowServices& services, QWidget* parent)
    : QWidget(parent), m_model(std::move(model)), m_input{width, withCaret, compactHeight, std::nullopt},
      m_services(services)
{
    if (const std::optional<Project> matched = m_model.matchedProject()) {
        m_chip = new ProjectTagItem({false, *matched, DSCardForeground()}, this);
        m_input.chipSize = QSizeF(m_chip->sizeHint());
    }
    const bool hasNotes = !m_model.notes.isEmpty();
    if (hasNotes) {
        m_copyButton = new CopyButton(this);
        tappable(m_copyButton, [this] { copyNotes(); });
        if (!TimelineItemGeometry::isSideBySide(width))
            m_notes = new AsyncRenderNotes(m_model.notes, width, this, m_services.openLink);
    }
    layOut();
}

void TimelineItem::layOut()
{
    m_geometry = timelineItemGeometry(m_model, m_input);
    if (m_chip)
        m_chip->setGeometry(m_geometry.chip.toAlignedRect());
    if (m_notes)
        m_notes->setGeometry(m_geometry.inlineNotes.toAlignedRect());
    if (m_copyButton)
        m_copyButton->setGeometry(m_geometry.copyButton.toAlignedRect());
    updateGeometry();
}

QSize TimelineItem::sizeHint() const
{
    return QSize(int(std::ceil(m_geometry.size.width())), int(std::ceil(m_geometry.size.height())));
}

void TimelineItem::copyNotes()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(m_model.notes);
    m_services.toastQueue.add(
        ToastMessage{std::nullopt, DisplayText(QStringLiteral("$copied_to_clipboard")), {}});
}

void TimelineItem::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const TimelineItemGeometry& g = m_geometry;
    const QColor grey = ui::color(DSGray(), this);

    const TimelineItemIcon icon = m_model.icon();
    if (icon.kind == TimelineItemIcon::Kind::image) {
        paintTemplateAsset(painter, g.icon, icon.value, grey);
    } else {
        ui::TextStyle glyph;
        glyph.size = 14;
        glyph.color = DSGray();
        glyph.lineLimit = 1;
        drawText(painter, icon.value, glyph, g.icon, this);
    }

    if (!g.rail.isEmpty()) {
        const QPainterPath rail = ui::continuousRoundedRect(g.rail, TimelineItemGeometry::railCornerRadius);
        painter.fillPath(rail, ui::color(m_model.pillColor, this));
        painter.fillPath(rail, QColor(255, 255, 255, 38)); // white at 0.15
    }

    ui::TextStyle name = TimelineItemGeometry::nameStyle();
    name.color = m_model.textColor();
    drawText(painter, m_model.displayedName(), name, g.name, this);
    drawText(painter, m_model.projectOrCalendarTitle, TimelineItemGeometry::calendarTitleStyle(),
             g.calendarTitle, this);
    drawText(painter, m_model.clockDisplay(), TimelineItemGeometry::clockStyle(), g.clock, this);
    ui::TextStyle duration = TimelineItemGeometry::clockStyle();
    duration.color = m_model.textColor();
    drawText(painter, m_model.durationDisplayCompact(), duration, g.duration, this);

    // Pause-type rows keep the chevron's column but draw nothing in it.
    if (!g.chevron.isEmpty() && m_model.type != SessionTaskType::pause)
        strokeCaret(painter, g.chevron.center(), g.chevron.size(), 0, ui::color(DSLightGray(), this), 2);

    if (!g.notesText.isEmpty() || !g.notesIcon.isEmpty()) {
        paintTemplateAsset(painter, g.notesIcon, QStringLiteral("Notes"),
                           ui::color(DSGray().withOpacity(0.6), this));
        drawText(painter, m_model.notes, TimelineItemGeometry::notesTextStyle(), g.notesText, this);
    }
}

} // namespace kairu
