/*
 * Builds a settings page out of groups of rows and decides on each sync whether updating the rows
 * is enough. Which rows exist depends on switches in the working overrides, so rebuild() records
 * that as a list of flags next to the rows it makes. sync() computes the flags again: equal flags
 * mean the rows merely refresh, different ones mean the groups are thrown away and built anew.
 * m_groups, m_rows and m_shownDependents therefore have to change together.
 */
#include "gui/preferences/SessionNotificationView.h"

#include "gui/preferences/SettingCustomizablePicker.h"
#include "gui/preferences/SettingCustomizableTextFieldInteger.h"
#include "gui/preferences/SettingCustomizableToggle.h"
#include "gui/preferences/SettingGroup.h"
#include "gui/preferences/SyncingParams.h"
#include "platform/ui/Sync.h"

#include <QVBoxLayout>

namespace kairu {

namespace {

QList<PresenceRendererStruct> allPairs()
{
    // Presence pairs come before overflow pairs, the same order in which rebuild() lays them out.
    return SessionNotificationRows::presenceRenderers() + SessionNotificationRows::overflowRenderers();
}

} // namespace

SessionNotificationView::SessionNotificationView(ui::Animator& animator, const AppTheme& appTheme,
                                                 const ProfileDetailViewParams& params,
                                                 ToastQueue& toastQueue, QWidget* parent)
    : QWidget(parent), m_animator(animator), m_appTheme(appTheme), m_toastQueue(toastQueue),
      m_params(syncingParams(params, this)), m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("SessionNotificationView"));
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(groupSpacing);
    rebuild();
    // Registered after the first rebuild(), so a sync finds the rows and flags already in place.
    ui::onSync(this, [this] { sync(); });
}

// The first flag stands for the ending-soon switch and the rest follow allPairs(). The order must
// stay fixed between calls, since sync() compares the lists entry by entry.
QList<bool> SessionNotificationView::dependentRows(const UserSettingOptional& overrides) const
{
    QList<bool> shown{SessionNotificationRows::showsDependentRows(
        overrides, &UserSettingOptional::enableEndingSoonNotification)};
    for (const PresenceRendererStruct& pair : allPairs())
        shown << SessionNotificationRows::showsDependentRows(overrides, pair.enableKeyPath);
    return shown;
}

void SessionNotificationView::sync()
{
    // When the ending-soon flag goes from false to true, the lists differ and the first group is
    // remade with three rows instead of one. The new rows are built from the current overrides, so
    // the loop below is skipped.
    if (dependentRows(m_params.overrideSetting.get()) != m_shownDependents) {
        rebuild();
        return;
    }
    for (SettingCustomizable* row : std::as_const(m_rows))
        row->sync();
}

// Makes the widgets for one switch and its duration. They are returned for the caller to put into
// a group and also appended to m_rows, so the order of calls in rebuild() sets the order of
// rows().
QList<QWidget*> SessionNotificationView::presenceRenderer(const PresenceRendererStruct& pair)
{
    auto* toggle = new SettingCustomizableToggle(m_animator, m_appTheme,
                                                 customParams(pair.enableKeyPath, pair.enableTitle));
    m_rows << toggle;
    if (!SessionNotificationRows::showsDependentRows(m_params.overrideSetting.get(), pair.enableKeyPath))
        return {toggle};
    // Reached only while the switch is on in the overrides; the field's range is 1 to 30.
    auto* duration = new SettingCustomizableTextFieldInteger(m_animator, m_appTheme,
                                                             customParams(pair.valueKeyPath, pair.valueTitle),
                                                             durationRange, m_toastQueue);
    m_rows << duration;
    return {toggle, duration};
}

void SessionNotificationView::rebuild()
{
    // Deleting a group also takes it out of m_column, as Qt does for any deleted widget. Both
    // lists are emptied at once so that no pointer to an old group or row is left for sync() or
    // the accessors.
    qDeleteAll(m_groups);
    m_groups.clear();
    m_rows.clear();
    const UserSettingOptional overrides = m_params.overrideSetting.get();
    // Taken from the same overrides that decide the ending-soon rows below, so the next sync()
    // compares against what was really built.
    m_shownDependents = dependentRows(overrides);

    auto* endingSoon =
        new SettingCustomizableToggle(m_animator, m_appTheme,
                                      customParams(&UserSettingOptional::enableEndingSoonNotification,
                                                   QStringLiteral("$enable_ending_soon_notification")));
    m_rows << endingSoon;
    QList<QWidget*> endingSoonRows{endingSoon};
    if (SessionNotificationRows::showsDependentRows(overrides,
                                                    &UserSettingOptional::enableEndingSoonNotification)) {
        auto* minutes = new SettingCustomizablePicker(
            m_animator, m_appTheme,
            customParams(&UserSettingOptional::endingSoonDuration, QStringLiteral("$ending_soon_duration")),
            SessionNotificationRows::endingSoonChoices(),
            std::function<QString(const qint64&)>([](const qint64& n) { return QString::number(n); }));
        auto* sound = new SettingCustomizableToggle(
            m_animator, m_appTheme,
            customParams(&UserSettingOptional::playEndingSoon, QStringLiteral("$play_sound")));
        m_rows << minutes << sound;
        // Appended in the same order as to m_rows, which keeps rows() in step with what the group
        // shows.
        endingSoonRows << minutes << sound;
    }
    m_groups << new SettingGroup(std::nullopt,
                                 DisplayText(QStringLiteral("$enable_ending_soon_notification_subtitle")),
                                 endingSoonRows);

    QList<QWidget*> presence;
    for (const PresenceRendererStruct& pair : SessionNotificationRows::presenceRenderers())
        presence << presenceRenderer(pair);
    m_groups << new SettingGroup(DisplayText(QStringLiteral("$presence")),
                                 DisplayText(QStringLiteral("$presence_subtitle")), presence);

    QList<QWidget*> overflow;
    for (const PresenceRendererStruct& pair : SessionNotificationRows::overflowRenderers())
        overflow << presenceRenderer(pair);
    m_groups << new SettingGroup(DisplayText(QStringLiteral("$overflow")),
                                 DisplayText(QStringLiteral("$overflow_subtitle")), overflow);

    // Groups enter the column in the order they were appended: ending soon, presence, overflow.
    for (SettingGroup* group : std::as_const(m_groups)) {
        m_column->addWidget(group);
        // Laid out at once like the page around it, not on the toolkit's next turn.
        if (isVisible())
            group->show();
    }
}

} // namespace kairu
