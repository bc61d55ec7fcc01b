/*
 * Shows a row of pages through a window one page wide, sliding a strip widget that holds them all.
 * CarousellPager decides the page index, carousellGeometry computes the boxes, and the widget
 * connects the two. Arrows, button, timer and the end of a drag alter the pager and then call
 * changed(), which updates the arrows and button and sends the strip towards targetOffset(). Each
 * step of that animation calls relayout() to move the strip. The dots are painted by the carousel
 * itself from the same geometry.
 */
#include "gui/design/Carousell.h"

#include "app/design/Palette.h"
#include "gui/design/MainButton.h"
#include "gui/design/SmallCaret.h"
#include "gui/design/Tappable.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Theme.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace kairu {

namespace {

constexpr qreal stackSpacing = 8; // the toolkit's default between stacked views
constexpr qreal pageSidePadding = 32;
constexpr qreal pageTopPadding = 40;
constexpr qreal pageMaxWidth = 500;
constexpr qreal pageMaxHeight = 700;
constexpr qreal dotSize = 6;
constexpr qreal dotSpacing = 4;
constexpr qreal dotsBottomPadding = 16;
constexpr qreal buttonBottomPadding = 20;
constexpr qreal controlsBottomPadding = 20;
constexpr qreal arrowSize = 24;
constexpr qreal arrowSidePadding = 10;
constexpr qreal arrowBottomPadding = 40;

ui::Anim stripSpring()
{
    return ui::Anim::spring(0.5, 1).ignoringSetting();
}

// A caret in a 24-point square that takes clicks everywhere in it.
class ArrowButton final : public QWidget
{
public:
    ArrowButton(bool pointsLeft, std::function<void()> action, QWidget* parent)
        : QWidget(parent), m_pointsLeft(pointsLeft)
    {
        sheetTappable(this, std::move(action));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        strokeCaret(painter, QRectF(rect()).center(), QSizeF(5, 10), m_pointsLeft ? 180 : 0,
                    ui::color(DSGray(), this), 2);
    }

private:
    bool m_pointsLeft;
};

} // namespace

void CarousellPager::navigateNext()
{
    // Without pages isLastIndex() is false (0 + 1 is not 0), so the count check is what keeps the
    // index at 0.
    if (pageCount > 0 && !isLastIndex())
        ++currentIndex;
}

void CarousellPager::navigatePrev()
{
    if (!isInitialIndex())
        --currentIndex;
}

void CarousellPager::autoNavigateTimer()
{
    if (state == CarousellState::dragging || pageCount == 0)
        return;
    if (isLastIndex())
        currentIndex = 0;
    else
        navigateNext();
}

// Dragging left (negative width) goes forward, dragging right goes back. In an area 600 wide the
// threshold is 50: -50 turns to the next page, 50 to the previous one, and 49 leaves the index
// alone. The state returns to idle in each case.
void CarousellPager::endDrag(qreal width, qreal areaWidth)
{
    state = CarousellState::idle;
    if (width <= -areaWidth / 12)
        navigateNext();
    else if (width >= areaWidth / 12)
        navigatePrev();
}

