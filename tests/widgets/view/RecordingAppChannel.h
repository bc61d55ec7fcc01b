#pragma once

#include "platform/widgetkit/AppChannel.h"

#include <QList>
#include <QPromise>
#include <QStringList>
#include <QUrl>
#include <memory>

namespace kairu::test {

// Records what the widget asks of the app; intents stay pending until the test answers them.
class RecordingAppChannel final : public AppChannel
{
public:
    bool openURL(const QUrl& url) override
    {
        openedUrls.append(url);
        return true;
    }

    QFuture<bool> performIntent(const QString& typeName) override
    {
        performedIntents.append(typeName);
        auto promise = std::make_shared<QPromise<bool>>();
        promise->start();
        pending.append(promise);
        return promise->future();
    }

    // Ends every pending intent with `performed`.
    void answerAll(bool performed)
    {
        for (const auto& promise : std::exchange(pending, {})) {
            promise->addResult(performed);
            promise->finish();
        }
    }

    QList<QUrl> openedUrls;
    QStringList performedIntents;
    QList<std::shared_ptr<QPromise<bool>>> pending;
};

} // namespace kairu::test
