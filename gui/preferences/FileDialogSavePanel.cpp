#include "gui/preferences/FileDialogSavePanel.h"

#include <QFileDialog>
#include <QStandardPaths>
#include <QUrl>

namespace kairu {

FileDialogSavePanel::FileDialogSavePanel(std::function<QWidget*()> window) : m_window(std::move(window)) {}

void FileDialogSavePanel::present(const SavePanelRequest& request, Completion completion)
{
    auto* dialog = new QFileDialog(m_window ? m_window() : nullptr, request.title);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setLabelText(QFileDialog::Accept, request.prompt);
    dialog->setDirectory(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    dialog->selectFile(request.proposedName);
    // Answered once: a chosen local file, or nothing when the dialog ends any other way.
    auto answered = std::make_shared<bool>(false);
    QObject::connect(dialog, &QFileDialog::urlSelected, dialog, [completion, answered](const QUrl& url) {
        *answered = true;
        completion(url.isLocalFile() ? std::optional<QString>(url.toLocalFile()) : std::nullopt);
    });
    QObject::connect(dialog, &QDialog::finished, dialog, [completion, answered] {
        if (!*answered) {
            *answered = true;
            completion(std::nullopt);
        }
    });
    dialog->open();
}

} // namespace kairu
