#pragma once

#include "platform/webfilter/DesktopProxySettings.h"

#include <chrono>

namespace kairu {

// GNOME's proxy settings (org.gnome.system.proxy "mode" and "autoconfig-url"), read and written with the
// gsettings program, so whichever settings backend the session uses is the one written.
class GnomeProxySettings final : public DesktopProxySettings
{
public:
    static constexpr const char* schema = "org.gnome.system.proxy";

    // `timeout`: how long one run of `program` may take before it counts as failed.
    explicit GnomeProxySettings(QString program = QStringLiteral("gsettings"),
                                std::chrono::milliseconds timeout = std::chrono::seconds(10));

    QString name() const override { return QStringLiteral("gnome"); }
    QString unavailableReason() const override;
    std::optional<Values> read() const override;
    bool write(const Values& values) override;
    Values pointingAt(const QUrl& pac) const override;
    bool setsNoProxy(const Values& values) const override;

    // GVariant text of a string value, and back; none when `text` is no string.
    static QString quoted(const QString& value);
    static std::optional<QString> unquoted(const QString& text);

private:
    std::optional<QString> run(const QStringList& arguments) const;

    QString m_program;
    std::chrono::milliseconds m_timeout;
};

} // namespace kairu
