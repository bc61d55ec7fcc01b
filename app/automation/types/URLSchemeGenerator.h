#pragma once

#include <QString>
#include <QUrl>

namespace kairu {

// The app's own links: URLs of its scheme that bring the user to a screen of the main window. Used only
// through its static members.
class URLSchemeGenerator
{
public:
    // A summary's period: a custom run of `days`, a week or a month.
    struct URLSchemeAnalyticsVariant
    {
        enum class Kind { custom, week, month };
        Kind kind = Kind::week;
        qint64 days = 0;

        static URLSchemeAnalyticsVariant custom(qint64 days) { return {Kind::custom, days}; }
        static URLSchemeAnalyticsVariant week() { return {Kind::week, 0}; }
        static URLSchemeAnalyticsVariant month() { return {Kind::month, 0}; }
    };

    URLSchemeGenerator() = delete;

    // The scheme of the build followed by "://", taken on first use; every link starts with its current
    // value.
    static QString ROOT_URL();
    static void setROOT_URL(QString rootUrl);

    static QUrl toMainScreen();
    static QUrl toAnalyticsScreen(const URLSchemeAnalyticsVariant& variant);
    // The text `toAnalyticsScreen` parses, for a caller that must not stop on a link that does not parse.
    static QString analyticsScreenText(const URLSchemeAnalyticsVariant& variant);

private:
    static QUrl link(const QString& routePath);
};

} // namespace kairu
