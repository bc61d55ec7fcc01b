#pragma once

#include <QString>
#include <QStringList>
#include <variant>

namespace kairu {

// Something an installation is assigned one variant of, once.
class Experiment
{
public:
    virtual ~Experiment() = default;
    // The key of the stored assignment and the "name" of its usage event.
    virtual QString name() const = 0;
    // What a random assignment picks from, in a fixed order; never empty.
    virtual QStringList variants() const = 0;
};

// What to assign when nothing is stored yet: exactly the given text, or one of the variants at random.
struct ExperimentValueStrategy
{
    struct DefaultValue
    {
        QString value;
        friend bool operator==(const DefaultValue&, const DefaultValue&) = default;
    };
    struct RandomizedValue
    {
        friend bool operator==(const RandomizedValue&, const RandomizedValue&) = default;
    };

    static ExperimentValueStrategy defaultValue(QString value) { return {DefaultValue{std::move(value)}}; }
    static ExperimentValueStrategy randomizedValue() { return {RandomizedValue{}}; }

    std::variant<DefaultValue, RandomizedValue> kind;
    friend bool operator==(const ExperimentValueStrategy&, const ExperimentValueStrategy&) = default;
};

} // namespace kairu
