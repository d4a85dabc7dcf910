#pragma once
// The store review service's review-info token: obtained by a review-flow request and used by
// one launch.

#include <cstdint>

namespace nw {

struct ReviewInfo {
    // 0 is no token.
    std::uint64_t id = 0;
    bool IsValid() const { return id != 0; }
};

}  // namespace nw
