#pragma once

#include <QWidget>
#include <map>

namespace kairu::ui {

// Everything a window shows above its content (modals, toasts, tips) lives in one host per top-level window:
// a child that covers the window, kept above the window's other children and sized with it. It holds layers
// ordered by z. A layer takes clicks where its shown children are (or everywhere, when told to); elsewhere a
// click goes down to the next layer that takes it, and finally to the window's content.
class OverlayHost final : public QWidget
{
    Q_OBJECT

public:
    // The layers the screens use: the presenting view, overlays above it, toasts above everything.
    static constexpr int presentingViewZ = 1;
    static constexpr int overlayZ = 2;
    static constexpr int toastZ = 1000;

    // The host of `widget`'s top-level window, made on first use.
    static OverlayHost* of(QWidget* widget);
    // The host of `widget`'s window if it has one.
    static OverlayHost* find(const QWidget* widget);
    // The z of the layer that holds `widget`; 0 for the window's own content.
    static int layerOf(const QWidget* widget);
    // Overlays shown in any window of the process.
    static int shownOverlaysInAllWindows();

    // The layer at `z`, made on first use. Put a widget into it by making it a child and showing it.
    QWidget* layer(int z);
    // A layer that takes all clicks (a modal backdrop) keeps everything under it from being clicked.
    void setTakesAllClicks(int z, bool takesAll);
    // Children shown in the overlay layer.
    int shownOverlayCount() const { return m_shownOverlays; }

Q_SIGNALS:
    void shownOverlayCountChanged(int count);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class Layer;
    explicit OverlayHost(QWidget* window);
    void watch(QObject* child);
    void refresh();

    std::map<int, Layer*> m_layers;
    int m_shownOverlays = 0;
};

} // namespace kairu::ui
