/*
 * Draws the category row of the session form from a stored project: a dot, the title and a caret.
 * Placement is a pure function of the widget's size, worked out anew at each paint, so a resize
 * leaves no stale layout behind. Setting a different project only schedules a repaint.
 */
#include "gui/main/SessionFormCategoryLabel.h"

#include "app/design/Constant.h"
#include "app/design/Palette.h"
#include "gui/design/SmallCaret.h"
#include "platform/ui/TextStyle.h"
#include "platform/ui/Theme.h"

#include <QFontMetricsF>
#include <QPainter>

namespace kairu {

namespace {

ui::TextStyle categoryLabelStyle()
{
    ui::TextStyle style;
    style.size = CONSTANT::FONT_SIZE::LG;
    style.color = DSBlack();
    return style;
}

} // namespace

// For a box of 200 by 20 the dot starts at (0, 6), the caret at (194, 5), and the title runs from
// x 16 to 186, 170 wide.
SessionFormCategoryGeometry sessionFormCategoryGeometry(const QSizeF& size)
{
    using G = SessionFormCategoryGeometry;
    const qreal middle = size.height() / 2;
    SessionFormCategoryGeometry g;
    g.dot = QRectF(0, middle - G::dotSide / 2, G::dotSide, G::dotSide);
    g.caret =
        QRectF(size.width() - G::caretWidth - 1, middle - G::caretHeight / 2, G::caretWidth, G::caretHeight);
    const qreal titleLeft = g.dot.right() + G::spacing;
    // A box narrower than 30 would give a negative width; the title then gets none.
    g.title =
        QRectF(titleLeft, 0, std::max<qreal>(0, g.caret.left() - G::spacing - titleLeft), size.height());
    return g;
}

SessionFormCategoryLabel::SessionFormCategoryLabel(QWidget* parent) : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void SessionFormCategoryLabel::setProject(const Project& project)
{
    if (project == m_project)
        return;
    m_project = project;
    update();
}

QColor SessionFormCategoryLabel::dotColor() const
{
    return ui::color(m_project.color(), this);
}

QSize SessionFormCategoryLabel::sizeHint() const
{
    // The width is only a starting wish, since the size policy lets the row expand; the height is
    // one text line plus 4.
    return QSize(200, int(QFontMetricsF(categoryLabelStyle().font()).height()) + 4);
}

void SessionFormCategoryLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const SessionFormCategoryGeometry g = sessionFormCategoryGeometry(size());
    p.setPen(Qt::NoPen);
    p.setBrush(dotColor());
    p.drawEllipse(g.dot);
    // A second pass lays thin white over the dot, so it looks lighter than the colour dotColor()
    // returns.
    p.setBrush(QColor(255, 255, 255, int(0.15 * 255)));
    p.drawEllipse(g.dot);

    const ui::TextStyle style = categoryLabelStyle();
    // The font must be set before the title is cut, because the cut is measured with the painter's
    // font.
    p.setFont(style.font());
    p.setPen(ui::color(style.color, this));
    // The title as the user wrote it, cut with an ellipsis when the row is too narrow.
    const QString title =
        QFontMetricsF(p.font()).elidedText(m_project.title, Qt::ElideRight, g.title.width());
    p.drawText(g.title, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title);

    QColor caret = ui::color(DSBlack(), this);
    caret.setAlphaF(0.3f);
    strokeCaret(p, g.caret.center(), g.caret.size(), 0, caret, 2);
}

} // namespace kairu
