/*
 * Drives a list that is fetched, updated and deleted from through requests, effects and feedback.
 * A request moves the machine to loading and yields the effect to run; the outcome comes back as
 * feedback, which either ends loading or asks for another fetch. Requests are accepted only
 * outside loading and feedback only inside it, so the two alternate strictly, apart from the extra
 * fetch after an update or a delete. The current list travels along through each step, so there is
 * still something to show while loading or after an error.
 */
#pragma once

#include "app/model/statemachine/StateMachine.h"

#include <QList>
#include <QString>
#include <optional>
#include <variant>

namespace kairu {

// Requests from the screen. `U` is the argument of an update, `V` that of a delete.
template <typename U, typename V> struct FetcherArrayInput
{
    enum class Kind { UPDATE_REQUEST, DELETE_REQUEST, FETCH_REQUEST };

    static FetcherArrayInput UPDATE_REQUEST(U argument)
    {
        return {Kind::UPDATE_REQUEST, std::move(argument), {}};
    }
    static FetcherArrayInput DELETE_REQUEST(V argument)
    {
        return {Kind::DELETE_REQUEST, {}, std::move(argument)};
    }
    static FetcherArrayInput FETCH_REQUEST() { return {Kind::FETCH_REQUEST, {}, {}}; }

    Kind kind = Kind::FETCH_REQUEST;
    // Filled only by the UPDATE_REQUEST factory, as `deletion` is by DELETE_REQUEST. The machine
    // dereferences the one matching `kind` without a check, so build inputs through the factories.
    std::optional<U> update;
    std::optional<V> deletion;

    friend bool operator==(const FetcherArrayInput&, const FetcherArrayInput&) = default;
};

// Outcomes the effect handler reports; failures carry the localisation key of their message.
template <typename T> struct FetcherArrayFeedback
{
    enum class Kind {
        FETCH_REQUEST_SUCCESS,
        FETCH_REQUEST_FAILURE,
        UPDATE_REQUEST_FAILURE,
        DELETE_REQUEST_FAILURE,
        UPDATE_REQUEST_SUCCESS,
        DELETE_REQUEST_SUCCESS,
    };

    static FetcherArrayFeedback FETCH_REQUEST_SUCCESS(QList<T> list)
    {
        return {Kind::FETCH_REQUEST_SUCCESS, std::move(list), {}};
    }
    static FetcherArrayFeedback FETCH_REQUEST_FAILURE(QString key)
    {
        return {Kind::FETCH_REQUEST_FAILURE, {}, key};
    }
    static FetcherArrayFeedback UPDATE_REQUEST_FAILURE(QString key)
    {
        return {Kind::UPDATE_REQUEST_FAILURE, {}, key};
    }
    static FetcherArrayFeedback DELETE_REQUEST_FAILURE(QString key)
    {
        return {Kind::DELETE_REQUEST_FAILURE, {}, key};
    }
    static FetcherArrayFeedback UPDATE_REQUEST_SUCCESS() { return {Kind::UPDATE_REQUEST_SUCCESS, {}, {}}; }
    static FetcherArrayFeedback DELETE_REQUEST_SUCCESS() { return {Kind::DELETE_REQUEST_SUCCESS, {}, {}}; }

    Kind kind = Kind::FETCH_REQUEST_SUCCESS;
    // Meaningful only for FETCH_REQUEST_SUCCESS; the other factories leave it empty, so an empty
    // list here is a valid result only with that kind.
    QList<T> list;
    QString messageKey;

    friend bool operator==(const FetcherArrayFeedback&, const FetcherArrayFeedback&) = default;
};

// One command type for both directions, since a machine takes a single `Command`: requests and
// outcomes share the same entry point, and the variant's alternative tells them apart.
template <typename T, typename U, typename V> struct FetcherArrayCommand
{
    using Input = FetcherArrayInput<U, V>;
    using Feedback = FetcherArrayFeedback<T>;

    static FetcherArrayCommand input(Input value) { return {std::move(value)}; }
    static FetcherArrayCommand feedback(Feedback value) { return {std::move(value)}; }

    std::variant<Input, Feedback> value;

    friend bool operator==(const FetcherArrayCommand&, const FetcherArrayCommand&) = default;
};

// What the runner is asked to do against the server.
template <typename U, typename V> struct FetcherArrayEffect
{
    enum class Kind { UpdateData, DeleteData, FetchData };

    static FetcherArrayEffect UpdateData(U argument) { return {Kind::UpdateData, std::move(argument), {}}; }
    static FetcherArrayEffect DeleteData(V argument) { return {Kind::DeleteData, {}, std::move(argument)}; }
    static FetcherArrayEffect FetchData() { return {Kind::FetchData, {}, {}}; }

    Kind kind = Kind::FetchData;
    // Follows the same pairing as the input: the argument is set only when `kind` is UpdateData,
    // and `deletion` only when it is DeleteData.
    std::optional<U> update;
    std::optional<V> deletion;

    friend bool operator==(const FetcherArrayEffect&, const FetcherArrayEffect&) = default;
};

// A server-held list that the user can refresh, change or remove items of, one request at a time. Every
// case carries the list on screen; the list is replaced only by a successful fetch, and an update or a
// delete, whatever its outcome, is followed by a fresh fetch.
template <typename T, typename U, typename V>
class FetcherArrayMachine : public StateMachine<FetcherArrayMachine<T, U, V>, FetcherArrayCommand<T, U, V>,
                                                FetcherArrayEffect<U, V>>
{
public:
    using Command = FetcherArrayCommand<T, U, V>;
    using Input = typename Command::Input;
    using Feedback = typename Command::Feedback;
    using Effect = FetcherArrayEffect<U, V>;

    enum class Case { idle, loading, loaded, error };

    FetcherArrayMachine() = default;

    static FetcherArrayMachine idle(QList<T> data = {}) { return {Case::idle, std::move(data), {}}; }
    static FetcherArrayMachine loading(QList<T> data) { return {Case::loading, std::move(data), {}}; }
    static FetcherArrayMachine loaded(QList<T> data) { return {Case::loaded, std::move(data), {}}; }
    static FetcherArrayMachine error(QList<T> data, QString messageKey)
    {
        return {Case::error, std::move(data), std::move(messageKey)};
    }

    Case currentCase() const { return m_case; }
    const QList<T>& data() const { return m_data; }
    // The message key of the `error` case; empty in the others.
    const QString& messageKey() const { return m_messageKey; }

    QString debugName() const
    {
        switch (m_case) {
        case Case::idle:
            return QStringLiteral("idle");
        case Case::loading:
            return QStringLiteral("loading");
        case Case::loaded:
            return QStringLiteral("loaded");
        case Case::error:
            return QStringLiteral("error");
        }
        return {};
    }

    // Checks come before any change of state, so a refusal leaves the value as it was;
    // `isValidTransition` runs this same code on a copy.
    tl::expected<QList<Effect>, StateMachineError> throwingTransition(const Command& command)
    {
        if (const Input* input = std::get_if<Input>(&command.value)) {
            // A second request during loading is refused, not queued, and has to be sent again
            // once the machine has settled.
            if (m_case == Case::loading)
                return tl::unexpected(StateMachineError::invalidTransition);
            // `loading(m_data)` copies the list before the old state is moved out, so the items
            // stay visible. This class defines no entry or exit effects, so the returned list
            // starts empty and ends up with exactly one effect.
            QList<Effect> effects = this->internalTransition(loading(m_data));
            switch (input->kind) {
            case Input::Kind::UPDATE_REQUEST:
                effects.append(Effect::UpdateData(*input->update));
                break;
            case Input::Kind::DELETE_REQUEST:
                effects.append(Effect::DeleteData(*input->deletion));
                break;
            case Input::Kind::FETCH_REQUEST:
                effects.append(Effect::FetchData());
                break;
            }
            return effects;
        }

        const Feedback& feedback = std::get<Feedback>(command.value);
        // Feedback arriving when no request is under way is refused, so a late outcome cannot
        // overwrite a settled list.
        if (m_case != Case::loading)
            return tl::unexpected(StateMachineError::invalidTransition);
        switch (feedback.kind) {
        case Feedback::Kind::FETCH_REQUEST_SUCCESS:
            return this->internalTransition(loaded(feedback.list));
        case Feedback::Kind::FETCH_REQUEST_FAILURE:
            // The old list is kept beside the message, so a failed refresh does not blank the
            // screen.
            return this->internalTransition(error(m_data, feedback.messageKey));
        case Feedback::Kind::UPDATE_REQUEST_FAILURE:
        case Feedback::Kind::DELETE_REQUEST_FAILURE:
        case Feedback::Kind::UPDATE_REQUEST_SUCCESS:
        case Feedback::Kind::DELETE_REQUEST_SUCCESS: {
            // The failure's message is dropped: the refetched list (or its error) is what the user sees.
            QList<Effect> effects = this->internalTransition(loading(m_data));
            // The state stays loading, which is what lets the coming fetch feedback through.
            // Deleting b from loaded [a, b] goes to loading [a, b] with DeleteData, then on
            // success stays there with FetchData, and a fetch result of [a] ends in loaded [a].
            effects.append(Effect::FetchData());
            return effects;
        }
        }
        // Reached only if `kind` holds a value outside the enumerators.
        return tl::unexpected(StateMachineError::invalidTransition);
    }

    // Compares case, list and message key. `internalTransition` relies on it to tell whether the
    // state changed, so `T` must be equality comparable.
    friend bool operator==(const FetcherArrayMachine&, const FetcherArrayMachine&) = default;

private:
    // Private so that states are made through the named factories, which set a message key only
    // for the error case.
    FetcherArrayMachine(Case kind, QList<T> data, QString messageKey)
        : m_case(kind), m_data(std::move(data)), m_messageKey(std::move(messageKey))
    {
    }

    Case m_case = Case::idle;
    QList<T> m_data;
    QString m_messageKey;
};

} // namespace kairu
