/*
 * Fans the engine's change events out to connected clients. onEngineEvent() sorts each event by
 * type. Membership and room changes go to DataSyncRequiredEventSender as sets of user ids to
 * resynchronise, property changes go to ServerPropertyChangedEngineEventHandler, and message,
 * attachment and picture changes are sent directly to the connections found through
 * TcpConnectionFinder. User updates and deletions can end live sessions through UserSessionPool
 * and UserSignInRevoker. New text messages can also become push notifications when the options
 * enable them and a sender exists.
 */
#include "kestro_server_core/engine_event_handler.h"

#include "client_server_protocol/attachment/attachment_created_event.h"
#include "client_server_protocol/attachment/attachment_deleted_event.h"
#include "client_server_protocol/attachment/attachment_updated_event.h"
#include "client_server_protocol/text_message/text_message_created_event.h"
#include "client_server_protocol/text_message/text_message_deleted_event.h"
#include "client_server_protocol/text_message/text_message_updated_event.h"
#include "client_server_protocol/user/user_picture_changed_event.h"
#include "engine/engine.h"
#include "engine/engine_error.h"
#include "engine/events/attachment_created_engine_event.h"
#include "engine/events/attachment_deleted_engine_event.h"
#include "engine/events/attachment_updated_engine_event.h"
#include "engine/events/chat_history_cleared_engine_event.h"
#include "engine/events/room_created_engine_event.h"
#include "engine/events/room_deleted_engine_event.h"
#include "engine/events/room_updated_engine_event.h"
#include "engine/events/server_property_changed_engine_event.h"
#include "engine/events/text_message_deleted_engine_event.h"
#include "engine/events/text_messages_created_engine_event.h"
#include "engine/events/text_messages_updated_engine_event.h"
#include "engine/events/user_created_engine_event.h"
#include "engine/events/user_deleted_engine_event.h"
#include "engine/events/user_picture_changed_engine_event.h"
#include "engine/events/user_picture_deleted_engine_event.h"
#include "engine/events/user_to_room_relation_created_engine_event.h"
#include "engine/events/user_to_room_relation_deleted_engine_event.h"
#include "engine/events/user_to_room_relation_updated_engine_event.h"
#include "engine/events/user_updated_engine_event.h"
#include "engine/room_engine.h"
#include "engine/server_property_engine.h"
#include "engine/text_message_engine.h"
#include "engine/user_engine.h"
#include "engine/user_picture_engine.h"
#include "engine/user_to_room_relation_engine.h"
#include "kestro_server_core/data_sync_required_event_sender.h"
#include "kestro_server_core/kestro_server.h"
#include "push_notification_sender/push_notification_sender.h"
#include "kestro_server_core/server_property_changed_engine_event_handler.h"
#include "kestro_server_core/tcp_connection_finder.h"
#include "kestro_server_core/user_session.h"
#include "kestro_server_core/user_session_pool.h"
#include "kestro_server_core/user_sign_in_revoker.h"
#include "kestro_server_core/push/push_notification_builders.h"
#include "persistent_data_entities/room/room_set.h"
#include "persistent_data_entities/room/user_to_room_relation.h"
#include "persistent_data_entities/server_options/push_notification_options.h"
#include "persistent_data_entities/text_message/text_message_set.h"
#include "persistent_data_entities/user/user_picture.h"

#include <QtCore/QList>

// Both helpers are children of this handler, so they live exactly as long as it does; the handler
// itself is a child of the server.
EngineEventHandler::EngineEventHandler(KestroServer *server)
    : QObject(server)
    , m_server(server)
    , m_dataSyncRequiredEventSender(new DataSyncRequiredEventSender(server, this))
    , m_serverPropertyChangedEngineEventHandler(new ServerPropertyChangedEngineEventHandler(server, this))
{
    // Connected in the constructor, so events emitted before this handler exists are never seen.
    connect(server->engine(), &Engine::engineEvent, this, &EngineEventHandler::onEngineEvent);
}

