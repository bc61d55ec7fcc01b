#pragma once

#include "platform/desktopapps/DesktopApplications.h"

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace kairu {

// One application of a profile's block list as its row shows it, made again each time the rows are built.
// An id no installed entry has keeps its row with an empty title and no icon until the user removes it.
struct ApplicationBlockModel
{
    QString title;
    QString bundleIdentifier;
    // The entry's Icon: a theme icon name or a file path; none when no entry has the id.
    std::optional<QString> image;

    friend bool operator==(const ApplicationBlockModel&, const ApplicationBlockModel&) = default;
};

inline size_t qHash(const ApplicationBlockModel& model, size_t seed = 0)
{
    return qHashMulti(seed, model.title, model.bundleIdentifier, model.image.value_or(QString()),
                      model.image.has_value());
}

// The rows of `bundleIds` in order; our own id never gets one. `applications` may be none while the first
// reading of the installed entries runs: every row then lacks its title and icon.
QList<ApplicationBlockModel> appBlockerItems(const QStringList& bundleIds, const DesktopApplications* applications,
                                             const QString& ownIdentifier);

// `list` without any entry equal to `bundleIdentifier`; possibly empty.
QStringList removingApplication(const QStringList& list, const QString& bundleIdentifier);

// `list` with the chosen ids appended in their order, skipping what cannot be blocked (no installed entry,
// our own id) and what is listed already, so the list never holds an id twice.
QStringList appendingChosenApplications(QStringList list, const QStringList& chosen,
                                        const DesktopApplications* applications, const QString& ownIdentifier);

} // namespace kairu
