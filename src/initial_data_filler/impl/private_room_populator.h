#pragma once

#include "initial_data_filler/impl/test_data_populator.h"

#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QSet>

namespace initial_data_filler_impl {

// Gives random pairs of users a private room: about the configured number of
// rooms per user, at most one per pair.
class PrivateRoomPopulator : public TestDataPopulator
{
    Q_OBJECT

public:
    explicit PrivateRoomPopulator(TestDataFillerContext *context);

    // min(n(n-1)/2, perUser * n / 2) distinct pairs (smaller id first) of the
    // n ids; none for fewer than two ids.
    static QSet<QPair<qint64, qint64>> randomUserIdPairs(const QList<qint64> &userIds,
                                                        int numberOfPrivateRoomsPerUser);

protected:
    void prepare() override;
    bool isDone() const override;
    void createNextItem() override;

private:
    QList<QPair<qint64, qint64>> m_pendingPairs;
};

} // namespace initial_data_filler_impl
