#pragma once

#include "app/preferences/ProfileDetailViewParams.h"

#include <QList>
#include <QWidget>

namespace kairu {

class AppTheme;
class Scheduler;
class SettingCustomizable;
class SettingCustomizablePicker;
class SettingCustomizableToggle;
class SettingGroup;
class TextArea;
class WebsiteBlocker;

namespace ui {
class Animator;
class Text;
} // namespace ui

// The profile editor's website-blocker page: per phase (focus session, break) whether the blocker runs, the
// kind of list and the list itself, one site per line, stored as typed. Each phase keeps both of its lists:
// the kind only chooses which one is shown. The break group offers blocking at the session's end while the
// profile itself turns break blocking on. Everything edited goes to the editor's working overrides.
class SettingWebBlockerView final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int textAreaMinWidth = 300;
    static constexpr int textAreaMinHeight = 200;
    static constexpr int textAreaMaxHeight = 300;

    struct Services
    {
        ui::Animator& animator;
        const AppTheme& appTheme;
        Scheduler& scheduler;
        // Tells how blocking works on this desktop, or why not; no line without one.
        WebsiteBlocker* blocker = nullptr;
    };

    SettingWebBlockerView(Services services, ProfileDetailViewParams params, QWidget* parent = nullptr);

    enum class Phase { session, breakTime };
    SettingCustomizableToggle* enableToggle(Phase phase) const;
    // None while the profile's own break blocking is off.
    SettingCustomizableToggle* alsoOnSessionEndToggle() const { return m_break.alsoOnSessionEnd; }
    SettingCustomizablePicker* typePicker(Phase phase) const;
    TextArea* textArea(Phase phase) const;
    // How blocking works here; none without a blocker.
    ui::Text* statusLine() const { return m_statusLine; }

private:
    struct Group
    {
        SettingGroup* group = nullptr;
        SettingCustomizableToggle* enable = nullptr;
        SettingCustomizableToggle* alsoOnSessionEnd = nullptr; // the break group's, while offered
        SettingCustomizablePicker* type = nullptr;
        SettingGroup* listGroup = nullptr;
        TextArea* text = nullptr;
        // The list shown, so a new one is built only when the effective kind changes.
        bool showsAllowList = false;
    };

    Group generateWebBlocker(Phase phase);
    TextArea* makeTextArea(Phase phase, bool allowList);
    // Follows a change of the overrides: the rows read them again, the break group's extra row comes or
    // goes, and a phase whose effective kind changed shows its other list.
    void refresh();
    bool ownBreakBlocking() const;
    bool effectiveAllowList(Phase phase) const;

    Services m_services;
    ProfileDetailViewParams m_params;
    Group m_session;
    Group m_break;
    ui::Text* m_statusLine = nullptr;
};

} // namespace kairu
