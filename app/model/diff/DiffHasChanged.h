#pragma once

#include <QStringList>
#include <optional>

namespace kairu {

// The fields that differ (by field name, in the order the comparison met them) and an overlay carrying them.
template <typename T> struct DifferencePayload
{
    QStringList changedKeyPaths;
    T difference;
};

// Outcome of comparing two versions of one record: `Result` when a field differs, `None` otherwise.
template <typename T> class DiffHasChanged
{
public:
    static DiffHasChanged None() { return DiffHasChanged(); }
    static DiffHasChanged Result(DifferencePayload<T> payload) { return DiffHasChanged(std::move(payload)); }

    bool isResult() const { return m_payload.has_value(); }
    bool isNone() const { return !m_payload.has_value(); }
    // Only valid when isResult().
    const DifferencePayload<T>& result() const { return *m_payload; }

private:
    DiffHasChanged() = default;
    explicit DiffHasChanged(DifferencePayload<T> payload) : m_payload(std::move(payload)) {}
    std::optional<DifferencePayload<T>> m_payload;
};

} // namespace kairu
