/*
 * Creates private rooms for random pairs of users. prepare reads all user ids once and draws a set
 * of distinct unordered pairs. Each batch step then takes one pair off the list and asks the room
 * engine to create that room. The meter's total is the number of pairs, and progress is logged
 * even in the finishing batch.
 */
#include "initial_data_filler/impl/private_room_populator.h"

#include "engine/engine.h"
#include "engine/room_engine.h"
#include "engine/user_engine.h"
#include "initial_data_filler/impl/test_data_filler_context.h"
#include "persistent_data_entities/user/user_set.h"

#include <QtCore/QRandomGenerator>

#include <algorithm>

namespace initial_data_filler_impl {

// An interval of 0 ms between batches. True means the batch that ends with "Done." still logs its
// progress line.
PrivateRoomPopulator::PrivateRoomPopulator(TestDataFillerContext *context)
    : TestDataPopulator(context, QStringLiteral("### Creating private rooms..."), 0, true)
{
}

QSet<QPair<qint64, qint64>> PrivateRoomPopulator::randomUserIdPairs(const QList<qint64> &userIds,
                                                                    int numberOfPrivateRoomsPerUser)
{
    QSet<QPair<qint64, qint64>> pairs;
    const qint64 n = userIds.size();
    if (n < 2) {
        return pairs;
    }
    // Example: 10 users with 3 rooms each gives min(45, 15) = 15 pairs, and 4 users with 5 each
    // gives min(6, 10) = 6, every pair. Capping at n(n-1)/2 stops the loop below from waiting for
    // pairs that cannot exist.
    const qint64 wanted = std::min(n * (n - 1) / 2, qint64(numberOfPrivateRoomsPerUser) * n / 2);
    QRandomGenerator *random = QRandomGenerator::global();
    // Rejection sampling: a draw of the same id twice, or of a pair already in the set, adds
    // nothing, and drawing goes on until the set holds wanted pairs.
    while (pairs.size() < wanted) {
        const qint64 first = userIds.at(random->bounded(n));
        const qint64 second = userIds.at(random->bounded(n));
        if (first != second) {
            // Putting the smaller id first makes (a, b) and (b, a) the same set entry.
            pairs.insert(qMakePair(std::min(first, second), std::max(first, second)));
        }
    }
    return pairs;
}

void PrivateRoomPopulator::prepare()
{
    const QList<qint64> userIds = engine()->userEngine()->selectAllUsers().userIds().values();
    const QSet<QPair<qint64, qint64>> pairs =
        randomUserIdPairs(userIds, m_context->config().m_numberOfPrivateRoomsPerUser);
    // QSet order is unspecified; copying to a list gives createNextItem a fixed order to consume.
    m_pendingPairs = QList<QPair<qint64, qint64>>(pairs.cbegin(), pairs.cend());
    m_progressMeter = ProgressMeter(QStringLiteral("private rooms"), int(m_pendingPairs.size()));
}

bool PrivateRoomPopulator::isDone() const
{
    return m_pendingPairs.isEmpty();
}

void PrivateRoomPopulator::createNextItem()
{
    // Each pair is removed as it is used, so every pair yields one room, and isDone turns true
    // once the list is empty.
    const QPair<qint64, qint64> pair = m_pendingPairs.takeLast();
    engine()->roomEngine()->createPrivateRoom(pair.first, pair.second);
}

} // namespace initial_data_filler_impl
