/*
 * Builds a card of tappable counters, one for each kind of session, that show the counts and
 * switch the menu's filter. The constructor hands the counts to countersContent(), which pairs
 * them by position with types() and returns the row that the shell holds. A tap goes to the menu's
 * filter and never restyles the counter directly. The counter changes its look when the menu
 * signals the new filter, so a change made elsewhere shows in the same way.
 */
#include "gui/analytics/TotalFocusPill.h"

#include "app/analytics/AnalyticsMenu.h"
#include "app/analytics/ToggleTaskTypeToHide.h"
#include "gui/analytics/DailyReportEmoji.h"
#include "gui/design/Tappable.h"

#include <QHBoxLayout>

namespace kairu {

namespace {

QWidget* countersContent(AnalyticsMenu& menu, const QList<int>& counts)
{
    auto* content = new QWidget;
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(TotalFocusPill::horizontalPadding, TotalFocusPill::verticalPadding,
                            TotalFocusPill::horizontalPadding, TotalFocusPill::verticalPadding);
    row->setSpacing(0);
    const QList<SessionTaskType>& types = TotalFocusPill::types();
    // counts[i] belongs to types[i], so counts of 5, 2 and 1 mean five fullFocus, two partialFocus
    // and one endEarly. The list must be at least as long as types().
    for (qsizetype i = 0; i < types.size(); ++i) {
        const SessionTaskType type = types[i];
        auto* counter = new DailyReportEmoji(toEmoji(type), counts[i], toLabel(type, true).text(),
                                             !menu.sessionTaskTypeToHide().contains(type));
        // An equal share of the width, all of it tappable, never taking the keyboard focus.
        counter->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        counter->setFocusPolicy(Qt::NoFocus);
        tappable(counter, [&menu, type] { toggleTaskTypeToHide(menu, type); });
        // Each counter follows the filter itself: a stack that drops the pill deletes its children first.
        QObject::connect(
            &menu, &AnalyticsMenu::sessionTaskTypeToHideChanged, counter,
            [&menu, counter, type] { counter->setActive(!menu.sessionTaskTypeToHide().contains(type)); });
        row->addWidget(counter, 1);
    }
    return content;
}

} // namespace

// The base takes in the finished row first; findChildren() then relies on the counters being
// descendants of the pill by the time m_counters is initialised.
TotalFocusPill::TotalFocusPill(AnalyticsMenu& analyticsMenu, int totalFocus, int totalNeutral,
                               int totalDistracted, QWidget* parent)
    : PillShell({countersContent(analyticsMenu, {totalFocus, totalNeutral, totalDistracted})}, parent),
      m_counters(findChildren<DailyReportEmoji*>())
{
}

const QList<SessionTaskType>& TotalFocusPill::types()
{
    // Built once on the first call, so the returned reference stays valid. The order must match
    // that of the constructor's counts.
    static const QList<SessionTaskType> types{SessionTaskType::fullFocus, SessionTaskType::partialFocus,
                                              SessionTaskType::endEarly};
    return types;
}

} // namespace kairu
