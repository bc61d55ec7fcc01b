#pragma once

#include <QObject>
#include <functional>

class QWidget;

namespace kairu::ui {

// Tells when the pointer enters and leaves a widget (the toolkit's hover events), and that it left when the
// widget is hidden under it. Lives as long as the widget.
class Hover final : public QObject
{
    Q_OBJECT

public:
    Hover(QWidget* widget, std::function<void(bool hovered)> changed);

    bool isHovered() const { return m_hovered; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setHovered(bool hovered);

    std::function<void(bool)> m_changed;
    bool m_hovered = false;
};

// Pointer hover effects of other platforms; this desktop has none, so the widget stays as it is.
inline QWidget* maybeHoverEffect(QWidget* widget)
{
    return widget;
}

} // namespace kairu::ui
