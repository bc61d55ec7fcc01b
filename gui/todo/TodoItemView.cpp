#include "gui/todo/TodoItemView.h"

#include "app/design/Constant.h"
#include "app/design/Palette.h"
#include "gui/design/Disc.h"
#include "gui/design/Tappable.h"
#include "gui/main/ProgressViews.h"
#include "gui/todo/BorderedItem.h"
#include "gui/todo/EditTodoView.h"
#include "gui/todo/TodoCheckbox.h"
#include "platform/ui/Paint.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/Theme.h"

#include <QPainter>
#include <QPen>
#include <cmath>

namespace kairu {

namespace {

using Kind = TodoItemVariant::Kind;

struct VariantColors
{
    Kind kind;
    ui::NamedColor border;
    ui::NamedColor background;
};

// Only the selected and the edited row are outlined.
const VariantColors& variantColors(Kind kind)
{
    const auto clear = ui::NamedColor::fixed(Qt::transparent);
    // Built once, on the first call, and kept until the program ends, so the returned references
    // stay valid. The black that fills the selected row has an alpha of 13 (12.75 rounded) for
    // light and 51 for dark.
    static const VariantColors table[] = {
        {Kind::idle, clear, clear},
        {Kind::active,
         DSLightGray(),
         {QColor(0, 0, 0, qRound(0.05 * 255)), QColor(0, 0, 0, qRound(0.2 * 255))}},
        {Kind::edit, DSLightGray(), {Qt::white, Qt::black}},
    };
    for (const VariantColors& row : table)
        if (row.kind == kind)
            return row;
    // A kind without an entry in the table is painted as idle.
    return table[0];
}

// The outline is kept inside the row, so rows stacked without spacing do not cover each other's.
QRectF outlineRect(const QRectF& background)
{
    const qreal inset = todoitemgeometry::lineWidth / 2;
    return background.adjusted(inset, inset, -inset, -inset);
}

// Widens a child's frame by its reach on each side, then outwards to whole pixels: a span from
// 10.5 to 28.5 with a reach of 2 becomes 8.5 to 30.5, and then 8 to 31.
QRect outset(const QRectF& frame, qreal reach)
{
    return frame.adjusted(-reach, -reach, reach, reach).toAlignedRect();
}

} // namespace

// Members are initialised in the order of their declaration, so m_props is filled before the
// children are made. They must read m_props, because the parameter has been moved from by then.
TodoItemView::TodoItemView(const ViewContext& context, Props props, QWidget* parent)
    : QWidget(parent), m_context(context), m_props(std::move(props)),
      m_checkbox(new TodoCheckbox(m_props.isCompleted, m_props.onCheckboxClick, this)),
      m_time(new BorderedItem(timeText(m_props.durationSpent, m_props.totalDuration), this)),
      m_pie(new BorderedPieProgressView({pieDiameter, pieBorderWidth, pieInnerPadding, DSLightGray(),
                                         ui::NamedColor::fixed(Qt::transparent), DSLightGray(),
                                         m_props.progress},
                                        this))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The pie and the time let mouse events through, so a click on either counts as a click on the
    // row.
    m_pie->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_time->setAttribute(Qt::WA_TransparentForMouseEvents);
    sheetTappable(this, [this] {
        if (m_props.onClick)
            m_props.onClick();
    });
    // Idle as the previous kind makes a row that starts out edited build its editor at once.
    followVariant(Kind::idle);
}

TodoItemView::~TodoItemView()
{
    // The editor calls back into this row; it goes while the row is still whole.
    delete m_editor;
}

