#pragma once

#include <QUrl>
#include <QWidget>

namespace kairu {

class AppState;
class XButton;

namespace ui {
class Animator;
class Text;
} // namespace ui

// The invitation to the phone edition: the code of its address to scan, a bold title and a line under it in a
// 240 × 240 card, and the close button at the top right, which clears and so stores `showiOSDownloadPopup`.
// The main window leaves the card out while the build names no address.
class ShowiOSDownloadView : public QWidget
{
    Q_OBJECT

public:
    static constexpr int side = 240;
    static constexpr int padding = 32;
    static constexpr int codeSide = 120;
    static constexpr int spacing = 20;
    static constexpr int textSpacing = 4;
    static constexpr qreal closeRadius = 24;
    static constexpr int closePadding = 12;
    static constexpr qreal shadowRadius = 12;
    static constexpr double shadowOpacity = 0.2;

    // The animator and the app state outlive the card. `address` is what the code encodes.
    ShowiOSDownloadView(ui::Animator& animator, AppState& appState, const QUrl& address,
                        QWidget* parent = nullptr);

    QWidget* code() const { return m_code; }
    ui::Text* title() const { return m_title; }
    ui::Text* subtitle() const { return m_subtitle; }
    XButton* closeButton() const { return m_close; }

    QSize sizeHint() const override { return {side, side}; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* m_code;
    QWidget* m_backing;
    ui::Text* m_title;
    ui::Text* m_subtitle;
    XButton* m_close;
};

} // namespace kairu
