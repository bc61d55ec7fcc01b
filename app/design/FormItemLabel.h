#pragma once

#include <QString>

namespace kairu {

// The label of a labelled form row: the text of `key` upper-cased by the rules of the user's language; a key
// without a text shows itself upper-cased.
QString formItemLabel(const QString& key);

} // namespace kairu
