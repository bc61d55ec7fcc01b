/*
 * Shows the time left before the reflection submits itself, above a fixed caption. The view keeps
 * no time of its own: a change of the model's current time or of its deadline leads to refresh,
 * which works out the whole text again from both values. The arithmetic sits in a static function
 * that needs no widget.
 */
#include "gui/todo/ReflectionTimerRemainingView.h"

#include "app/design/Constant.h"
#include "app/design/Palette.h"
#include "app/model/Localization.h"
#include "app/model/date/DurationText.h"
#include "app/todo/ReflectionViewModel.h"
#include "platform/ui/Text.h"

#include <QVBoxLayout>
#include <algorithm>

namespace kairu {

ReflectionTimerRemainingView::ReflectionTimerRemainingView(ReflectionViewModel& model, QWidget* parent)
    : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("ReflectionTimerRemainingView"));
    setMaximumWidth(maxWidth);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);

    ui::TextStyle remainingStyle;
    remainingStyle.size = CONSTANT::FONT_SIZE::XL;
    remainingStyle.weight = ui::FontWeight::regular;
    // Digits of equal width keep the centred time from shifting sideways as it counts down.
    remainingStyle.monospacedDigits = true;
    remainingStyle.color = DSDuplicateLightGray();
    remainingStyle.alignment = ui::TextAlignment::center;
    m_remaining = new ui::Text({}, remainingStyle, this);
    layout->addWidget(m_remaining, 0, Qt::AlignHCenter);

    ui::TextStyle captionStyle;
    captionStyle.size = CONSTANT::FONT_SIZE::SM;
    captionStyle.weight = ui::FontWeight::regular;
    captionStyle.color = DSGray();
    captionStyle.alignment = ui::TextAlignment::center;
    layout->addWidget(new ui::Text(localizedString(QStringLiteral("$inactivity_countdown_to_submit_session")),
                                   captionStyle, this),
                      0, Qt::AlignHCenter);

    // Either signal recomputes from both values, so it does not matter which of them the model
    // changes first.
    connect(&m_model, &ReflectionViewModel::nowChanged, this, &ReflectionTimerRemainingView::refresh);
    connect(&m_model, &ReflectionViewModel::autoSubmitAtChanged, this,
            &ReflectionTimerRemainingView::refresh);
    // Connecting does not replay earlier changes, so the empty text is filled once here.
    refresh();
}

QString ReflectionTimerRemainingView::remainingText(const QDateTime& now, const QDateTime& autoSubmitAt)
{
    // Whole seconds left, cut toward zero; a deadline passed reads 0:00 while the submission is on its way
    // (or held back by a pause to correct), never a time below zero.
    const qint64 apart = std::max<qint64>(0, now.msecsTo(autoSubmitAt));
    // The clamp comes before the division: 59,999 ms left gives 59 seconds, and a deadline passed
    // by 500 ms gives 0.
    return clockString(qint64(apart / 1000));
}

QString ReflectionTimerRemainingView::text() const
{
    return m_remaining->text();
}

void ReflectionTimerRemainingView::refresh()
{
    m_remaining->setText(remainingText(m_model.now(), m_model.autoSubmitAt()));
}

} // namespace kairu
