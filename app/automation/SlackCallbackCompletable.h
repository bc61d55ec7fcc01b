#pragma once

#include <QFuture>
#include <QString>
#include <tl/expected.hpp>

namespace kairu {

// What the URL scheme needs of the Slack integration to finish a registration the user began on the Slack
// page.
class SlackCallbackCompletable
{
public:
    virtual ~SlackCallbackCompletable() = default;
    // True once for a registration that waits for its callback; taking it closes it, so a callback link
    // replayed later (or sent by someone else) registers nothing.
    virtual bool takeOpenRegistration() = 0;
    // Hands the callback's query to the server; fails with the server's error text.
    virtual QFuture<tl::expected<void, QString>> registerSlackToken(const QString& query) = 0;
    // Tells an open Slack page to load its teams again.
    virtual void teamsChanged() = 0;
};

// No Slack page to start a registration: every callback finds none open.
class NoSlackCallback final : public SlackCallbackCompletable
{
public:
    bool takeOpenRegistration() override { return false; }
    QFuture<tl::expected<void, QString>> registerSlackToken(const QString&) override
    {
        return QtFuture::makeReadyFuture(tl::expected<void, QString>(tl::unexpected(QString())));
    }
    void teamsChanged() override {}
};

} // namespace kairu
