/*
 * Measures elapsed seconds and reduces lists of figures to a mean or a median, both 0 for an empty
 * list.
 */
#include "app/bench_timing.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

namespace bench {

double secondsSince(SteadyClock::time_point start) {
    return std::chrono::duration<double>(SteadyClock::now() - start).count();
}

double meanOf(std::vector<double>::const_iterator first, std::vector<double>::const_iterator last) {
    return first == last ? 0.0 : std::accumulate(first, last, 0.0) / static_cast<double>(last - first);
}

double meanOf(const std::vector<double>& values) { return meanOf(values.begin(), values.end()); }

double medianOf(std::vector<double> values) {
    if (values.empty()) return 0.0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    if (values.size() % 2 == 1) return *middle;
    // nth_element leaves nothing larger before middle, so the lower central value is the largest
    // there. For 4, 1, 3, 2 middle holds 3 and the result is (3 + 2) / 2 = 2.5.
    return (*middle + *std::max_element(values.begin(), middle)) / 2;
}

std::string formatMs(double milliseconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f ms", milliseconds);
    return text;
}

}  // namespace bench
