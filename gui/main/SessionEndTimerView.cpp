/*
 * Shows how long ago the countdown ended, as a dial, a clock text and a caption in one column.
 * Each change of the countdown leads to a refresh that reads the elapsed seconds once and feeds
 * both dial and text, so the two agree. The constructor refreshes once itself, so the view has
 * values before the first signal.
 */
#include "gui/main/SessionEndTimerView.h"

#include "app/design/Constant.h"
#include "app/engine/CountdownTimer.h"
#include "app/main/TimerDial.h"
#include "app/model/Localization.h"
#include "app/model/date/DurationText.h"
#include "gui/main/RemainingTimeView.h"
#include "gui/main/TimerView.h"
#include "platform/ui/Text.h"

#include <QVBoxLayout>

namespace kairu {

namespace {

// Under the time, in the time's white, smaller and quieter.
ui::TextStyle captionStyle()
{
    ui::TextStyle style;
    style.size = CONSTANT::FONT_SIZE::LG;
    style.alignment = ui::TextAlignment::center;
    style.color = ui::NamedColor::fixed(QColor(255, 255, 255)).withOpacity(0.8);
    return style;
}

} // namespace

// The caption takes its words from the props of m_remaining, so that member must stay declared
// before m_caption: members are initialised in declaration order.
SessionEndTimerView::SessionEndTimerView(const AppTheme& theme, const CountdownTimer& countdownTimer,
                                         QWidget* parent)
    : QWidget(parent), m_countdownTimer(countdownTimer),
      m_timerView(new TimerView(theme, {.isWhite = true}, this)),
      m_remaining(new RemainingTimeView(
          {.isRedBackground = true, .description = QStringLiteral("$has_elapsed")}, this)),
      m_caption(new ui::Text(localizedString(m_remaining->props().description), captionStyle(), this))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_timerView, 0, Qt::AlignHCenter);
    column->addWidget(m_remaining);
    column->addWidget(m_caption, 0, Qt::AlignHCenter);
    connect(&countdownTimer, &CountdownTimer::changed, this, &SessionEndTimerView::refresh);
    refresh();
}

void SessionEndTimerView::refresh()
{
    const double elapsed = m_countdownTimer.relativeSecondElapsed();
    // The dial takes turns, not seconds: with 3600 seconds to a turn, 900 seconds give 0.25.
    m_timerView->setFace({elapsed / dial::SECONDS_PER_TURN, std::nullopt, BaseType::session});
    // The cast drops the fraction, so 59.9 seconds still read as 59.
    m_remaining->setInterval(clockString(qint64(elapsed)));
}

} // namespace kairu
