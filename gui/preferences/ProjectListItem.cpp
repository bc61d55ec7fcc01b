/*
 * Draws one row of a category list and handles the pointer over it. Geometry is a pure
 * computation: the texts are measured, then projectListItemGeometry lays out boxes from the width,
 * the measurements and the selected flag. Painting, the size hint and the placing of the inner
 * edit target all go through that same computation, so what is drawn and what can be clicked
 * agree. The setters store new state and then ask for what depends on it: a repaint, a moved edit
 * target or a new size hint. The highlight is an animated level fed by both the active flag and
 * the hover state.
 */
#include "gui/preferences/ProjectListItem.h"

#include "app/design/Constant.h"
#include "app/design/Palette.h"
#include "app/model/Localization.h"
#include "gui/design/Animations.h"
#include "gui/design/AssetImages.h"
#include "gui/design/Tappable.h"
#include "gui/design/TextStyles.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Hover.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Pressable.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/Theme.h"

#include <QPainter>
#include <cmath>

namespace kairu {

namespace {

// A box of `size` whose right edge is `right`, centred on `middle`.
QRectF endingAt(qreal right, qreal middle, QSizeF size)
{
    return QRectF(QPointF(right - size.width(), middle - size.height() / 2), size);
}

// Padding counts once per side: a 30 by 12 text with a padding of 4 by 2 gives a 38 by 16 box.
QSizeF padded(QSizeF text, QSizeF padding)
{
    return text + 2 * padding;
}

} // namespace

ProjectListItemGeometry projectListItemGeometry(qreal width, const ProjectListItemTexts& texts,
                                                bool isSelected)
{
    using Row = ProjectListItem;
    // Parts that are not placed below keep their default empty rectangle, which the painting and
    // the size hint read as absent.
    ProjectListItemGeometry g;
    g.row = QRectF(0, 0, width, Row::height);
    const qreal middle = Row::height / 2;
    g.dot = QRectF(Row::horizontalPadding, middle - Row::dotSide / 2, Row::dotSide, Row::dotSide);

    // The trailing parts stand from the right edge inwards, one spacing apart.
    qreal right = width - Row::horizontalPadding;
    // Each call moves `right` inwards. At width 300 it starts at 268; a check takes 251 to 268 and
    // leaves 243, then an edit box 38 wide takes 205 to 243 and leaves 197.
    const auto place = [&](QSizeF size) {
        const QRectF box = endingAt(right, middle, size);
        right = box.left() - Row::spacing;
        return box;
    };
    // The order of these three steps is the order on screen from the right edge: check, edit, tag.
    // An absent part takes neither width nor spacing.
    if (isSelected)
        g.check = place(QSizeF(Row::checkSide, Row::checkSide));
    if (texts.editText)
        g.edit = place(padded(*texts.editText, Row::editPadding));
    if (texts.tagText)
        g.tag = place(padded(*texts.tagText, Row::tagPadding));

    const qreal titleLeft = g.dot.right() + Row::spacing;
    // The spacer between title and trailing parts may shrink to nothing, never below.
    const qreal room = std::max(0.0, right - titleLeft);
    // A short title keeps its measured width and a long one is cut to the room left: with `right`
    // at 197 and the title starting at 48, at most 149.
    g.title = QRectF(titleLeft, Row::verticalPadding, std::min(texts.titleWidth, room),
                     Row::height - 2 * Row::verticalPadding);
    return g;
}

ui::TextStyle ProjectListItem::titleStyle()
{
    return lineStyle(ui::TextStyle().size, DSBlack());
}

ui::TextStyle ProjectListItem::tagStyle()
{
    return lineStyle(CONSTANT::FONT_SIZE::XS, DSGray(), ui::FontWeight::bold);
}

ui::TextStyle ProjectListItem::editStyle()
{
    return lineStyle(CONSTANT::FONT_SIZE::SM, DSGray());
}

QString ProjectListItem::tagText()
{
    return localizedString(QStringLiteral("$no_category")).toLower();
}

bool ProjectListItem::showsTag(const Project& project)
{
    return project.id.isEmpty();
}

ui::NamedColor ProjectListItem::dotColor(const Project& project)
{
    return project.color();
}

double ProjectListItem::highlightLevel(std::optional<bool> isActive, bool hovered)
{
    // The `||` binds tighter than the `?:`, so either cause alone gives 1. A missing `isActive`
    // counts as not active.
    return isActive.value_or(false) || hovered ? 1.0 : 0.0;
}

ProjectListItemGeometry ProjectListItem::geometry(qreal width, const Props& props)
{
    ProjectListItemTexts texts;
    // Titles are shown as typed: never looked up.
    texts.titleWidth = ui::measureText(props.project.title, titleStyle()).width();
    if (showsTag(props.project))
        texts.tagText = ui::measureText(tagText(), tagStyle());
    if (props.onEdit)
        texts.editText = ui::measureText(localizedString(QStringLiteral("$edit")), editStyle());
    return projectListItemGeometry(width, texts, props.isSelected);
}

// The later members read m_props, not the `props` argument, which has been moved from by then. The
// level starts at its resting value, so a row created hovered is highlighted from the start.
ProjectListItem::ProjectListItem(ui::Animator& animator, Props props, QWidget* parent)
    : QWidget(parent), m_animator(animator), m_props(std::move(props)), m_hovered(m_props.hovered),
      m_level(animator, highlightLevel(m_props.isActive, m_props.hovered), [this] { update(); })
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_hover = new ui::Hover(
        this, [this](bool hovered) { hoverChanged(hovered); }, m_hovered);
    sheetTappable(this, [this] { Q_EMIT clicked(); });
    if (m_props.onEdit) {
        // An inner target: its press never reaches the row's own click.
        m_editTarget = new QWidget(this);
        m_editTarget->setCursor(Qt::PointingHandCursor);
        auto* press = tappable(m_editTarget, [this] {
            // The local copy keeps the callable alive while it runs, even if the handler leads to
            // m_props being changed.
            if (const auto onEdit = m_props.onEdit)
                onEdit(m_props.project);
        });
        // Only points inside the rounded box count as hits on the edit target, not the corners of
        // its rectangle.
        press->setHitTest([this](const QPointF& at) {
            return ui::continuousRoundedRect(QRectF(m_editTarget->rect()), editRadius).contains(at);
        });
    }
}

