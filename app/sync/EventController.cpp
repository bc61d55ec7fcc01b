/*
 * Makes the ids that order events across devices and checks those that come in. The constructor
 * resumes the clock from the sync position or the event log; after that `generateId` advances it
 * from the wall clock and `receive` raises it from foreign ids, both under one mutex.
 * `convertHLCToStringId` and `parseEventId` translate between an id's text and its three parts.
 * The setters change their value under the mutex, but save and signal after releasing it.
 */
#include "app/sync/EventController.h"

#include "app/model/StringHelpers.h"
#include "app/sync/SyncLog.h"
#include "platform/time/Clock.h"

#include <QMutexLocker>
#include <array>

namespace kairu {

namespace {

constexpr qsizetype stampLength = 14;
constexpr qsizetype maxStrictCounterLength = 12; // 36^12 - 1 + 1 still fits 64 bits

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isLowerBase36Digit(QChar c)
{
    return isDigit(c) || (c >= u'a' && c <= u'z');
}

bool isActorCharacter(QChar c)
{
    return isDigit(c) || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'-' || c == u'_';
}

// Both letter cases give the same value, so the lenient reading takes either; -1 marks a character
// that is no digit.
int base36Value(QChar c)
{
    if (isDigit(c))
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'z')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'Z')
        return c.unicode() - u'A' + 10;
    return -1;
}

// A base-36 integer with an optional leading sign that fits 64 bits; nothing otherwise.
std::optional<qint64> readBase36(QStringView text)
{
    bool negative = false;
    if (!text.isEmpty() && (text.front() == u'+' || text.front() == u'-')) {
        negative = text.front() == u'-';
        text = text.mid(1);
    }
    if (text.isEmpty())
        return std::nullopt;
    // Accumulated as a negative number, whose range holds the magnitude of the smallest value.
    qint64 value = 0;
    constexpr qint64 lowest = std::numeric_limits<qint64>::min();
    for (QChar c : text) {
        const int digit = base36Value(c);
        // Tested before multiplying, since signed overflow is undefined. The division truncates
        // toward zero, so a value equal to the quotient still lands on or above `lowest`. For "z1"
        // the value goes 0, -35, -1261.
        if (digit < 0 || value < (lowest + digit) / 36)
            return std::nullopt;
        value = value * 36 - digit;
    }
    if (!negative) {
        // The smallest value has no positive counterpart in 64 bits, so its magnitude is accepted
        // only with a minus sign.
        if (value == lowest)
            return std::nullopt;
        value = -value;
    }
    return value;
}

QStringList nonEmptyPieces(const QString& text, const QString& separator)
{
    return text.split(separator, Qt::SkipEmptyParts);
}

} // namespace

QString localizedDescription(EventIdError error)
{
    switch (error) {
    case EventIdError::invalidEventId:
        return QStringLiteral("The event id is not of the form yyyyMMddHHmmss.<counter>@<actor id>.");
    }
    return {};
}

EventController::EventController(std::shared_ptr<Repository<SyncMetadata>> syncMetadataRepository,
                                 std::shared_ptr<Repository<QString>> actorIdRepository, const Clock& clock,
                                 const QString& lastLoggedEventId, QObject* parent)
    : QObject(parent), m_syncMetadataRepository(std::move(syncMetadataRepository)),
      m_actorIdRepository(std::move(actorIdRepository)), m_clock(clock)
{
    m_actorId = m_actorIdRepository->get();
    if (m_actorId.isEmpty()) {
        m_actorId = uuidString();
        (void)m_actorIdRepository->save(m_actorId);
    }
    m_syncMetadata = m_syncMetadataRepository->get();

    m_lastHLC = HLC::at(m_clock.now(), 0, m_actorId);
    std::optional<HLC> resume;
    for (const QString& id : {m_syncMetadata.lastSyncId, lastLoggedEventId}) {
        auto parsed = parseEventId(id);
        if (parsed && (!resume || hlcBefore(*resume, *parsed)))
            resume = std::move(*parsed);
    }
    // Taken whole, even with another actor id or an older second: `generateId` puts in `m_actorId`
    // and moves on to the wall clock's second when that is later.
    if (resume)
        m_lastHLC = std::move(*resume);
}

