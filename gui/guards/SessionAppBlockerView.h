#pragma once

#include "app/guards/ApplicationBlockModel.h"
#include "app/preferences/ProfileDetailViewParams.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

namespace kairu {

class AppTheme;
class ApplicationChooser;
class SettingAnyItem;
class SettingButton;
class SettingCustomizableToggle;

namespace ui {
class Animator;
}

// The profile editor's app-blocker page: per phase (focus session, break) whether applications are blocked
// and which, by desktop-file id in the order they were added. The break group offers blocking at the
// session's end while the profile itself turns break blocking on. A profile without its own list shows no
// rows; choosing or removing applications gives it one. Everything edited goes to the editor's overrides.
class SessionAppBlockerView final : public QWidget
{
    Q_OBJECT

public:
    struct Services
    {
        ui::Animator& animator;
        const AppTheme& appTheme;
        // The latest reading of the installed applications; none while the first one runs.
        std::function<std::shared_ptr<const DesktopApplications>()> applications;
        QString ownIdentifier;
        // Why applications cannot be blocked on this desktop; empty when they can.
        std::function<QString()> unavailableReason;
    };

    enum class Phase { session, breakTime };

    SessionAppBlockerView(Services services, ProfileDetailViewParams params, QWidget* parent = nullptr);
    // Out of line, as is `chooser()`: the chooser's type is complete only there.
    ~SessionAppBlockerView() override;

    SettingCustomizableToggle* enableToggle(Phase phase) const;
    // None while the profile's own break blocking is off.
    SettingCustomizableToggle* alsoOnSessionEndToggle() const { return m_break.alsoOnSessionEnd; }
    // The rows shown for the phase's applications, with what they were built from.
    const QList<ApplicationBlockModel>& items(Phase phase) const;
    QList<SettingAnyItem*> rows(Phase phase) const;
    // The button that opens the chooser.
    SettingButton* selectButton(Phase phase) const;
    // The row saying why blocking cannot work here; none while it can.
    SettingAnyItem* unavailableRow() const { return m_unavailable; }
    // The chooser while it is open.
    ApplicationChooser* chooser() const;

    // Opens the chooser for the phase; what the user confirms is appended to the profile's own list.
    void selectApplications(Phase phase);

private:
    struct Group
    {
        QWidget* container = nullptr;
        SettingCustomizableToggle* enable = nullptr;
        SettingCustomizableToggle* alsoOnSessionEnd = nullptr;
        QList<ApplicationBlockModel> items;
        QList<SettingAnyItem*> rows;
        SettingButton* select = nullptr;
    };

    Group generateAppBlocker(Phase phase);
    QList<SettingAnyItem*> appBlockerItems(const QList<ApplicationBlockModel>& items,
                                           const std::function<void(const QString&)>& onRemoveItem);
    QStringList ownList(Phase phase) const;
    void writeList(Phase phase, const QStringList& list);
    // Builds the page again from the overrides and the installed applications.
    void refresh();

    Services m_services;
    ProfileDetailViewParams m_params;
    SettingAnyItem* m_unavailable = nullptr;
    QWidget* m_unavailableGroup = nullptr;
    Group m_session;
    Group m_break;
    QPointer<ApplicationChooser> m_chooser;
};

} // namespace kairu
