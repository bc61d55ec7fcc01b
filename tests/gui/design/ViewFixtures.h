#pragma once

#include <QMessageBox>
#include <QString>
#include <QWidget>

namespace kairu::test {

// A window in the app's background colour with one view laid out `margin` points from its edges: views
// that show what lies behind them, or carry a layer of their own, are shot on it as they sit in a screen.
class Backdrop final : public QWidget
{
public:
    explicit Backdrop(QWidget* view, int margin = 12, int width = -1);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The two appearances as the rows of a data-driven test, in a column "appearance".
void addAppearanceRows();

// Shows `window` and waits until it has the keyboard.
bool showActive(QWidget& window);

// Screenshots of `view` in the light and then the dark appearance (written only when KAIRU_SCREENSHOT_DIR
// is set); the view is left in the dark one.
void saveScreenshots(QWidget& view, const QString& state);

// The first button of the alert box in `role`, if any.
QAbstractButton* alertButton(QMessageBox* box, QMessageBox::ButtonRole role);

} // namespace kairu::test
