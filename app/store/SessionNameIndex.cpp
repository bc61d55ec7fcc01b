/*
 * Answers whether a text can be ruled out as part of a session name, using names read on the
 * worker. A stamp of the store's state is taken before the read, compared after it and checked
 * again at each question. A mismatch drops the result or starts a rebuild, so a stale index is
 * never used to deny a match.
 */
#include "app/store/SessionNameIndex.h"

#include "app/store/DataController.h"
#include "platform/objectstore/UnicodeFunctions.h"
#include "platform/time/WhenFinished.h"

#include <QPromise>

namespace kairu {

SessionNameIndex::SessionNameIndex(DataController& dataController, QObject* parent)
    : QObject(parent), m_dataController(dataController)
{
    rebuild();
}

std::optional<SessionNameIndex::Stamp> SessionNameIndex::stamp() const
{
    Context& context = m_dataController.context();
    // Its own pending changes are seen by its reads but are not in the index.
    if (context.hasChanges())
        return std::nullopt;
    const quint64 commits = context.store().commitCount();
    auto version = context.dataVersion();
    if (!version)
        return std::nullopt;
    return Stamp{commits, *version};
}

void SessionNameIndex::rebuild()
{
    // A request during a build is ignored. If the store changed meanwhile, that build is dropped
    // and the next question starts another.
    if (m_building)
        return;
    const std::optional<Stamp> before = stamp();
    if (!before)
        return;
    m_building = true;
    auto done = std::make_shared<QPromise<void>>();
    done->start();
    m_built = done->future();
    Context& background = m_dataController.backgroundContext();
    // The worker fills a local map and hands it back through the future, so m_names is touched
    // only in the callback below.
    auto names = m_dataController.worker().run([&background]() -> std::optional<Names> {
        Names names;
        // In SQLite, IS NOT also holds for a null type, so such sessions are kept; a plain <>
        // would leave them out.
        auto read = background.selectBound(
            QStringLiteral("SELECT DISTINCT projectId, name FROM SessionTask "
                           "WHERE type IS NOT 'rest' AND projectId IS NOT NULL AND name IS NOT NULL"),
            [](NativeStatement&) {},
            [&names](const NativeStatement& row) { names[row.text(0)].append(row.text(1).toUtf8()); });
        if (!read)
            return std::nullopt;
        return names;
    });
    whenFinished(names, this, [this, before, done](const QFuture<std::optional<Names>>& read) {
        m_building = false;
        // Anything committed while it was read may be missing from it.
        if (read.result() && stamp() == before) {
            m_names = *read.result();
            m_builtAt = before;
        }
        done->finish();
    });
}

bool SessionNameIndex::knowsNoMatch(const QString& text, const QStringList& projectIds)
{
    // The first test is needed because stamp() can be empty too, and two empty optionals compare
    // equal, which would pass an index that was never built.
    if (!m_builtAt || stamp() != m_builtAt) {
        rebuild();
        return false;
    }
    const UnicodeContains part(text.toUtf8());
    for (const QString& projectId : projectIds) {
        const auto names = m_names.constFind(projectId);
        if (names == m_names.constEnd())
            continue;
        for (const QByteArray& name : *names)
            if (part.foundIn(name))
                return false;
    }
    // Reached also when projectIds is empty or its projects have no stored names, since there is
    // then nothing to match.
    return true;
}

} // namespace kairu
