/*
 * Tracks one-to-one calls in m_calls from the start request until they end. Events go to the
 * sessions involved over their TCP connections, or by push notification for a callee session
 * without a connection. startCall rings every session of the callee and keeps the call only if at
 * least one was reached. acceptCall, endCall and the session-ended handler move a call to Accepted
 * or Ended and tell the other side. A one-second GreenTimer ends calls left ringing past
 * kRingingTimeoutMillis and then purges ended calls, so an ended call can still be found until the
 * next tick.
 */
#include "kestro_server_core/call_manager.h"

#include "client_server_protocol/session/calculate_user_session_id_hash.h"
#include "client_server_protocol/media/call_accepted_event.h"
#include "client_server_protocol/media/call_ended_event.h"
#include "client_server_protocol/media/incoming_call_event.h"
#include "kestro_server_core/kestro_server.h"
#include "push_notification_sender/push_notification_sender.h"
#include "kestro_server_core/user_session.h"
#include "kestro_server_core/user_session_pool.h"
#include "kestro_server_core/push/push_notification_builders.h"
#include "qtaux/qtaux_core/timers/green_timer.h"
#include "tcp_connection/tcp_connection.h"
#include "tcp_connection/tcp_connection_pool.h"

#include <QtCore/QDateTime>
#include <QtCore/QDebug>

namespace {

// The ringing timeout is checked only on these ticks, so it takes effect up to about one tick
// late.
constexpr qint64 kCallManagerTickMillis = 1000;

// A session is named in logs by the start of its id's hash, never by its id.
QString callManagerSessionLabel(const QByteArray &userSessionId)
{
    // An empty id stays empty in logs rather than being hashed. A callee that has not yet answered
    // has an empty session.
    if (userSessionId.isEmpty()) {
        return QString();
    }
    // Only the first four bytes of the hash appear, as eight hex digits.
    return QString::fromLatin1(client_server_protocol::calculateUserSessionIdHash(userSessionId).left(4).toHex());
}

QString callManagerHex(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex());
}

} // namespace

CallManager::CallManager(KestroServer *server)
    : QObject(server)
    , m_server(server)
    , m_timer(new GreenTimer(this))
    , m_clock([] { return QDateTime::currentMSecsSinceEpoch(); })
{
    connect(m_timer, &GreenTimer::timeout, this, &CallManager::onTimerTimeout);
    m_timer->start(kCallManagerTickMillis);
    // This is connected only when the server has a pool. Without one, a session that ends does not
    // end its calls.
    if (UserSessionPool *pool = m_server->userSessionPool()) {
        connect(pool, &UserSessionPool::userSessionEnded, this, &CallManager::onUserSessionEnded);
    }
}

CallManager::~CallManager() = default;

bool CallManager::startCall(UserSession *callerSession, const QByteArray &callId, qint64 roomId, qint64 calleeUserId)
{
    qDebug().noquote() << QStringLiteral("Start call request received\n  callId: %1\n  caller: %2, session: %3\n  callee: %4")
                              .arg(callManagerHex(callId))
                              .arg(callerSession->userId())
                              .arg(callManagerSessionLabel(callerSession->userSessionId()))
                              .arg(calleeUserId);
    // The caller party is the session that made the request; the callee party has no session until
    // someone accepts.
    const Call call(callId, roomId, CallParty{callerSession->userId(), callerSession->userSessionId()}, calleeUserId,
                    m_clock());
    bool reached = false;
    const QList<UserSession *> calleeSessions = m_server->userSessionPool()->userSessionsByUserId(calleeUserId);
    for (UserSession *calleeSession : calleeSessions) {
        // Every callee session is tried, even after one is reached, so all of the callee's devices
        // ring. A session counts as reached if it has a connection, or if it has no connection but
        // does have a push device token.
        if (sendIncomingCallEvent(call, calleeSession)) {
            reached = true;
        }
    }
    // A call that reached nobody is not stored, so a later accept or end for its id finds nothing.
    if (reached) {
        m_calls.append(call);
    }
    return reached;
}

