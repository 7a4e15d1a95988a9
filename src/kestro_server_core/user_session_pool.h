#pragma once

#include "persistent_data_entities/session/client_type.h"

#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QMultiHash>
#include <QtCore/QObject>
#include <QtCore/QString>

class KestroServer;
class TcpConnection;
class UserSession;

// Owns every user session (as their Qt parent) and finds them by id, id hash
// and user. It is the one place where the other parts learn about sessions:
// it re-emits every session's signals under its own name and tells when a
// session's last connection is about to go, driving the session's reaction.
//
// A session is in every index from its creation until it ends: at
// endUserSession (a logout, a deletion, a withdrawn sign-in, a login past the
// bound), or else at the first step of its destructor. From then on no lookup
// finds it, so nothing is sent to it and no request of it is served, even
// while its connections wait a moment to close. Shut-down: the pool's Qt
// teardown disconnects its listeners before it deletes its sessions, so
// sessions destroyed then reach nobody.
//
// A user holds at most kMaxWebUserSessionsPerUser Web sessions, and as many
// mobile ones (which outlive their connections too): making one more of a kind
// first ends the one of that kind its client used least recently (the first
// made of those used at the same time), as a logout would, on the next
// event-loop turn. Its snapshot and event streams go with it.
//
// Main thread only; lookups by id and by hash are hash lookups, and nothing a
// login does here visits other users' sessions or more than the bound of the
// user's Web sessions.
class UserSessionPool : public QObject
{
    Q_OBJECT

public:
    // Several browsers and devices of one person stay logged in together.
    static constexpr int kMaxWebUserSessionsPerUser = 32;
    static constexpr int kMaxMobileUserSessionsPerUser = 32;
    // How long the connections of a session ended by a request (a logout, a
    // deletion, a withdrawn sign-in) stay open: the answer of that request,
    // which leaves once its writes are committed, still reaches them.
    static constexpr int kEndedUserSessionCloseDelayMillis = 1000;

    // The server is the parent; the server's connection pool must exist.
    explicit UserSessionPool(KestroServer *server);
    ~UserSessionPool() override;

    // Makes a session with the pool as parent, indexes it, wires its signals
    // and emits userSessionCreated.
    UserSession *createUserSession(qint64 userId, const QByteArray &userSessionId, const ClientType &clientType,
                                   const QString &clientDeviceToken, const QString &voIpDeviceToken,
                                   const QByteArray &pushNotificationEncryptionKey,
                                   bool isClientSignedByProductionCertificate);
    // The same for a session brought back from its stored form: the session
    // keeps the stored last access (its expiry runs from then) before
    // anybody hears of it.
    UserSession *createUserSession(qint64 userId, const QByteArray &userSessionId, const ClientType &clientType,
                                   const QString &clientDeviceToken, const QString &voIpDeviceToken,
                                   const QByteArray &pushNotificationEncryptionKey,
                                   bool isClientSignedByProductionCertificate, qint64 lastAccessedByClientUtcMillis);

    // Ends the sessions at once: each leaves every lookup, is marked ended
    // and announced by userSessionEnded (all of them first leave, then each is
    // announced); it is deleted, closing its connections, closeAfterMillis
    // later (0: after the current pass, so that the answers it committed still
    // reach its connections). A session already ended only gets the timer.
    void endUserSessions(const QList<UserSession *> &userSessions, int closeAfterMillis);
    void endUserSession(UserSession *userSession, int closeAfterMillis);

