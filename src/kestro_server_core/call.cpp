/*
 * Builds a ringing call. accept() moves it to Accepted only from Ringing and records the answering
 * session, so any later accept is ignored.
 */
#include "kestro_server_core/call.h"

Call::Call(const QByteArray &callId, qint64 roomId, const CallParty &caller, qint64 calleeUserId,
           qint64 startUtcMillis)
    : m_callId(callId)
    , m_startUtcMillis(startUtcMillis)
    , m_roomId(roomId)
    , m_caller(caller)
    , m_callee{calleeUserId, QByteArray()}
{
}

void Call::accept(const QByteArray &userSessionId)
{
    if (m_state != State::Ringing) {
        return;
    }
    m_state = State::Accepted;
    m_callee.m_userSessionId = userSessionId;
}