void EngineEventHandler::onEngineEvent(const EngineEvent &event)
{
    // A null pool means sessions can no longer be looked up, and every branch below needs it
    // either directly or through the connection finder.
    if (!m_server->userSessionPool()) {
        // The server is being torn down: nobody left to tell.
        return;
    }
    Engine *engine = m_server->engine();
    // Each case casts to the class that belongs to the type tag, so a new event class needs its
    // tag handled here before it reaches any client.
    switch (event.type().value()) {
    case EngineEventType::UserCreatedEngineEvent:
        onUserCreated(static_cast<const UserCreatedEngineEvent &>(event).userId());
        break;
    case EngineEventType::UserUpdatedEngineEvent:
        onUserUpdated(static_cast<const UserUpdatedEngineEvent &>(event));
        break;
    case EngineEventType::UserDeletedEngineEvent:
        // The deleted user's own sessions end first. The users to tell come from the event, as
        // with the other deletions, since the deleted rows can no longer be queried.
        endUserSessions(static_cast<const UserDeletedEngineEvent &>(event).userId());
        m_dataSyncRequiredEventSender->addUserIds(static_cast<const UserDeletedEngineEvent &>(event).usersToNotify());
        break;
    case EngineEventType::UserPictureCreatedEngineEvent:
    // Creation and change are handled alike: the handler rereads the current picture rather than
    // using the event's contents.
    case EngineEventType::UserPictureChangedEngineEvent:
        onUserPictureChanged(static_cast<const UserPictureChangedEngineEvent &>(event).userId());
        break;
    // A deletion reaches clients as a picture change with an empty image, built in
    // onUserPictureChanged().
    case EngineEventType::UserPictureDeletedEngineEvent:
        onUserPictureChanged(static_cast<const UserPictureDeletedEngineEvent &>(event).userId());
        break;
    case EngineEventType::RoomCreatedEngineEvent:
        // For created or updated rooms, the members are queried now, after the change, so everyone
        // who can see the room resynchronises.
        m_dataSyncRequiredEventSender->addUserIds(
            engine->userEngine()->userIdsByRoomId(static_cast<const RoomCreatedEngineEvent &>(event).roomId()));
        break;
    case EngineEventType::RoomUpdatedEngineEvent:
        m_dataSyncRequiredEventSender->addUserIds(
            engine->userEngine()->userIdsByRoomId(static_cast<const RoomUpdatedEngineEvent &>(event).roomId()));
        break;
    case EngineEventType::RoomDeletedEngineEvent:
        m_dataSyncRequiredEventSender->addUserIds(static_cast<const RoomDeletedEngineEvent &>(event).usersToNotify());
        break;
    case EngineEventType::ChatHistoryClearedEngineEvent:
        m_dataSyncRequiredEventSender->addUserIds(
            static_cast<const ChatHistoryClearedEngineEvent &>(event).usersToNotify());
        break;
    case EngineEventType::UserToRoomRelationCreatedEngineEvent:
        // A relation change concerns everyone who shares a room with that user, not only the
        // room's own members.
        m_dataSyncRequiredEventSender->addUserIds(engine->userToRoomRelationEngine()->userIdsByMutualRooms(
            static_cast<const UserToRoomRelationCreatedEngineEvent &>(event).userId()));
        break;
    case EngineEventType::UserToRoomRelationUpdatedEngineEvent:
        m_dataSyncRequiredEventSender->addUserIds(engine->userToRoomRelationEngine()->userIdsByMutualRooms(
            static_cast<const UserToRoomRelationUpdatedEngineEvent &>(event).userId()));
        break;
    case EngineEventType::UserToRoomRelationDeletedEngineEvent:
        m_dataSyncRequiredEventSender->addUserIds(
            static_cast<const UserToRoomRelationDeletedEngineEvent &>(event).usersToNotify());
        break;
    case EngineEventType::TextMessagesCreatedEngineEvent:
        // A batch is handled one message at a time, so each message is sent and considered for
        // push before the next.
        for (const TextMessage &textMessage : static_cast<const TextMessagesCreatedEngineEvent &>(event).textMessages()) {
            onTextMessageCreated(textMessage);
        }
        break;
    case EngineEventType::TextMessagesUpdatedEngineEvent: {
        // One finder serves the whole batch; each message goes only to the connections of its own
        // room.
        const TcpConnectionFinder finder(m_server);
        for (const TextMessage &textMessage : static_cast<const TextMessagesUpdatedEngineEvent &>(event).textMessages()) {
            finder.tcpConnectionsByRoomId(textMessage.roomId())
                .sendToAll(client_server_protocol::TextMessageUpdatedEvent(textMessage));
        }
        break;
    }
    case EngineEventType::TextMessageDeletedEngineEvent: {
        // Only the id of a deleted message is sent; clients need nothing more to drop it.
        const TextMessage &textMessage = static_cast<const TextMessageDeletedEngineEvent &>(event).textMessage();
        TcpConnectionFinder(m_server)
            .tcpConnectionsByRoomId(textMessage.roomId())
            .sendToAll(client_server_protocol::TextMessageDeletedEvent(textMessage.textMessageId()));
        break;
    }
    case EngineEventType::AttachmentCreatedEngineEvent: {
        const Attachment &attachment = static_cast<const AttachmentCreatedEngineEvent &>(event).attachment();
        TcpConnectionFinder(m_server)
            .tcpConnectionsByRoomId(attachment.roomId())
            .sendToAll(client_server_protocol::AttachmentCreatedEvent(attachment));
        break;
    }
    case EngineEventType::AttachmentUpdatedEngineEvent:
        handle(static_cast<const AttachmentUpdatedEngineEvent &>(event));
        break;
    case EngineEventType::AttachmentDeletedEngineEvent:
        handle(static_cast<const AttachmentDeletedEngineEvent &>(event));
        break;
    case EngineEventType::ServerPropertyChangedEngineEvent:
        m_serverPropertyChangedEngineEventHandler->handle(static_cast<const ServerPropertyChangedEngineEvent &>(event));
        break;
    default:
        // Upload and download tasks, local data items, read marks: nothing to tell.
        break;
    }
}

