#pragma once

#include <QRectF>
#include <QWidget>

namespace kairu {

class ActivityIndicator;
class Reachable;

namespace ui {
class Animator;
}

// Where the spinner goes in the indicator's frame: a small spinner's square, centred, drawn at 80 %.
struct SyncIndicatorGeometry
{
    static constexpr double scale = 0.8;

    QRectF spinner;
};
SyncIndicatorGeometry syncIndicatorGeometry(const QSizeF& box);

// The small spinner that shows a sync connection being opened. Hidden by opacity alone, so it keeps its
// place in every state; it takes no pointer input, so a click on it reaches what lies beneath.
class SyncIndicator : public QWidget
{
    Q_OBJECT

public:
    // `reachable` outlives the indicator.
    SyncIndicator(ui::Animator& animator, Reachable& reachable, QWidget* parent = nullptr);

    bool isRendered() const { return m_rendered; }
    ActivityIndicator* spinner() const { return m_spinner; }

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void follow();

    Reachable& m_reachable;
    ActivityIndicator* m_spinner;
    bool m_rendered = false;
};

} // namespace kairu
