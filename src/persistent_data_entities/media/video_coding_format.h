#pragma once

#include "qtaux/qtaux_core/values/closed_set_table.h"

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include <compare>

// The members of VideoCodingFormat, one row each: X(number, Name).
#define KESTRO_VIDEO_CODING_FORMAT_MEMBERS(X) \
    X(0, Undefined) \
    X(1, H264) \
    X(2, H265) \
    X(3, VP9)

// The coding format of a video frame. Carried on the wire as its number:
// never renumber.
class VideoCodingFormat
{
public:
    enum Value : qint8 { KESTRO_VIDEO_CODING_FORMAT_MEMBERS(QTAUX_CLOSED_SET_ENUMERATOR) };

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
