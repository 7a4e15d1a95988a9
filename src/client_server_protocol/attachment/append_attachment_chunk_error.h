#pragma once

#include "qtaux/qtaux_core/values/closed_set_table.h"

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include <compare>

// The members of AppendAttachmentChunkError, one row each: X(number, Name).
#define CLIENT_SERVER_PROTOCOL_APPEND_ATTACHMENT_CHUNK_ERROR_MEMBERS(X) \
    X(0, Ok) \
    X(1, AttachmentNotFoundByAttachmentIdError) \
    X(2, WrongAttachmentStateError) \
    X(3, WrongChunkOffsetError) \
    X(4, ChunkDataTooLongError) \
    X(5, FileWriteError) \
    X(6, UnknownError)

// The outcome of appending one chunk to an attachment's stored file, one byte
// on the wire (AppendAttachmentChunkResponse). An upload reports its failures
// only through this value, never through a ResponseError. UnknownError is
// never sent by the server.
class AppendAttachmentChunkError
{
public:
    enum Value : qint8 { CLIENT_SERVER_PROTOCOL_APPEND_ATTACHMENT_CHUNK_ERROR_MEMBERS(QTAUX_CLOSED_SET_ENUMERATOR) };

    constexpr AppendAttachmentChunkError() = default;
    constexpr AppendAttachmentChunkError(Value value) : m_value(value) {}
    // Takes the raw number without a check: name() reports a number outside
    // the enumeration.
    constexpr explicit AppendAttachmentChunkError(qint8 rawValue) : m_value(static_cast<Value>(rawValue)) {}

    // 0 to 6 give their members; any other number logs "Unexpected value:"
    // and the number at critical level and gives Ok (what an old client
    // expects of an outcome it does not know).
    static AppendAttachmentChunkError fromInt(int intValue);

    constexpr Value value() const { return m_value; }
    constexpr int toInt() const { return m_value; }

    // The member's name; a number outside the enumeration logs
    // "Unexpected m_value:" at critical level and gives the number in decimal.
    QString name() const;

    friend constexpr bool operator==(AppendAttachmentChunkError a, AppendAttachmentChunkError b) = default;

private:
    Value m_value = Ok;
};
