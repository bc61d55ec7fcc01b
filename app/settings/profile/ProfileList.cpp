/*
 * Parses the bytes once, then decodes each array element on its own. An empty array is valid
 * input: both lists stay empty and `corrupt` stays false.
 */
#include "app/settings/profile/ProfileList.h"

namespace kairu {

ProfileListDecoding decodeProfileList(const QByteArray& data)
{
    ProfileListDecoding result;
    const auto parsed = JSONDecoder::parse(data);
    if (!parsed || !parsed->isArray()) {
        result.corrupt = true;
        return result;
    }
    const JSONDecoder reader = decoder();
    for (const QJsonValue& element : parsed->toArray()) {
        if (auto profile = reader.decodeValue<Profile>(element))
            result.profiles.append(std::move(*profile));
        else
            result.unreadable.append(element);
    }
    return result;
}

} // namespace kairu