CallManager::AcceptResult CallManager::acceptCall(UserSession *session, const QByteArray &callId)
{
    qDebug().noquote() << QStringLiteral("Accept call request received\n  callId: %1\n  callee: %2, session: %3")
                              .arg(callManagerHex(callId))
                              .arg(session->userId())
                              .arg(callManagerSessionLabel(session->userSessionId()));
    Call *call = findCallByCallId(callId);
    if (!call) {
        return AcceptResult::Failed;
    }
    // Only the callee's user may accept, and any of that user's sessions may do so.
    if (session->userId() != call->callee().m_userId) {
        qWarning() << "Accept call refused: the session's user is not the callee" << session->userId();
        return AcceptResult::PermissionDenied;
    }
    if (call->state() == Call::State::Ringing) {
        // The caller must have a live connection to learn of the acceptance; without one the call
        // ends at once and this accept fails. The callee's other sessions are told the call was
        // answered elsewhere before the call records this session.
        if (sendCallAcceptedEvent(*call)) {
            const QList<UserSession *> sessions = m_server->userSessionPool()->userSessionsByUserId(session->userId());
            for (UserSession *other : sessions) {
                if (other != session) {
                    sendCallEndedEvent(other->userSessionId(), callId,
                                       client_server_protocol::CallEndReason::AnsweredElsewhere);
                }
            }
            call->accept(session->userSessionId());
        } else {
            call->setEnded();
        }
    }
    // Suppose two callee devices accept in turn. The second finds the call Accepted with a
    // different session and gets AnsweredElsewhere. The first device repeating its accept gets
    // Accepted again.
    if (call->state() != Call::State::Accepted) {
        return AcceptResult::Failed;
    }
    if (call->callee().m_userSessionId != session->userSessionId()) {
        qDebug().noquote() << QStringLiteral("Accept call refused: answered by another session\n  callId: %1")
                                  .arg(callManagerHex(callId));
        return AcceptResult::AnsweredElsewhere;
    }
    return AcceptResult::Accepted;
}

bool CallManager::endCall(UserSession *session, const QByteArray &callId)
{
    qDebug().noquote() << QStringLiteral("End call command received\n  callId: %1\n  userId: %2, session: %3")
                              .arg(callManagerHex(callId))
                              .arg(session->userId())
                              .arg(callManagerSessionLabel(session->userSessionId()));
    Call *call = findCallByCallId(callId);
    // An unknown id counts as success, including a call already purged after it ended, so ending a
    // call twice is not an error.
    if (!call) {
        qDebug().noquote() << QStringLiteral("Call not found\n  callId: %1").arg(callManagerHex(callId));
        return true;
    }
    // Roles are decided by user id, so any session of the caller or the callee may end the call.
    const bool isCaller = session->userId() == call->caller().m_userId;
    if (!isCaller && session->userId() != call->callee().m_userId) {
        qWarning() << "End call refused: the session's user takes no part in the call" << session->userId();
        return false;
    }
    switch (call->state()) {
    case Call::State::Ringing:
        cancelOrDeclineCall(*call, session);
        break;
    case Call::State::Accepted:
        // In an accepted call, the other side's recorded session gets RemoteEnded. For example,
        // when the callee ends, the event goes to the session that started the call.
        sendCallEndedEvent(isCaller ? call->callee().m_userSessionId : call->caller().m_userSessionId, callId,
                           client_server_protocol::CallEndReason::RemoteEnded);
        call->setEnded();
        break;
    case Call::State::Ended:
        break;
    }
    return true;
}

void CallManager::onTimerTimeout()
{
    // Timed-out ringing calls are erased directly first; calls that other paths marked Ended are
    // purged afterwards.
    endUnansweredCalls();
    removeEndedCalls();
}

