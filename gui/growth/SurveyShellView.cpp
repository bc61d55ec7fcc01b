#include "gui/growth/SurveyShellView.h"

#include "gui/design/Animations.h"

#include <QEvent>
#include <algorithm>
#include <cmath>

namespace kairu {

namespace {

using G = SurveyShellGeometry;

int childWidth(int boxWidth)
{
    return std::clamp(boxWidth - 2 * G::sidePadding, 0, G::maxContentWidth);
}

// A step's block that comes and goes sits in a slot, which knows only its child's one-line size: the child
// is asked instead, so a wrapping heading gets every line.
int measuredHeight(QWidget* child, int width)
{
    if (auto* slot = qobject_cast<ui::TransitionSlot*>(child))
        child = slot->currentWidget() ? slot->currentWidget() : child;
    return child->hasHeightForWidth() ? child->heightForWidth(width) : child->sizeHint().height();
}

} // namespace

SurveyShellGeometry surveyShellGeometry(QSize box, qreal spacing, const QList<std::optional<int>>& heights)
{
    SurveyShellGeometry g;
    const int width = childWidth(box.width());
    const int left = G::sidePadding + (std::max(0, box.width() - 2 * G::sidePadding) - width) / 2;
    const int gap = int(std::lround(spacing));
    int fixed = 0;
    int flexible = 0;
    for (const auto& height : heights) {
        if (height)
            fixed += *height;
        else
            ++flexible;
    }
    const int gaps = heights.isEmpty() ? 0 : gap * int(heights.size() - 1);
    const int top = G::outerTopPadding + G::wrapperVerticalPadding;
    g.naturalHeight = top + fixed + gaps + G::wrapperVerticalPadding;
    const int spare = std::max(0, box.height() - g.naturalHeight);
    // Flexible spaces take what is spare; without one the column sits in the middle, as a frame of its own
    // height would.
    int y = top + (flexible == 0 ? spare / 2 : 0);
    int flexibleLeft = spare;
    for (const auto& height : heights) {
        int h = 0;
        if (height) {
            h = *height;
        } else {
            h = flexibleLeft / flexible;
            flexibleLeft -= h;
            --flexible;
        }
        g.frames.append(QRect(left, y, width, h));
        y += h + gap;
    }
    return g;
}

SurveyShellView::SurveyShellView(const QList<QWidget*>& content, qreal spacing, QWidget* parent)
    : QWidget(parent), m_spacing(spacing), m_content(content)
{
    for (QWidget* child : m_content)
        if (child)
            child->setParent(this);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

SurveyShellGeometry SurveyShellView::geometryFor(QSize box) const
{
    const int width = childWidth(box.width());
    QList<std::optional<int>> heights;
    for (QWidget* child : m_content) {
        if (!child) {
            heights.append(std::nullopt);
            continue;
        }
        if (child->isHidden()) {
            heights.append(0);
            continue;
        }
        heights.append(std::max({measuredHeight(child, width), child->minimumHeight(), 0}));
    }
    return surveyShellGeometry(box, m_spacing, heights);
}

QSize SurveyShellView::sizeHint() const
{
    const int width = G::maxContentWidth + 2 * G::sidePadding;
    return {width, heightForWidth(width)};
}

QSize SurveyShellView::minimumSizeHint() const
{
    return {2 * G::sidePadding, heightForWidth(sizeHint().width())};
}

int SurveyShellView::heightForWidth(int width) const
{
    return geometryFor(QSize(width, 0)).naturalHeight;
}

void SurveyShellView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

bool SurveyShellView::event(QEvent* event)
{
    // A child that asks for another size is placed again.
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        place();
    }
    return QWidget::event(event);
}

void SurveyShellView::place()
{
    const SurveyShellGeometry g = geometryFor(size());
    for (qsizetype i = 0; i < m_content.size(); ++i) {
        QWidget* child = m_content[i];
        if (!child)
            continue;
        // A child narrower than its frame sits in the middle of it.
        QRect frame = g.frames[i];
        const int width = std::min(frame.width(), child->maximumWidth());
        frame.adjust((frame.width() - width) / 2, 0, 0, 0);
        frame.setWidth(width);
        child->setGeometry(frame);
    }
}

void slideAnimationWrapper(ui::TransitionSlot& slot)
{
    slot.setTransition(opacityBlurTransition());
}

} // namespace kairu
