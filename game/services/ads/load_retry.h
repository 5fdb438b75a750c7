#pragma once
// The wait before an ad load is tried again: 2, 4, 8, 16, 32, then 64 s for every further
// failure in a row. Retries never stop; a successful load starts the count again.

#include <algorithm>

namespace Brightkit::Ads {

// `failures`: the failures in a row, this one counted (1 or more).
inline float LoadRetryDelaySeconds(int failures) {
    return float(1 << std::clamp(failures, 1, 6));
}

}  // namespace Brightkit::Ads
