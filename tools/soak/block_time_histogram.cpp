// BlockTimeHistogram: recording into the logarithmic bins and reading percentiles.
#include "block_time_histogram.h"

#include <algorithm>
#include <cmath>

namespace corvale::soak {

// The negated test also catches NaN and maps it, like negative values, to 0. The bin index is
// floor(log10(x / kLowest) × kBinsPerDecade), so 10 × kLowest falls in bin kBinsPerDecade. Values
// at or below kLowest go to bin 0, and values past the top go to the last bin.
void BlockTimeHistogram::record(double fractionOfBudget)
{
    if (!(fractionOfBudget >= 0.0))
        fractionOfBudget = 0.0;
    worst_ = std::max(worst_, fractionOfBudget);
    ++count_;
    int bin = 0;
    if (fractionOfBudget > kLowest)
        bin = static_cast<int>(std::log10(fractionOfBudget / kLowest) * kBinsPerDecade);
    bins_[static_cast<size_t>(std::clamp(bin, 0, kBins - 1))] += 1;
}

double BlockTimeHistogram::upperEdge(int bin)
{
    return kLowest * std::pow(10.0, static_cast<double>(bin + 1) / kBinsPerDecade);
}

// The rank is ceil(fraction × count): with 1000 blocks, 0.999 gives 999. The result is the upper
// edge of the first bin whose running total reaches that rank, capped at the worst value, so it
// never exceeds anything recorded.
double BlockTimeHistogram::percentile(double fraction) const
{
    if (count_ == 0)
        return 0.0;
    const double wanted = std::ceil(fraction * static_cast<double>(count_));
    uint64_t seen = 0;
    for (int bin = 0; bin < kBins; ++bin)
    {
        seen += bins_[static_cast<size_t>(bin)];
        if (static_cast<double>(seen) >= wanted)
            return std::min(upperEdge(bin), worst_);
    }
    // This is reached only when the rank exceeds the count, that is, when fraction is above 1.
    return worst_;
}

} // namespace corvale::soak
