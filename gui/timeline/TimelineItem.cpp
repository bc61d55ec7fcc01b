/*
 * Builds, measures and paints one timeline row, measured at construction for a width that then
 * stays fixed. The constructor makes the chip and the child widgets, then runs the layout, which
 * fills the rectangles and the text layouts in one pass; painting and the size hint only read
 * those results. Rectangles and texts have to come from the same pass, or a text would be drawn in
 * a box measured for another one. Copying bypasses the layout and takes the notes straight from
 * the model.
 */
#include "gui/timeline/TimelineItem.h"

#include "app/design/Palette.h"
#include "app/design/types/ToastManagable.h"
#include "app/design/types/ToastMessage.h"
#include "gui/design/AssetImages.h"
#include "gui/design/ProjectTagPicture.h"
#include "gui/design/SmallCaret.h"
#include "gui/design/Tappable.h"
#include "gui/timeline/AsyncRenderNotes.h"
#include "platform/ui/Paint.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/TextLayoutCache.h"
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

// A missing layout or an empty box draws nothing, so the painting code can pass the optional texts
// of a row without testing for each one.
void drawText(QPainter& painter, const std::shared_ptr<const ui::TextLayout>& text, const QRectF& box,
              const QColor& color)
{
    if (text && !box.isEmpty())
        text->draw(painter, box.topLeft(), color);
}

} // namespace

TimelineItem::TimelineItem(TimelineItemModel model, qreal width, bool withCaret, bool compactHeight,
                           const TimelineRowServices& services, QWidget* parent)
    : QWidget(parent), m_model(std::move(model)), m_input{width, withCaret, compactHeight, std::nullopt},
      m_services(services)
{
    if (const std::optional<Project> matched = m_model.matchedProject()) {
        // The chip is handed a raw pointer to the cache. The row's own copy of the services shares
        // ownership of it and is declared before the chip, so the cache is still there when the
        // chip is destroyed.
        m_chip = std::make_unique<ProjectTagPicture>(
            ProjectTagItem::Props{false, *matched, DSCardForeground()}, m_services.textCache.get());
        // Has to be set before the layout runs, which otherwise reserves no room for the chip
        // beside the name.
        m_input.chipSize = QSizeF(m_chip->sizeHint());
    }
    const bool hasNotes = !m_model.notes.isEmpty();
    if (hasNotes) {
        m_copyButton = new CopyButton(this);
        tappable(m_copyButton, [this] { copyNotes(); });
        // Only a stacked row gets a notes widget: at a width of 550 the notes are a child, at 551
        // they are painted as plain text and the notes view stays null. The copy button exists in
        // both cases.
        if (!TimelineItemGeometry::isSideBySide(width))
            m_notes = new AsyncRenderNotes(m_model.notes, width, this, m_services.openLink);
    }
    // Last, because it needs the chip's size and places the children made above.
    layOut();
}

// Defined here, where the chip's class is complete; the header only declares it, and the unique
// pointer needs the full type to delete it.
TimelineItem::~TimelineItem() = default;

void TimelineItem::layOut()
{
    // Also fills the kept text layouts, which painting draws without shaping the texts again.
    m_geometry = timelineItemGeometry(m_model, m_input, &m_texts, m_services.textCache.get());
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
    // Resolved once: each colour looked up on its own walks the widget's parents.
    const bool dark = ui::Theme::appearanceOf(this) == ui::Appearance::dark;
    const QColor grey = DSGray().resolved(dark);

    // The glyph's layout is kept only for icons that are not images, so this test has to match the
    // one used when measuring the icon.
    const TimelineItemIcon icon = m_model.icon();
    if (icon.kind == TimelineItemIcon::Kind::image)
        paintTemplateAsset(painter, g.icon, icon.value, grey);
    else
        drawText(painter, m_texts.glyph, g.icon, grey);

    // Pause-type rows have no rail, and their rectangle stays empty.
    if (!g.rail.isEmpty()) {
        const QPainterPath rail = ui::continuousRoundedRect(g.rail, TimelineItemGeometry::railCornerRadius);
        painter.fillPath(rail, m_model.pillColor.resolved(dark));
        painter.fillPath(rail, QColor(255, 255, 255, 38)); // white at 0.15
    }

    const QColor textColor = m_model.textColor().resolved(dark);
    drawText(painter, m_texts.name, g.name, textColor);
    drawText(painter, m_texts.calendarTitle, g.calendarTitle,
             TimelineItemGeometry::calendarTitleStyle().color.resolved(dark));
    drawText(painter, m_texts.clock, g.clock, TimelineItemGeometry::clockStyle().color.resolved(dark));
    drawText(painter, m_texts.duration, g.duration, textColor);

    // Pause-type rows keep the chevron's column but draw nothing in it.
    if (!g.chevron.isEmpty() && m_model.type != SessionTaskType::pause)
        strokeCaret(painter, g.chevron.center(), g.chevron.size(), 0, DSLightGray().resolved(dark), 2);

    if (!g.notesText.isEmpty() || !g.notesIcon.isEmpty()) {
        paintTemplateAsset(painter, g.notesIcon, QStringLiteral("Notes"),
                           DSGray().withOpacity(0.6).resolved(dark));
        drawText(painter, m_texts.notesText, g.notesText,
                 TimelineItemGeometry::notesTextStyle().color.resolved(dark));
    }

    if (m_chip) {
        // Where the chip's own widget stood, on whole pixels.
        const QRect chip = g.chip.toAlignedRect();
        // The chip paints from its own origin, so the painter is moved there. Nothing restores it,
        // so anything painted in row coordinates has to come before this.
        painter.translate(chip.topLeft());
        m_chip->paint(painter, chip.width(), dark);
    }
}

} // namespace kairu
