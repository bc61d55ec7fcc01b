#pragma once

#include <QDialog>
#include <functional>

namespace kairu {

// The window of one sheet: modal to the window it opens over, opened with open() (never a nested event loop)
// and sized to what it shows. Escape and Return are left to the sheet's content; a close by the window system
// asks the owner, who clears the sheet's field.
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

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    std::function<void()> m_onCloseRequest;
    QWidget* m_content = nullptr;
    bool m_dismissing = false;
};

} // namespace kairu