void CallManager::onUserSessionEnded(UserSession *userSession)
{
    const QByteArray &userSessionId = userSession->userSessionId();
    // One session ending can end several calls in a single pass, and each call is judged by its
    // own state.
    for (Call &call : m_calls) {
        bool endsCall = false;
        switch (call.state()) {
        case Call::State::Ringing:
            // The session has left the pool: a callee without a session left
            // declines, one with another device still ringing does not.
            endsCall = call.caller().m_userSessionId == userSessionId
                || (userSession->userId() == call.callee().m_userId
                    && m_server->userSessionPool()->userSessionsByUserId(call.callee().m_userId).isEmpty());
            break;
        case Call::State::Accepted:
            // In an accepted call only the two recorded sessions matter. Any other session of
            // either user can end without affecting the call.
            endsCall = call.caller().m_userSessionId == userSessionId || call.callee().m_userSessionId == userSessionId;
            break;
        case Call::State::Ended:
            break;
        }
        if (!endsCall) {
            continue;
        }
        qDebug().noquote() << QStringLiteral("A session of the call ended\n  callId: %1\n  session: %2")
                                  .arg(callManagerHex(call.callId()), callManagerSessionLabel(userSessionId));
        if (call.state() == Call::State::Ringing) {
            // The session's user decides the path: the caller's session cancels the call. For a
            // callee whose last session is gone, no other sessions remain, so only the caller gets
            // Declined.
            cancelOrDeclineCall(call, userSession);
        } else {
            const bool isCaller = call.caller().m_userSessionId == userSessionId;
            sendCallEndedEvent(isCaller ? call.callee().m_userSessionId : call.caller().m_userSessionId, call.callId(),
                               client_server_protocol::CallEndReason::RemoteEnded);
            call.setEnded();
        }
    }
}

bool CallManager::sendIncomingCallEvent(const Call &call, UserSession *calleeSession)
{
    // Only the first connection found for the session is used.
    TcpConnection *connection = tcpConnectionByUserSessionId(calleeSession->userSessionId());
    if (!connection) {
        // Without a live connection, the callee session is reached by push instead, when it can
        // be.
        return sendCallPushNotification(call, calleeSession);
    }
    connection->sendToClient(
        client_server_protocol::IncomingCallEvent(call.callId(), call.roomId(), call.caller().m_userId));
    qDebug().noquote() << QStringLiteral("Incoming call event sent\n  callId: %1\n  caller: %2, session: %3\n"
                                         "  callee: %4, session: %5")
                              .arg(callManagerHex(call.callId()))
                              .arg(call.caller().m_userId)
                              .arg(callManagerSessionLabel(call.caller().m_userSessionId))
                              .arg(call.callee().m_userId)
                              .arg(callManagerSessionLabel(calleeSession->userSessionId()));
    return true;
}

bool CallManager::sendCallPushNotification(const Call &call, UserSession *calleeSession)
{
    const QString &deviceToken = calleeSession->callPushDeviceToken();
    // A session without a call push token cannot be reached, so it does not count toward starting
    // the call.
    if (deviceToken.isEmpty()) {
        return false;
    }
    // The sender decides on delivery (push may be off); the session counts as reached.
    if (PushNotificationSender *sender = m_server->pushNotificationSender()) {
        sender->sendCallPushNotification(createCallPushNotification(
            calleeSession->clientType(), m_server->engine(), deviceToken, call.callId(), call.roomId(),
            call.caller().m_userId, call.callee().m_userId, calleeSession->isClientSignedByProductionCertificate(),
            calleeSession->pushNotificationEncryptionKey()));
    }
    return true;
}

bool CallManager::sendCallAcceptedEvent(const Call &call)
{
    // The caller is reached only through its recorded session; an acceptance has no push fallback.
    TcpConnection *connection = tcpConnectionByUserSessionId(call.caller().m_userSessionId);
    if (!connection) {
        return false;
    }
    connection->sendToClient(client_server_protocol::CallAcceptedEvent(call.callId()));
    qDebug().noquote() << QStringLiteral("Call accepted event sent\n  callId: %1\n  caller: %2, session: %3\n  callee: %4")
                              .arg(callManagerHex(call.callId()))
                              .arg(call.caller().m_userId)
                              .arg(callManagerSessionLabel(call.caller().m_userSessionId))
                              .arg(call.callee().m_userId);
    return true;
}

