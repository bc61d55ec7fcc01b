#pragma once

#include <QString>
#include <optional>

namespace kairu::TaskNormalizer {

// Stands for an empty intention.
inline const QString EMPTY_STRING_PLACEHOLDER = QStringLiteral("\u2014");

// The placeholder for empty text, else the text trimmed; with a limit, longer text is cut to that many
// user-perceived characters followed by "...".
QString generateStringForDisplay(const QString& text, std::optional<int> maxLength = std::nullopt);

// A session title: "Category: intention", the category alone when the intention is empty, the intention alone
// without a category, and empty text without either.
QString normalizeTaskNameAndProjectName(const std::optional<QString>& taskName,
                                        std::optional<int> taskNameMaxLength,
                                        const std::optional<QString>& projectName);

} // namespace kairu::TaskNormalizer
