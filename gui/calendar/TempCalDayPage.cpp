#include "gui/calendar/TempCalDayPage.h"

#include "app/design/Palette.h"
#include "gui/analytics/CenteredActivityLoader.h"
#include "platform/ui/Theme.h"

#include <QPaintEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace kairu {

TempCalDayPage::TempCalDayPage(ui::Animator& animator, const QDateTime& date, CalendarFactory factory,
                               bool selected, QWidget* parent)
    : QWidget(parent), m_animator(animator), m_date(date), m_factory(std::move(factory)), m_selected(selected)
{
    setFocusPolicy(Qt::NoFocus);
    // Nothing beneath shows through: the card colour is painted here.
    setAttribute(Qt::WA_OpaquePaintEvent);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    build();
}

void TempCalDayPage::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    build();
}

void TempCalDayPage::paintEvent(QPaintEvent* event)
{
    QPainter(this).fillRect(event->rect(), ui::color(DSCard(), this));
}

// The old content goes before the new one is made, so two calendars never live side by side. Nothing inside a
// page changes the selected day, so the content is never on the stack here.
void TempCalDayPage::build()
{
    delete m_content;
    m_content = m_selected ? m_factory(m_date, this) : new CenteredActivityLoader(m_animator, this);
    layout()->addWidget(m_content);
    m_content->show();
}

} // namespace kairu
