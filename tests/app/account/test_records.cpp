/*
 * Checks how account records are read from and written to JSON, how the sign-in state follows from
 * the stored user and tokens, and where these are kept. The user goes through defaults files, the
 * tokens through a secret store that prefers a secret service and falls back to a private file.
 * Two backend doubles play a service that fails and one that works or refuses chosen keys.
 * Restarts are imitated by building a second store or service over the same files, so what the
 * second one sees must have reached the disk.
 */
#include "AccountPresentersSpy.h"
#include "app/account/AuthMachineService.h"
#include "app/account/KairuAuthenticationAPIRepository.h"
#include "app/account/KairuNetworkManager.h"
#include "app/account/RequestPayloads.h"
#include "app/account/types/LoggedInState.h"
#include "app/account/types/ServerErrorPayload.h"
#include "app/account/types/StoredAccount.h"
#include "app/account/types/UserDTO.h"
#include "app/growth/types/Instrumentable.h"
#include "platform/defaults/InMemoryRepository.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/defaults/UserDefaultsRepository.h"
#include "platform/secrets/FileSecretBackend.h"
#include "platform/secrets/KeychainSecretBackend.h"
#include "platform/secrets/SecretStore.h"
#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"
#include "support/WarningCounter.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace kairu;

namespace {

// A secret service that does not answer, or stops answering on the N-th write: the platform seam.
class UnavailableBackend final : public SecretBackend
{
public:
    // With false the store finds no service at start and uses its file at once. With true it
    // starts on the service and learns of the trouble only at its first write, since every write
    // here fails.
    explicit UnavailableBackend(bool readsWork = false) : m_readsWork(readsWork) {}
    tl::expected<QHash<QString, QString>, QString> readAll(const QStringList&) override
    {
        // An answer without entries: the service runs but holds nothing yet, which is different
        // from the error below.
        if (m_readsWork)
            return QHash<QString, QString>{};
        return tl::unexpected(QStringLiteral("no secret service available"));
    }
    void write(const QString&, const QString&, WriteDone done) override
    {
        // The failure is reported before write() returns, so a test can check the fallback right
        // after setting a value.
        done(QStringLiteral("no secret service available"));
    }
    QString name() const override { return QStringLiteral("the secret service"); }

private:
    bool m_readsWork;
};

// A secret service that answers from memory; it refuses the writes of `refusing`.
class KeychainDouble final : public SecretBackend
{
public:
    // Keeps a reference to the caller's map. The test can then look at what was written after the
    // backend has moved into a store, but the map has to outlive that store.
    KeychainDouble(QHash<QString, QString>& held, QStringList refusing)
        : m_held(held), m_refusing(std::move(refusing))
    {
    }
    tl::expected<QHash<QString, QString>, QString> readAll(const QStringList&) override { return m_held; }
    void write(const QString& key, const QString& value, WriteDone done) override
    {
        // A refusal changes nothing in the map, so an older value under that key would stay.
        if (m_refusing.contains(key)) {
            done(QStringLiteral("the secret service refused"));
            return;
        }
        m_held.insert(key, value);
        // No value means success; a string is the reason for a failure.
        done(std::nullopt);
    }
    QString name() const override { return QStringLiteral("the secret service"); }

private:
    QHash<QString, QString>& m_held;
    QStringList m_refusing;
};

// The keys each store in these tests is built with, and so the ones it looks up when it starts.
const QStringList tokenKeys{accessTokenKey, refreshTokenKey};
using Secrets = QHash<QString, QString>;

User ada()
{
    // A fixed UTC time in whole seconds, so that the user compares equal after a trip through
    // JSON.
    return User{u"u-1"_qs, u"ada@example.com"_qs, QDateTime(QDate(2024, 5, 1), QTime(8, 0), Qt::UTC)};
}

} // namespace

class TestRecords : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decodesReplies_data();
    void decodesReplies();
    void userWithoutCreationDateWritesNoKey();
    void loggedInStates();
    void derivedState_data();
    void derivedState();
    void persistsUserAndTokensApart();
    void tokensSurviveRestartInFallbackFile();
    void secretServiceFailingLaterMovesToFile();
    void secretServiceRoundTrip();
    void fileTokensMoveIntoTheSecretServiceOnceItRuns_data();
    void fileTokensMoveIntoTheSecretServiceOnceItRuns();
};

