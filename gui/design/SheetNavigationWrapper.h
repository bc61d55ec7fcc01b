#pragma once

#include <QWidget>
#include <functional>

namespace kairu {

class AppState;
class XButton;

namespace ui {
class Animator;
}

// The plain chrome of a sheet's content: the content across the full width (centred, its own height), the
// round close button 24 points in from the top trailing corner, and Escape; both call `onCloseClick`, which
// removes the sheet. Escape does nothing while a text input has focus or an overlay is shown. When the close
// button appears, the sheet's focus moves to its first control.
class SheetNavigationWrapper : public QWidget
{
    Q_OBJECT

public:
    static constexpr int closeButtonInset = 24;

    SheetNavigationWrapper(ui::Animator& animator, const AppState& appState,
                           std::function<void()> onCloseClick, QWidget* content, QWidget* parent = nullptr);

    XButton* closeButton() const { return m_closeButton; }
    QWidget* content() const { return m_content; }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return m_content->hasHeightForWidth(); }
    int heightForWidth(int width) const override { return m_content->heightForWidth(width); }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layoutChildren();

    QWidget* m_content;
    XButton* m_closeButton;
};

} // namespace kairu
