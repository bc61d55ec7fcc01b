#pragma once

#include <QDBusConnection>
#include <QMap>
#include <QString>
#include <QUrl>
#include <memory>
#include <optional>

namespace kairu {

// The desktop's proxy settings, which browsers following the desktop read: a few named values. Blocking sets
// them to a PAC file and later puts back what the user had. Each call reads or writes the settings at once,
// some by running a program: call them off the GUI thread.
class DesktopProxySettings
{
public:
    using Values = QMap<QString, QString>;

    virtual ~DesktopProxySettings() = default;

    // Which desktop's settings these are ("gnome", "kde"), as a restore file names them.
    virtual QString name() const = 0;
    // Why the settings cannot be used; empty when they can.
    virtual QString unavailableReason() const = 0;
    // The values now; none when they cannot be read.
    virtual std::optional<Values> read() const = 0;
    // Sets the given values; false when they could not all be written. An empty value removes a value that
    // may be absent.
    virtual bool write(const Values& values) = 0;
    // The values that make browsers read `pac`.
    virtual Values pointingAt(const QUrl& pac) const = 0;
    // Whether `values` set no proxy at all: only then may blocking set one (a proxy the user set is never
    // replaced).
    virtual bool setsNoProxy(const Values& values) const = 0;

    // This desktop's settings: KDE's on a KDE desktop, else GNOME's where gsettings knows them, else none.
    // `bus` carries KDE's notice that the settings changed.
    static std::unique_ptr<DesktopProxySettings> forDesktop(const QString& currentDesktop, QDBusConnection bus);
};

// No proxy settings Kairu knows of.
class NullProxySettings final : public DesktopProxySettings
{
public:
    explicit NullProxySettings(QString reason) : m_reason(std::move(reason)) {}
    QString name() const override { return QStringLiteral("none"); }
    QString unavailableReason() const override { return m_reason; }
    std::optional<Values> read() const override { return std::nullopt; }
    bool write(const Values&) override { return false; }
    Values pointingAt(const QUrl&) const override { return {}; }
    bool setsNoProxy(const Values&) const override { return false; }

private:
    QString m_reason;
};

} // namespace kairu
