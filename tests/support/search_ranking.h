#pragma once

// The latest search's result as a list the tests compare with QCOMPARE.

#include "core/buffer_search.h"

#include <QList>

namespace TestSupport {

using Ranking = QList<int>; // table slots, closest first

inline Ranking currentRanking() {
    Ranking ranking;
    for (int r = 1; r <= BufferData::suitableCount; ++r) {
        ranking << BufferData::suitableIndex[r];
    }
    return ranking;
}

} // namespace TestSupport
