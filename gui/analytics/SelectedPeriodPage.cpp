#include "gui/analytics/SelectedPeriodPage.h"

#include "gui/analytics/CenteredActivityLoader.h"
#include "platform/ui/Theme.h"

#include <QPaintEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace kairu {

SelectedPeriodPage::SelectedPeriodPage(ui::Animator& animator, const QDateTime& date, ContentFactory factory,
                                       bool selected, ui::NamedColor background, QWidget* parent)
    : QWidget(parent), m_animator(animator), m_date(date), m_factory(std::move(factory)),
      m_selected(selected), m_background(std::move(background))
{
    setFocusPolicy(Qt::NoFocus);
    // Nothing beneath shows through: the background is painted here.
    setAttribute(Qt::WA_OpaquePaintEvent);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    build();
}

void SelectedPeriodPage::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    build();
}

void SelectedPeriodPage::selectOnly(const QList<SelectedPeriodPage*>& pages, const QDateTime& date)
{
    for (SelectedPeriodPage* page : pages)
        if (page->date() != date)
            page->setSelected(false);
    for (SelectedPeriodPage* page : pages)
        if (page->date() == date)
            page->setSelected(true);
}

void SelectedPeriodPage::paintEvent(QPaintEvent* event)
{
    QPainter(this).fillRect(event->rect(), ui::color(m_background, this));
}

// The old content goes before the new one is made, so two contents never live side by side. Nothing inside a
// page changes the selected period, so the content is never on the stack here.
void SelectedPeriodPage::build()
{
    delete m_content;
    m_content = m_selected ? m_factory(m_date, this) : new CenteredActivityLoader(m_animator, this);
    layout()->addWidget(m_content);
    m_content->show();
}

} // namespace kairu
