#pragma once

#include "platform/ui/TextStyle.h"

#include <QList>
#include <QWidget>
#include <memory>
#include <optional>
#include <utility>

namespace kairu::ui {

class TextLayout;

// One text painted in one style. Its size comes from the pure measuring of TextLayout; it wraps to the width
// it is given and, unless fixed-size vertically, truncates to the height.
class Text : public QWidget
{
    Q_OBJECT

public:
    explicit Text(const QString& text = {}, const TextStyle& style = {}, QWidget* parent = nullptr);
    ~Text() override;

    const QString& text() const { return m_text; }
    void setText(const QString& text);
    const TextStyle& textStyle() const { return m_style; }
    void setTextStyle(const TextStyle& style);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void changed();
    // The longest word alone on a line, one line high.
    QSize narrowest() const;

    QString m_text;
    TextStyle m_style;
    bool m_geometryQueued = false;
    // Layouts ask the same few widths again and again on every pass (a row asks its minimum and its
    // preferred width in turn); measuring lays the text out each time, decoding a colour emoji anew.
    mutable QList<std::pair<int, int>> m_heightForWidth;
    mutable std::optional<QSize> m_sizeHint;
    mutable std::optional<QSize> m_narrowest;
    // The lines as last painted, for as long as the text, its style and its size stay: shaping again on every
    // frame costs more than the drawing (a colour emoji is decoded anew each time).
    std::shared_ptr<const TextLayout> m_paintLayout;
    QSize m_paintLayoutSize;
};

} // namespace kairu::ui
