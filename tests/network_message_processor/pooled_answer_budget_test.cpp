// The bound on the bytes of answers built on the thread pool.

#include "network_message_processor/pooled_answer_budget.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QObject>

#include <gtest/gtest.h>

#include <memory>
#include <utility>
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

// Requests past the bound wait in the order asked and get their shares as
// bytes are given back; one larger than the whole bound goes alone. While
// some wait, nobody takes a share past them.
TEST(PooledAnswerBudget, RequestsPastTheBoundAreGrantedInTheOrderAskedWhenBytesComeBack)
{
    ASSERT_EQ(PooledAnswerBudget::takenBytes(), 0);
    std::shared_ptr<PooledAnswerBudget::Share> held = PooledAnswerBudget::take(kMax - kMin);
    ASSERT_TRUE(held);
    QObject context;
    std::vector<std::pair<int, std::shared_ptr<PooledAnswerBudget::Share>>> granted;
    const auto grant = [&](int name) {
        return [&granted, name](std::shared_ptr<PooledAnswerBudget::Share> share) {
            granted.emplace_back(name, std::move(share));
        };
    };
    {
        auto gone = std::make_unique<QObject>();
        PooledAnswerBudget::wait(&context, 2 * kMin, grant(1));
        PooledAnswerBudget::wait(gone.get(), kMin, grant(2));
        PooledAnswerBudget::wait(&context, 2 * kMax, grant(3));
    }
    EXPECT_EQ(PooledAnswerBudget::waitingCount(), 3);
    // Room for a small one, but the others were first: only an answer that
    // does not wait its turn (built in place otherwise) takes it.
    EXPECT_FALSE(PooledAnswerBudget::takeInTurn(kMin));
    EXPECT_TRUE(PooledAnswerBudget::take(kMin));
    QCoreApplication::processEvents();
    EXPECT_TRUE(granted.empty());

    held.reset();
    QCoreApplication::processEvents();
    // The first is granted; the one whose context went is passed over; the
    // largest waits until the first gives its share back.
    ASSERT_EQ(granted.size(), 1u);
    EXPECT_EQ(granted.at(0).first, 1);
    EXPECT_EQ(PooledAnswerBudget::takenBytes(), 2 * kMin);
    granted.clear();
    QCoreApplication::processEvents();
    ASSERT_EQ(granted.size(), 1u);
    EXPECT_EQ(granted.at(0).first, 3);
    EXPECT_EQ(PooledAnswerBudget::takenBytes(), 2 * kMax);
    EXPECT_EQ(PooledAnswerBudget::waitingCount(), 0);
    granted.clear();
    EXPECT_EQ(PooledAnswerBudget::takenBytes(), 0);
}

} // namespace
