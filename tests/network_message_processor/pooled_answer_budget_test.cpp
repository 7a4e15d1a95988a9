// The bound on the bytes of answers built on the thread pool.

#include "network_message_processor/pooled_answer_budget.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

constexpr qint64 kMin = PooledAnswerBudget::kMinPooledBytes;
constexpr qint64 kMax = PooledAnswerBudget::kMaxBytes;

TEST(PooledAnswerBudget, SharesAreGivenWithinTheBoundAndGivenBackWithTheirLastCopy)
{
    ASSERT_EQ(PooledAnswerBudget::takenBytes(), 0);
    struct Case
    {
        const char *name;
        qint64 bytes;
        bool given;
    };
    // Taken in this order, each share kept until the end.
    const Case cases[] = {
        {"too small for the pool", kMin - 1, false},
        {"the smallest pooled", kMin, true},
        {"half of the rest", (kMax - kMin) / 2, true},
        {"more than is left", kMax, false},
        {"all that is left", kMax - kMin - (kMax - kMin) / 2, true},
        {"nothing is left", kMin, false},
    };
    std::vector<std::shared_ptr<PooledAnswerBudget::Share>> shares;
    qint64 taken = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<PooledAnswerBudget::Share> share = PooledAnswerBudget::take(c.bytes);
        EXPECT_EQ(share != nullptr, c.given);
        taken += share ? c.bytes : 0;
        EXPECT_EQ(PooledAnswerBudget::takenBytes(), taken);
        if (share)
            shares.push_back(share);
    }
    EXPECT_EQ(taken, kMax);
    // A copy held elsewhere (a task's) keeps its bytes taken.
    const std::shared_ptr<PooledAnswerBudget::Share> copy = shares.front();
    shares.clear();
    EXPECT_EQ(PooledAnswerBudget::takenBytes(), kMin);
    EXPECT_FALSE(PooledAnswerBudget::take(kMax - kMin + 1));
}

} // namespace
