#pragma once

#include "gui/design/KSDisableVariant.h"

#include <QWidget>
#include <functional>
#include <optional>

namespace kairu {

class AppState;
class XButton;

namespace ui {
class Animator;
}

// A content that fills the widget, with the round close button over it, 24 points from the top and trailing
// edges.
class XCloseBar : public QWidget
{
    Q_OBJECT

public:
    static constexpr int inset = 24;

    XCloseBar(ui::Animator& animator, std::function<void()> onDismiss, QWidget* content,
              QWidget* parent = nullptr);

    XButton* closeButton() const { return m_close; }
    QWidget* content() const { return m_content; }

    // The content's, widened by the button's room, so a panel that sizes itself to the bar shows all of it.
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* m_content;
    XButton* m_close;
};

// Any content on the window background under a close button that Escape also runs, unless one of
// `disableKSWhen` holds (none given: while typing or while an overlay shows; an empty list: always).
class WrapWithXCloser : public XCloseBar
{
    Q_OBJECT

public:
    WrapWithXCloser(ui::Animator& animator, const AppState& appState,
                    std::optional<KSDisableList> disableKSWhen, std::function<void()> onDismiss,
                    QWidget* content, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace kairu
