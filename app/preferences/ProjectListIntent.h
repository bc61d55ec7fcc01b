#pragma once

namespace kairu {

// What the category editor is opened for: a new category or one that exists.
enum class ProjectListIntent { Add, Edit };

} // namespace kairu
