/*
 * Turns a finding into one printable line, dropping the place when neither file nor entity is set
 * and the fix when it is empty.
 */
#include "tools/levelcheck/Finding.h"

#include <fmt/format.h>

namespace nw {

std::string Finding::Format() const {
    if (file.empty() && entity.empty()) {
        return fix.empty() ? problem : fmt::format("{}; fix: {}", problem, fix);
    }
    std::string where = entity.empty() ? file : fmt::format("{}: entity \"{}\"", file, entity);
    if (fix.empty()) return fmt::format("{}: {}", where, problem);
    return fmt::format("{}: {}; fix: {}", where, problem, fix);
}

}  // namespace nw
