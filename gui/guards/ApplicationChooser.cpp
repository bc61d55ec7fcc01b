/*
 * A dialog that lists desktop entries, narrows them by typed text and emits the identifiers of the
 * selected rows through chosen(). What is shown and what is picked live on the list items
 * themselves: the filter deselects the rows it hides, each selection change updates the add
 * button, and confirm() collects what is still selected.
 */
#include "gui/guards/ApplicationChooser.h"

#include "app/model/Localization.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QIcon>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace kairu {

namespace {

// The visible text joins name and identifier with a line break, so the plain values are kept under
// roles of their own for matching and for the result.
constexpr int chooserIdRole = Qt::UserRole;
constexpr int chooserNameRole = Qt::UserRole + 1;

// An absolute path is loaded as a file, and any other value is looked up by name in the icon
// theme. An empty value gives a null icon.
QIcon chooserIconOf(const QString& icon)
{
    if (icon.isEmpty())
        return {};
    return QFileInfo(icon).isAbsolute() ? QIcon(icon) : QIcon::fromTheme(icon);
}

} // namespace

ApplicationChooser::ApplicationChooser(const QList<DesktopEntry>& entries, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ApplicationChooser"));
    setWindowTitle(localized(QStringLiteral("$select_application_to_block")));
    // The dialog deletes itself once closed, so it has to be created with `new`, and pointers to
    // it must not be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(440, 520);

    m_filter = new QLineEdit(this);
    m_filter->setPlaceholderText(localized(QStringLiteral("$search_applications")));
    m_filter->setClearButtonEnabled(true);

    m_list = new QListWidget(this);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setIconSize(QSize(24, 24));
    m_list->setUniformItemSizes(true);
    for (const DesktopEntry& entry : entries) {
        auto* item = new QListWidgetItem(chooserIconOf(entry.icon), entry.name + u'\n' + entry.id, m_list);
        item->setData(chooserIdRole, entry.id);
        item->setData(chooserNameRole, entry.name);
        item->setToolTip(entry.id);
    }

    auto* buttons = new QDialogButtonBox(this);
    m_add = buttons->addButton(localized(QStringLiteral("$add_applications")), QDialogButtonBox::AcceptRole);
    buttons->addButton(localized(QStringLiteral("$cancel")), QDialogButtonBox::RejectRole);
    // The selection signal fires on changes only, so the empty state at the start is set by hand.
    m_add->setEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_filter);
    layout->addWidget(m_list, 1);
    layout->addWidget(buttons);

    connect(m_filter, &QLineEdit::textChanged, this, &ApplicationChooser::applyFilter);
    connect(m_list, &QListWidget::itemSelectionChanged, this,
            [this] { m_add->setEnabled(!m_list->selectedItems().isEmpty()); });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { confirm(); });
    connect(buttons, &QDialogButtonBox::accepted, this, &ApplicationChooser::confirm);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    m_filter->setFocus();
}

QStringList ApplicationChooser::shownIdentifiers() const
{
    QStringList ids;
    for (int i = 0; i < m_list->count(); ++i)
        if (!m_list->item(i)->isHidden())
            ids.append(m_list->item(i)->data(chooserIdRole).toString());
    return ids;
}

void ApplicationChooser::applyFilter(const QString& text)
{
    // Outer spaces are dropped, so a filter of spaces alone shows every row. Typing " EDIT " keeps
    // a row named "Text Editor", and also one with "edit" only in its identifier.
    const QString needle = text.trimmed();
    for (int i = 0; i < m_list->count(); ++i) {
        QListWidgetItem* item = m_list->item(i);
        const bool shown = needle.isEmpty() ||
                           item->data(chooserNameRole).toString().contains(needle, Qt::CaseInsensitive) ||
                           item->data(chooserIdRole).toString().contains(needle, Qt::CaseInsensitive);
        item->setHidden(!shown);
        // A row filtered away is not added behind the user's back.
        if (!shown)
            item->setSelected(false);
    }
}

void ApplicationChooser::confirm()
{
    QStringList ids;
    // Walking the rows gives the identifiers in list order, whatever order they were clicked in.
    for (int i = 0; i < m_list->count(); ++i) {
        QListWidgetItem* item = m_list->item(i);
        if (item->isSelected() && !item->isHidden())
            ids.append(item->data(chooserIdRole).toString());
    }
    // A double-click gets here without the add button, so an empty selection has to be caught
    // again; the dialog then stays open.
    if (ids.isEmpty())
        return;
    // Emitted before accept() closes the dialog, so directly connected receivers have the
    // identifiers before it finishes.
    Q_EMIT chosen(ids);
    accept();
}

} // namespace kairu