// The notification set is taken before the auto-add relations are created.
void EngineEventHandler::onUserCreated(qint64 userId)
{
    Engine *engine = m_server->engine();
    m_dataSyncRequiredEventSender->addUserIds(engine->userEngine()->usersToNotifyAboutUser(userId));
    engine->userToRoomRelationEngine()->createAutoAddUserToRoomRelations(userId);
}

void EngineEventHandler::onUserUpdated(const UserUpdatedEngineEvent &event)
{
    const User &user = event.user();
    const User &oldUser = event.oldUser();
    // Sessions end when the name or the password hash changes or the status is anything but
    // Active. An update of a suspended user therefore tries again, and finds no sessions to end.
    const bool endsSessions = user.userName() != oldUser.userName() || user.passwordHash() != oldUser.passwordHash()
        || user.status() != UserStatus::Active;
    if (endsSessions) {
        endUserSessions(user.userId());
    }
    // Only a password change revokes the web token; a rename or a suspension ends sessions without
    // touching it.
    if (user.passwordHash() != oldUser.passwordHash()) {
        // The token was given out under the old password.
        UserSignInRevoker::revokeWebApiAccessToken(m_server->engine(), user.userId());
    }
    // Every update, even one that ends nothing, tells the users who can see this user to
    // resynchronise.
    m_dataSyncRequiredEventSender->addUserIds(m_server->engine()->userEngine()->usersToNotifyAboutUser(user.userId()));
}

void EngineEventHandler::endUserSessions(qint64 userId)
{
    // Without a live session nothing is revoked or ended, and the stored sessions are not touched
    // here.
    const QList<UserSession *> userSessions = m_server->userSessionPool()->userSessionsByUserId(userId);
    if (userSessions.isEmpty()) {
        return;
    }
    for (UserSession *userSession : userSessions) {
        // The sign-in is withdrawn on each session before the pool ends them, so they cannot be
        // used again.
        userSession->revokeSignIn();
    }
    // Ended in this pass, so that nothing more reaches them and none of their
    // requests is served; their connections close a second later, so that
    // the answer of the request that made the change can still reach its
    // client.
    m_server->userSessionPool()->endUserSessions(userSessions, UserSessionPool::kEndedUserSessionCloseDelayMillis);
    // Stored with the change, so that a restart brings none of them back.
    UserSignInRevoker::deleteStoredUserSessions(m_server->engine(), userId);
}

