#include "core/buffer_search.h"

#include "core/temperature_shift.h"

#include <cmath>
#include <utility>

namespace BufferData {

std::array<std::uint8_t, tableSlots> suitableIndex{};
std::array<float, tableSlots> suitableDistance{};
std::uint8_t suitableCount = 0;

namespace {

// The search on the 32-bit pKa pKaOf(k) gives for each table slot k.
template <typename PKaOf> void findSuitable(double pH, PKaOf pKaOf) {
    suitableCount = 0;
    for (int k = 1; k <= bufferCount && k < tableSlots; ++k) {
        // The difference is taken in double and rounded to float once, so the 0.5 test sees the
        // stored 32-bit pKa: 4.1999998 is listed at pH 3.7 but not at pH 4.7.
        const auto distance = static_cast<float>(std::fabs(static_cast<double>(pKaOf(k)) - pH));
        if (distance <= 0.5f) {
            ++suitableCount;
            suitableDistance[suitableCount] = distance;
            suitableIndex[suitableCount] = static_cast<std::uint8_t>(k);
        }
    }
    // Also for 0 or 1 results, so that every search ranks the same way.
    sortByDistance(suitableDistance, suitableIndex, 1, suitableCount);
}

} // namespace

void findSuitableBuffers(double pH) {
    findSuitable(pH, [](int k) { return buffers[k].pKa; });
}

void findSuitableBuffersAt(double pH, double celsius) {
    findSuitable(pH, [celsius](int k) { return rankingPKa(buffers[k], celsius); });
}

std::int16_t pivotSlot(std::int16_t lo, std::int16_t hi) {
    const int sum = lo + hi;
    const int down = sum >= 0 ? sum / 2 : (sum - 1) / 2; // floor of sum / 2
    if (sum % 2 == 0) {
        return static_cast<std::int16_t>(down);
    }
    // An exact half between down and down + 1: take the even one.
    return static_cast<std::int16_t>(down % 2 == 0 ? down : down + 1);
}

void sortByDistance(std::array<float, tableSlots>& distances,
                    std::array<std::uint8_t, tableSlots>& indexes, std::int16_t lo,
                    std::int16_t hi) {
    if (lo > hi || lo < 0 || hi >= tableSlots) {
        return;
    }
    // Keep this exact quicksort: it is not stable, and the order it gives equal distances (the
    // two pKa 4.76 records) is the one the list shows. Another sort would reorder those ties.
    int i = lo;
    int j = hi;
    const float pivot = distances[pivotSlot(lo, hi)];
    do {
        // The first pass stops both scans at the pivot slot at the latest; after an exchange the
        // values moved to slots i - 1 and j + 1 stop them. NaN stops a scan, too, since every
        // comparison with it is false. So neither scan leaves lo..hi.
        while (distances[i] < pivot) {
            ++i;
        }
        while (distances[j] > pivot) {
            --j;
        }
        if (i <= j) {
            std::swap(distances[i], distances[j]);
            std::swap(indexes[i], indexes[j]);
            ++i;
            --j;
        }
    } while (i <= j);
    if (lo < j) {
        sortByDistance(distances, indexes, lo, static_cast<std::int16_t>(j));
    }
    if (i < hi) {
        sortByDistance(distances, indexes, static_cast<std::int16_t>(i), hi);
    }
}

} // namespace BufferData
