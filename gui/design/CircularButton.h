#pragma once

#include "gui/design/Actionable.h"
#include "platform/color/NamedColor.h"

#include <QString>
#include <variant>

namespace kairu {

// The one round button: a disc that shows a short text, a template image of the asset catalogue or a
// symbol, darkens under the pointer and shrinks slightly while pressed. `radius` is the disc's full width
// and height: 40 gives a 40-point disc.
class CircularButton : public Actionable
{
    Q_OBJECT

public:
    static constexpr qreal textFraction = 0.35;
    static constexpr qreal imageFraction = 0.5;
    static constexpr qreal defaultSymbolFraction = 0.35;
    // The play triangle looks centred only when moved this far right.
    static constexpr qreal playGlyphOffset = 2;

    // Shown as typed, never looked up.
    struct Text
    {
        QString text;
        ui::NamedColor color;
        friend bool operator==(const Text&, const Text&) = default;
    };
    struct ImageName
    {
        QString name;
        ui::NamedColor tint;
        friend bool operator==(const ImageName&, const ImageName&) = default;
    };
    struct SystemImage
    {
        QString name;
        ui::NamedColor tint;
        qreal fraction = defaultSymbolFraction; // the symbol's size as a fraction of `radius`
        friend bool operator==(const SystemImage&, const SystemImage&) = default;
    };
    using Variant = std::variant<Text, ImageName, SystemImage>;

    struct Payload
    {
        Variant variant{};
        ui::NamedColor color{};
        qreal radius = 0;
        std::function<void()> action{};
    };

    CircularButton(ui::Animator& animator, Payload payload, QWidget* parent = nullptr);

    const Payload& payload() const { return m_payload; }
    QSize sizeHint() const override;

protected:
    void paintContent(QPainter& painter) override;

private:
    Payload m_payload;
};

// Where the glyph of a disc `radius` across goes, and how large it is drawn.
struct CircularGlyphGeometry
{
    QRectF disc;
    QRectF glyphBox;    // the image or symbol's square; the text's measured box
    qreal fontSize = 0; // the text's, or the symbol's as if it stood in text of that size
};
CircularGlyphGeometry circularGlyphGeometry(const CircularButton::Variant& variant, qreal radius);

} // namespace kairu
