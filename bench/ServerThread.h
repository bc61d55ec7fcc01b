#pragma once

#include "platform/time/Clock.h"
#include "platform/time/Scheduler.h"
#include "server/KairuServer.h"
#include "server/ServerSettings.h"

#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>
#include <QUrl>
#include <memory>

namespace kairu::bench {

// The stand-in server on a thread of its own, so its work is not counted as the measured thread's, and the
// client's way to its HTTP API from the measured thread.
class ServerThread
{
public:
    explicit ServerThread(const QString& folder)
    {
        m_thread.start();
        m_anchor.moveToThread(&m_thread);
        QMetaObject::invokeMethod(
            &m_anchor,
            [this, folder] {
                server::ServerSettings settings;
                settings.dataFolder = folder;
                settings.codeHashIterations = 1000; // signing in is not what is measured
                m_scheduler = std::make_unique<QtScheduler>();
                m_server = std::make_unique<server::KairuServer>(settings, m_clock, *m_scheduler);
                m_started = m_server->start().has_value();
            },
            Qt::BlockingQueuedConnection);
    }
    ~ServerThread()
    {
        QMetaObject::invokeMethod(
            &m_anchor,
            [this] {
                m_server.reset();
                m_scheduler.reset();
            },
            Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    bool started() const { return m_started; }
    server::KairuServer& server() { return *m_server; }

    // `body` posted to `path`, the reply waited for: its JSON object.
    QJsonObject post(QNetworkAccessManager& manager, const QString& path, const QJsonObject& body,
                     const QString& accessToken = {})
    {
        QNetworkRequest request(
            QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server->httpPort()).arg(path)));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        if (!accessToken.isEmpty())
            request.setRawHeader("Authorization", "Bearer " + accessToken.toUtf8());
        QNetworkReply* reply = manager.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
        reply->deleteLater();
        return answer;
    }

    // A new device of `email`: asks for a code, logs in with the one the outbox holds; its access token.
    QString signIn(QNetworkAccessManager& manager, const QString& email)
    {
        post(manager, QStringLiteral("/auth/request-password"), QJsonObject{{"email", email}});
        QFile outbox(m_server->outboxPath());
        if (!outbox.open(QIODevice::ReadOnly))
            return {};
        const QString code = QJsonDocument::fromJson(outbox.readAll().trimmed().split('\n').last())
                                 .object()
                                 .value(u"code")
                                 .toString();
        return post(manager, QStringLiteral("/auth/login"), QJsonObject{{"verification_token", code}})
            .value(u"access_token")
            .toString();
    }

private:
    QThread m_thread;
    QObject m_anchor;
    SystemClock m_clock;
    std::unique_ptr<QtScheduler> m_scheduler;
    std::unique_ptr<server::KairuServer> m_server;
    bool m_started = false;
};

} // namespace kairu::bench