void EngineEventHandler::onUserPictureChanged(qint64 userId)
{
    // The picture is reread from the engine, so creation, change and deletion all send the current
    // state.
    UserPicture userPicture = m_server->engine()->userPictureEngine()->findUserPictureByUserId(userId);
    if (userPicture.isNull()) {
        // Not null, with an empty image: the user has no picture.
        userPicture = UserPicture(userId, QByteArray(), UserPictureProperties(), 0, 0);
    }
    // Recipients are administrators and users sharing a room with this user, the same audience
    // that can see the user.
    TcpConnectionFinder(m_server)
        .tcpConnectionsOfAdminsAndUsersWithMutualRooms(userId)
        .sendToAll(client_server_protocol::UserPictureChangedEvent(userPicture));
}

void EngineEventHandler::onTextMessageCreated(const TextMessage &textMessage)
{
    // Connected room members get the message first; push delivery is decided afterwards and does
    // not affect this send.
    TcpConnectionFinder(m_server)
        .tcpConnectionsByRoomId(textMessage.roomId())
        .sendToAll(client_server_protocol::TextMessageCreatedEvent(textMessage));

    Engine *engine = m_server->engine();
    // With push disabled no session is examined, so no eligibility lookups or logs happen.
    if (!engine->serverPropertyEngine()->pushNotificationOptions().isPushNotificationsEnabled()) {
        return;
    }
    PushNotificationSender *sender = m_server->pushNotificationSender();
    // Every live session in the room is checked separately, so one user with two mobile devices
    // can get two notifications.
    for (UserSession *userSession : m_server->userSessionPool()->userSessionsByRoomIds({textMessage.roomId()})) {
        if (!isEligibleForTextMessagePushNotification(userSession, textMessage)) {
            continue;
        }
        // Without a sender (none configured in this build) nothing is built.
        if (sender) {
            sender->sendTextMessagePushNotification(createTextMessagePushNotification(
                userSession->clientType(), engine, userSession->clientDeviceToken(), textMessage,
                userSession->userId(), userSession->isClientSignedByProductionCertificate(),
                userSession->pushNotificationEncryptionKey()));
        }
    }
}

bool EngineEventHandler::isEligibleForTextMessagePushNotification(UserSession *userSession,
                                                                  const TextMessage &textMessage)
{
    // Sessions without a device token cannot receive push, such as desktop clients.
    if (userSession->clientDeviceToken().isEmpty()) {
        return false;
    }
    // The author gets no notification for their own message on any of their sessions.
    if (userSession->userId() == textMessage.userId()) {
        return false;
    }
    const UserToRoomRelation relation =
        m_server->engine()->userToRoomRelationEngine()->findUserToRoomRelationByUserIdAndRoomId(
            userSession->userId(), textMessage.roomId());
    // A session in the room whose user has no relation to it is logged as an engine error and
    // skipped instead of notified.
    if (relation.isNull()) {
        qCritical().noquote() << EngineError::userToRoomRelationNotFound(userSession->userId(), textMessage.roomId());
        return false;
    }
    return !relation.properties().isNotificationsMuted();
}

void EngineEventHandler::handle(const AttachmentUpdatedEngineEvent &event)
{
    const Attachment &attachment = event.attachment();
    // The message is looked up only to check that it still exists; when it is gone, the update is
    // logged and no client hears of it.
    const TextMessage textMessage =
        m_server->engine()->textMessageEngine()->findTextMessageByTextMessageId(attachment.textMessageId());
    if (textMessage.isNull()) {
        qCritical() << "TextMessage not found by textMessageId=" << attachment.textMessageId();
        return;
    }
    TcpConnectionFinder(m_server)
        .tcpConnectionsByRoomId(attachment.roomId())
        .sendToAll(client_server_protocol::AttachmentUpdatedEvent(attachment));
}

void EngineEventHandler::handle(const AttachmentDeletedEngineEvent &event)
{
    // The event carries the room: when the message that held the attachment
    // was deleted with it, the message is gone by the time the event arrives.
    TcpConnectionFinder(m_server)
        .tcpConnectionsByRoomId(event.roomId())
        .sendToAll(client_server_protocol::AttachmentDeletedEvent(event.attachmentId()));
}
