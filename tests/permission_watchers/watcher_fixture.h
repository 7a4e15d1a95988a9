#pragma once

// The real engine over the SQLite storage in a temporary folder, with the
// scene every permission watcher test decides in: users of every kind, a
// public and a private room, a few messages and the basic permission layers.
// Everything is built through the engine, the way the server builds its data.

#include "engine/attachment_engine.h"
#include "engine/engine.h"
#include "engine/impl/engine_impl.h"
#include "engine/room_engine.h"
#include "engine/server_property_engine.h"
#include "engine/text_message_engine.h"
#include "engine/user_engine.h"
#include "engine/user_to_room_relation_engine.h"
#include "permission_watchers/permission.h"
#include "persistent_data_entities/attachment/attachment.h"
#include "persistent_data_entities/permissions/global_permissions.h"
#include "persistent_data_entities/permissions/room_permissions.h"
#include "persistent_data_entities/room/room.h"
#include "persistent_data_entities/room/user_to_room_relation.h"
#include "persistent_data_entities/text_message/text_message.h"
#include "persistent_data_entities/user/user.h"
#include "storage/storage_impl/storage_impl.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QList>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

inline void PrintTo(const Permission &permission, std::ostream *out)
{
    *out << '"' << permission.toString().toStdString() << '"';
}

namespace permission_watchers_test {

// Users.
constexpr qint64 kAdmin = 1;           // Active administrator, member of the public room
constexpr qint64 kSuspendedAdmin = 2;  // Suspended administrator, member of the public room
constexpr qint64 kModerator = 3;       // moderator of the public room
constexpr qint64 kMember = 4;          // ordinary member of both rooms
constexpr qint64 kOtherMember = 5;     // ordinary member of the public room
constexpr qint64 kNonMember = 6;       // member of the private room only
constexpr qint64 kUnknownUser = 99;    // no user behind the id

// Rooms.
constexpr qint64 kPublicRoom = 10;   // kAdmin, kSuspendedAdmin, kModerator, kMember, kOtherMember
constexpr qint64 kPrivateRoom = 20;  // kMember and kNonMember
constexpr qint64 kUnknownRoom = 77;

// Messages of the public room.
constexpr qint64 kMainMessage = 100;        // by kMember, main thread
constexpr qint64 kDiscussionMessage = 101;  // by kMember, under kMainMessage
constexpr qint64 kIssue = 102;              // by kModerator, assigned to kMember
constexpr qint64 kMeeting = 103;            // by kMember
constexpr qint64 kUnknownMessage = 777;

// Sets one state of a permission set, e.g. set(&RoomPermissions::setCanShareScreen, PermissionState::Denied).
template<typename Permissions>
Permissions with(Permissions permissions, void (Permissions::*setter)(PermissionState), PermissionState state)
{
    (permissions.*setter)(state);
    return permissions;
}

// The real engine over the SQLite storage in a temporary folder, and the
// ways to change its data through the engine, the way the server does.
class EngineSceneFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_engine = std::make_unique<engine_impl::EngineImpl>(
            new StorageImpl(m_dir.filePath(QStringLiteral("watchers.sqlite")), nullptr), nullptr);
    }

    void TearDown() override
    {
        m_engine.reset();
        // Let the pending commit and deferred deletions run before the file goes.
        QCoreApplication::processEvents();
    }

