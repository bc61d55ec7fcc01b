#pragma once

#include "app/preferences/ProfileDetailViewParams.h"
#include "app/design/TextFieldInteger.h"
#include "app/preferences/SessionNotificationRows.h"

#include <QWidget>

class QVBoxLayout;

namespace kairu {

class AppTheme;
class SettingCustomizable;
class SettingGroup;
class ToastQueue;

namespace ui {
class Animator;
}

// The profile editor's Notification page: the ending-soon notification, the presence reminder and the three
// overflow reminders as overridable rows. A duration, and the ending-soon picker and sound, show only while
// the profile itself holds their switch on; the page is remade as soon as such a switch changes. It writes
// only the editor's working overrides, through the parameters' binding.
class SessionNotificationView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int groupSpacing = 16;
    static constexpr IntegerRange durationRange{1, 30};

    // `toastQueue` and `appTheme` outlive the page.
    SessionNotificationView(ui::Animator& animator, const AppTheme& appTheme,
                            const ProfileDetailViewParams& params, ToastQueue& toastQueue,
                            QWidget* parent = nullptr);

    // One row's parameters over the page's, without callbacks.
    template <typename T>
    SettingCustomizableParams<T> customParams(UserSettingKeyPath<T> keyPath, const QString& title) const
    {
        return m_params.toCustomParams(keyPath, title);
    }

    // Every row shown, top to bottom.
    const QList<SettingCustomizable*>& rows() const { return m_rows; }
    const QList<SettingGroup*>& groups() const { return m_groups; }
    // Shows the working overrides as they are now, remaking the page when a dependent row comes or goes.
    void sync();

private:
    // Which dependent rows show for these overrides.
    QList<bool> dependentRows(const UserSettingOptional& overrides) const;
    void rebuild();
    QList<QWidget*> presenceRenderer(const PresenceRendererStruct& pair);

    ui::Animator& m_animator;
    const AppTheme& m_appTheme;
    ToastQueue& m_toastQueue;
    ProfileDetailViewParams m_params;
    QVBoxLayout* m_column;
    QList<SettingGroup*> m_groups;
    QList<SettingCustomizable*> m_rows;
    QList<bool> m_shownDependents;
};

} // namespace kairu
