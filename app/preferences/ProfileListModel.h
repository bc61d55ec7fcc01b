#pragma once

#include "app/settings/types/Profile.h"
#include "app/sync/types/EventDispatchable.h"
#include "platform/color/NamedColor.h"

#include <QList>
#include <QObject>
#include <optional>

namespace kairu {

class SettingModelContainer;
class SheetNavigatable;
class ToastManagable;

// The Profile page's state: the user's profiles as rows with their tints, whether the examples still show,
// the default profile's durations in one line, and the two ways into the editor sheet (a row, and adding a
// profile through the event log). Follows the profile store. GUI thread.
class ProfileListModel : public QObject
{
    Q_OBJECT

public:
    // Fewer profiles than this (the default one counted) and the page still shows its examples.
    static constexpr int examplesBelowCount = 3;

    struct Row
    {
        Profile profile;
        // Among the user's profiles, from 0.
        int position = 0;
    };

    struct Services
    {
        SettingModelContainer& settingModelContainer;
        EventDispatchable& eventControllerRepository;
        SheetNavigatable& appState;
        // Where a refused add is told.
        ToastManagable& toastQueue;
    };

    // Everything given outlives the model.
    explicit ProfileListModel(const Services& services, QObject* parent = nullptr);

    // The stored profiles in their order, the default one left out wherever it stands.
    QList<Row> items() const;
    bool showsExamples() const;
    const Profile& defaultProfile() const;
    // The default profile's four durations, each labelled, joined by ", " and ended by ", ...".
    QString defaultProfileSummary() const;

    // "blue500" for the first row, "blue600" for the second, "blue700" from the third on.
    static QString tintName(int position);
    // That colour of the palette; none when the palette lacks it.
    static std::optional<ui::NamedColor> tintColor(int position);

    void openProfile(const Profile& profile);
    void openDefaultProfile();
    // Commits a new profile named by "$new_profile" and opens the editor on it; a refused commit is told on
    // the toast queue and opens nothing.
    EventDispatchable::CommitResult addProfile();
    // The profile that adding makes: fresh ids, one case-insensitive "contains" rule on the intention with
    // the name as its query, every setting inherited.
    static Profile newProfile();

Q_SIGNALS:
    // The stored profiles changed: every row, the examples and the summary may differ.
    void changed();

private:
    Services m_services;
};

// The translation of `key`, or `key` itself where the table has none.
QString toRawString(const QString& key);

// One line describing a profile's rule tree: the root's operator, then each direct child (an intention rule
// with its match type and query, a category rule by its number of categories, a group by its operator and
// number of direct children) in parentheses. Empty without a tree.
QString generateProfileDescription(const Profile& profile);

} // namespace kairu
