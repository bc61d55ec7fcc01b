#pragma once

#include <QString>

namespace kairu {

// The few questions the category editor asks itself, instead of the app-wide alerts.
class EditAlertType
{
public:
    enum class Kind { confirmDelete, showErrorDeleteNoCategory };

    // Before deleting: `total` is how many stored sessions go with the category.
    static EditAlertType confirmDelete(int total) { return EditAlertType(Kind::confirmDelete, total); }
    // The default category cannot be archived.
    static EditAlertType showErrorDeleteNoCategory()
    {
        return EditAlertType(Kind::showErrorDeleteNoCategory, 0);
    }

    Kind kind() const { return m_kind; }
    int total() const { return m_total; }
    // The case name, with the total appended for a deletion ("confirmDelete3").
    QString id() const;

    friend bool operator==(const EditAlertType&, const EditAlertType&) = default;

private:
    EditAlertType(Kind kind, int total) : m_kind(kind), m_total(total) {}

    Kind m_kind;
    int m_total;
};

} // namespace kairu
