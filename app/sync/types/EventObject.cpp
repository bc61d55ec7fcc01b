/*
 * Names the change an event holds by visiting its variant: type() gives the change and objectId()
 * the kind of object. Unknown metadata returns its own stored strings for both.
 */
#include "app/sync/types/EventObject.h"

namespace kairu {

namespace {

template <class... F> struct Overloaded : F...
{
    using F::operator()...;
};
template <class... F> Overloaded(F...) -> Overloaded<F...>;

} // namespace

QString EventObject::type() const
{
    // The generic lambda takes the alternatives that the two exact overloads do not; session
    // status needs its own because its text comes from stringifiedType().
    return std::visit(Overloaded{[](const SessionStatusType& status) { return status.stringifiedType(); },
                                 [](const UnknownMetadata& unknown) { return unknown.type; },
                                 [](const auto& change) { return change.type(); }},
                      m_value);
}

QString EventObject::objectId() const
{
    // There is no generic lambda here, so a new alternative does not compile until it is given a
    // kind.
    return std::visit(Overloaded{[](const SessionType&) { return QStringLiteral("SESSION"); },
                                 [](const ProjectType&) { return QStringLiteral("PROJECT"); },
                                 [](const SessionStatusType&) { return QStringLiteral("SESSION_STATUS"); },
                                 [](const ProfileType&) { return QStringLiteral("PROFILE"); },
                                 [](const SettingType&) { return QStringLiteral("SETTING"); },
                                 [](const UnknownMetadata& unknown) { return unknown.objectId; }},
                      m_value);
}

} // namespace kairu
