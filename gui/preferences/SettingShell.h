#pragma once

#include "platform/color/NamedColor.h"

#include <QWidget>

class QVBoxLayout;

namespace kairu {

// Where a shell paints its fill: the content with the 8-point margin round it, as wide as the shell and
// centred in its height (a row frame never stretches its content, so a short content gets a shorter fill).
QRectF settingShellFill(const QRectF& shell, const QRectF& content);

// The block every settings row sits in: the content 8 points in from every edge on a fill with 6-point
// corners, exactly one row (40 points) high, or at least one row and as tall as the content needs. A click
// anywhere on it, transparent parts included, goes on to whoever made the row clickable.
class SettingShell : public QWidget
{
    Q_OBJECT

public:
    static constexpr int itemPadding = 8;
    static constexpr int itemHeight = 40;

    // Takes ownership of `content`; without it, a subclass sets its own.
    explicit SettingShell(ui::NamedColor backgroundColor = ui::NamedColor::fixed(Qt::transparent),
                          bool flexibleHeight = false, QWidget* content = nullptr, QWidget* parent = nullptr);

    QWidget* shellContent() const { return m_content; }
    bool flexibleHeight() const { return m_flexibleHeight; }
    const ui::NamedColor& backgroundColor() const { return m_backgroundColor; }
    // The filled, clickable area in the shell's coordinates.
    QRectF fillRect() const;

protected:
    void setShellContent(QWidget* content);
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    void centreContent();

    ui::NamedColor m_backgroundColor;
    bool m_flexibleHeight;
    QVBoxLayout* m_layout;
    QWidget* m_content = nullptr;
};

} // namespace kairu