// Call with `m_mutex` held, because it rewrites the cached second and its text.
QString EventController::timeStamp(qint64 msecs) const
{
    // Rounds down before 1970 too: -1 ms gives 0 - 1 = -1 and so does not share second 0 with +1
    // ms.
    const qint64 second = msecs / 1000 - (msecs % 1000 < 0 ? 1 : 0);
    if (second != m_stampSecond) {
        m_stampText = hlcTimeStamp(msecs);
        m_stampSecond = second;
    }
    return m_stampText;
}

QString EventController::generateId()
{
    // Read before the lock, so a thread that had to wait may carry an older second than the last
    // id; the `behind` case covers that as well.
    const qint64 now = m_clock.nowMSecsSinceEpoch();
    QString id;
    {
        QMutexLocker lock(&m_mutex);
        const QString stamp = timeStamp(now);
        const HLC& last = m_lastHLC;
        // The stamp never falls below the last id's, also when the wall clock is set back.
        const bool behind = stamp.isEmpty() || stamp < last.ts;
        const QString ts = behind ? last.ts : stamp;
        // With the last id at 12:00:05 and counter 35, a clock reading 12:00:03 gives 12:00:05 and
        // counter 36, written "00010"; a reading of 12:00:06 starts again at 0.
        const qint64 seq = ts == last.ts ? last.seq + 1 : 0;
        m_lastHLC = HLC{ts, seq, m_actorId};
        id = convertHLCToStringId(m_lastHLC);
    }
    qCDebug(lcSync).noquote() << "NEW GENERATED ID" << id;
    return id;
}

// Returns the id as received even when the clock was capped. For a refused id `farAhead` is not
// written.
tl::expected<HLC, EventIdError> EventController::receive(const QString& id, bool* farAhead)
{
    auto received = parseEventId(id);
    if (!received)
        return received;
    HLC taken = *received;
    // Uses `hlcTimeStamp` directly: `timeStamp` needs the mutex and would replace its cached
    // second with one a day ahead.
    const QString limit =
        hlcTimeStamp(m_clock.nowMSecsSinceEpoch() +
                     std::chrono::duration_cast<std::chrono::milliseconds>(maxClockLead).count());
    const bool ahead = !limit.isEmpty() && received->ts > limit;
    if (ahead)
        taken = HLC{limit, 0, QString()};
    if (farAhead)
        *farAhead = ahead;
    QMutexLocker lock(&m_mutex);
    // Only raises the clock, and under this device's actor id: after counter 7 is taken in, the
    // next id within that second gets 8.
    if (hlcBefore(m_lastHLC, taken))
        m_lastHLC = HLC{taken.ts, taken.seq, m_actorId};
    return received;
}

QString EventController::actorId() const
{
    QMutexLocker lock(&m_mutex);
    return m_actorId;
}

// The lock ends before the save, so threads making ids do not wait for it. `m_lastHLC` keeps the
// former actor id until the next id is made.
void EventController::setActorId(const QString& actorId)
{
    {
        QMutexLocker lock(&m_mutex);
        m_actorId = actorId;
    }
    (void)m_actorIdRepository->save(actorId);
}

SyncMetadata EventController::syncMetadata() const
{
    QMutexLocker lock(&m_mutex);
    return m_syncMetadata;
}

void EventController::setSyncMetadata(const SyncMetadata& syncMetadata)
{
    {
        QMutexLocker lock(&m_mutex);
        m_syncMetadata = syncMetadata;
    }
    (void)m_syncMetadataRepository->save(syncMetadata);
    // Emitted with the mutex free: a directly connected slot that reads `syncMetadata()` would
    // otherwise deadlock, as the mutex is not recursive.
    Q_EMIT syncMetadataChanged(syncMetadata);
}

HLC EventController::lastHLC() const
{
    QMutexLocker lock(&m_mutex);
    return m_lastHLC;
}

