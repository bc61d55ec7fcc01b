/*
 * Lays a view out on the app's background colour and gives view tests shared helpers for
 * appearance rows, keyboard focus, screenshots and finding alert buttons.
 */
#include "ViewFixtures.h"

#include "app/design/Palette.h"
#include "platform/ui/Theme.h"
#include "viewtest/ViewTest.h"

#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

namespace kairu::test {

Backdrop::Backdrop(QWidget* view, int margin, int width)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(margin, margin, margin, margin);
    // The layout makes the view a child of the backdrop, which therefore deletes it.
    column->addWidget(view);
    if (width > 0)
        setFixedWidth(width);
    // With no width given, the window takes the view's size hint plus the margins on each side.
    adjustSize();
}

void Backdrop::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), ui::color(DSBackground(), this));
}

void addAppearanceRows()
{
    QTest::addColumn<ui::Appearance>("appearance");
    QTest::newRow("light") << ui::Appearance::light;
    QTest::newRow("dark") << ui::Appearance::dark;
}

bool showActive(QWidget& window)
{
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

void saveScreenshots(QWidget& view, const QString& state)
{
    for (const ui::Appearance appearance : {ui::Appearance::light, ui::Appearance::dark}) {
        // The grab comes first because it puts the view in the appearance that the screenshot is
        // then taken in.
        grabView(view, appearance);
        saveScreenshot(view, state);
    }
}

QAbstractButton* alertButton(QMessageBox* box, QMessageBox::ButtonRole role)
{
    for (QAbstractButton* button : box->buttons())
        if (box->buttonRole(button) == role)
            return button;
    return nullptr;
}

} // namespace kairu::test
