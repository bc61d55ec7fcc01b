#pragma once

#include <QHashFunctions>
#include <QList>
#include <QString>

namespace kairu {

// One piece of a note split at its links: plain text or the text of one link, each exactly as written (a
// link typed without a scheme keeps none here).
struct ProcessedText
{
    enum class Kind { normal, link };

    Kind kind = Kind::normal;
    QString text;

    static ProcessedText normal(QString text) { return {Kind::normal, std::move(text)}; }
    static ProcessedText link(QString text) { return {Kind::link, std::move(text)}; }

    friend bool operator==(const ProcessedText&, const ProcessedText&) = default;
    friend size_t qHash(const ProcessedText& piece, size_t seed = 0)
    {
        return qHashMulti(seed, piece.kind == Kind::link ? 1 : 0, piece.text);
    }
};

// The note in text order as 2n + 1 pieces for n links, plain and link in turn, first and last plain (empty
// plain pieces kept): joined they give back the text exactly. Pure: safe on any thread.
QList<ProcessedText> textToArrayOfRawTextAndLink(const QString& text);

} // namespace kairu
