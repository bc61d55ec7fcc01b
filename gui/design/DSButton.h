#pragma once

#include "gui/design/Actionable.h"
#include "gui/design/DSButtonLook.h"

#include <QString>
#include <optional>

namespace kairu {

class ActivityIndicator;
class AppTheme;

// The large capsule button of the design system: 36 points high, as wide as it is offered up to 180 (240
// extended) but never narrower than its caption, an upper-case bold caption or, while loading, a small white
// spinner. Clicks while loading or disabled are dropped; a disabled button is drawn at 60 % and still
// darkens under the pointer.
class DSButton : public Actionable
{
    Q_OBJECT

public:
    static constexpr qreal labelPadding = 12; // left and right of the caption or spinner
    // The outline width of the secondary presets.
    static constexpr qreal buttonBorderSize = 2;

    struct Props
    {
        QString text{};                   // a localisation key, looked up once
        std::optional<QString> rawText{}; // shown instead of the key's text, never looked up
        ButtonType type = ButtonType::main;
        bool isLoading = false;
        bool isDisabled = false;
        std::function<void()> action{};
        bool extended = true;
        bool isWhite = false;
        bool isSecondaryWhite = false;
        bool renderShadow = false;
        std::optional<ui::NamedColor> customBackground{};
        std::optional<ui::NamedColor> textColor{};
    };

    // `theme` gives the accent colour of main buttons and outlives the button.
    DSButton(ui::Animator& animator, const AppTheme& theme, Props props, QWidget* parent = nullptr);

    // The caption as chosen when the button was made, before it is upper-cased for showing.
    const QString& caption() const { return m_caption; }
    bool isLoading() const { return m_props.isLoading; }
    void setIsLoading(bool loading);
    bool isDisabled() const { return m_props.isDisabled; }
    void setIsDisabled(bool disabled);
    DSButtonLook look() const;
    // The width of the caption or spinner, without the padding.
    qreal labelWidth() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    // An outline centred on the capsule's edge, over the background: the secondary presets'.
    void setOutline(std::optional<BorderStroke> outline);

    void paintContent(QPainter& painter) override;
    QMarginsF underlayOutset() const override;
    void paintUnderlay(QPainter& painter) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void handleAction();
    void restyle();
    DSButtonFlags flags() const;
    void paintLabel(QPainter& painter, const QRectF& box, const QColor& color) const;

    const AppTheme& m_theme;
    Props m_props;
    QString m_caption;
    std::optional<BorderStroke> m_outline;
    ActivityIndicator* m_spinner;
};

qreal dsButtonMaxWidth(bool extended);
// The width a button takes when offered `offered` points: all of it up to its maximum, and never less than
// its label with the padding.
qreal dsButtonWidth(qreal offered, qreal labelWidth, bool extended);
// The caption a button shows: `rawText` as it is, else the key's text.
QString dsButtonCaption(const QString& key, const std::optional<QString>& rawText);

} // namespace kairu