void TestRecords::decodesReplies_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("decodes");

    QTest::newRow("error: message only") << u"error"_qs << QByteArray(R"({"message":"m"})") << true;
    QTest::newRow("error: null detail")
        << u"error"_qs << QByteArray(R"({"message":"m","detail":null})") << true;
    // "message" is required, while "detail" may be null or missing, as the rows above show.
    QTest::newRow("error: detail only") << u"error"_qs << QByteArray(R"({"detail":"d"})") << false;
    QTest::newRow("error: message a number") << u"error"_qs << QByteArray(R"({"message":1})") << false;
    // Unknown keys are ignored, so a server that adds fields does not break the client.
    QTest::newRow("user: extra keys")
        << u"user"_qs << QByteArray(R"({"id":"1","email":"e","plan":"pro"})") << true;
    QTest::newRow("user: created_at")
        << u"user"_qs << QByteArray(R"({"id":"1","email":"e","created_at":"2024-05-01T08:00:00Z"})") << true;
    QTest::newRow("user: no email") << u"user"_qs << QByteArray(R"({"id":"1"})") << false;
    // The date may be left out, but one that is present and unreadable fails the whole user.
    QTest::newRow("user: bad date") << u"user"_qs
                                    << QByteArray(R"({"id":"1","email":"e","created_at":"soon"})") << false;
    // An empty refresh token decodes; a missing one, in the next row, does not.
    QTest::newRow("dto") << u"dto"_qs
                         << QByteArray(R"({"id":"1","email":"e","access_token":"a","refresh_token":""})")
                         << true;
    QTest::newRow("dto: no refresh") << u"dto"_qs
                                     << QByteArray(R"({"id":"1","email":"e","access_token":"a"})") << false;
    QTest::newRow("refresh") << u"refresh"_qs << QByteArray(R"({"access_token":"a"})") << true;
    QTest::newRow("refresh: no token") << u"refresh"_qs << QByteArray(R"({"token":"a"})") << false;
    QTest::newRow("not an object") << u"user"_qs << QByteArray("[1]") << false;
}

void TestRecords::decodesReplies()
{
    QFETCH(QString, type);
    QFETCH(QByteArray, json);
    QFETCH(bool, decodes);
    // Only success or failure is compared here, not the decoded values. A type name that matches
    // none of the first three ends up at the refresh payload, so a new type needs its own branch.
    bool decoded = false;
    if (type == u"error")
        decoded = decoder().decode<ServerErrorPayload>(json).has_value();
    else if (type == u"user")
        decoded = decoder().decode<User>(json).has_value();
    else if (type == u"dto")
        decoded = decoder().decode<UserDTO>(json).has_value();
    else
        decoded = decoder().decode<RefreshTokenPayload>(json).has_value();
    QCOMPARE(decoded, decodes);
}

void TestRecords::userWithoutCreationDateWritesNoKey()
{
    const auto dto =
        decoder().decode<UserDTO>(R"({"id":"1","email":"e","access_token":"a","refresh_token":"r"})");
    QVERIFY(dto);
    QVERIFY(!dto->toUser().createdAt);
    // The exact text shows that an absent date leaves its key out instead of writing null, and
    // that keys come out in alphabetical order. The error payload below does the same with its
    // missing detail.
    QCOMPARE(toJSON(dto->toUser()), u"{\"email\":\"e\",\"id\":\"1\"}"_qs);
    QCOMPARE(toJSON(ServerErrorPayload{u"m"_qs}), u"{\"message\":\"m\"}"_qs);
    // The other direction: a user with a date must come back equal.
    const auto again = decoder().decode<User>(toData(ada()));
    QVERIFY(again);
    QCOMPARE(*again, ada());
}

void TestRecords::loggedInStates()
{
    const LoggedInState state{ada(), u"a"_qs, u"r"_qs};
    // The two differ in the refresh token alone, so it has to take part in the comparison.
    QVERIFY(state != (LoggedInState{ada(), u"a"_qs, u"r2"_qs}));
    // The expired state keeps the user and the access token and has no place for the refresh
    // token.
    QCOMPARE(state.toExpiredState(), (LoggedInExpiredState{ada(), u"a"_qs}));
    const auto dto = UserDTO{u"u-1"_qs, u"ada@example.com"_qs, u""_qs, u"r"_qs, ada().createdAt};
    // The empty access token is carried over as it is; the conversion does not reject it. An empty
    // and a null string compare equal.
    QCOMPARE(dto.toLoggedInState(), (LoggedInState{ada(), QString(), u"r"_qs}));
    // Without a refresh token the full state does not decode, whereas the expired state below
    // accepts a reply that has one and ignores it.
    QVERIFY(!decoder().decode<LoggedInState>(R"({"user":{"id":"1","email":"e"},"access_token":"a"})"));
    QVERIFY(decoder().decode<LoggedInExpiredState>(
        R"({"user":{"id":"1","email":"e"},"access_token":"a","refresh_token":"r"})"));
    LoggedInExpiredState expired{ada(), u"a"_qs};
    UserAndAccessToken<LoggedInExpiredState> view(expired);
    // The view writes through to the state it was built on, so that state must outlive it.
    view.setAccessToken(u"b"_qs);
    QCOMPARE(expired.accessToken, u"b"_qs);
}

