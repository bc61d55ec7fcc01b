/*
 * Builds a fixed page of setting rows over one set of working overrides. Rows get their parameters
 * from m_params, and the reset button writes through the same binding. Since no row depends on
 * another's value, the set of rows is made once in the constructor and sync() just refreshes it.
 */
#include "gui/preferences/SessionSettingView.h"

#include "app/preferences/SessionSettingRows.h"
#include "gui/preferences/SettingButton.h"
#include "gui/preferences/SettingCustomizablePicker.h"
#include "gui/preferences/SettingCustomizableTextFieldInteger.h"
#include "gui/preferences/SettingGroup.h"
#include "gui/preferences/SyncingParams.h"
#include "platform/ui/Sync.h"

#include <QVBoxLayout>

namespace kairu {

SessionSettingView::SessionSettingView(ui::Animator& animator, const AppTheme& appTheme,
                                       const ProfileDetailViewParams& params, ToastQueue& toastQueue,
                                       Instrumentable& instr, QWidget* parent)
    : QWidget(parent), m_params(syncingParams(params, this))
{
    setObjectName(QStringLiteral("SessionSettingView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(groupSpacing);

    QList<QWidget*> minutes;
    // Titles, key paths and ranges come from the table, so a row added there appears here without
    // further code.
    for (const SessionSettingRows::IntegerRow& row : SessionSettingRows::integerRows()) {
        auto* widget = new SettingCustomizableTextFieldInteger(
            animator, appTheme, m_params.toCustomParams(row.keyPath, row.title), row.range, toastQueue);
        m_rows << widget;
        minutes << widget;
    }
    column->addWidget(new SettingGroup(DisplayText(QStringLiteral("$session")), std::nullopt, minutes));

    // Unlike the minute rows, this one passes a callback that reports the chosen count to instr.
    // It holds instr by reference, which is why instr must outlive the page.
    auto* breaths = new SettingCustomizablePicker(
        animator, appTheme,
        m_params.toCustomParams<qint64>(
            &UserSettingOptional::totalBreath, QStringLiteral("$breathe_count"),
            [&instr](const qint64& total) { SessionSettingRows::trackBreathChange(instr, total); }),
        SessionSettingRows::breathChoices(),
        std::function<QString(const qint64&)>([](const qint64& n) { return QString::number(n); }));
    m_rows << breaths;
    column->addWidget(new SettingGroup(std::nullopt, std::nullopt, {breaths}));

    // The action touches the overrides, not the widgets; the rows show the new values when they
    // are next synced.
    m_reset = new SettingButton(animator, appTheme, DisplayText(QStringLiteral("$reset_to_default")),
                                SettingButton::Variant::Secondary, false,
                                [this] { SessionSettingRows::resetToDefault(m_params.overrideSetting); });
    column->addWidget(m_reset);
    // Takes up spare height below the button, so the groups stay together at the top.
    column->addStretch(1);
    ui::onSync(this, [this] { sync(); });
}

void SessionSettingView::sync()
{
    for (SettingCustomizable* row : std::as_const(m_rows))
        row->sync();
}

} // namespace kairu
