/*
 * Turns a palette colour name into its hex text through one hash table that is built on first use
 * and then shared by every caller. The rows are written as plain character constants, and the
 * first call copies them into Qt strings keyed by name. Single lookups go through the same table
 * that is handed out whole, so both views agree.
 */
#include "app/model/project/SettingColorHex.h"

#include <QHash>

namespace kairu {

namespace {

struct NamedHex
{
    // Plain character pointers let the row table be a compile-time constant; QString values could
    // not be stored that way here.
    const char* name;
    const char* hex;
};

} // namespace

const QHash<QString, QString>& settingColorHexByName()
{
    // The initialiser of a function-local static runs once, even when several threads make the
    // first call together. Later calls skip the lambda and return the same map.
    static const QHash<QString, QString> map = [] {
        static constexpr NamedHex rows[] = {
            {"gray50", "#f9fafb"},    {"gray100", "#f4f5f7"},   {"gray200", "#e5e7eb"},
            {"gray300", "#d2d6dc"},   {"gray400", "#9fa6b2"},   {"gray500", "#6b7280"},
            {"gray600", "#4b5563"},   {"gray700", "#374151"},   {"gray800", "#252f3f"},
            {"gray900", "#161e2e"},   {"red50", "#fdf2f2"},     {"red100", "#fde8e8"},
            {"red200", "#fbd5d5"},    {"red300", "#f8b4b4"},    {"red400", "#f98080"},
            {"red500", "#f05252"},    {"red600", "#e02424"},    {"red700", "#c81e1e"},
            {"red800", "#9b1c1c"},    {"red900", "#771d1d"},    {"orange50", "#fff8f1"},
            {"orange100", "#feecdc"}, {"orange200", "#fcd9bd"}, {"orange300", "#fdba8c"},
            {"orange400", "#ff8a4c"}, {"orange500", "#ff5a1f"}, {"orange600", "#d03801"},
            {"orange700", "#b43403"}, {"orange800", "#8a2c0d"}, {"orange900", "#73230d"},
            {"yellow50", "#fdfdea"},  {"yellow100", "#fdf6b2"}, {"yellow200", "#fce96a"},
            {"yellow300", "#faca15"}, {"yellow400", "#e3a008"}, {"yellow500", "#c27803"},
            {"yellow600", "#9f580a"}, {"yellow700", "#8e4b10"}, {"yellow800", "#723b13"},
            {"yellow900", "#633112"}, {"green50", "#f3faf7"},   {"green100", "#def7ec"},
            {"green200", "#bcf0da"},  {"green300", "#84e1bc"},  {"green400", "#31c48d"},
            {"green500", "#0e9f6e"},  {"green600", "#057a55"},  {"green700", "#046c4e"},
            {"green800", "#03543f"},  {"green900", "#014737"},  {"teal50", "#edfafa"},
            {"teal100", "#d5f5f6"},   {"teal200", "#afecef"},   {"teal300", "#7edce2"},
            {"teal400", "#16bdca"},   {"teal500", "#0694a2"},   {"teal600", "#047481"},
            {"teal700", "#036672"},   {"teal800", "#05505c"},   {"teal900", "#014451"},
            {"blue50", "#ebf5ff"},    {"blue100", "#e1effe"},   {"blue200", "#c3ddfd"},
            {"blue300", "#a4cafe"},   {"blue400", "#76a9fa"},   {"blue500", "#3f83f8"},
            {"blue600", "#1c64f2"},   {"blue700", "#1a56db"},   {"blue800", "#1e429f"},
            {"blue900", "#233876"},   {"indigo50", "#f0f5ff"},  {"indigo100", "#e5edff"},
            {"indigo200", "#cddbfe"}, {"indigo300", "#b4c6fc"}, {"indigo400", "#8da2fb"},
            {"indigo500", "#6875f5"}, {"indigo600", "#5850ec"}, {"indigo700", "#5145cd"},
            {"indigo800", "#42389d"}, {"indigo900", "#362f78"}, {"purple50", "#f6f5ff"},
            {"purple100", "#edebfe"}, {"purple200", "#dcd7fe"}, {"purple300", "#cabffd"},
            {"purple400", "#ac94fa"}, {"purple500", "#9061f9"}, {"purple600", "#7e3af2"},
            {"purple700", "#6c2bd9"}, {"purple800", "#5521b5"}, {"purple900", "#4a1d96"},
            {"pink50", "#fdf2f8"},    {"pink100", "#fce8f3"},   {"pink200", "#fad1e8"},
            {"pink300", "#f8b4d9"},   {"pink400", "#f17eb8"},   {"pink500", "#e74694"},
            {"pink600", "#d61f69"},   {"pink700", "#bf125d"},   {"pink800", "#99154b"},
            {"pink900", "#751a3d"},
        };
        // Names are the keys, so each row needs its own name: inserting a repeated one would
        // silently replace the earlier hex text.
        QHash<QString, QString> m;
        for (const NamedHex& row : rows)
            m.insert(QString::fromLatin1(row.name), QString::fromLatin1(row.hex));
        return m;
    }();
    // The reference stays usable after the call because the map has static storage duration, and
    // being const it can't be altered by callers.
    return map;
}

std::optional<QString> settingColorHex(QStringView name)
{
    const auto& map = settingColorHexByName();
    // The match is exact and case-sensitive, so "teal500" gives "#0694a2" while "Teal500" gives
    // nothing. The view is copied into a QString because that is the key type.
    const auto it = map.constFind(name.toString());
    // Testing the iterator keeps an unknown name apart from a stored value; the map's value()
    // would return an empty string instead.
    if (it == map.constEnd())
        return std::nullopt;
    return *it;
}

} // namespace kairu
