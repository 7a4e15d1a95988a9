#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include <compare>

namespace client_server_protocol {

// The kind of outcome a response reports. Travels as one signed byte.
class ResponseErrorCode
{
public:
    enum Value : qint8 {
        NoError = 0,
        CommonError = 1,
        ClientError = 2,
        ServerError = 3,
    };

    constexpr ResponseErrorCode() = default;
    constexpr ResponseErrorCode(Value value) : m_value(value) {}
    // Takes the raw number without a check.
    constexpr explicit ResponseErrorCode(qint8 rawValue) : m_value(static_cast<Value>(rawValue)) {}

    // 0 to 3 give their code; any other number logs "Unexpected value:" at
    // critical level and gives CommonError, so an unknown code is never success.
    static ResponseErrorCode fromInt(int value);

    constexpr Value value() const { return m_value; }
    constexpr qint8 toInt() const { return m_value; }

    // The enumerator's name; a value outside the enumeration logs
    // "Unexpected m_value:" at critical level and gives the number.
    QString name() const;

    friend constexpr bool operator==(ResponseErrorCode a, ResponseErrorCode b) = default;
    friend constexpr auto operator<=>(ResponseErrorCode a, ResponseErrorCode b) = default;

private:
    Value m_value = NoError;
};

} // namespace client_server_protocol