    // Null when none.
    UserSession *findUserSessionByUserSessionId(const QByteArray &userSessionId) const;
    // Null when none.
    UserSession *findUserSessionByUserSessionIdHash(const QByteArray &userSessionIdHash) const;
    // The most recently created first; empty when none.
    QList<UserSession *> userSessionsByUserId(qint64 userId) const;
    // Calls visit(UserSession *) for each of the user's sessions in the order
    // of userSessionsByUserId, without building the list. visit must not add
    // or remove sessions.
    template<typename Visit>
    void forEachUserSessionOfUser(qint64 userId, Visit visit) const
    {
        auto [it, end] = m_userSessionsByUserId.equal_range(userId);
        for (; it != end; ++it) {
            visit(it.value());
        }
    }
    // The sessions of each user, users in the order given, concatenated.
    QList<UserSession *> userSessionsByUserIds(const QList<qint64> &userIds) const;
    // For each room in the order given, for each member (ascending ids), each
    // of its sessions, once.
    QList<UserSession *> userSessionsByRoomIds(const QList<qint64> &roomIds) const;
    int userSessionCount() const { return int(m_userSessionsByUserSessionId.size()); }
    // The user's Web sessions not yet ended by a newer one.
    int webUserSessionCount(qint64 userId) const;
    // The user's mobile sessions (iOS, Android) not yet ended by a newer one.
    int mobileUserSessionCount(qint64 userId) const;
    // UserSession::creationSerial of the newest session made so far (0 before the first).
    quint64 lastCreationSerial() const { return m_lastCreationSerial; }
    // The sessions made after the one of that serial, oldest first; visits
    // only them.
    QList<UserSession *> userSessionsCreatedAfter(quint64 creationSerial) const;
    // Every session; no order is promised.
    QList<UserSession *> allUserSessions() const;

signals:
    void userSessionCreated(UserSession *userSession);
    // Once for every session, when it leaves the lookups: whatever it still
    // takes part in (streams, calls, audio, queued pushes) ends here.
    void userSessionEnded(UserSession *userSession);
    // After userSessionEnded; the session can no longer be found.
    void userSessionIsAboutToBeDestroyed(UserSession *userSession);
    void userSessionIdleStateChanged(UserSession *userSession);
    void userSessionUserIntercomSummaryChanged(UserSession *userSession);
    void userSessionClientSettingsChanged(UserSession *userSession);
    void userSessionUdpCryptKeyChanged(UserSession *userSession);
    void userSessionClientDeviceTokenChanged(UserSession *userSession);
    void userSessionVoIpDeviceTokenChanged(UserSession *userSession);
    void userSessionPushNotificationEncryptionKeyChanged(UserSession *userSession);
    // The only connection still bound to the session is about to go.
    void lastConnectionForUserSessionIsAboutToBeDestroyed(UserSession *userSession);

private slots:
    void onUserSessionIsAboutToBeDestroyed(UserSession *userSession);
    void onUserSessionIdleStateChanged();
    void onUserSessionUserIntercomSummaryChanged();
    void onConnectionIsAboutToBeDestroyed(TcpConnection *connection);

private:
    UserSession *addUserSession(UserSession *userSession);
    // The user's live sessions of the kind the client type is bounded in
    // (Web, mobile), oldest first; null for a kind without a bound.
    QHash<qint64, QList<UserSession *>> *boundedUserSessions(const ClientType &clientType);
    // Makes room for one more session of the user's kind: ends the least
    // recently used of those at the bound.
    void endUserSessionsPastBound(QHash<qint64, QList<UserSession *>> *bounded, qint64 userId, int bound);
    // Takes the session out of every index.
    void removeFromLookups(UserSession *userSession);

    KestroServer *m_server;
    QHash<QByteArray, UserSession *> m_userSessionsByUserSessionId;
    QHash<QByteArray, UserSession *> m_userSessionsByUserSessionIdHash;
    // Values of one key newest first (QMultiHash yields the most recently
    // inserted first).
    QMultiHash<qint64, UserSession *> m_userSessionsByUserId;
    // Each user's live Web and mobile sessions, oldest first; one that is
    // ending has left.
    QHash<qint64, QList<UserSession *>> m_webUserSessionsByUserId;
    QHash<qint64, QList<UserSession *>> m_mobileUserSessionsByUserId;
    // Every session by UserSession::creationSerial.
    QMap<quint64, UserSession *> m_userSessionsByCreationSerial;
    quint64 m_lastCreationSerial = 0;
};
