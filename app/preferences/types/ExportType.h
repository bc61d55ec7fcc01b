#pragma once

#include "platform/codable/EnumText.h"

#include <QString>

namespace kairu {

// The formats stored sessions are exported in.
enum class ExportType { JSON, CSV };
KAIRU_ENUM_TEXT(ExportType, {ExportType::JSON, "JSON"}, {ExportType::CSV, "CSV"})

// The extension an exported file is proposed with: "json" or "csv".
inline QString fileExtension(ExportType type)
{
    return type == ExportType::CSV ? QStringLiteral("csv") : QStringLiteral("json");
}

} // namespace kairu