void CallManager::sendCallEndedEvent(const QByteArray &userSessionId, const QByteArray &callId,
                                     client_server_protocol::CallEndReason reason)
{
    const QString details = QStringLiteral("\n  callId:  %1\n  reason:  %2\n  session: %3")
                                .arg(callManagerHex(callId), reason.name(), callManagerSessionLabel(userSessionId));
    TcpConnection *connection = tcpConnectionByUserSessionId(userSessionId);
    // A missing connection is only logged. Ended events are not pushed and not retried.
    if (!connection) {
        qWarning().noquote() << QStringLiteral("Unable to send CallEndedEvent (connection not found)") + details;
        return;
    }
    connection->sendToClient(client_server_protocol::CallEndedEvent(callId, reason));
    qDebug().noquote() << QStringLiteral("Call ended event sent") + details;
}

void CallManager::cancelOrDeclineCall(Call &call, UserSession *session)
{
    UserSessionPool *pool = m_server->userSessionPool();
    // When the caller ends a ringing call, every callee session gets Canceled. Otherwise the
    // decliner's other sessions get DeclinedElsewhere and the caller gets Declined, while the
    // declining session itself is told nothing.
    if (session->userId() == call.caller().m_userId) {
        const QList<UserSession *> calleeSessions = pool->userSessionsByUserId(call.callee().m_userId);
        for (UserSession *calleeSession : calleeSessions) {
            sendCallEndedEvent(calleeSession->userSessionId(), call.callId(),
                               client_server_protocol::CallEndReason::Canceled);
        }
    } else {
        const QList<UserSession *> sessions = pool->userSessionsByUserId(session->userId());
        for (UserSession *other : sessions) {
            if (other != session) {
                sendCallEndedEvent(other->userSessionId(), call.callId(),
                                   client_server_protocol::CallEndReason::DeclinedElsewhere);
            }
        }
        sendCallEndedEvent(call.caller().m_userSessionId, call.callId(),
                           client_server_protocol::CallEndReason::Declined);
    }
    // The call stays in m_calls as Ended until the next tick purges it.
    call.setEnded();
}

Call *CallManager::findCallByCallId(const QByteArray &callId)
{
    // The search is linear, and the first call with a matching id is returned.
    for (Call &call : m_calls) {
        if (call.callId() == callId) {
            return &call;
        }
    }
    return nullptr;
}

TcpConnection *CallManager::tcpConnectionByUserSessionId(const QByteArray &userSessionId) const
{
    // A callee that has not answered has an empty session id; returning null here keeps such an id
    // from being looked up.
    if (userSessionId.isEmpty()) {
        return nullptr;
    }
    const TcpConnectionList connections = m_server->tcpConnectionPool()->connectionsByUserSessionId(userSessionId);
    return connections.isEmpty() ? nullptr : connections.first();
}

void CallManager::endUnansweredCalls()
{
    const qint64 now = m_clock();
    for (auto it = m_calls.begin(); it != m_calls.end();) {
        // Take a call started at time t with timeout T. A tick at exactly t+T keeps it, and the
        // first tick after that ends it.
        if (it->state() != Call::State::Ringing || now <= it->startUtcMillis() + kRingingTimeoutMillis) {
            ++it;
            continue;
        }
        // The call is copied before the erase, since erasing invalidates the element. erase
        // returns the next position, so the loop continues from there. The call leaves m_calls at
        // once rather than being marked Ended.
        const Call call = *it;
        it = m_calls.erase(it);
        // The caller's session and every callee session are told Unanswered. A callee session rung
        // only by push has no connection, so for it this only logs a warning.
        sendCallEndedEvent(call.caller().m_userSessionId, call.callId(),
                           client_server_protocol::CallEndReason::Unanswered);
        const QList<UserSession *> calleeSessions = m_server->userSessionPool()->userSessionsByUserId(call.callee().m_userId);
        for (UserSession *calleeSession : calleeSessions) {
            sendCallEndedEvent(calleeSession->userSessionId(), call.callId(),
                               client_server_protocol::CallEndReason::Unanswered);
        }
    }
}

void CallManager::removeEndedCalls()
{
    // This runs after endUnansweredCalls on each tick. It removes every call marked Ended by an
    // accept, an end, a cancel, a decline or a lost session.
    m_calls.removeIf([](const Call &call) { return call.state() == Call::State::Ended; });
}
