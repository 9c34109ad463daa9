#include "keywords/helper_threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

TEST(HelperThreads, EachWorkRunsOnceOnItsOwnThread) {
    // Works one after the other, asking for none, some, all and more helpers than there are:
    // each share runs once, the first on the caller, the others each on a helper of its own,
    // and all of them before Run returns.
    HelperThreads helpers(3);
    ASSERT_EQ(helpers.Count(), 3U);
    for (unsigned round = 0; round < 200; ++round) {
        const unsigned asked = round % 5;
        const unsigned taking = std::min(asked, 3U);
        std::vector<std::atomic<int>> runs(5);
        std::vector<std::thread::id> ranOn(5);
        helpers.Run(asked, [&](unsigned k) {
            ranOn[k] = std::this_thread::get_id();
            ++runs[k];
        });
        for (unsigned k = 0; k < runs.size(); ++k)
            EXPECT_EQ(runs[k].load(), k <= taking ? 1 : 0) << "round " << round << " share " << k;
        EXPECT_EQ(ranOn[0], std::this_thread::get_id());
        for (unsigned k = 1; k <= taking; ++k)
            for (unsigned other = 0; other < k; ++other) EXPECT_NE(ranOn[k], ranOn[other]);
    }
}

TEST(HelperThreads, NoneStartedRunsTheWorkHere) {
    HelperThreads none(0);
    int runs = 0;
    none.Run(2, [&](unsigned k) {
        EXPECT_EQ(k, 0U);
        ++runs;
    });
    EXPECT_EQ(runs, 1);
}

}  // namespace
