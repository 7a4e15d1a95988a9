/*
 * Makes the public rooms. prepare reads the names, and each batch step takes the first remaining
 * name and creates one room. The room gets a fresh id from the room engine and the current time as
 * both its created and modified time. Its members are random existing users, each with random
 * flags, and room and relations are written in one createRoom call. The timer interval is 0, and
 * the finishing batch logs no progress line.
 */
#include "initial_data_filler/impl/public_room_populator.h"

#include "engine/engine.h"
#include "engine/room_engine.h"
#include "engine/user_engine.h"
#include "initial_data_filler/impl/file_tree_walker.h"
#include "initial_data_filler/impl/test_data_filler_context.h"
#include "initial_data_filler/impl/test_data_text_util.h"
#include "persistent_data_entities/room/room.h"
#include "persistent_data_entities/room/user_to_room_relation.h"
#include "persistent_data_entities/user/user_set.h"
#include "qtaux/qtaux_core/random/random_util.h"

#include <QtCore/QDateTime>
#include <QtCore/QDebug>
#include <QtCore/QRandomGenerator>

#include <cmath>

namespace initial_data_filler_impl {

namespace {

// One chance in five.
constexpr double kMembershipFlagChance = 0.2;

} // namespace

PublicRoomPopulator::PublicRoomPopulator(TestDataFillerContext *context)
    : TestDataPopulator(context, QStringLiteral("### Creating public rooms..."), 0, false)
{
    // Set here rather than in prepare, since the total comes straight from the configuration.
    m_progressMeter = ProgressMeter(QStringLiteral("public rooms"), context->config().m_totalNumberOfPublicRooms);
}

QStringList PublicRoomPopulator::readPublicRoomNames() const
{
    const int total = m_context->config().m_totalNumberOfPublicRooms;
    QStringList names;
    FileTreeWalker walker(m_context->config().m_publicRoomNamesDirs);
    // The loop ends at the first entry with an empty file name.
    for (QFileInfo entry = walker.next(); !entry.fileName().isEmpty(); entry = walker.next()) {
        // Only ".txt" files count, compared case-insensitively, so "NAMES.TXT" is read too.
        if (entry.suffix().compare(QStringLiteral("txt"), Qt::CaseInsensitive) == 0) {
            names.append(readNonEmptyLines(entry.absoluteFilePath()));
        }
    }
    if (names.isEmpty()) {
        if (total > 0) {
            qCritical() << "No public room names found; no public rooms are created";
        }
        return {};
    }
    // Example: 3 names and a total of 10. Doubling gives 6, then 12, and mid keeps the first 10,
    // so some names appear twice. Shuffling first makes which names repeat random; the last
    // shuffle mixes the copies.
    names = shuffled(names);
    while (names.size() < total) {
        names.append(QStringList(names));
    }
    // In Qt a negative length for mid means "to the end", so clamping at 0 turns a negative total
    // into no names.
    return shuffled(names.mid(0, std::max(total, 0)));
}

void PublicRoomPopulator::prepare()
{
    m_pendingNames = readPublicRoomNames();
}

bool PublicRoomPopulator::isDone() const
{
    return m_pendingNames.isEmpty();
}

void PublicRoomPopulator::createNextItem()
{
    createPublicRoom(m_pendingNames.takeFirst());
}

void PublicRoomPopulator::createPublicRoom(const QString &name)
{
    RoomEngine *roomEngine = engine()->roomEngine();
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const Room room(roomEngine->nextRoomId(), RoomType::Public, name, RoomProperties(), now, now);
    QList<UserToRoomRelation> relations;
    // The member set may be empty when the drawn count is 0; the room is still created.
    for (const User &member : randomRoomMembers()) {
        relations.append(randomizeMembershipFlags(
            UserToRoomRelation(member.userId(), room.roomId(), UserToRoomRelationProperties())));
    }
    roomEngine->createRoom(room, relations);
}

UserSet PublicRoomPopulator::randomRoomMembers() const
{
    const UserSet users = engine()->userEngine()->selectAllUsers();
    const TestDataFillerConfig &config = m_context->config();
    const qint64 min = config.m_minUsersInPublicRoom;
    const qint64 max = config.m_maxUsersInPublicRoom;
    // Uniform in [min, max] from one 32-bit draw.
    const double r = QRandomGenerator::global()->generate();
    // Example: min 2 and max 5 give a width of 4. r / 2^32 lies in [0, 1), times 4 floors to 0..3,
    // so count is 2..5.
    const qint64 count = min + qint64(std::floor(r * double(max + 1 - min) / 4294967296.0));
    if (users.size() < count) {
        return users;
    }
    UserSet members;
    // Draws with replacement until the set reaches count; this relies on the set holding each user
    // only once.
    while (members.size() < count) {
        members.insert(users.users().at(QRandomGenerator::global()->bounded(users.size())));
    }
    return members;
}

UserToRoomRelation randomizeMembershipFlags(const UserToRoomRelation &relation)
{
    // Copies the relation's properties and draws each of the four flags independently, keeping
    // every other property as it was.
    UserToRoomRelationProperties properties = relation.properties();
    properties.setIsModerator(RandomUtil::randomChance(kMembershipFlagChance));
    properties.setIsNotificationsMuted(RandomUtil::randomChance(kMembershipFlagChance));
    properties.setIsPinned(RandomUtil::randomChance(kMembershipFlagChance));
    properties.setIsArchived(RandomUtil::randomChance(kMembershipFlagChance));
    return UserToRoomRelation(relation.userId(), relation.roomId(), properties);
}

} // namespace initial_data_filler_impl