public:
    Engine *engine() const { return m_engine.get(); }

    void addUser(qint64 userId, UserStatus status, bool isAdmin, const UserProperties &properties = UserProperties(),
                 const QString &userName = QString())
    {
        engine()->userEngine()->createUser(User(userId,
                                                userName.isEmpty() ? QStringLiteral("user%1").arg(userId) : userName,
                                                QStringLiteral("hash"), status, isAdmin, properties, 1000,
                                                1000 + userId));
    }
    // The room with its members, of whom the moderators are moderators.
    void addRoom(qint64 roomId, RoomType roomType, const QString &roomName, const QList<qint64> &memberIds,
                 const QList<qint64> &moderatorIds = {})
    {
        QList<UserToRoomRelation> relations;
        for (const qint64 userId : memberIds) {
            UserToRoomRelationProperties properties;
            properties.setIsModerator(moderatorIds.contains(userId));
            relations.append(UserToRoomRelation(userId, roomId, properties));
        }
        engine()->roomEngine()->createRoom(Room(roomId, roomType, roomName, RoomProperties(), 1000, 2000 + roomId),
                                           relations);
    }
    void addMessage(qint64 textMessageId, qint64 userId, qint64 roomId, qint64 parentTextMessageId,
                    const TextMessageType &textMessageType,
                    const TextMessageProperties &properties = TextMessageProperties())
    {
        engine()->textMessageEngine()->createTextMessage(
            TextMessage(textMessageId, userId, roomId, parentTextMessageId, textMessageType,
                        TextMarkupType::TextPlain, QStringLiteral("text %1").arg(textMessageId), properties, 1000,
                        1000));
    }
    // A file of the message, in the message's room.
    void addAttachment(qint64 attachmentId, qint64 textMessageId)
    {
        const TextMessage textMessage =
            engine()->textMessageEngine()->findTextMessageByTextMessageId(textMessageId);
        engine()->attachmentEngine()->createAttachment(Attachment(
            attachmentId, textMessageId, textMessage.roomId(), AttachmentState::ReadyForDownloadFromServerToClient,
            QStringLiteral("file%1.txt").arg(attachmentId), 10, QByteArray(), AttachmentProperties(), 1000, 1000));
    }
    void setRoomProperties(qint64 roomId, const RoomProperties &properties)
    {
        const Room room = engine()->roomEngine()->findRoomByRoomId(roomId);
        engine()->roomEngine()->updateRoom(
            Room(room.roomId(), room.roomType(), room.roomName(), properties, room.createdUtcMillis(), 3000));
    }

    // The layers, each replaced through the engine.
    void setBasicGlobal(const GlobalPermissions &permissions)
    {
        engine()->serverPropertyEngine()->setBasicGlobalPermissions(permissions);
    }
    void setBasicPublic(const RoomPermissions &permissions)
    {
        engine()->serverPropertyEngine()->setBasicPublicRoomPermissions(permissions);
    }
    void setBasicPrivate(const RoomPermissions &permissions)
    {
        engine()->serverPropertyEngine()->setBasicPrivateRoomPermissions(permissions);
    }
    void setPersonalGlobal(qint64 userId, const GlobalPermissions &permissions)
    {
        const User user = engine()->userEngine()->findUserByUserId(userId);
        UserProperties properties = user.properties();
        properties.setPersonalGlobalPermissions(permissions);
        updateUser(user, user.status(), properties);
    }
    void setSpecific(qint64 roomId, const RoomPermissions &permissions)
    {
        const Room room = engine()->roomEngine()->findRoomByRoomId(roomId);
        RoomProperties properties = room.properties();
        properties.setSpecificRoomPermissions(permissions);
        engine()->roomEngine()->updateRoom(
            Room(room.roomId(), room.roomType(), room.roomName(), properties, room.createdUtcMillis(), 3000));
    }
    void setPersonal(qint64 userId, qint64 roomId, const RoomPermissions &permissions)
    {
        const UserToRoomRelation stored =
            engine()->userToRoomRelationEngine()->findUserToRoomRelationByUserIdAndRoomId(userId, roomId);
        UserToRoomRelationProperties properties = stored.properties();
        properties.setPersonalRoomPermissions(permissions);
        engine()->userToRoomRelationEngine()->updateUserToRoomRelation(UserToRoomRelation(userId, roomId, properties));
    }
    void setModerator(qint64 userId, qint64 roomId, bool isModerator)
    {
        const UserToRoomRelation stored =
            engine()->userToRoomRelationEngine()->findUserToRoomRelationByUserIdAndRoomId(userId, roomId);
        UserToRoomRelationProperties properties = stored.properties();
        properties.setIsModerator(isModerator);
        engine()->userToRoomRelationEngine()->updateUserToRoomRelation(UserToRoomRelation(userId, roomId, properties));
    }
    void setStatus(qint64 userId, UserStatus status)
    {
        const User user = engine()->userEngine()->findUserByUserId(userId);
        updateUser(user, status, user.properties());
    }
    void setNickname(qint64 userId, const QString &nickname)
    {
        const User user = engine()->userEngine()->findUserByUserId(userId);
        UserProperties properties = user.properties();
        properties.setNickname(nickname);
        updateUser(user, user.status(), properties);
    }

