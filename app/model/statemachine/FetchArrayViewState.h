#pragma once

#include "app/model/statemachine/FetcherArrayMachine.h"

#include <QList>
#include <QString>
#include <optional>

namespace kairu {

// The flat form of a list machine's state that screens bind to.
template <typename T, typename U, typename V> struct FetchArrayViewState
{
    QList<T> data;
    bool isLoading = false;
    std::optional<QString> error;

    // Loading shows the list with the spinner and no message; only the error case carries its message.
    static FetchArrayViewState fromState(const FetcherArrayMachine<T, U, V>& state)
    {
        using Case = typename FetcherArrayMachine<T, U, V>::Case;
        switch (state.currentCase()) {
        case Case::loading:
            return {state.data(), true, std::nullopt};
        case Case::error:
            return {state.data(), false, state.messageKey()};
        case Case::idle:
        case Case::loaded:
            break;
        }
        return {state.data(), false, std::nullopt};
    }

    friend bool operator==(const FetchArrayViewState&, const FetchArrayViewState&) = default;
};

} // namespace kairu