void TestRecords::derivedState_data()
{
    QTest::addColumn<bool>("hasUser");
    QTest::addColumn<QString>("access");
    QTest::addColumn<QString>("refresh");
    QTest::addColumn<AuthState>("state");
    // The user is decided on first: without one, even two tokens mean signed out. With a user, two
    // tokens give loggedIn, none gives loggedOut, and exactly one, whichever it is, gives
    // loggedInExpired.
    QTest::newRow("nobody, tokens kept") << false << u"a"_qs << u"r"_qs << AuthState::loggedOut;
    QTest::newRow("both tokens") << true << u"a"_qs << u"r"_qs << AuthState::loggedIn;
    QTest::newRow("no tokens") << true << QString() << QString() << AuthState::loggedOut;
    QTest::newRow("access only") << true << u"a"_qs << QString() << AuthState::loggedInExpired;
    QTest::newRow("refresh only") << true << QString() << u"r"_qs << AuthState::loggedInExpired;
}

void TestRecords::derivedState()
{
    QFETCH(bool, hasUser);
    QFETCH(QString, access);
    QFETCH(QString, refresh);
    QFETCH(AuthState, state);
    // The empty user stands for nobody, the same value the user repository falls back to when
    // nothing is stored.
    QCOMPARE(
        AuthMachine::deriveStateBasedOnLoggedInState({hasUser ? ada() : User::emptyUser(), access, refresh})
            .currentCase(),
        state);
}

// The user goes to both defaults domains; the tokens only to the secret store, never to a settings file.
void TestRecords::persistsUserAndTokensApart()
{
    QTemporaryDir folder;
    const QString tokenFile = folder.filePath(u"secrets/tokens.json"_qs);
    const auto standard = std::make_shared<UserDefaults>(folder.filePath(u"standard.json"_qs));
    const auto suite = std::make_shared<UserDefaults>(folder.filePath(u"group.json"_qs));
    // With no service to answer, the tokens have to go to the file, which is kept apart from both
    // settings files.
    auto store = std::make_shared<SecretStore>(std::make_unique<UnavailableBackend>(),
                                               std::make_unique<FileSecretBackend>(tokenFile), tokenKeys);
    setAccountSecretStore(store);
    // Builds fresh repositories on each call, over the same two defaults domains, so the second
    // service starts from stored values.
    const auto repositories = [&] {
        return AccountRepositories{
            defaultsUserRepository(standard),
            std::make_shared<UserDefaultsRepository<User>>(u"User"_qs, User::emptyUser(), suite),
            accessTokenRepository(), refreshTokenRepository()};
    };
    NullInstrumentation instr;
    ManualClock clock;
    ManualScheduler scheduler(clock);
    // Has no server address; nothing in this test needs a request.
    KairuNetworkManager noServer(scheduler);
    KairuAuthenticationAPIRepository authentication(noServer);
    test::AccountPresentersSpy shown;
    {
        AuthMachineService service(authentication, shown.presenters(), instr, repositories(), clock,
                                   standard);
        QCOMPARE(service.authState(), AuthState::loggedOut);
        // The refresh token is left empty on purpose, so that the later restart meets the "access
        // only" case.
        service.persistUserAndTokens({ada(), u"access-secret-1"_qs, QString()});
    }
    // The files are read directly below, so pending values must be on disk first.
    QVERIFY(standard->flush() && suite->flush());
    for (const auto& domain : {standard, suite}) {
        QFile settings(domain->filePath());
        QVERIFY(settings.open(QIODevice::ReadOnly));
        QVERIFY(!settings.readAll().contains("access-secret-1"));
        // Data values are written as Base64: look inside every stored value too.
        const QVariantMap values = domain->dictionaryRepresentation();
        // Each value is tried as bytes and as text, because the raw search above would miss a
        // token inside encoded data.
        for (const QVariant& value : values)
            QVERIFY(!value.toByteArray().contains("access-secret-1") &&
                    !value.toString().contains("access-secret-1"));
    }
    QCOMPARE(defaultsUserRepository(standard)->get(), ada());
    QCOMPARE(UserDefaultsRepository<User>(u"User"_qs, User::emptyUser(), suite).get(), ada());
    QCOMPARE(refreshTokenRepository()->get(), QString());

    // A restart over the same files: the expired sign-in comes back, and a sign-out empties everything.
    setAccountSecretStore(std::make_shared<SecretStore>(
        std::make_unique<UnavailableBackend>(), std::make_unique<FileSecretBackend>(tokenFile), tokenKeys));
    AuthMachineService restarted(authentication, shown.presenters(), instr, repositories(), clock, standard);
    // The user comes from the defaults and "access-secret-1" from the token file. With no refresh
    // token beside it, the derived state is expired, not signed in.
    QCOMPARE(restarted.authState(), AuthState::loggedInExpired);
    QCOMPARE(restarted.state().loggedInUser()->email, u"ada@example.com"_qs);
    restarted.reset();
    QCOMPARE(defaultsUserRepository(standard)->get(), User::emptyUser());
    QCOMPARE(accessTokenRepository()->get(), QString());
}

