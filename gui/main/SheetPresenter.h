#pragma once

#include "app/main/SheetRendering.h"
#include "gui/main/SheetEnvironment.h"

#include <QObject>
#include <QPointer>
#include <optional>

class QWidget;

namespace kairu {

class SheetDialog;
class SheetRenderer;

// Presents the app state's `sheet` over a window and `nestedSheet` over that sheet, each as a SheetDialog
// showing a SheetRenderer; follows both fields. A request with a new id replaces the content in the same
// window; clearing a field takes its window away. The nested sheet shows only while the outer one does.
class SheetPresenter final : public QObject
{
    Q_OBJECT

public:
    // Lives as long as `presenting` (its parent); the environment outlives it.
    SheetPresenter(const SheetEnvironment& environment, QWidget* presenting);
    ~SheetPresenter() override;

    SheetDialog* sheetWindow() const { return m_sheet; }
    SheetDialog* nestedSheetWindow() const { return m_nested; }
    SheetRenderer* renderer(SheetSlot slot) const;

private:
    void follow(SheetSlot slot);
    void present(SheetSlot slot, const std::optional<SheetType>& type);

    SheetEnvironment m_environment;
    QPointer<QWidget> m_presenting;
    QPointer<SheetDialog> m_sheet;
    QPointer<SheetDialog> m_nested;
};

// The presenter of the app state's sheets over `presenting`: what the root view attaches.
SheetPresenter* attachSheets(const SheetEnvironment& environment, QWidget* presenting);

} // namespace kairu