// The setters lock for themselves, so the mutex is held here only around the clock. The count
// rises before `didReset`, so its slots already see the new `resets()`.
void EventController::reset()
{
    const QString actor = uuidString();
    setActorId(actor);
    {
        QMutexLocker lock(&m_mutex);
        m_lastHLC = HLC::at(m_clock.now(), 0, actor);
    }
    setSyncMetadata(SyncMetadata{});
    ++m_resets;
    Q_EMIT didReset();
}

QString EventController::convertHLCToStringId(const HLC& hlc)
{
    QString counter;
    if (hlc.seq >= 0) {
        // Written by hand: this runs for every new id.
        std::array<char16_t, 13> digits{};
        qsizetype count = 0;
        qint64 rest = hlc.seq;
        // Collects the digits lowest first, and runs once for 0 so that it yields a digit. 37
        // gives 1 and 1, written "00011".
        do {
            const int digit = int(rest % 36);
            digits[std::size_t(count++)] = char16_t(digit < 10 ? u'0' + digit : u'a' + digit - 10);
            rest /= 36;
        } while (rest > 0);
        counter.reserve(std::max<qsizetype>(count, HLCSequencePadding));
        for (qsizetype i = count; i < HLCSequencePadding; ++i)
            counter.append(u'0');
        for (qsizetype i = count - 1; i >= 0; --i)
            counter.append(QChar(digits[std::size_t(i)]));
    } else {
        counter = leftPad(QString::number(hlc.seq, 36), HLCSequencePadding);
    }
    QString id;
    id.reserve(hlc.ts.size() + counter.size() + hlc.actorId.size() + 2);
    id.append(hlc.ts)
        .append(HLCSequenceSeparator)
        .append(counter)
        .append(HLCActorSepataror)
        .append(hlc.actorId);
    return id;
}

std::optional<HLC> EventController::convertStringIdToHLC(const QString& stringId)
{
    // Empty pieces are dropped, so doubled separators are tolerated: "20240101120000..00002@@a"
    // gives that stamp, counter 2 and actor "a".
    const QStringList actorPieces = nonEmptyPieces(stringId, HLCActorSepataror);
    if (actorPieces.isEmpty())
        return std::nullopt;
    const QStringList stampPieces = nonEmptyPieces(actorPieces.first(), HLCSequenceSeparator);
    if (stampPieces.isEmpty())
        return std::nullopt;
    const auto seq = readBase36(stampPieces.last());
    if (!seq)
        return std::nullopt;
    return HLC{stampPieces.first(), *seq, actorPieces.last()};
}

tl::expected<HLC, EventIdError> EventController::parseEventId(QStringView id)
{
    const auto invalid = tl::unexpected(EventIdError::invalidEventId);
    // The shortest id has 14 + 1 + 5 + 1 + 1 = 22 characters. The size is tested first so that the
    // indexing below stays inside the text.
    if (id.size() < stampLength + 1 + HLCSequencePadding + 2 || id[stampLength] != u'.')
        return invalid;
    for (qsizetype i = 0; i < stampLength; ++i)
        if (!isDigit(id[i]))
            return invalid;
    const qsizetype at = id.indexOf(u'@', stampLength + 1);
    const qsizetype counterLength = at - (stampLength + 1);
    if (at < 0 || counterLength < HLCSequencePadding || counterLength > maxStrictCounterLength ||
        at + 1 >= id.size())
        return invalid;
    const QStringView counter = id.mid(stampLength + 1, counterLength);
    // An upper-case digit would read as the same number but sort differently as text, so it is
    // refused.
    for (QChar c : counter)
        if (!isLowerBase36Digit(c))
            return invalid;
    const QStringView actor = id.mid(at + 1);
    for (QChar c : actor)
        if (!isActorCharacter(c))
            return invalid;
    // The counter is 5 to 12 checked digits without a sign, so `readBase36` always has a value to
    // dereference here.
    return HLC{id.left(stampLength).toString(), *readBase36(counter), actor.toString()};
}

} // namespace kairu