void TestRecords::tokensSurviveRestartInFallbackFile()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"private/tokens.json"_qs);
    {
        // Set up before the store, so that a warning given during its construction counts as well.
        WarningCounter warnings("kairu.secrets");
        SecretStore store(std::make_unique<UnavailableBackend>(), std::make_unique<FileSecretBackend>(path),
                          tokenKeys);
        QVERIFY(store.usesFallback());
        store.setValue(accessTokenKey, u"a-1"_qs);
        store.setValue(refreshTokenKey, u"r-1"_qs);
        // Overwrites the first access token; the reread below must find "a-2", not "a-1".
        store.setValue(accessTokenKey, u"a-2"_qs);
        // One warning for the whole life of the store, not one for each of the three writes.
        QCOMPARE(warnings.count(), 1);
    }
    const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                        QFile::WriteOther | QFile::ExeOther;
    const auto filePermissions = QFileInfo(path).permissions();
    QVERIFY(filePermissions & QFile::ReadOwner && filePermissions & QFile::WriteOwner);
    // The file may be read and written by its owner and nothing more. The folder check below
    // leaves owner execute out of the mask, because a folder needs that bit to be entered.
    QVERIFY(!(filePermissions & (others | QFile::ExeOwner)));
    QVERIFY(!(QFileInfo(QFileInfo(path).absolutePath()).permissions() & others));

    // The first store is gone by now, so these values can only come from the file.
    SecretStore again(std::make_unique<UnavailableBackend>(), std::make_unique<FileSecretBackend>(path),
                      tokenKeys);
    QCOMPARE(again.value(accessTokenKey), u"a-2"_qs);
    QCOMPARE(again.value(refreshTokenKey), u"r-1"_qs);
}

// A secret service that answered at start but refuses a write: every token moves to the file, one warning.
void TestRecords::secretServiceFailingLaterMovesToFile()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"tokens.json"_qs);
    WarningCounter warnings("kairu.secrets");
    // Its reads work, so the store begins without the fallback.
    SecretStore store(std::make_unique<UnavailableBackend>(true), std::make_unique<FileSecretBackend>(path),
                      tokenKeys);
    QVERIFY(!store.usesFallback());
    // This write is refused, and the value must not get lost: the store switches to the file and
    // puts it there.
    store.setValue(refreshTokenKey, u"r-1"_qs);
    QVERIFY(store.usesFallback());
    // Goes to the file directly and adds no second warning.
    store.setValue(accessTokenKey, u"a-1"_qs);
    QCOMPARE(warnings.count(), 1);
    // The first store is still alive here, so both tokens must have been on disk as soon as they
    // were set, not when the store closes.
    SecretStore reread(std::make_unique<UnavailableBackend>(), std::make_unique<FileSecretBackend>(path),
                       tokenKeys);
    QCOMPARE(reread.value(refreshTokenKey), u"r-1"_qs);
    QCOMPARE(reread.value(accessTokenKey), u"a-1"_qs);
}

