#pragma once

#include "app/growth/types/Experiment.h"
#include "platform/codable/EnumText.h"

#include <optional>

namespace kairu {

enum class TimerOnlyUserToCustomSettingsOctober2024Variant { TimerOnly, Default, FullGuidance };
KAIRU_ENUM_TEXT(TimerOnlyUserToCustomSettingsOctober2024Variant,
                {TimerOnlyUserToCustomSettingsOctober2024Variant::TimerOnly, "TimerOnly"},
                {TimerOnlyUserToCustomSettingsOctober2024Variant::Default, "Default"},
                {TimerOnlyUserToCustomSettingsOctober2024Variant::FullGuidance, "FullGuidance"})

enum class ExperimentNameCase { TimerOnlyUserToCustomSettingsOctober2024 };
KAIRU_ENUM_TEXT(ExperimentNameCase, {ExperimentNameCase::TimerOnlyUserToCustomSettingsOctober2024,
                                     "TimerOnlyUserToCustomSettingsOctober2024"})

// The catalogue of experiments. Nothing branches on one yet; they stand ready for callers.
class ExperimentName final : public Experiment
{
public:
    using Case = ExperimentNameCase;
    using TimerOnlyUserToCustomSettingsOctober2024Variant =
        kairu::TimerOnlyUserToCustomSettingsOctober2024Variant;

    ExperimentName(Case value) : m_value(value) {} // NOLINT(google-explicit-constructor): a case is a name
    // Only an exact name.
    static std::optional<ExperimentName> fromRawValue(QStringView rawValue);

    Case value() const { return m_value; }
    QString name() const override;
    // The names of the experiment's own variant cases, in declaration order.
    QStringList variants() const override;

    friend bool operator==(const ExperimentName& a, const ExperimentName& b)
    {
        return a.m_value == b.m_value;
    }

private:
    Case m_value;
};

inline size_t qHash(const ExperimentName& name, size_t seed = 0)
{
    return ::qHash(int(name.value()), seed);
}

} // namespace kairu
