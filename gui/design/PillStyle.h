#pragma once

#include "gui/design/ContentWrapper.h"

#include <QRectF>
#include <QSizeF>

namespace kairu {

// Where a pill goes in a `box` around content of `content` size.
struct PillGeometry
{
    QRectF frame;   // as wide as the box but at most 320 points, as high as the pill; centred
    QRectF pill;    // the white rounded fill: the padded content, centred in the frame
    QRectF content; // 12 points in from the pill's leading edge, 8 from its top
};
PillGeometry pillGeometry(const QSizeF& box, const QSizeF& content, bool isActive);

// The answer pills of the onboarding survey: the content padded 8 points vertically and 12 horizontally,
// 32 points more on the trailing side while active (room for a mark the caller lays over it), on a white
// fill with 16-point corners, centred in a frame at most 320 points wide.
class PillStyle : public ContentWrapper
{
    Q_OBJECT

public:
    static constexpr qreal verticalPadding = 8;
    static constexpr qreal horizontalPadding = 12;
    static constexpr qreal activeTrailingPadding = 32;
    static constexpr qreal cornerRadius = 16;
    static constexpr qreal maxWidth = 320;

    PillStyle(QWidget* content, bool isActive, QWidget* parent = nullptr);

    bool isActive() const { return m_active; }
    void setActive(bool active);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return content()->hasHeightForWidth(); }
    int heightForWidth(int width) const override;

protected:
    QRectF contentRect(const QSizeF& size) const override;
    void paintEvent(QPaintEvent* event) override;

private:
    PillGeometry layoutIn(const QSizeF& box) const;
    qreal horizontalInset() const;

    bool m_active;
};

// Styles `content` as a pill; the pill takes ownership of it.
PillStyle* pillStyle(QWidget* content, bool isActive);

} // namespace kairu
