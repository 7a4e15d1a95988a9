#pragma once

#include "qtaux/qtaux_core/values/closed_set_table.h"

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include <compare>

// The members of CallEndReason, one row each: X(number, Name).
#define KESTRO_CALL_END_REASON_MEMBERS(X) \
    X(0, Failed) \
    X(1, RemoteEnded) \
    X(2, Canceled) \
    X(3, Declined) \
    X(4, AnsweredElsewhere) \
    X(5, DeclinedElsewhere) \
    X(6, Unanswered)

namespace client_server_protocol {

// Why a call ended for the session that receives CallEndedEvent; one signed
// byte on the wire: never renumber.
//   Failed             generic failure; the server itself never sends it
//   RemoteEnded        an accepted call was ended by the other party
//   Canceled           the caller ended the call before it was accepted
//   Declined           a callee session ended the call before accepting it
//   AnsweredElsewhere  another session of the callee accepted the call
//   DeclinedElsewhere  another session of the callee declined the call
//   Unanswered         no callee session accepted in time
class CallEndReason
{
public:
    enum Value : int { KESTRO_CALL_END_REASON_MEMBERS(QTAUX_CLOSED_SET_ENUMERATOR) };

    // Failed.
    constexpr CallEndReason() = default;
    constexpr CallEndReason(Value value) : m_value(value) {}
    // Takes the raw number without a check: name() reports a number outside
    // the enumeration.
    constexpr explicit CallEndReason(int rawValue) : m_value(static_cast<Value>(rawValue)) {}

    // A member's number gives its value; any other logs "Unexpected
    // CallEndReason value: " and the number at critical level and gives Failed.
    static CallEndReason fromInt(int value);

    constexpr Value value() const { return m_value; }
    constexpr int toInt() const { return m_value; }

    // The enumerator's name; a number outside the enumeration logs "Unhandled
    // m_value: " and the number at critical level and gives the number.
    QString name() const;

    friend constexpr bool operator==(CallEndReason a, CallEndReason b) = default;
    friend constexpr auto operator<=>(CallEndReason a, CallEndReason b) = default;

private:
    Value m_value = Failed;
};

} // namespace client_server_protocol
