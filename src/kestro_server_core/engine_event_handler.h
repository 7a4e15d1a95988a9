#pragma once

#include <QtCore/QObject>

class AttachmentDeletedEngineEvent;
class AttachmentUpdatedEngineEvent;
class DataSyncRequiredEventSender;
class EngineEvent;
class KestroServer;
class ServerPropertyChangedEngineEventHandler;
class TextMessage;
class UserSession;
class UserUpdatedEngineEvent;

// The server's listener on the engine's changes: for each one it picks the
// connected clients that must hear of it and hands them one change event
// (text messages, attachments, user pictures, server properties) or a
// coalesced request to resynchronise; a new text message also becomes a push
// notification for the members' mobile sessions. It ends the sessions of a
// user whose name, password or status changed or who was deleted, and adds a new user to the
// rooms flagged for it.
//
// Runs synchronously inside the engine's emission, so the events a request
// causes are queued to the connections before that request's response. Each
// message is built once; its recipients' workers share one copy of it, which
// is encoded once per form.
// Main thread only; keeps no state between events.
class EngineEventHandler : public QObject
{
    Q_OBJECT

public:
    explicit EngineEventHandler(KestroServer *server);

    void onEngineEvent(const EngineEvent &event);

    // True when the session has a device token, is not the author's, and its
    // user is a member of the message's room with notifications not muted.
    bool isEligibleForTextMessagePushNotification(UserSession *userSession, const TextMessage &textMessage);

private:
    void onUserCreated(qint64 userId);
    void onUserUpdated(const UserUpdatedEngineEvent &event);
    // Withdraws the sign-in of the user's sessions and ends them now.
    void endUserSessions(qint64 userId);
    void onUserPictureChanged(qint64 userId);
    void onTextMessageCreated(const TextMessage &textMessage);
    void handle(const AttachmentUpdatedEngineEvent &event);
    void handle(const AttachmentDeletedEngineEvent &event);

    KestroServer *m_server;
    DataSyncRequiredEventSender *m_dataSyncRequiredEventSender;
    ServerPropertyChangedEngineEventHandler *m_serverPropertyChangedEngineEventHandler;
};
