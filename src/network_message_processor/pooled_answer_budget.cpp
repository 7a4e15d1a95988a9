#include "network_message_processor/pooled_answer_budget.h"

std::atomic<qint64> PooledAnswerBudget::s_takenBytes{0};

PooledAnswerBudget::Share::~Share()
{
    s_takenBytes.fetch_sub(m_bytes);
}

std::shared_ptr<PooledAnswerBudget::Share> PooledAnswerBudget::take(qint64 bytes)
{
    if (bytes < kMinPooledBytes)
        return nullptr;
    qint64 taken = s_takenBytes.load();
    do {
        if (bytes > kMaxBytes - taken)
            return nullptr;
    } while (!s_takenBytes.compare_exchange_weak(taken, taken + bytes));
    return std::make_shared<Share>(bytes);
}

qint64 PooledAnswerBudget::takenBytes()
{
    return s_takenBytes.load();
}
