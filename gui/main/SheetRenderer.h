#pragma once

#include "app/main/SheetRendering.h"
#include "app/main/types/SheetType.h"
#include "gui/main/SheetEnvironment.h"

#include <QWidget>

namespace kairu {

class XButton;

// What a sheet shows for one request: the content for its case on the card colour, and for the cases that
// have them the round close button 24 points in from the top trailing corner and Escape (off while a text
// input has focus or an overlay is shown; the quick settings close on Escape without the button). Every close
// path ends in `AppState::dismissSheet()`. Its size hint is the sheet's size.
class SheetRenderer : public QWidget
{
    Q_OBJECT

public:
    static constexpr int closeButtonInset = 24;

    // `slot` is where the request is shown; a modal written into a sheet's binding replaces only that slot.
    SheetRenderer(const SheetEnvironment& environment, SheetType type, SheetSlot slot,
                  QWidget* parent = nullptr);

    const SheetType& type() const { return m_type; }
    QWidget* sheetItem() const { return m_content; }
    XButton* closeButton() const { return m_closeButton; }
    QWidget* escapeButton() const { return m_escape; }

    void dismissSheet();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildItem();

    SheetEnvironment m_environment;
    SheetType m_type;
    SheetSlot m_slot;
    QWidget* m_content = nullptr;
    XButton* m_closeButton = nullptr;
    QWidget* m_escape = nullptr;
};

} // namespace kairu
