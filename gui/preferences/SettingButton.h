#pragma once

#include "app/design/types/DisplayText.h"
#include "gui/design/Actionable.h"

namespace kairu {

class ActivityIndicator;
class AppTheme;

// The full-width action button of a settings page: 36 points high, a white upper-case title on the theme's
// colour (primary) or on grey (secondary), darkening under the pointer. While loading it shows a small white
// spinner in place of the title, keeps its background and hover, and ignores presses.
class SettingButton : public Actionable
{
    Q_OBJECT

public:
    enum class Variant { Primary, Secondary };

    static constexpr int buttonHeight = 36; // CONSTANT.BUTTON.HEIGHT
    static constexpr int padding = 8;
    static constexpr qreal cornerRadius = 6;

    // `theme` gives the primary colour and outlives the button.
    SettingButton(ui::Animator& animator, const AppTheme& theme, const DisplayText& title,
                  Variant variant = Variant::Primary, bool isLoading = false,
                  std::function<void()> onPress = {}, QWidget* parent = nullptr);

    const DisplayText& title() const { return m_title; }
    Variant buttonVariant() const { return m_variant; }
    bool isLoading() const { return m_isLoading; }
    // The caller's state; the button never changes it itself.
    void setIsLoading(bool loading);
    // Every press comes here: it reaches `onPress` unless the button is loading.
    void handleOnPress();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintContent(QPainter& painter) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void restyle();

    const AppTheme& m_theme;
    DisplayText m_title;
    Variant m_variant;
    bool m_isLoading;
    std::function<void()> m_onPress;
    ActivityIndicator* m_spinner;
};

} // namespace kairu
