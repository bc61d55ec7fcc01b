#pragma once

#include "app/preferences/SettingCustomizableParams.h"
#include "gui/preferences/SettingShell.h"

#include <functional>

class QVBoxLayout;

namespace kairu {

class AppTheme;
class CheckmarkToggleStyle;

namespace ui {
class Animator;
class Text;
} // namespace ui

// One overridable per-profile setting: on an ordinary profile a "Custom" check box decides whether the
// profile holds its own value (the control shows) or inherits one (the row only names the default, dimmed);
// on the default profile the control always shows. Everything shown is read from the parameters: the owner
// of the overrides schedules a sync of the row (`ui::scheduleSync`) when it changes them itself.
class SettingCustomizable : public SettingShell
{
    Q_OBJECT

public:
    static constexpr int spacing = 8;
    static constexpr qreal titleSize = 14;       // CONSTANT.FONT_SIZE.LG
    static constexpr qreal defaultTextSize = 11; // CONSTANT.FONT_SIZE.SM
    static constexpr int defaultTextMaxWidth = 320;
    static constexpr double inheritedOpacity = 0.6;

    // The parameters without their value type: what the row itself reads and writes.
    struct Shape
    {
        QString title;
        bool isDefaultSetting = false;
        std::function<bool()> isEnabled;
        std::function<void(bool)> setCustom;
        std::function<QString()> defaultValue;
    };

    template <typename T> static Shape shapeOf(const SettingCustomizableParams<T>& params)
    {
        return {params.title, params.isDefaultSetting, [params] { return params.isEnabled(); },
                [params](bool on) { params.setCustom(on); }, [params] { return params.defaultValue(); }};
    }

    // Takes ownership of `trailingView`, the control.
    template <typename T>
    SettingCustomizable(ui::Animator& animator, const AppTheme& appTheme,
                        const SettingCustomizableParams<T>& params, QWidget* trailingView,
                        QWidget* parent = nullptr)
        : SettingCustomizable(animator, appTheme, shapeOf(params), trailingView, parent)
    {
    }
    SettingCustomizable(ui::Animator& animator, const AppTheme& appTheme, Shape shape, QWidget* trailingView,
                        QWidget* parent = nullptr);

    bool isEnabled() const { return m_shape.isEnabled(); }
    // None on the default profile.
    CheckmarkToggleStyle* customCheckbox() const { return m_checkbox; }
    QWidget* trailingView() const { return m_trailingView; }
    ui::Text* titleText() const { return m_title; }
    // None on the default profile.
    ui::Text* defaultText() const { return m_defaultText; }
    // The title, the control and the default text: dimmed together while the profile inherits.
    QWidget* body() const { return m_body; }
    double bodyOpacity() const;

    // Shows the overrides as they are now, control included.
    void sync();

protected:
    // Shows the control's value again; the row has just been synced.
    virtual void syncControl() {}

private:
    Shape m_shape;
    CheckmarkToggleStyle* m_checkbox = nullptr;
    QWidget* m_body = nullptr;
    ui::Text* m_title = nullptr;
    QWidget* m_trailingView = nullptr;
    ui::Text* m_defaultText = nullptr;
};

} // namespace kairu
