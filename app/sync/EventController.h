#pragma once

#include "app/shell/types/MainActorResettable.h"
#include "app/sync/HLC.h"
#include "app/sync/SyncMetadata.h"
#include "app/sync/types/EventControllable.h"
#include "platform/defaults/Repository.h"

#include <QMutex>
#include <QObject>
#include <QString>
#include <chrono>
#include <limits>
#include <memory>
#include <optional>
#include <tl/expected.hpp>

namespace kairu {

class Clock;

// Why a text received as an event id was refused.
enum class EventIdError {
    invalidEventId, // not "<14-digit UTC stamp>.<base-36 counter>@<actor id>"
};
QString localizedDescription(EventIdError error);

// The event clock of this device and what the sync keeps around it: the actor id that marks this device's
// events, the sync position, and the stream of log events (an event applied, a sync finished). One per run,
// made by the composition root.
//
// Ids sort as text in the order they were made: "yyyyMMddHHmmss" in UTC, ".", a counter within the second in
// base 36 padded to five characters, "@", the actor id. The clock follows the wall clock but never goes
// back below the last id it made or took in, and counts within a second.
//
// `generateId`, `receive`, `actorId` and `lastHLC` may be called from any thread (the GUI thread and the
// store's worker both make ids); the sync position is assigned on the GUI thread.
class EventController final : public QObject, public EventControllable, public MainActorResettable
{
    Q_OBJECT
    Q_PROPERTY(
        kairu::SyncMetadata syncMetadata READ syncMetadata WRITE setSyncMetadata NOTIFY syncMetadataChanged)

public:
    enum class Events {
        DidEvent,        // an event was committed and applied on this device
        FinishedSyncing, // the events of a server reply were committed
    };
    Q_ENUM(Events)

    inline static const QString HLCSequenceSeparator = QStringLiteral(".");
    inline static const QString HLCActorSepataror = QStringLiteral("@");
    static constexpr int HLCSequencePadding = 5;

    // Reads the actor id (making and saving a new one when none is stored) and the sync position. The clock
    // resumes after the later of the stored sync position and `lastLoggedEventId`, the greatest local id in
    // the event log (every local id was made by this clock), so a restart within the same second or with the
    // wall clock set back never repeats an id or sorts one below an unsent event. Either that does not fit
    // the id grammar is passed over; with neither, the clock starts at the current second, counter 0.
    EventController(std::shared_ptr<Repository<SyncMetadata>> syncMetadataRepository,
                    std::shared_ptr<Repository<QString>> actorIdRepository, const Clock& clock,
                    const QString& lastLoggedEventId = {}, QObject* parent = nullptr);

    // The next id; never fails.
    QString generateId() override;

    // How far ahead of this device's clock a received id may take it.
    static constexpr std::chrono::hours maxClockLead{24};

    // Takes in the id of an event received from another device, so that ids made afterwards sort after it
    // even when that device's clock runs ahead of ours, by at most `maxClockLead`: an id stamped further
    // ahead (a clock set years ahead, or a made-up id) moves this clock only to now + `maxClockLead`, and
    // `farAhead` says so. An id that does not fit the grammar is refused and leaves the clock as it was.
    tl::expected<HLC, EventIdError> receive(const QString& id, bool* farAhead = nullptr);

    QString actorId() const override;
    // Saved at once; a failing save is ignored.
    void setActorId(const QString& actorId);

    SyncMetadata syncMetadata() const;
    // Saved at once (a failing save is ignored) and announced on every assignment.
    void setSyncMetadata(const SyncMetadata& syncMetadata);

    // The last id made or taken in, or where the clock started.
    HLC lastHLC() const;

    // A new actor id, the clock restarted at the current second and an empty sync position, then
    // `didReset`. GUI thread.
    void reset() override;
    // How often `reset` ran: what belongs to the account signed in before (a reply still on its way) can
    // tell it is too late. GUI thread.
    quint64 resets() const { return m_resets; }

    // Sends `event` to the subscribers of `eventPublisher`; nothing is replayed to later subscribers.
    void send(Events event) { Q_EMIT eventPublisher(event); }

    // The id text of `hlc`. A counter of 36^5 or more is written whole and then no longer sorts correctly
    // against five-character counters.
    static QString convertHLCToStringId(const HLC& hlc);
    // Lenient reading kept for the legacy sync: the actor is the text after the last "@", the stamp the text
    // before the first "." and the counter the text after the last "." (both before the first "@"), read as
    // base 36 with an optional sign. No value when one is missing or the counter does not read.
    static std::optional<HLC> convertStringIdToHLC(const QString& stringId);
    // Strict reading for ids from outside: a 14-digit stamp, ".", a base-36 counter of 5 to 12 lower-case
    // digits, "@", an actor id of letters, digits, "-" and "_".
    static tl::expected<HLC, EventIdError> parseEventId(QStringView id);

Q_SIGNALS:
    void syncMetadataChanged(const kairu::SyncMetadata& syncMetadata);
    void eventPublisher(kairu::EventController::Events event);
    // The account's place in the log is forgotten (sign-out): whatever remembers more of it forgets it too.
    void didReset();

private:
    QString timeStamp(qint64 msecsSinceEpoch) const;

    std::shared_ptr<Repository<SyncMetadata>> m_syncMetadataRepository;
    std::shared_ptr<Repository<QString>> m_actorIdRepository;
    const Clock& m_clock;
    quint64 m_resets = 0;

    mutable QMutex m_mutex; // guards everything below
    QString m_actorId;
    SyncMetadata m_syncMetadata;
    HLC m_lastHLC;
    // The stamp text of the last second read from the clock, so most ids skip the date arithmetic.
    mutable qint64 m_stampSecond = std::numeric_limits<qint64>::min();
    mutable QString m_stampText;
};

} // namespace kairu
