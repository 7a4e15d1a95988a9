#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QtGlobal>

// One side of a call: the user and, once known, the session that takes part.
struct CallParty
{
    qint64 m_userId = 0;
    QByteArray m_userSessionId;
};

// A one-to-one call that rings or is in progress, as the CallManager keeps it.
class Call
{
public:
    enum class State { Ringing = 0, Accepted = 1, Ended = 2 };

    // A ringing call whose callee has no session yet.
    Call(const QByteArray &callId, qint64 roomId, const CallParty &caller, qint64 calleeUserId,
         qint64 startUtcMillis);

    const QByteArray &callId() const { return m_callId; }
    qint64 startUtcMillis() const { return m_startUtcMillis; }
    State state() const { return m_state; }
    qint64 roomId() const { return m_roomId; }
    const CallParty &caller() const { return m_caller; }
    const CallParty &callee() const { return m_callee; }

    // Only a ringing call is accepted; the session becomes the callee's.
    void accept(const QByteArray &userSessionId);
    // From any state.
    void setEnded() { m_state = State::Ended; }

private:
    QByteArray m_callId;
    qint64 m_startUtcMillis;
    State m_state = State::Ringing;
    qint64 m_roomId;
    CallParty m_caller;
    CallParty m_callee;
};
