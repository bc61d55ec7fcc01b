#include "gui/preferences/SettingPageColumn.h"

#include <QEvent>
#include <QVBoxLayout>

namespace kairu {

QRect settingPageColumnRect(int width, int height)
{
    const int columnWidth = std::min(width, SettingPageColumn::maxWidth);
    return QRect((width - columnWidth) / 2, 0, columnWidth, height);
}

SettingPageColumn::SettingPageColumn(const QList<QWidget*>& views, int verticalPadding, QWidget* parent)
    : QWidget(parent), m_verticalPadding(verticalPadding), m_column(new QWidget(this)),
      m_layout(new QVBoxLayout(m_column))
{
    // A scroll area sizes its page by height for width only when the policy says so; without it a page of
    // wrapping text got the height of its widest column and its last groups could not be scrolled to.
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    m_layout->setContentsMargins(sidePadding, verticalPadding, sidePadding, verticalPadding);
    m_layout->setSpacing(spacing);
    for (QWidget* view : views)
        m_layout->addWidget(view);
    // A column taller than its views keeps them at the top, 40 points apart.
    m_layout->addStretch(1);
    // The column's own size is placed by this widget, never by the layout's constraint.
    m_layout->setSizeConstraint(QLayout::SetNoConstraint);
}

QRect SettingPageColumn::columnRect() const
{
    return m_column->geometry();
}

void SettingPageColumn::relayout()
{
    // Every view is asked for its size again, not only the ones that said theirs changed.
    for (int i = 0; i < m_layout->count(); ++i) {
        if (QWidget* view = m_layout->itemAt(i)->widget())
            view->updateGeometry();
    }
    m_layout->invalidate();
    updateGeometry();
    place();
}

QSize SettingPageColumn::sizeHint() const
{
    const QSize hint = m_layout->sizeHint();
    return QSize(std::min(hint.width(), maxWidth), heightForWidth(std::min(hint.width(), maxWidth)));
}

QSize SettingPageColumn::minimumSizeHint() const
{
    return QSize(2 * sidePadding, m_layout->minimumSize().height());
}

int SettingPageColumn::heightForWidth(int width) const
{
    const int columnWidth = std::min(width, int(maxWidth));
    return m_layout->hasHeightForWidth() ? m_layout->totalHeightForWidth(columnWidth)
                                         : m_layout->totalSizeHint().height();
}

void SettingPageColumn::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

bool SettingPageColumn::event(QEvent* event)
{
    // A view in the column changed its size: so does the column.
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        place();
    }
    return QWidget::event(event);
}

void SettingPageColumn::place()
{
    const QRect column = settingPageColumnRect(width(), height());
    const int needed = heightForWidth(column.width());
    m_column->setGeometry(column.x(), 0, column.width(), std::max(needed, height()));
}

} // namespace kairu
