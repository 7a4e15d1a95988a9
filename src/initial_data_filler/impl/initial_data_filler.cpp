/*
 * Writes the built-in starting data of a new database: three accounts with pictures, a private
 * room between the admin and each test user, a pinned public room that all three join, and three
 * introductory messages. Users are created first and then looked up by name. Rooms are created and
 * then looked up by their member pair. Messages are posted last, since each step needs the ids
 * from the one before.
 */
#include "initial_data_filler/impl/initial_data_filler.h"

#include "engine/engine.h"
#include "engine/room_engine.h"
#include "engine/text_message_engine.h"
#include "engine/user_engine.h"
#include "engine/user_picture_engine.h"
#include "initial_data_filler/impl/initial_data_texts.h"
#include "initial_data_filler/impl/initial_user_pictures.h"
#include "persistent_data_entities/room/room.h"
#include "persistent_data_entities/room/user_to_room_relation.h"
#include "persistent_data_entities/text_message/text_markup_type.h"
#include "persistent_data_entities/text_message/text_message_properties.h"
#include "persistent_data_entities/text_message/text_message_type.h"
#include "persistent_data_entities/user/user.h"
#include "persistent_data_entities/user/user_picture_properties.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>

namespace initial_data_filler_impl {

namespace {

// One built-in account; the password is hashed only when the user is created.
struct InitialDataFillerAccount
{
    QString userName;
    QString password;
    QString nickname;
    bool isAdmin;
};

// Creates the account with its picture; the times are the current time unless
// given.
void createInitialDataFillerUser(Engine *engine, const InitialDataFillerAccount &account, const QByteArray &picture,
                                 qint64 createdUtcMillis)
{
    UserProperties properties;
    properties.setNickname(account.nickname);
    const qint64 userId = engine->userEngine()->nextUserId();
    // The created and last-modified times are the same value.
    const User user(userId, account.userName, User::hashPassword(account.password), UserStatus::Active,
                    account.isAdmin, properties, createdUtcMillis, createdUtcMillis);
    engine->userEngine()->createUser(user);
    // The picture is set after createUser, since it is keyed by the new user's id.
    engine->userPictureEngine()->setUserPicture(userId, picture, UserPictureProperties());
}

void postInitialDataFillerMessage(Engine *engine, qint64 userId, qint64 roomId, const QString &html)
{
    engine->textMessageEngine()->createNewTextMessage(userId, roomId, 0, TextMessageType::Regular,
                                                      TextMarkupType::TextHtml, html, TextMessageProperties());
}

} // namespace

InitialDataFiller::InitialDataFiller(Engine *engine, bool isCloudModeEnabled)
    : m_engine(engine)
    , m_isCloudModeEnabled(isCloudModeEnabled)
{
}

void InitialDataFiller::fill()
{
    const InitialDataFillerAccount admin{QStringLiteral("admin"), QStringLiteral("pomsu"), QStringLiteral("Admin"),
                                         true};
    const InitialDataFillerAccount bob{QStringLiteral("bob"), QStringLiteral("qzx"), QStringLiteral("Bob (Test User)"),
                                       false};
    const InitialDataFillerAccount alice{QStringLiteral("alice"), QStringLiteral("tarvy"),
                                         QStringLiteral("Alice (Test User)"), false};
    const InitialUserPictures &pictures = readInitialUserPictures();

    // In cloud mode the admin's creation time is 0 instead of now; the two test users always get
    // the current time.
    createInitialDataFillerUser(m_engine, admin, pictures.adminPicture,
                                m_isCloudModeEnabled ? 0 : QDateTime::currentMSecsSinceEpoch());
    createInitialDataFillerUser(m_engine, bob, pictures.bobPicture, QDateTime::currentMSecsSinceEpoch());
    createInitialDataFillerUser(m_engine, alice, pictures.alicePicture, QDateTime::currentMSecsSinceEpoch());

    UserEngine *userEngine = m_engine->userEngine();
    // The ids are read back by user name rather than kept from the creation calls.
    const qint64 adminId = userEngine->findUserByUserName(admin.userName).userId();
    const qint64 bobId = userEngine->findUserByUserName(bob.userName).userId();
    const qint64 aliceId = userEngine->findUserByUserName(alice.userName).userId();

    RoomEngine *roomEngine = m_engine->roomEngine();
    roomEngine->createPrivateRoom(adminId, bobId);
    roomEngine->createPrivateRoom(adminId, aliceId);
    // Nothing from createPrivateRoom is used, so each room id is looked up by its member pair.
    const qint64 adminBobRoomId = roomEngine->findPrivateRoom(adminId, bobId).roomId();
    const qint64 adminAliceRoomId = roomEngine->findPrivateRoom(adminId, aliceId).roomId();

    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Unlike the private rooms, this room's id is taken in advance from nextRoomId, so the
    // memberships can name it before createRoom.
    const Room welcomeRoom(roomEngine->nextRoomId(), RoomType::Public, QStringLiteral("Welcome!"), RoomProperties(),
                           now, now);
    // The same pinned properties go to all three memberships, so the room is pinned for every
    // account.
    UserToRoomRelationProperties pinned;
    pinned.setIsPinned(true);
    const QList<UserToRoomRelation> memberships{UserToRoomRelation(adminId, welcomeRoom.roomId(), pinned),
                                                UserToRoomRelation(bobId, welcomeRoom.roomId(), pinned),
                                                UserToRoomRelation(aliceId, welcomeRoom.roomId(), pinned)};
    roomEngine->createRoom(welcomeRoom, memberships);

    // Each test user introduces themselves in their private room with the admin, with text built
    // from their user name and password; bob also posts the welcome text in the public room.
    postInitialDataFillerMessage(m_engine, bobId, adminBobRoomId, testUserIntroductionHtml(bob.userName, bob.password));
    postInitialDataFillerMessage(m_engine, aliceId, adminAliceRoomId,
                                 testUserIntroductionHtml(alice.userName, alice.password));
    postInitialDataFillerMessage(m_engine, bobId, welcomeRoom.roomId(), welcomeHtml());
}

} // namespace initial_data_filler_impl
