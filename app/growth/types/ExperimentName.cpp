/*
 * Maps an experiment case to its name and its variants' names, both taken from the enum texts.
 */
#include "app/growth/types/ExperimentName.h"

namespace kairu {

namespace {

template <TextEnum E> QStringList caseNames()
{
    QStringList names;
    for (E value : enumAllCases<E>())
        names << toString(value);
    return names;
}

} // namespace

std::optional<ExperimentName> ExperimentName::fromRawValue(QStringView rawValue)
{
    if (const auto value = ExperimentNameCaseFromString(rawValue))
        return ExperimentName(*value);
    return std::nullopt;
}

QString ExperimentName::name() const
{
    return toString(m_value);
}

QStringList ExperimentName::variants() const
{
    // Without a default label, compilers can warn when a new case lacks variants; the empty list
    // covers values outside the enum.
    switch (m_value) {
    case Case::TimerOnlyUserToCustomSettingsOctober2024:
        return caseNames<TimerOnlyUserToCustomSettingsOctober2024Variant>();
    }
    return {};
}

} // namespace kairu
