#include "app/growth/ExperimentManager.h"

#include "app/growth/types/Instrumentable.h"
#include "platform/defaults/Replaceable.h"
#include "platform/defaults/UserDefaultsRepository.h"

#include <QDebug>
#include <QRandomGenerator>

namespace kairu {

namespace {

class SystemRandomIndexSource final : public RandomIndexSource
{
public:
    int index(int count) override { return int(QRandomGenerator::system()->bounded(quint32(count))); }
};

Replaceable<Repository<ExperimentManager::Assignments>>& repositoryHolder()
{
    static Replaceable<Repository<ExperimentManager::Assignments>> holder(
        [] { return ExperimentManager::experimentRepository(UserDefaults::standard()); });
    return holder;
}

} // namespace

ExperimentManager::ExperimentManager(std::shared_ptr<Repository<Assignments>> repository,
                                     Instrumentable& instr, std::shared_ptr<RandomIndexSource> random)
    : m_repository(std::move(repository)), m_instr(instr), m_random(std::move(random))
{
}

std::shared_ptr<Repository<ExperimentManager::Assignments>> ExperimentManager::experimentRepository()
{
    return repositoryHolder().get();
}

void ExperimentManager::setExperimentRepository(std::shared_ptr<Repository<Assignments>> repository)
{
    repositoryHolder().set(std::move(repository));
}

std::shared_ptr<Repository<ExperimentManager::Assignments>>
ExperimentManager::experimentRepository(std::shared_ptr<UserDefaults> defaults)
{
    return std::make_shared<UserDefaultsRepository<Assignments>>(storageKey, Assignments(),
                                                                 std::move(defaults));
}

std::shared_ptr<RandomIndexSource> ExperimentManager::systemRandom()
{
    static const auto source = std::make_shared<SystemRandomIndexSource>();
    return source;
}

QString ExperimentManager::getVariant(const Experiment& experiment,
                                      const ExperimentValueStrategy& valueStrategy)
{
    const Assignments stored = m_repository->get();
    if (const auto found = stored.constFind(experiment.name()); found != stored.constEnd())
        return found.value(); // not checked against the variants: a hand-edited entry stands
    QString variant;
    if (const auto* given = std::get_if<ExperimentValueStrategy::DefaultValue>(&valueStrategy.kind)) {
        variant = given->value;
    } else {
        const QStringList variants = experiment.variants();
        variant = variants.at(m_random->index(int(variants.size())));
    }
    setInitialVariant(experiment, variant);
    return variant;
}

void ExperimentManager::setInitialVariant(const Experiment& experiment, const QString& variant)
{
    Assignments assignments = m_repository->get();
    if (const auto found = assignments.constFind(experiment.name());
        found != assignments.constEnd() && found.value() == variant)
        return;
    assignments.insert(experiment.name(), variant);
    // Reported all the same: the caller got its variant, and the next request assigns again.
    if (const SaveResult saved = m_repository->save(assignments); !saved)
        qWarning().noquote() << "ExperimentManager repository failed to save"
                             << saved.error().localizedDescription();
    m_instr.track(
        UsageInstrumentation::EventName::ExperimentStarted,
        QVariantMap{{QStringLiteral("name"), experiment.name()}, {QStringLiteral("variant"), variant}});
}

} // namespace kairu
