#pragma once

#include "client_server_protocol/media/call_end_reason.h"
#include "kestro_server_core/call.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QObject>

#include <functional>

class GreenTimer;
class KestroServer;
class TcpConnection;
class UserSession;

// Keeps the one-to-one calls that ring or are in progress and does their
// signalling: rings every session of the callee (an event to a connected
// session, a call push to an unconnected one with a token), tells the caller
// when a session accepts, stops the callee's other sessions from ringing,
// passes the end of a call to the other side and ends a call nobody accepts
// within 60 s. Carries no media; calls live in memory only.
//
// A call whose caller's session ends, or whose answering session ends, or that
// rings for a user left with no session, is ended for the other side as a
// hang-up of that session would be.
//
// Only a session of the callee's user accepts a call, and once one of its
// sessions has answered, only that session: the accept of another device is
// refused. Only sessions of the caller's or the callee's user end a call.
// Refused requests change nothing.
//
// A child of the server; main thread only.
class CallManager : public QObject
{
    Q_OBJECT

public:
    enum class AcceptResult { Accepted, Failed, PermissionDenied, AnsweredElsewhere };

    static constexpr qint64 kRingingTimeoutMillis = 60000;

    explicit CallManager(KestroServer *server);
    ~CallManager() override;

    // Rings the callee; true (and the call is kept) when at least one of the
    // callee's sessions was reached by an event or a push notification.
    bool startCall(UserSession *callerSession, const QByteArray &callId, qint64 roomId, qint64 calleeUserId);
    // Accepted when the call is accepted by this session on return (also
    // when it already was); AnsweredElsewhere when another session of the
    // callee accepted it first; Failed for an unknown or ended call and when
    // the caller has no connection (the call then ends without events).
    AcceptResult acceptCall(UserSession *session, const QByteArray &callId);
    // False only when the session's user is neither the caller's nor the
    // callee's; an unknown call is logged and counts as done.
    bool endCall(UserSession *session, const QByteArray &callId);

    // The clock of start times and of the 60 s rule (UTC ms); for tests.
    void setUtcMillisClock(const std::function<qint64()> &clock) { m_clock = clock; }
    int callCount() const { return int(m_calls.size()); }

public slots:
    // Every second: ends the calls that rang too long, drops ended ones.
    void onTimerTimeout();
    // Hangs up, for the session, every call that cannot go on without it.
    void onUserSessionEnded(UserSession *userSession);

private:
    bool sendIncomingCallEvent(const Call &call, UserSession *calleeSession);
    bool sendCallPushNotification(const Call &call, UserSession *calleeSession);
    bool sendCallAcceptedEvent(const Call &call);
    void sendCallEndedEvent(const QByteArray &userSessionId, const QByteArray &callId,
                            client_server_protocol::CallEndReason reason);
    void cancelOrDeclineCall(Call &call, UserSession *session);
    Call *findCallByCallId(const QByteArray &callId);
    TcpConnection *tcpConnectionByUserSessionId(const QByteArray &userSessionId) const;
    void endUnansweredCalls();
    void removeEndedCalls();

    KestroServer *m_server;
    QList<Call> m_calls;
    GreenTimer *m_timer;
    std::function<qint64()> m_clock;
};
