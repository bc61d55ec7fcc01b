#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

namespace kairu {

// Where one background-sound slot's sound comes from and how loud it is: the player's only source of both.
class BackgroundNoiseProvider : public QObject
{
    Q_OBJECT

public:
    // The name shown for the slot's current sound.
    virtual QString displayedName() const = 0;
    // The file of the slot's current sound.
    virtual QUrl url() const = 0;
    virtual void setUrl(const QUrl& url) = 0;
    // The slot's stored level, 0 to 1.
    virtual float volume() const = 0;
    virtual void setVolume(float volume) = 0;

Q_SIGNALS:
    // Every assignment of the slot's volume; a subscriber reads `volume()` once itself to start from the
    // current value.
    void volumeChanged(float volume);

protected:
    explicit BackgroundNoiseProvider(QObject* parent = nullptr) : QObject(parent) {}
};

} // namespace kairu