void TodoItemView::setProps(Props props)
{
    // From here on m_props holds the new values, which followVariant and metricsFor read; the old
    // ones serve the comparisons.
    const Props old = std::exchange(m_props, std::move(props));
    m_checkbox->setIsActive(m_props.isCompleted);
    m_checkbox->setHandleCheckboxClick(m_props.onCheckboxClick);
    m_time->setText(timeText(m_props.durationSpent, m_props.totalDuration));
    if (m_props.progress != old.progress)
        m_pie->pie()->setProgress(m_props.progress);
    // The editor must come or go before the children are placed below, as the metrics depend on
    // whether m_editor exists.
    if (m_props.variant.kind() != old.variant.kind()) {
        followVariant(old.variant.kind());
        update();
    } else if (m_props.title != old.title || m_props.projectTitle != old.projectTitle ||
               !(m_props.projectColor == old.projectColor)) {
        update();
    }
    // The times count too, because the title's column is worked out from the size of the time
    // text, and the column decides where the title wraps.
    if (m_props.title != old.title || m_props.projectTitle != old.projectTitle ||
        m_props.variant.kind() != old.variant.kind() || m_props.durationSpent != old.durationSpent ||
        m_props.totalDuration != old.totalDuration) {
        // The caches go first, since updateGeometry leads the layout to ask for the heights again.
        forgetHeights();
        updateGeometry();
        placeChildren();
    }
}

ui::NamedColor TodoItemView::borderColor(Variant::Kind kind)
{
    return variantColors(kind).border;
}

ui::NamedColor TodoItemView::backgroundColor(Variant::Kind kind)
{
    return variantColors(kind).background;
}

ui::TextStyle TodoItemView::titleStyle()
{
    ui::TextStyle style;
    style.size = CONSTANT::FONT_SIZE::LG;
    style.color = DSBlack();
    return style;
}

ui::TextStyle TodoItemView::categoryStyle()
{
    ui::TextStyle style;
    style.size = CONSTANT::FONT_SIZE::BASE;
    style.color = DSGray();
    style.lineLimit = 1;
    return style;
}

QString TodoItemView::timeText(const QString& durationSpent, const QString& totalDuration)
{
    return durationSpent + QStringLiteral(" | ") + totalDuration;
}

TodoItemMetrics TodoItemView::metricsFor(qreal width, bool oneTitleLine) const
{
    TodoItemMetrics metrics;
    metrics.time = BorderedItem::frameSize(m_time->text());
    metrics.pie = QSizeF(m_pie->sizeHint());
    metrics.editing = m_editor != nullptr;
    // The column is needed before the title, whose wrapped height depends on it.
    const qreal column = todoItemColumnWidth(width, metrics.time, metrics.pie);
    if (m_editor) {
        metrics.titleHeight = m_editor->hasHeightForWidth() ? m_editor->heightForWidth(int(column))
                                                            : m_editor->sizeHint().height();
    } else if (oneTitleLine) {
        // An empty text is enough to learn the height of a line and needs no width, which matters
        // because minimumSizeHint passes 0.
        metrics.titleHeight = ui::TextLayout(QString(), titleStyle()).lineHeight();
    } else {
        const ui::TextLayout title(m_props.title, titleStyle(), column);
        // An empty title keeps the height of one line.
        metrics.titleHeight = std::max(title.size().height(), title.lineHeight());
    }
    // Measured without a width, to learn how wide the category's title would like to be;
    // paintEvent lays it out again in the width it gets.
    const ui::TextLayout category(m_props.projectTitle, categoryStyle());
    metrics.categoryHeight = std::max(category.size().height(), category.lineHeight());
    metrics.categoryTitleWidth = category.size().width();
    return metrics;
}

TodoItemGeometry TodoItemView::geometryFor(qreal width) const
{
    return todoItemGeometry(width, metricsFor(width));
}

QSize TodoItemView::sizeHint() const
{
    constexpr int width = 320;
    return {width, heightForWidth(width)};
}

// While the row is edited, the editor's height is written to the cache on each call. That value
// does not outlast the edit, because setProps forgets the heights when the kind changes.
QSize TodoItemView::minimumSizeHint() const
{
    // One line of title: the real height follows the width the row is given.
    if (m_editor || m_minimumHeight < 0)
        m_minimumHeight = int(std::ceil(todoItemHeight(metricsFor(0, true))));
    return {0, m_minimumHeight};
}

int TodoItemView::heightForWidth(int width) const
{
    // Asked again and again by the list's layout; measuring the texts is the costly part. The editor's
    // height is its own to change.
    if (m_editor)
        return int(std::ceil(todoItemHeight(metricsFor(width))));
    if (const auto known = m_heights.constFind(width); known != m_heights.cend())
        return *known;
    // A window being resized asks for many widths; only the last few are worth keeping.
    if (m_heights.size() >= 8)
        m_heights.clear();
    // Rounded up, as widgets have whole heights: 41.2 becomes 42, where 41 would cut off the lower
    // edge.
    const int height = int(std::ceil(todoItemHeight(metricsFor(width))));
    m_heights.insert(width, height);
    return height;
}