void TestRecords::secretServiceRoundTrip()
{
    // Needs a real service on the session bus, so machines without one skip the test instead of
    // failing it.
    if (!KeychainSecretBackend::serviceAvailable())
        QSKIP("no secret service (org.freedesktop.secrets) on the session bus of this machine");
    // The process id keeps this run's entries apart from those of another run at the same time.
    const QString service = u"kairu-test-"_qs + QString::number(QCoreApplication::applicationPid());
    QTemporaryDir folder;
    {
        SecretStore store(std::make_unique<KeychainSecretBackend>(service),
                          std::make_unique<FileSecretBackend>(folder.filePath(u"t.json"_qs)), tokenKeys);
        QVERIFY(!store.usesFallback());
        store.setValue(accessTokenKey, u"kc-1"_qs);
        // Reads through a second backend, since the store could answer from its own copy. The
        // write may take a while to arrive, so the read is repeated; a failed read counts as an
        // empty result and is tried again.
        QTRY_VERIFY(KeychainSecretBackend(service)
                        .readAll({accessTokenKey})
                        .value_or(QHash<QString, QString>{})
                        .value(accessTokenKey) == u"kc-1");
        // Replaces the test value with an empty one before the store goes.
        store.setValue(accessTokenKey, QString());
    }
    // The service took every write, so the fallback file must never have been created.
    QVERIFY(!QFile::exists(folder.filePath(u"t.json"_qs)));
}

void TestRecords::fileTokensMoveIntoTheSecretServiceOnceItRuns_data()
{
    QTest::addColumn<Secrets>("inService");   // before this start
    QTest::addColumn<QStringList>("refused"); // keys whose write the service refuses
    QTest::newRow("the service takes them") << Secrets{} << QStringList{};
    // The service holds "a-0" and the file "a-1"; the file wins, so the service must end up with
    // "a-1".
    QTest::newRow("the file's are newer than the service's")
        << Secrets{{accessTokenKey, u"a-0"_qs}} << QStringList{};
    QTest::newRow("the service refuses one") << Secrets{} << QStringList{refreshTokenKey};
}

// Tokens that went to the private file while no secret service ran move into the service at the next start;
// the file goes only once the service holds them all, and a refusal leaves it as it was.
void TestRecords::fileTokensMoveIntoTheSecretServiceOnceItRuns()
{
    QFETCH(Secrets, inService);
    QFETCH(QStringList, refused);
    QTemporaryDir folder;
    const QString path = folder.filePath(u"tokens.json"_qs);
    {
        // Closed before the next start, and it leaves both tokens in the file.
        SecretStore away(std::make_unique<UnavailableBackend>(), std::make_unique<FileSecretBackend>(path),
                         tokenKeys);
        away.setValue(accessTokenKey, u"a-1"_qs);
        away.setValue(refreshTokenKey, u"r-1"_qs);
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The exact bytes, to show later that a refused move did not rewrite the file.
    const QByteArray written = file.readAll();
    file.close();

    Secrets service = inService;
    // Created after the first store, whose own fallback warning must not count, and before the
    // second, which moves the tokens while it is being built.
    WarningCounter warnings("kairu.secrets");
    SecretStore store(std::make_unique<KeychainDouble>(service, refused),
                      std::make_unique<FileSecretBackend>(path), tokenKeys);
    // Holds in the refused case too: one refused key does not send the store back to the file, and
    // both tokens stay readable.
    QVERIFY(!store.usesFallback());
    QCOMPARE(store.value(accessTokenKey), u"a-1"_qs);
    QCOMPARE(store.value(refreshTokenKey), u"r-1"_qs);
    if (refused.isEmpty()) {
        // Compares the whole map, so a leftover "a-0" or an additional key would fail.
        QCOMPARE(service, (Secrets{{accessTokenKey, u"a-1"_qs}, {refreshTokenKey, u"r-1"_qs}}));
        QVERIFY(!QFile::exists(path));
        QCOMPARE(warnings.count(), 0);
    } else {
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The service did accept the access token, yet the file still holds both: it is removed as
        // a whole or not touched at all.
        QCOMPARE(file.readAll(), written);
        QCOMPARE(warnings.count(), 1);
    }
}

// Runs on a core application without a display. The include below is needed because the test class
// with its Q_OBJECT is declared in a source file, not in a header.
QTEST_GUILESS_MAIN(TestRecords)
#include "test_records.moc"
