/*
 * Stacks a clickable header and a content area in a column and lays an outline over both.
 * m_isShown is the state: toggle() flips it and derives the chevron's angle and the content's
 * visibility from it. The outline is not part of the column, so resizeEvent keeps it as large as
 * the group.
 */
#include "gui/preferences/SettingAccordionGroup.h"

#include "app/design/Constant.h"
#include "app/design/Palette.h"
#include "app/model/project/SettingColorTheme.h"
#include "gui/design/Animations.h"
#include "gui/design/ColorFill.h"
#include "gui/design/MaybeSystemImageBadge.h"
#include "gui/design/Tappable.h"
#include "gui/design/TurningSymbol.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Text.h"
#include "platform/ui/Theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <numbers>

namespace kairu {

namespace {

// The outline over the whole group; clicks pass through it.
class AccordionOutline : public QWidget
{
public:
    explicit AccordionOutline(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The 2-point line is centred on the widget's edge. Its outer half falls outside and is
        // clipped, which leaves about 1 point visible along the straight sides.
        QPen pen(ui::color(DSWhite().withOpacity(0.2), this), SettingAccordionGroup::outlineWidth);
        ui::strokeRoundedRect(painter, QRectF(rect()), CONSTANT::CORNER_RADIUS::MD, pen,
                              ui::StrokeAlignment::Centred);
    }
};

ui::TextStyle headerStyle(qreal size, ui::FontWeight weight)
{
    ui::TextStyle style;
    style.size = size;
    style.weight = weight;
    style.color = DSBlack();
    return style;
}

} // namespace

// The lookup gives an optional, so the tint is defined even when the palette has no such entry.
ui::NamedColor accordionBadgeTint()
{
    // The desktop's standard grey in its two appearances.
    return settingColorTheme(u"blue500")
        .value_or(ui::NamedColor{QColor(142, 142, 147), QColor(152, 152, 157)});
}

// The header, chevron and content start without a parent and get one when they are added to the
// layouts. m_turn is declared after m_chevron because its callback turns the chevron.
SettingAccordionGroup::SettingAccordionGroup(ui::Animator& animator, const DisplayText& title,
                                             const QList<QWidget*>& content, QWidget* parent)
    : QWidget(parent), m_animator(animator),
      m_header(new ColorFill(ui::NamedColor::fixed(QColor(0, 0, 0, 13)))),
      m_chevron(
          new TurningSymbol(QStringLiteral("chevron.down"), headerStyle(titleSize, ui::FontWeight::regular))),
      m_content(new QWidget), m_outline(nullptr),
      m_turn(animator, 0.0, [this] { m_chevron->setTurn(m_turn.value()); })
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* headerLine = new QHBoxLayout(m_header);
    headerLine->setContentsMargins(padding, padding, padding, padding);
    headerLine->addWidget(new MaybeSystemImageBadge(QStringLiteral("person.fill"), accordionBadgeTint()));
    headerLine->addWidget(new ui::Text(title.text(), headerStyle(titleSize, ui::FontWeight::medium)));
    headerLine->addStretch(1);
    headerLine->addWidget(m_chevron);
    tappable(m_header, [this] { toggle(); });
    column->addWidget(m_header);

    auto* contentColumn = new QVBoxLayout(m_content);
    contentColumn->setContentsMargins(padding, padding, padding, padding);
    contentColumn->setSpacing(contentSpacing);
    // Adding a view to the layout makes it a child of m_content, which is how the group comes to
    // own it.
    for (QWidget* view : content)
        contentColumn->addWidget(view);
    column->addWidget(m_content);

    // Made last and raised, so that it is drawn above the header and the content.
    m_outline = new AccordionOutline(this);
    m_outline->raise();
}

void SettingAccordionGroup::toggle()
{
    newWithAnimation(m_animator.settings(), [this] {
        // Flipped first, because the angle and the visibility below are both read from the new
        // value.
        m_isShown = !m_isShown;
        // The symbol is a downward chevron: 0 leaves it pointing down while open, and half a turn
        // (pi) points it up while closed.
        m_turn.set(m_isShown ? 0.0 : std::numbers::pi);
        // A hidden widget takes no room in a box layout, so closing shrinks the column to the
        // header.
        m_content->setVisible(m_isShown);
    });
}

void SettingAccordionGroup::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // No layout manages the outline, so without this it would keep its old size when the group
    // folds or widens.
    m_outline->setGeometry(rect());
    m_outline->raise();
}

} // namespace kairu