// The controls stack up from the bottom edge and the page takes the height left over, within its
// limits. For 800 by 600, three pages and a 120 by 40 button, the button block is 8 + 40 + 20 = 68
// and the controls 110. The page is then 500 by 442 at (150, 40), ending at 482; the dots start at
// 490 and the button at 520. An area too small for the controls gives a page of zero size, not a
// negative one.
CarousellGeometry carousellGeometry(const QSizeF& size, int pageCount, std::optional<QSizeF> buttonSize)
{
    const qreal w = size.width();
    const qreal h = size.height();
    const qreal buttonBlock = buttonSize ? stackSpacing + buttonSize->height() + buttonBottomPadding : 0;
    const qreal controls = dotSize + dotsBottomPadding + buttonBlock + controlsBottomPadding;

    CarousellGeometry g;
    const qreal pageWidth = std::clamp(w - 2 * pageSidePadding, 0.0, pageMaxWidth);
    const qreal pageHeight = std::clamp(h - controls - stackSpacing - pageTopPadding, 0.0, pageMaxHeight);
    g.page = QRectF((w - pageWidth) / 2, pageTopPadding, pageWidth, pageHeight);

    const qreal dotsTop = h - controlsBottomPadding - buttonBlock - dotsBottomPadding - dotSize;
    const qreal dotsWidth = pageCount * dotSize + std::max(0, pageCount - 1) * dotSpacing;
    for (int i = 0; i < pageCount; ++i)
        g.dots.append(QRectF((w - dotsWidth) / 2 + i * (dotSize + dotSpacing), dotsTop, dotSize, dotSize));
    if (buttonSize)
        g.button = QRectF(QPointF((w - buttonSize->width()) / 2,
                                  h - controlsBottomPadding - buttonBottomPadding - buttonSize->height()),
                          *buttonSize);

    // The arrow is centred together with its bottom padding, so its middle lies 20 points above
    // the area's middle: in a height of 600 its top is 268 and its centre 280.
    const qreal arrowTop = (h - arrowSize - arrowBottomPadding) / 2;
    g.previousArrow = QRectF(arrowSidePadding, arrowTop, arrowSize, arrowSize);
    g.nextArrow = QRectF(w - arrowSidePadding - arrowSize, arrowTop, arrowSize, arrowSize);
    return g;
}

Carousell::Carousell(ui::Animator& animator, Scheduler& scheduler, const AppTheme& theme,
                     std::vector<std::unique_ptr<QWidget>> pages, std::function<void()> onEndAction,
                     bool withTimer, QWidget* parent)
    : QWidget(parent), m_animator(animator), m_scheduler(scheduler), m_theme(theme),
      m_onEndAction(std::move(onEndAction)), m_withTimer(withTimer), m_strip(new QWidget(this)),
      m_previous(new ArrowButton(
          true, [this] { navigatePrev(); }, this)),
      m_next(new ArrowButton(
          false, [this] { navigateNext(); }, this)),
      m_stripOffset(animator, 0, [this] { relayout(); })
{
    for (auto& page : pages) {
        // The strip becomes the owner before release() gives up the pointer, so m_pages holds
        // plain pointers that must not be deleted by hand.
        page->setParent(m_strip);
        m_pages.push_back(page.release());
    }
    m_pager.pageCount = int(m_pages.size());
    // The strip covers the whole carousel, so it goes to the bottom of the stack to leave the
    // arrows visible and clickable.
    m_strip->lower();
    changed();
}

Carousell::~Carousell() = default;

void Carousell::navigateNext()
{
    m_pager.navigateNext();
    changed();
}

void Carousell::navigatePrev()
{
    m_pager.navigatePrev();
    changed();
}

void Carousell::autoNavigateTimer()
{
    m_pager.autoNavigateTimer();
    changed();
}

// Page i sits at minus i widths, plus the pointer's travel during a drag: page 2 at width 600,
// dragged by -30, gives -1230. m_dragOffset keeps its last value after a drag, so it counts only
// in the dragging state.
qreal Carousell::targetOffset() const
{
    const qreal drag = m_pager.state == CarousellState::dragging ? m_dragOffset : 0;
    return drag - width() * m_pager.currentIndex;
}

// Call after any change of the pager's index. The button is settled before relayout() because its
// size hint enters the geometry; update() is for the dots, which no child widget draws.
void Carousell::changed()
{
    m_previous->setVisible(!m_pager.isInitialIndex());
    m_next->setVisible(m_pager.pageCount > 0 && !m_pager.isLastIndex());
    rebuildButton();
    m_stripOffset.set(targetOffset(), stripSpring());
    relayout();
    update();
}

