#pragma once

#include "app/preferences/SavePanelPresentable.h"

#include <QPointer>

class QWidget;

namespace kairu {

// The save dialog as a Qt file dialog over `window`, opened without a nested loop. Only a local file is
// answered.
class FileDialogSavePanel final : public SavePanelPresentable
{
public:
    // `window` is where the dialog opens over; none: on its own.
    explicit FileDialogSavePanel(std::function<QWidget*()> window = {});
    void present(const SavePanelRequest& request, Completion completion) override;

private:
    std::function<QWidget*()> m_window;
};

} // namespace kairu
