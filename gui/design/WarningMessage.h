#pragma once

#include "app/design/types/DisplayText.h"
#include "platform/color/NamedColor.h"

#include <QRectF>
#include <QWidget>
#include <optional>

namespace kairu {

// Where the parts of a warning go for `text` as the user reads it, `width` wide (none: as wide as the text
// wants on one line).
struct WarningMessageGeometry
{
    QSizeF size;
    QRectF box; // the yellow box, inside the 8-point margin
    QRectF symbol;
    QRectF text;
};
WarningMessageGeometry warningMessageGeometry(const QString& text, std::optional<qreal> width = std::nullopt);

// The desktop's yellow: #FFCC00 light, #FFD60A dark.
const ui::NamedColor& warningYellow();

// The warning banner of forms: a warning symbol and one bold line of small text in a box at most 320 points
// wide, filled with yellow at 0.2 and outlined in yellow. Symbol and text are darkened in the light
// appearance (brightness −0.4) and plain yellow in the dark one. It has no actions.
class WarningMessage final : public QWidget
{
    Q_OBJECT

public:
    static constexpr qreal outerMargin = 8;
    static constexpr qreal maxBoxWidth = 320;
    static constexpr qreal cornerRadius = 6;
    static constexpr qreal lineWidth = 2;
    static constexpr double fillOpacity = 0.2;
    static constexpr double lightBrightness = -0.4;
    static inline const QString symbolName = QStringLiteral("exclamationmark.octagon");

    explicit WarningMessage(DisplayText title, QWidget* parent = nullptr);

    const DisplayText& title() const { return m_title; }
    // The colour of the symbol and text as they look here.
    QColor foreground() const;

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DisplayText m_title;
};

} // namespace kairu
