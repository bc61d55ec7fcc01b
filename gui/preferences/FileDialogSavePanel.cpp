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
    // Read when the dialog closes: the toolkit's own dialog and a native one report the choice differently,
    // but both leave it in the selection.
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, completion](int result) {
        const QList<QUrl> chosen = dialog->selectedUrls();
        if (result != QDialog::Accepted)
            completion(std::optional<QString>());
        else if (chosen.size() != 1)
            completion(chosenSaveLocation(QUrl()));
        else
            completion(chosenSaveLocation(chosen.first()));
    });
    dialog->open();
}

} // namespace kairu
