#pragma once

#include "app/account/Endpoint.h"
#include "app/account/RequestPayloads.h"

namespace kairu {

// Every call the app makes to its server. A value: built by the calling service with the case's values and
// handed to the client. Values that become path segments are percent-encoded (the server's own ids and
// tokens read the same either way).
class KairuEndpoint final : public Endpoint, public AvoidExecuteNetworkRequestAvoidable
{
public:
    enum class Case {
        requestLogin,
        login,
        invalidateAccessToken,
        updateDeviceToken,
        registerDeviceToken,
        registerUpdateLiveActivitiesToken,
        deleteUpdateLiveActivitiesToken,
        deleteStartLiveActivitiesToken,
        registerStartLiveActivitiesToken,
        sync,
        legacySync,
        deleteSlackTeam,
        updateSlack,
        registerSlackToken,
        unsubscribeNewsletter,
        subscribeNewsletter,
        userDetails,
        getDeviceToken,
        getAllSlack,
        registerSlackTeam,
        deleteAccount,
        getNewsletter,
    };

    static KairuEndpoint requestLogin(const QString& email);
    static KairuEndpoint login(const QString& password);
    static KairuEndpoint invalidateAccessToken(const QString& refreshToken);
    static KairuEndpoint updateDeviceToken(const UpdateTokenPayload& payload);
    static KairuEndpoint registerDeviceToken(const RegisterTokenPayload& tokenPayload);
    static KairuEndpoint registerUpdateLiveActivitiesToken(const QString& token);
    static KairuEndpoint deleteUpdateLiveActivitiesToken(const QString& token);
    static KairuEndpoint deleteStartLiveActivitiesToken(const QString& token);
    static KairuEndpoint registerStartLiveActivitiesToken(const QString& token);
    // The sync request already encoded by the sync service (the client needs none of its types).
    static KairuEndpoint sync(const QByteArray& encodedPostSyncMetadata);
    static KairuEndpoint legacySync(const QByteArray& encodedEvents);
    static KairuEndpoint deleteSlackTeam(const QString& teamId);
    static KairuEndpoint updateSlack(const QString& teamId, const UpdateSlackPayload& payload);
    // `query` becomes the request's query as it stands.
    static KairuEndpoint registerSlackToken(const QString& query);
    static KairuEndpoint unsubscribeNewsletter(const QString& token);
    static KairuEndpoint subscribeNewsletter(const QString& token);
    static KairuEndpoint userDetails();
    static KairuEndpoint getDeviceToken();
    static KairuEndpoint getAllSlack();
    // Opened in the browser by the Slack settings page, never requested by the client.
    static KairuEndpoint registerSlackTeam();
    static KairuEndpoint deleteAccount();
    static KairuEndpoint getNewsletter();

    Case kind() const { return m_case; }

    std::unique_ptr<Endpoint> clone() const override { return std::make_unique<KairuEndpoint>(*this); }
    QString path() const override { return m_path; }
    // "Authorization" with the access token stored now ("Bearer " alone when none), "bundle-id" and "source".
    std::optional<HeaderFields> header() const override;
    HTTPMethod method() const override { return m_method; }
    std::optional<QByteArray> postData() const override { return m_postData; }
    std::optional<QJsonObject> body() const override { return m_body; }
    bool isTokenRefresh() const override { return m_case == Case::invalidateAccessToken; }
    // The login request, login, token refresh, user details and account deletion go out while nobody is
    // signed in; the rest only while someone is.
    bool executeNetworkRequest() const override;

private:
    KairuEndpoint(Case kind, HTTPMethod method, QString path)
        : m_case(kind), m_method(method), m_path(std::move(path))
    {
    }
    KairuEndpoint withBody(QJsonObject body) &&;
    KairuEndpoint withPostData(QByteArray data) &&;

    Case m_case;
    HTTPMethod m_method;
    QString m_path;
    std::optional<QByteArray> m_postData;
    std::optional<QJsonObject> m_body;
};

} // namespace kairu
