/*
 * Parses the bytes once, then decodes each array element on its own, so one bad element costs only
 * itself. Bytes that do not parse to an array return early with `readable` false, while an empty
 * array counts as readable and complete.
 */
#include "app/store/ProjectListDecoding.h"

namespace kairu {

ProjectListDecoding decodeProjectList(const QByteArray& bytes)
{
    ProjectListDecoding result;
    const auto parsed = JSONDecoder::parse(bytes);
    if (!parsed || !parsed->isArray())
        return result;
    result.readable = true;
    const JSONDecoder coder = decoder();
    for (const QJsonValue& element : parsed->toArray()) {
        if (auto project = coder.decodeValue<Project>(element))
            result.projects.append(std::move(*project));
        else
            ++result.skipped;
    }
    return result;
}

} // namespace kairu
