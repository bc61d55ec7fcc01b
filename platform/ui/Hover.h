#pragma once

#include <QObject>
#include <QPointF>
#include <functional>

class QWidget;

namespace kairu::ui {

// Tells when the pointer enters and leaves a widget (the toolkit's hover events), and that it left when the
// widget is hidden under it. Lives as long as the widget. A widget made under the pointer starts hovered, so
// the pointer leaving it is told. A hit test narrows the widget to a shape inside it: moving across the
// shape's edge enters or leaves. A widget being destroyed tells nothing: the toolkit tells it it was left
// once its own class's part is gone, which whoever listens may belong to.
class Hover final : public QObject
{
    Q_OBJECT

public:
    Hover(QWidget* widget, std::function<void(bool hovered)> changed, bool hovered = false);

    bool isHovered() const { return m_hovered; }
    // The shape that counts, in the widget's coordinates; the whole widget while unset.
    void setHitTest(std::function<bool(const QPointF&)> contains);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setHovered(bool hovered);

    std::function<void(bool)> m_changed;
    std::function<bool(const QPointF&)> m_contains;
    const QMetaObject* m_type; // the widget's class when it was made
    bool m_hovered = false;
};

// Pointer hover effects of other platforms; this desktop has none, so the widget stays as it is.
inline QWidget* maybeHoverEffect(QWidget* widget)
{
    return widget;
}

} // namespace kairu::ui
