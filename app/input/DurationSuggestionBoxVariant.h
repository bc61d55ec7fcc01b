#pragma once

#include <QHashFunctions>
#include <QString>

namespace kairu {

// One duration offered for a number being typed: a focus session or a break, counted in minutes or hours.
// The amount is what the user typed and may have a fraction; nothing bounds it here.
class DurationSuggestionBoxVariant
{
public:
    enum class Case { SessionMinute, SessionHour, BreakMinute, BreakHour };

    DurationSuggestionBoxVariant(Case kind, double amount) : m_case(kind), m_amount(amount) {}
    static DurationSuggestionBoxVariant SessionMinute(double amount) { return {Case::SessionMinute, amount}; }
    static DurationSuggestionBoxVariant SessionHour(double amount) { return {Case::SessionHour, amount}; }
    static DurationSuggestionBoxVariant BreakMinute(double amount) { return {Case::BreakMinute, amount}; }
    static DurationSuggestionBoxVariant BreakHour(double amount) { return {Case::BreakHour, amount}; }

    Case kind() const { return m_case; }
    double amount() const { return m_amount; }

    bool isSession() const { return m_case == Case::SessionMinute || m_case == Case::SessionHour; }
    bool isHour() const { return m_case == Case::SessionHour || m_case == Case::BreakHour; }
    // The amount times the seconds of its unit, unrounded; infinity and NaN pass through.
    double totalSecond() const { return m_amount * (isHour() ? 3600.0 : 60.0); }
    // The row text: "25m Session", "1.5h Break" (the kind through the localisation lookup).
    QString displayedString() const;

    // A NaN amount never equals anything, itself included.
    friend bool operator==(const DurationSuggestionBoxVariant& a, const DurationSuggestionBoxVariant& b)
    {
        return a.m_case == b.m_case && a.m_amount == b.m_amount;
    }
    // The case, then the amount's bits; 0 and -0 hash alike as they are equal.
    friend size_t qHash(const DurationSuggestionBoxVariant& value, size_t seed = 0)
    {
        return value.hash(seed);
    }

private:
    size_t hash(size_t seed) const;

    Case m_case;
    double m_amount;
};

// The amount as the row shows it: integer digits when it has no fraction and fits 64 bits, otherwise the
// shortest text that reads back to the same double ("1.5", "1e-07"; "1e+20" and "inf" in exponent form;
// "nan").
QString durationAmountText(double amount);

} // namespace kairu
