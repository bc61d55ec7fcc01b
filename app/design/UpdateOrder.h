#pragma once

#include <QString>
#include <optional>

namespace kairu {

// A new order for the item with this id, as the sortable list reports it to the list's owner.
struct UpdateOrder
{
    QString id;
    std::optional<double> order;

    friend bool operator==(const UpdateOrder&, const UpdateOrder&) = default;
};

} // namespace kairu
