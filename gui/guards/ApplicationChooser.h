#pragma once

#include "platform/desktopapps/DesktopEntry.h"

#include <QDialog>
#include <QList>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace kairu {

// Picks installed applications to block: the visible desktop entries with icon, name and id, several at a
// time, narrowed by what is typed (name or id, case ignored). Opened with `open()`, so the rest of the app
// keeps working; `chosen` carries the picked ids in list order when the user confirms.
class ApplicationChooser final : public QDialog
{
    Q_OBJECT

public:
    ApplicationChooser(const QList<DesktopEntry>& entries, QWidget* parent = nullptr);

    QLineEdit* filterField() const { return m_filter; }
    QListWidget* list() const { return m_list; }
    QPushButton* addButton() const { return m_add; }
    // The ids of the rows shown now, in order.
    QStringList shownIdentifiers() const;

Q_SIGNALS:
    void chosen(const QStringList& bundleIdentifiers);

private:
    void applyFilter(const QString& text);
    void confirm();

    QLineEdit* m_filter = nullptr;
    QListWidget* m_list = nullptr;
    QPushButton* m_add = nullptr;
};

} // namespace kairu
