#pragma once

#include "initial_data_filler/impl/test_data_populator.h"

#include <QtCore/QStringList>

class UserSet;
class UserToRoomRelation;

namespace initial_data_filler_impl {

// Creates the configured number of public rooms, named from the room-name
// files, each with a random number of members within the configured bounds
// and random membership flags.
class PublicRoomPopulator : public TestDataPopulator
{
    Q_OBJECT

public:
    explicit PublicRoomPopulator(TestDataFillerContext *context);

    // The names for the configured number of rooms: the lines of the ".txt"
    // files below the room-name folders, shuffled, repeated once the distinct
    // names run out, and shuffled again. With rooms asked for but no name
    // found, a critical line and no names: no public room is made.
    QStringList readPublicRoomNames() const;

    void createPublicRoom(const QString &name);
    // All users when there are fewer than the drawn count, else that many
    // distinct users drawn at random.
    UserSet randomRoomMembers() const;

protected:
    void prepare() override;
    bool isDone() const override;
    void createNextItem() override;

private:
    QStringList m_pendingNames;
};

// Sets each of moderator, notifications muted, pinned and archived with a
// chance of one in five.
UserToRoomRelation randomizeMembershipFlags(const UserToRoomRelation &relation);

} // namespace initial_data_filler_impl
