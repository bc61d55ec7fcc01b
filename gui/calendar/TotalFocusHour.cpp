/*
 * Shows two short texts side by side, centred, that sum up the sessions of one day. setDate turns
 * a date into a day window and makes a session provider for it; both setDate and the provider's
 * sessionsChanged signal lead to render, which works out the texts again.
 */
#include "gui/calendar/TotalFocusHour.h"

#include "app/analytics/SessionTaskFetchRequestProvider.h"
#include "app/design/Constant.h"
#include "app/design/Palette.h"
#include "platform/ui/Text.h"

#include <QHBoxLayout>

namespace kairu {

namespace {

ui::TextStyle summaryStyle(const ui::NamedColor& color)
{
    ui::TextStyle style;
    style.size = CONSTANT::FONT_SIZE::SM;
    style.weight = ui::FontWeight::bold;
    style.color = color;
    style.lineLimit = 1;
    return style;
}

} // namespace

TotalFocusHour::TotalFocusHour(Context& context, const Clock& clock, const QDateTime& date, QWidget* parent)
    : QWidget(parent), m_context(context), m_clock(clock),
      m_mood(new ui::Text({}, summaryStyle(DSDarkGray()), this)),
      m_focus(new ui::Text({}, summaryStyle(DSBlack()), this))
{
    m_mood->setObjectName(QStringLiteral("mood"));
    m_focus->setObjectName(QStringLiteral("focus"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(int(spacing));
    row->addStretch(1);
    row->addWidget(m_mood, 0, Qt::AlignVCenter);
    row->addWidget(m_focus, 0, Qt::AlignVCenter);
    row->addStretch(1);
    setDate(date);
}

TotalFocusHour::~TotalFocusHour() = default;

void TotalFocusHour::setDate(const QDateTime& date)
{
    // The date is stored even when the window stays the same, so m_date follows each call.
    const DayWindow window = dayWindowOf(date);
    m_date = date;
    // The provider is checked too, so the first call, from the constructor, gets past this
    // whatever m_window holds.
    if (m_provider && window == m_window)
        return;
    m_window = window;
    // Replacing the provider destroys the old one and its connection, so sessions of the previous
    // day can't trigger a render.
    m_provider =
        std::make_unique<SessionTaskFetchRequestProvider>(m_context, m_clock, m_window.start, m_window.end);
    connect(m_provider.get(), &SessionTaskFetchRequestProvider::sessionsChanged, this,
            &TotalFocusHour::render);
    render();
}

void TotalFocusHour::render()
{
    // Needs a provider, so setDate calls this only after making one.
    m_texts = totalFocusHourTexts(m_provider->sessions(), m_window);
    m_mood->setText(m_texts.mood);
    m_focus->setText(m_texts.focus);
}

} // namespace kairu