void Carousell::rebuildButton()
{
    const bool wanted = m_onEndAction && m_pager.pageCount > 0;
    const bool onLast = m_pager.isLastIndex();
    // The label depends only on whether this is the last page, so the button is kept while that
    // answer stays the same.
    if (m_button && wanted && m_buttonOnLastPage == onLast)
        return;
    if (m_button) {
        // Later: its own click may be what turned the page.
        m_button->hide();
        m_button->deleteLater();
        m_button = nullptr;
    }
    m_buttonOnLastPage.reset();
    if (!wanted)
        return;
    m_buttonOnLastPage = onLast;
    m_button = new MainButton(m_animator, m_theme,
                              {.text = onLast ? QStringLiteral("$start_session") : QStringLiteral("$next"),
                               .isLoading = false,
                               .action =
                                   [this] {
                                       // The page is looked up at the click, not when the button
                                       // was built, as one button can serve several pages.
                                       if (m_pager.isLastIndex())
                                           m_onEndAction();
                                       else
                                           navigateNext();
                                   },
                               .extended = false,
                               .renderShadow = true},
                              this);
    m_button->show();
}

void Carousell::relayout()
{
    const std::optional<QSizeF> buttonSize =
        m_button ? std::optional<QSizeF>(m_button->sizeHint()) : std::nullopt;
    const CarousellGeometry g = carousellGeometry(size(), m_pager.pageCount, buttonSize);
    // The strip is at least one page wide even with no pages. Moving it carries its children
    // along, so the page boxes below are relative to the strip and do not contain the offset.
    m_strip->setGeometry(QRect(QPoint(int(std::lround(m_stripOffset.value())), 0),
                               QSize(std::max(1, int(m_pages.size())) * width(), height())));
    for (size_t i = 0; i < m_pages.size(); ++i)
        m_pages[i]->setGeometry(g.page.translated(qreal(i) * width(), 0).toAlignedRect());
    if (m_button)
        m_button->setGeometry(g.button.toAlignedRect());
    m_previous->setGeometry(g.previousArrow.toAlignedRect());
    m_next->setGeometry(g.nextArrow.toAlignedRect());
}

void Carousell::resizeEvent(QResizeEvent*)
{
    // A new width moves the strip at once: the spring is for turning pages.
    m_stripOffset.set(targetOffset(), std::nullopt);
    // On the first page the target is 0 at any width, so fitting the pages to the new size must
    // not depend on the offset changing.
    relayout();
}

void Carousell::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The check keeps a repeated show event from starting a second timer. Hiding cancels the
    // timer, so the next show begins a full interval.
    if (m_withTimer && !m_timer.isActive())
        m_timer = m_scheduler.every(timerInterval, [this] { autoNavigateTimer(); });
}

void Carousell::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_timer.cancel();
}

void Carousell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Same inputs as in relayout(), so the painted dots line up with the placed widgets.
    const CarousellGeometry g = carousellGeometry(
        size(), m_pager.pageCount, m_button ? std::optional<QSizeF>(m_button->sizeHint()) : std::nullopt);
    for (int i = 0; i < g.dots.size(); ++i) {
        painter.setBrush(ui::color(i == m_pager.currentIndex ? DSGray() : DSLightGray(), this));
        painter.drawEllipse(g.dots[i]);
    }
}

void Carousell::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_pressedAt = event->position();
}

void Carousell::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressedAt)
        return;
    const QPointF travel = event->position() - *m_pressedAt;
    // Travel in any direction starts a drag: (6, 8) is exactly 10 points and starts one with an
    // offset of 6. Once started, the drag goes on even if the pointer returns close to the press
    // point.
    if (m_pager.state != CarousellState::dragging && std::hypot(travel.x(), travel.y()) < dragStartDistance)
        return;
    m_pager.state = CarousellState::dragging;
    m_dragOffset = travel.x();
    m_stripOffset.set(targetOffset(), stripSpring());
}

void Carousell::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_pressedAt)
        return;
    const bool dragging = m_pager.state == CarousellState::dragging;
    const qreal travel = event->position().x() - m_pressedAt->x();
    // Cleared before the early return, so a press that never became a drag does not leave later
    // moves dragging the strip.
    m_pressedAt.reset();
    if (!dragging)
        return;
    m_pager.endDrag(travel, width());
    // endDrag() has set the state to idle, so the target no longer includes the travel and the
    // strip springs from where it was dropped to the chosen page.
    changed();
}

} // namespace kairu