// Needed whenever a text or the variant changes; otherwise heightForWidth would keep answering for
// the old contents.
void TodoItemView::forgetHeights()
{
    m_heights.clear();
    m_minimumHeight = -1;
}

// Brings the editor in line with m_props.variant, which is already the new one. Going from edit to
// edit keeps a living editor together with what was typed in it.
void TodoItemView::followVariant(Variant::Kind previous)
{
    const bool editing = m_props.variant.kind() == Kind::edit;
    if (editing && (previous != Kind::edit || !m_editor)) {
        // Each edit starts from the title as it is now; the actions are the row's at the time of the call.
        TodoEditorActions actions;
        // The action is copied before it is called, because it may lead to setProps, which
        // replaces the function held in m_props while it is still running. The other callbacks
        // below do the same.
        actions.onCommit = [this](const UpdateTodoPayload& payload) {
            if (const auto action = m_props.variant.editActions().onCommit)
                action(payload);
        };
        actions.onProjectCommit = [this](const UpdateTodoPayload& payload) {
            if (const auto action = m_props.variant.editActions().onProjectCommit)
                action(payload);
        };
        actions.onDurationCommit = [this](const UpdateTodoPayload& payload) {
            if (const auto action = m_props.variant.editActions().onDurationCommit)
                action(payload);
        };
        actions.onCancel = [this] {
            if (const auto action = m_props.variant.editActions().onCancel)
                action();
        };
        m_editor = new EditTodoView(m_context, m_props.id, m_props.title, false, std::move(actions), this);
        // Beneath the other items of the row.
        m_editor->lower();
        // Placed before it is shown, so it does not appear at a default position first.
        placeChildren();
        m_editor->show();
    } else if (!editing && m_editor) {
        // The change may come from inside the editor's own callback.
        EditTodoView* editor = m_editor;
        // Cleared before the editor is retired, so that measuring and painting treat the row as
        // plain from now on.
        m_editor = nullptr;
        editor->retire();
    }
}

// Works from the row's present width, so it has to run after a resize as well as after a change
// that affects sizes.
void TodoItemView::placeChildren()
{
    const TodoItemGeometry g = geometryFor(width());
    m_checkbox->setGeometry(outset(g.checkbox, TodoCheckbox::reach));
    m_time->setGeometry(outset(g.time, BorderedItem::reach));
    m_pie->setGeometry(g.pie.toAlignedRect());
    if (m_editor)
        m_editor->setGeometry(g.title.toAlignedRect());
}

void TodoItemView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeChildren();
}

void TodoItemView::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    if (m_props.onHover)
        m_props.onHover(true);
}

void TodoItemView::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    if (m_props.onHover)
        m_props.onHover(false);
}

void TodoItemView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Computed afresh from the same function as in placeChildren, so the texts land in the room
    // left between the widgets.
    const TodoItemGeometry g = geometryFor(width());
    const Kind kind = m_props.variant.kind();
    const QPainterPath shape =
        ui::continuousRoundedRect(outlineRect(g.background), todoitemgeometry::cornerRadius);
    // The fill comes first; painted second, it would cover the inner half of the outline.
    painter.fillPath(shape, ui::color(backgroundColor(kind), this));
    QPen pen(ui::color(borderColor(kind), this), todoitemgeometry::lineWidth);
    pen.setMiterLimit(10);
    painter.strokePath(shape, pen);

    // The editor stands in the title's place, so the title is left out while it exists.
    if (!m_editor) {
        const ui::TextLayout title(m_props.title, titleStyle(), g.title.width());
        title.draw(painter, g.title.topLeft(), ui::color(titleStyle().color, this));
    }
    paintDisc(painter, g.categoryDot, todoitemgeometry::dotSide, ui::color(m_props.projectColor, this));
    const ui::TextLayout category(m_props.projectTitle, categoryStyle(), g.categoryTitle.width());
    category.draw(painter, g.categoryTitle.topLeft(), ui::color(categoryStyle().color, this));
}

} // namespace kairu
