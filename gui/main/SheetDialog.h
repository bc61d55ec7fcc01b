#pragma once

#include <QDialog>
#include <QPointer>
#include <functional>

class QScrollArea;

namespace kairu {

// The window of one sheet: modal to the window it opens over, opened with open() (never a nested event loop)
// and sized to what it shows, but never larger than that window: it stays inside it, centred, and a content
// taller than the room scrolls. Escape and Return are left to the sheet's content; a close by the window
// system asks the owner, who clears the sheet's field.
class SheetDialog final : public QDialog
{
    Q_OBJECT

public:
    SheetDialog(QWidget* over, std::function<void()> onCloseRequest);

    // Shows `content` (owned from now on) in place of what the sheet showed, at the content's size.
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }

    // Takes the window away without asking anyone: its field is already clear.
    void dismiss();

    // Where a sheet wanting `wanted` goes over an owner window at `owner` (both in screen coordinates,
    // without window frames): its size bounded by the owner's, centred on it.
    static QRect placement(QSize wanted, const QRect& owner);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fit();

    QPointer<QWidget> m_owner;
    std::function<void()> m_onCloseRequest;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_content = nullptr;
    bool m_dismissing = false;
};

} // namespace kairu
