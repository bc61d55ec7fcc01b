#pragma once

#include "gui/design/Actionable.h"

#include <QString>

namespace kairu {

// A square outlined toolbar button `BUTTON_HEIGHT` across showing one symbol; the white variant serves on
// coloured backgrounds. A symbol the table lacks leaves the square empty.
class AnalyticsIconButton : public Actionable
{
    Q_OBJECT

public:
    struct Variant
    {
        enum Kind { Custom, ChevronLeft, ChevronRight, ChevronDown, X, Menu, Share, Slider };

        Variant(Kind kind) : kind(kind) {} // NOLINT: a kind is a variant
        static Variant custom(const QString& systemImage);

        // The symbol's name: the custom one as given.
        QString systemImage() const;

        Kind kind = Custom;
        QString customName;

        friend bool operator==(const Variant&, const Variant&) = default;
    };

    struct Props
    {
        Variant variant = Variant::Custom;
        bool isWhite = false;
        std::function<void()> action{};
    };

    struct Colors
    {
        ui::NamedColor symbol;
        ui::NamedColor background;
        BorderStroke outline;
        friend bool operator==(const Colors&, const Colors&) = default;
    };
    static Colors colors(bool isWhite);
    // The outlined square of these toolbar buttons.
    static BackgroundShapeParams squareBackground(bool isWhite);

    AnalyticsIconButton(ui::Animator& animator, Props props, QWidget* parent = nullptr);

    const Props& props() const { return m_props; }
    void setVariant(const Variant& variant);

    QSize sizeHint() const override;

protected:
    void paintContent(QPainter& painter) override;

private:
    Props m_props;
};

} // namespace kairu
