#pragma once

#include "app/growth/types/ExperimentProvider.h"
#include "app/growth/types/RandomIndexSource.h"
#include "platform/defaults/Repository.h"

#include <QMap>
#include <memory>

namespace kairu {

class Instrumentable;
class UserDefaults;

// Assigns each experiment once per installation, keeps the assignment under "experimentDictionary" and
// reports it as "$experiment_started"; later requests get what is stored, whatever their strategy.
class ExperimentManager final : public ExperimentProvider
{
public:
    using Assignments = QMap<QString, QString>;
    inline static const QString storageKey = QStringLiteral("experimentDictionary");

    // Reads and writes nothing yet.
    ExperimentManager(std::shared_ptr<Repository<Assignments>> repository, Instrumentable& instr,
                      std::shared_ptr<RandomIndexSource> random = systemRandom());

    // The one repository of the assignments over the standard domain, made on first use; tests replace it.
    static std::shared_ptr<Repository<Assignments>> experimentRepository();
    static void setExperimentRepository(std::shared_ptr<Repository<Assignments>> repository);
    // A repository of the assignments over `defaults`, the empty map when nothing readable is stored; it
    // refuses to write over a stored dictionary that holds more than texts.
    static std::shared_ptr<Repository<Assignments>>
    experimentRepository(std::shared_ptr<UserDefaults> defaults);
    // The system's secure generator.
    static std::shared_ptr<RandomIndexSource> systemRandom();

    QString getVariant(const Experiment& experiment, const ExperimentValueStrategy& valueStrategy) override;

private:
    // Stores `variant` unless an assignment is stored by now; the one that holds.
    QString setInitialVariant(const Experiment& experiment, const QString& variant);

    std::shared_ptr<Repository<Assignments>> m_repository;
    Instrumentable& m_instr;
    std::shared_ptr<RandomIndexSource> m_random;
};

} // namespace kairu
