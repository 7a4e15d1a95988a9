#pragma once

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include <compare>

// The coding format of a video frame. Carried on the wire as its number:
// never renumber.
class VideoCodingFormat
{
public:
    enum Value : qint8 {
        Undefined = 0,
        H264 = 1,
        H265 = 2,
        VP9 = 3,
    };

    constexpr VideoCodingFormat() = default;
    constexpr VideoCodingFormat(Value value) : m_value(value) {}
    // Takes the raw number without a check: name() reports a number outside
    // the enumeration.
    constexpr explicit VideoCodingFormat(qint8 rawValue) : m_value(static_cast<Value>(rawValue)) {}

    // A member's number gives its value; any other logs "Unexpected intValue:" at
    // critical level and gives Undefined.
    static VideoCodingFormat fromInt(int intValue);

    constexpr Value value() const { return m_value; }
    constexpr int toInt() const { return m_value; }

    // The enumerator's name; a number outside the enumeration logs
    // "Unhandled case:" at critical level and gives the number.
    QString name() const;

    friend constexpr bool operator==(VideoCodingFormat a, VideoCodingFormat b) = default;
    friend constexpr auto operator<=>(VideoCodingFormat a, VideoCodingFormat b) = default;

private:
    Value m_value = Undefined;
};