private:
    void updateUser(const User &user, UserStatus status, const UserProperties &properties)
    {
        engine()->userEngine()->updateUser(User(user.userId(), user.userName(), user.passwordHash(), status,
                                                user.isAdmin(), properties, user.createdUtcMillis(), 3000));
    }

    QTemporaryDir m_dir;
    std::unique_ptr<engine_impl::EngineImpl> m_engine;
};

// The permission scene: users of every kind, a public and a private room, a
// few messages of the public room and basic layers that tell the three apart.
class WatcherFixture : public EngineSceneFixture
{
protected:
    void SetUp() override
    {
        EngineSceneFixture::SetUp();
        addUser(kAdmin, UserStatus::Active, true);
        addUser(kSuspendedAdmin, UserStatus::Suspended, true);
        addUser(kModerator, UserStatus::Active, false);
        addUser(kMember, UserStatus::Active, false);
        addUser(kOtherMember, UserStatus::Active, false);
        addUser(kNonMember, UserStatus::Active, false);
        addRoom(kPublicRoom, RoomType::Public, QStringLiteral("General"),
                {kAdmin, kSuspendedAdmin, kModerator, kMember, kOtherMember}, {kModerator});
        addRoom(kPrivateRoom, RoomType::Private, QString(), {kMember, kNonMember});

        addMessage(kMainMessage, kMember, kPublicRoom, 0, TextMessageType::Regular);
        addMessage(kDiscussionMessage, kMember, kPublicRoom, kMainMessage, TextMessageType::Regular);
        TextMessageProperties issueProperties;
        issueProperties.setIssueAssignees(FlatSet<qint64>{kMember});
        addMessage(kIssue, kModerator, kPublicRoom, 0, TextMessageType::Issue, issueProperties);
        addMessage(kMeeting, kMember, kPublicRoom, 0, TextMessageType::Meeting);

        setBasicGlobal(
            with(GlobalPermissions::allGranted(), &GlobalPermissions::setUiCanSeeMeetingBoard, PermissionState::Denied));
        setBasicPublic(with(RoomPermissions::allGranted(), &RoomPermissions::setCanSendNudge, PermissionState::Denied));
        setBasicPrivate(
            with(RoomPermissions::allGranted(), &RoomPermissions::setCanShareScreen, PermissionState::Denied));

        ASSERT_FALSE(engine()->textMessageEngine()->findTextMessageByTextMessageId(kMeeting).isNull());
        ASSERT_FALSE(engine()->roomEngine()->findRoomByRoomId(kPrivateRoom).isNull());
    }
};

// One row of a watcher family's table: a change to the scene (or none), the
// decision of one watcher for one requester and subject, and the text that a
// refused client would read.
struct WatcherCase
{
    const char *name;
    std::function<void(WatcherFixture &)> setup;
    std::function<Permission(Engine *)> decide;
    const char *expected;
};

// The decision of a watcher built for the call: the subject and requester
// arguments of its constructor, then the engine and no parent.
template<typename Watcher, typename... Args>
std::function<Permission(Engine *)> decideWith(Args... args)
{
    return [=](Engine *engine) { return Watcher(args..., engine, nullptr).permission(); };
}

inline void PrintTo(const WatcherCase &watcherCase, std::ostream *out)
{
    *out << watcherCase.name;
}

inline std::string watcherCaseName(const testing::TestParamInfo<WatcherCase> &info)
{
    return info.param.name;
}

class WatcherCaseTest : public WatcherFixture, public testing::WithParamInterface<WatcherCase>
{
protected:
    void expectDecision()
    {
        const WatcherCase &watcherCase = GetParam();
        if (watcherCase.setup) {
            watcherCase.setup(*this);
        }
        EXPECT_EQ(watcherCase.decide(engine()).toString().toStdString(), std::string(watcherCase.expected));
    }
};

} // namespace permission_watchers_test
