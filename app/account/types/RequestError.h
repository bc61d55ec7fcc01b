#pragma once

namespace kairu {

// Why a server call failed, as far as the callers built so far tell the cases apart; the account issue
// adds the server's own answers.
enum class RequestError {
    unknown,
    unauthorized,
    // The call was not made at all: this build has no server to call.
    networkRequestAvoided
};

} // namespace kairu
