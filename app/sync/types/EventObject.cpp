#include "app/sync/types/EventObject.h"

namespace kairu {

namespace {

template <class... F> struct Overloaded : F...
{
    using F::operator()...;
};
template <class... F> Overloaded(F...) -> Overloaded<F...>;

} // namespace

QString SessionType::type() const
{
    return std::visit(Overloaded{[](const AddSession&) { return QStringLiteral("ADD_SESSION"); },
                                 [](const EditSession&) { return QStringLiteral("EDIT_SESSION"); },
                                 [](const DeleteSession&) { return QStringLiteral("DELETE_SESSION"); }},
                      m_value);
}

QString ProjectType::type() const
{
    return std::visit(Overloaded{[](const AddProject&) { return QStringLiteral("ADD_PROJECT"); }}, m_value);
}

QString EventObject::type() const
{
    return std::visit(Overloaded{[](const SessionStatusEvent& status) { return status.type; },
                                 [](const auto& payload) { return payload.type(); }},
                      m_value);
}

QString EventObject::objectId() const
{
    return std::visit(Overloaded{[](const SessionType&) { return QStringLiteral("SESSION"); },
                                 [](const ProjectType&) { return QStringLiteral("PROJECT"); },
                                 [](const SessionStatusEvent&) { return QStringLiteral("SESSION_STATUS"); }},
                      m_value);
}

} // namespace kairu
