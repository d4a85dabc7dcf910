#pragma once
// What a tutorial step does when the cycle resumes at it (or fast-forwards over it) on a later run.

namespace nw::casual {

enum class ResumingAction { None = 0, Execute = 1, ExecuteAndComplete = 2, Skip = 3 };

}  // namespace nw::casual
