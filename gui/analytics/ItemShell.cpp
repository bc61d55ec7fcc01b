/*
 * Lays out and paints one analytics list row. Child widgets show the texts and the grey bar, while
 * paintEvent draws the tint, tick, dots and caret directly on the row. With an action, the hover
 * tracker calls setHover, which animates m_hover; its changes trigger a repaint, and tintOpacity
 * turns the level into the tint. The layout and the painting share the size constants, so the
 * margins kept free are those the tick and caret need. The animator and project service are held
 * by reference and must outlive the row.
 */
#include "gui/analytics/ItemShell.h"

#include "app/analytics/ItemShellModel.h"
#include "app/design/Palette.h"
#include "app/model/project/ProjectServicable.h"
#include "gui/analytics/ListRowPainting.h"
#include "gui/design/Animations.h"
#include "gui/design/Tappable.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Hover.h"
#include "platform/ui/Text.h"
#include "platform/ui/Theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace kairu {

namespace {

ui::TextStyle titleStyle()
{
    ui::TextStyle style;
    style.size = 18;
    style.color = DSBlack();
    style.lineLimit = 1;
    return style;
}

// The grey bar: solid in its upper 30 %, fading below.
class GradientBar final : public QWidget
{
public:
    explicit GradientBar(QWidget* parent = nullptr) : QWidget(parent)
    {
        setFixedSize(ItemShell::barSize.toSize());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // Above its start the gradient repeats the first stop, as the default pad spread does.
        // With a bar 16 high the fade therefore begins at 4.8.
        QLinearGradient g(0, height() * 0.3, 0, height());
        g.setColorAt(0, ui::color(DSDuplicateLightGray().withOpacity(0.6), this));
        g.setColorAt(1, ui::color(DSDuplicateLightGray().withOpacity(0.3), this));
        p.fillRect(rect(), g);
    }
};

} // namespace

// An initial hover of true starts the level at 1 with no animation. Without an action no tracker
// is made, so the level then stays where it started.
ItemShell::ItemShell(ui::Animator& animator, const ProjectServicable& projectService, bool hover,
                     QString title, QString subtitle, QString description, QList<double> chartData,
                     QStringList projectIds, bool isActive, std::function<void()> action, QWidget* parent)
    : QWidget(parent), m_animator(animator), m_projectService(projectService),
      m_projectIds(std::move(projectIds)), m_chartData(std::move(chartData)), m_isActive(isActive),
      m_action(std::move(action)), m_hoverTarget(hover),
      m_hover(animator, hover ? 1.0 : 0.0, [this] { update(); }),
      m_title(new ui::Text(std::move(title), titleStyle())), m_subtitle(nullptr), m_description(nullptr)
{
    setFixedHeight(rowHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    // Copied from the title's style so that both keep the same size and line limit; only the
    // colour differs.
    ui::TextStyle subtitleStyle = titleStyle();
    subtitleStyle.color = DSBlack().withOpacity(0.6);
    m_subtitle = new ui::Text(std::move(subtitle), subtitleStyle);

    ui::TextStyle descriptionStyle;
    descriptionStyle.size = 10;
    descriptionStyle.weight = ui::FontWeight::bold;
    descriptionStyle.design = ui::FontDesign::monospaced;
    descriptionStyle.color = DSDarkGray();
    descriptionStyle.lineLimit = 1;
    // Upper-cased the same in every locale.
    m_description = new ui::Text(QLocale::c().toUpper(description), descriptionStyle);
    // An explicit minimum replaces the text's own, so a long description can shrink with the row
    // instead of forcing it wider.
    m_description->setMinimumWidth(1);
    m_description->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    auto* titleLine = new QHBoxLayout;
    titleLine->setSpacing(4);
    titleLine->addWidget(m_title, 0, Qt::AlignBottom);
    titleLine->addWidget(m_subtitle, 0, Qt::AlignBottom);
    titleLine->addStretch();
    titleLine->setSizeConstraint(QLayout::SetMinimumSize);

    auto* column = new QVBoxLayout;
    column->setContentsMargins(textLeading, 0, 0, 0);
    column->setSpacing(6);
    column->addLayout(titleLine);
    // Adds to the column's spacing of 6, which puts the bar 8 below the title line.
    column->addSpacing(2);
    column->addWidget(new GradientBar, 0, Qt::AlignLeft);
    column->addWidget(m_description);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Keeps 24 free on the left for the painted tick, so the text starts at 24 + 12 = 36. The
    // spacing after the column keeps 5 + 24 = 29 free for the caret and its margin.
    row->addSpacing(int(tickSize.width()));
    row->addLayout(column, 1);
    row->addSpacing(int(caretSize.width()) + caretTrailing);

    if (m_action) {
        tappable(this, m_action);
        m_hoverTracker = new ui::Hover(
            this, [this](bool hovered) { setHover(hovered); }, hover);
    }
}

// Members are destroyed before the QWidget base deletes its children, hence the explicit delete.
// Without an action the pointer is null and the delete does nothing.
ItemShell::~ItemShell()
{
    // A closing widget is left by the pointer; that must not reach the hover state, which is gone by then.
    delete m_hoverTracker;
}

// An active row keeps its tint whatever the pointer does. Otherwise the tint follows the animated
// level: at 0.5 it is half the full hover tint.
double ItemShell::tintOpacity() const
{
    return m_isActive ? ItemShellModel::tintOpacity(true, false)
                      : m_hover.value() * ItemShellModel::tintOpacity(false, true);
}

void ItemShell::setHover(bool hover)
{
    // The target changes at once, so hover() already reports the new state while the painted level
    // is still moving.
    m_hoverTarget = hover;
    newWithAnimation(m_animator.settings(), defaultChangeAnimation(),
                     [&] { m_hover.set(hover ? 1.0 : 0.0); });
}

void ItemShell::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (const double tint = tintOpacity(); tint > 0) {
        p.fillRect(rect(), ui::color(DSGray().withOpacity(tint), this));
    }
    const qreal midY = height() / 2.0;
    const QPointF tickAt(0, midY - tickSize.height() / 2);
    listrow::drawTick(p, QRectF(tickAt, tickSize), this);

    // The dots hang off the tick and take no room in the row.
    QPointF rowAt = tickAt + dotsOffset;
    // In a row 100 high the tick's top is at 49, so the first dot sits at (4, 55). Dots step by 5
    // + 2 = 7 to the right, and the next row of dots starts at y 62.
    for (const QStringList& dotRow : ItemShellModel::dotRows(m_projectIds)) {
        qreal x = rowAt.x();
        for (const QString& id : dotRow) {
            const QColor color = listrow::categoryColor(
                m_projectService.getProjectFromProjectIdFallbackToActiveIfNotExists(id), this);
            listrow::drawDot(p, QRectF(x, rowAt.y(), dotSize, dotSize), dotSize, color);
            x += dotSize + dotSpacing;
        }
        rowAt.ry() += dotSize + dotSpacing;
    }

    listrow::drawCaret(
        p,
        QRectF(QPointF(width() - caretTrailing - caretSize.width(), midY - caretSize.height() / 2),
               caretSize),
        this);
}

} // namespace kairu