// The base class deletes child objects only after this class's members are destroyed, so the hover
// object has to go here, while a last leave report can still reach m_level.
ProjectListItem::~ProjectListItem()
{
    // A row closed under the pointer is left by it; the level is gone by then.
    delete m_hover;
}

void ProjectListItem::setActive(std::optional<bool> isActive)
{
    m_props.isActive = isActive;
    // The target is set without opening an animation here, unlike in hoverChanged. A hovered row
    // stays highlighted when it stops being active.
    m_level.set(highlightLevel(m_props.isActive, m_hovered));
}

void ProjectListItem::setSelected(bool isSelected)
{
    if (m_props.isSelected == isSelected)
        return;
    m_props.isSelected = isSelected;
    // The check mark pushes the edit box 25 to the left (17 plus a spacing of 8), so its click
    // target has to follow.
    placeEditTarget();
    update();
}

void ProjectListItem::setProject(const Project& project)
{
    if (m_props.project == project)
        return;
    m_props.project = project;
    placeEditTarget();
    // The size hint depends on the title's width and on the tag, so the layout has to ask for it
    // again.
    updateGeometry();
    update();
}

void ProjectListItem::setDropIndicator(const DropIndicator& indicator, const ui::NamedColor& color)
{
    if (m_dropIndicator == indicator && m_dropIndicatorColor == color)
        return;
    // The old bar's area is taken before the fields are overwritten; without it the old bar would
    // stay on screen. An empty rectangle repaints nothing.
    const QRectF before = m_dropIndicator.visible() ? m_dropIndicator.rect(rect()) : QRectF();
    m_dropIndicator = indicator;
    m_dropIndicatorColor = color;
    update(before.toAlignedRect());
    if (m_dropIndicator.visible())
        update(m_dropIndicator.rect(rect()).toAlignedRect());
}

