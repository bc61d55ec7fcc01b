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

// The assignments under their key. A dictionary stored there (another edition's form) that holds more than
// texts is never written over: its assignments stay for whoever wrote them, and the run goes on with its own
// choice unsaved. Data that does not decode is junk and is replaced.
class AssignmentsRepository final : public Repository<ExperimentManager::Assignments>
{
public:
    explicit AssignmentsRepository(std::shared_ptr<UserDefaults> defaults)
        : m_stored(ExperimentManager::storageKey, {}, defaults), m_defaults(std::move(defaults))
    {
    }

    // A dictionary gives its text entries; anything else is read as the plain repository reads it.
    ExperimentManager::Assignments get() const override
    {
        const QVariant present = m_defaults->object(ExperimentManager::storageKey);
        if (present.typeId() != QMetaType::QVariantMap)
            return m_stored.get();
        ExperimentManager::Assignments texts;
        const QVariantMap dictionary = present.toMap();
        for (auto it = dictionary.cbegin(); it != dictionary.cend(); ++it)
            if (it.value().typeId() == QMetaType::QString)
                texts.insert(it.key(), it.value().toString());
        return texts;
    }
    ExperimentManager::Assignments defaultValue() const override { return {}; }
    SaveResult save(const ExperimentManager::Assignments& value) override
    {
        const QVariant present = m_defaults->object(ExperimentManager::storageKey);
        if (present.typeId() == QMetaType::QVariantMap &&
            !defaults::detail::plainValue<ExperimentManager::Assignments>(present))
            return tl::unexpected(StorageError{
                QStringLiteral("the stored experiments hold more than texts; they are kept as they are")});
        return m_stored.save(value);
    }

private:
    UserDefaultsRepository<ExperimentManager::Assignments> m_stored;
    std::shared_ptr<UserDefaults> m_defaults;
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
    return std::make_shared<AssignmentsRepository>(std::move(defaults));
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
    return setInitialVariant(experiment, variant);
}

QString ExperimentManager::setInitialVariant(const Experiment& experiment, const QString& variant)
{
    Assignments assignments = m_repository->get();
    // Read again just before the write: an assignment another process stored meanwhile stands.
    if (const auto found = assignments.constFind(experiment.name()); found != assignments.constEnd())
        return found.value();
    assignments.insert(experiment.name(), variant);
    // Reported all the same: the caller got its variant, and the next request assigns again.
    if (const SaveResult saved = m_repository->save(assignments); !saved)
        qWarning().noquote() << "ExperimentManager repository failed to save"
                             << saved.error().localizedDescription();
    m_instr.track(
        UsageInstrumentation::EventName::ExperimentStarted,
        QVariantMap{{QStringLiteral("name"), experiment.name()}, {QStringLiteral("variant"), variant}});
    return variant;
}

} // namespace kairu
