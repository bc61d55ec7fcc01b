#pragma once

#include "app/automation/ProjectEntity.h"
#include "app/model/project/Project.h"
#include "platform/defaults/Repository.h"

#include <QList>
#include <QStringList>
#include <memory>
#include <optional>
#include <tl/expected.hpp>

namespace kairu {

// The categories that callers outside the app can pick, search and resolve, answered from the list the app
// mirrors into the app group, read anew for every call (a fresh AppGroupProjectService); nothing is written.
// Suggestions, search and find offer active categories only; an id resolves archived ones too, and an
// unknown id resolves to the default category.
class ProjectQuery
{
public:
    // One test of the find: the title equal to a text (exactly) or containing it (case and accents ignored).
    struct Comparator
    {
        enum class Kind { equalTo, contains };
        Kind kind = Kind::equalTo;
        QString value;

        // A triple from outside: the property ("title"), the comparator ("equalTo", "contains") and the
        // value; anything else is refused with the reason.
        static tl::expected<Comparator, QString> fromTriple(const QString& property,
                                                            const QString& comparator, const QString& value);
        bool test(const ProjectEntity& entity) const;
    };
    enum class Mode { and_, or_ };

    // Over the app group's list when no repository is given.
    explicit ProjectQuery(std::shared_ptr<Repository<QList<Project>>> repository = nullptr);

    // One entity per id, in order, duplicates kept.
    QList<ProjectEntity> entities(const QStringList& identifiers) const;
    QList<ProjectEntity> suggestedEntities() const;
    // The typed search: titles containing `text`, case ignored.
    QList<ProjectEntity> entities(const QString& matching) const;
    // The find: every comparator holds (`and_`) or one does (`or_`); no comparator keeps every category; at
    // most `limit` when one is given. Stored order; no sort is applied.
    QList<ProjectEntity> entities(const QList<Comparator>& comparators, Mode mode,
                                  std::optional<int> limit) const;

private:
    std::shared_ptr<Repository<QList<Project>>> m_repository;
};

} // namespace kairu