QSize ProjectListItem::sizeHint() const
{
    // Width 0 is enough here, as the trailing parts' sizes do not depend on it. The title's box
    // would be squeezed to nothing, so the title is measured separately below.
    const ProjectListItemGeometry g = geometry(0, m_props);
    const qreal parts = g.check.width() + g.edit.width() + g.tag.width();
    const int gaps = int(!g.check.isEmpty()) + int(!g.edit.isEmpty()) + int(!g.tag.isEmpty());
    const qreal title = ui::measureText(m_props.project.title, titleStyle()).width();
    const qreal width = 2 * horizontalPadding + dotSide + spacing + title + parts + gaps * spacing;
    // Rounded up so that the title is not cut by a fraction. A selected row with a title 100 wide
    // and no other part needs 64 + 8 + 8 + 100 + 17 + 8 = 205.
    return QSize(int(std::ceil(width)), int(height));
}

QSize ProjectListItem::minimumSizeHint() const
{
    return QSize(int(2 * horizontalPadding), int(height));
}

void ProjectListItem::hoverChanged(bool hovered)
{
    // The level is set inside the animation's body so that the change eases. On an active row the
    // target stays 1, whether the pointer enters or leaves.
    newWithAnimation(m_animator.settings(), ui::Anim::easeInOut(hoverAnimationSeconds), [&] {
        m_hovered = hovered;
        m_level.set(highlightLevel(m_props.isActive, m_hovered));
    });
}

void ProjectListItem::resizeEvent(QResizeEvent*)
{
    placeEditTarget();
}

void ProjectListItem::placeEditTarget()
{
    // There is no target when the row was made without `onEdit`. The box is widened to whole
    // pixels, as widgets cannot sit on fractions.
    if (m_editTarget)
        m_editTarget->setGeometry(geometry(width(), m_props).edit.toAlignedRect());
}

// The order of drawing is the stacking order: the highlight lies under everything and the drop bar
// over everything.
void ProjectListItem::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ProjectListItemGeometry g = geometry(width(), m_props);
    if (m_level.value() > 0) {
        QColor highlight = ui::color(DSBlack(), this);
        // The colour's own alpha is scaled, so an opaque colour halfway through the animation is
        // drawn at 0.05 * 0.5 = 0.025.
        highlight.setAlphaF(float(highlight.alphaF() * highlightOpacity * m_level.value()));
        painter.fillRect(g.row, highlight);
    }

    painter.setPen(Qt::NoPen);
    painter.setBrush(ui::underWhiteLayer(ui::color(dotColor(m_props.project), this), 0.15));
    painter.drawEllipse(g.dot);

    const auto drawText = [&](const QString& text, const ui::TextStyle& style, const QRectF& box) {
        const ui::TextLayout layout(text, style, box.width());
        // Centred on the box's height: a text 16 high in the title's box, whose middle is 22,
        // starts at 14.
        const QPointF at(box.left(), box.center().y() - layout.height() / 2);
        layout.draw(painter, at, ui::color(style.color, this));
    };
    drawText(m_props.project.title, titleStyle(), g.title);
    if (!g.tag.isEmpty()) {
        ui::strokeRoundedRect(painter, g.tag, tagRadius, QPen(ui::color(DSLightGray(), this), 1),
                              ui::StrokeAlignment::Centred);
        // Removing the margins undoes padded(), which gives the text exactly the box it was
        // measured for.
        drawText(tagText(), tagStyle(),
                 g.tag.marginsRemoved(QMarginsF(tagPadding.width(), tagPadding.height(), tagPadding.width(),
                                                tagPadding.height())));
    }
    if (!g.edit.isEmpty())
        drawText(localizedString(QStringLiteral("$edit")), editStyle(),
                 g.edit.marginsRemoved(QMarginsF(editPadding.width(), editPadding.height(),
                                                 editPadding.width(), editPadding.height())));
    if (!g.check.isEmpty())
        paintTemplateAsset(painter, g.check, QStringLiteral("check"), ui::color(DSGreen(), this));
    if (m_dropIndicator.visible()) {
        QColor bar = ui::color(m_dropIndicatorColor, this);
        bar.setAlphaF(float(bar.alphaF() * m_dropIndicator.opacity));
        painter.fillRect(m_dropIndicator.rect(g.row), bar);
    }
}

} // namespace kairu
