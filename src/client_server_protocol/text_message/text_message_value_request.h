#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QDebug>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include <optional>

#include "client_server_protocol/core/request.h"
#include "persistent_data_entities/text_message/date_time_duration.h"
#include "qtaux/qtaux_core/serialization/arg_reader.h"
#include "qtaux/qtaux_core/text/debug_string_builder.h"

namespace client_server_protocol {

// How one value travels in a TextMessageValueRequest: its element type on the
// wire, the value it decodes to, its text and its null value.
namespace text_message_value_fields {

// A String, taken as it is.
struct Text
{
    using Value = QString;
    using Wire = QString;
    static Value nullValue() { return QString(); }
    static Wire read(ArgReader *reader) { return reader->readString(); }
    static std::optional<Value> decode(const Wire &wire) { return wire; }
    static void append(ArgList *args, const Value &value) { args->appendString(value); }
    static QString text(const Value &value) { return value; }
};

// An enumeration carried as an Int8 or Int16 number. A number outside it
// becomes its fallback, with the enumeration's own log (fromInt).
template<typename Enum, typename Enum::Value kNullValue>
struct Enumeration
{
    using Value = Enum;
    using Wire = decltype(Enum(kNullValue).value());
    static Value nullValue() { return Enum(kNullValue); }
    static Wire read(ArgReader *reader)
    {
        if constexpr (sizeof(Wire) == 1)
            return reader->readInt8();
        else
            return reader->readInt16();
    }
    static std::optional<Value> decode(Wire wire) { return Enum::fromInt(wire); }
    static void append(ArgList *args, Value value)
    {
        if constexpr (sizeof(Wire) == 1)
            args->appendInt8(value.value());
        else
            args->appendInt16(value.value());
    }
    static QString text(Value value) { return value.name(); }
};

// A ByteArray holding the DateTimeDuration byte form. Bytes that give the
// null value (empty, or of a wrong length after the record's own log) are
// refused: a meeting's time is replaced, never cleared.
struct MeetingDateTimeDuration
{
    using Value = DateTimeDuration;
    using Wire = QByteArray;
    static Value nullValue() { return DateTimeDuration(); }
    static Wire read(ArgReader *reader) { return reader->readByteArray(); }
    static std::optional<Value> decode(const Wire &wire)
    {
        const DateTimeDuration value = DateTimeDuration::fromByteArray(wire);
        if (value.isNull())
            return std::nullopt;
        return value;
    }
    static void append(ArgList *args, const Value &value) { args->appendByteArray(value.toByteArray()); }
    static QString text(const Value &value) { return value.toDebugString(); }
};

} // namespace text_message_value_fields

// The whole of a request that sets one value of one text message. A class
// derives from it with its own name, type, field and labels:
//
//   class SetIssueTypeRequest
//       : public TextMessageValueRequest<SetIssueTypeRequest, NetworkMessageType::SetIssueTypeRequest,
//                                        text_message_value_fields::Enumeration<IssueType, IssueType::Task>>
//   {
//   public:
//       static constexpr char kRequestIdLabel[] = "requestId()";
//       static constexpr char kValueLabel[] = "m_issueType.name()";
//       using TextMessageValueRequest::TextMessageValueRequest;
//       IssueType issueType() const { return value(); }
//   };
//
// Arguments: Int32 request id, Int64 text message id, the value.
//
// The debug text has no null marker: a null request prints its members like
// any other, text message id -1 and the field's null value.
template<typename Derived, NetworkMessageType::Value kType, typename Field>
class TextMessageValueRequest : public Request
{
public:
    using Value = typename Field::Value;

    // The null request: text message -1, the field's null value.
    TextMessageValueRequest() : Request(kType), m_textMessageId(-1), m_value(Field::nullValue()) {}
    TextMessageValueRequest(qint32 requestId, qint64 textMessageId, const Value &value)
        : Request(kType, requestId)
        , m_textMessageId(textMessageId)
        , m_value(value)
    {
    }

    qint64 textMessageId() const { return m_textMessageId; }

    // Read in sequence; a failed read, or a value that the field refuses, logs
    // "Wrong args:" at critical level and gives the null request. Further
    // arguments are ignored.
    static Derived fromArgs(const ArgList &args)
    {
        ArgReader reader(args);
        const qint32 requestId = reader.readInt32();
        const qint64 textMessageId = reader.readInt64();
        const typename Field::Wire wire = Field::read(&reader);
        if (reader.hasError()) {
            qCritical() << "Wrong args:" << args.toString();
            return Derived();
        }
        const std::optional<Value> value = Field::decode(wire);
        if (!value) {
            qCritical() << "Wrong args:" << args.toString();
            return Derived();
        }
        return Derived(requestId, textMessageId, *value);
    }

    ArgList toArgs() const override
    {
        ArgList args;
        args.appendInt32(requestId());
        args.appendInt64(m_textMessageId);
        Field::append(&args, m_value);
        return args;
    }

    QString toString() const override
    {
        DebugStringBuilder builder(type().name());
        builder.add(QLatin1String(Derived::kRequestIdLabel), QString::number(requestId()));
        builder.add(QStringLiteral("m_textMessageId"), QString::number(m_textMessageId));
        builder.add(QLatin1String(Derived::kValueLabel), Field::text(m_value));
        return builder.toString();
    }

protected:
    const Value &value() const { return m_value; }

private:
    qint64 m_textMessageId;
    Value m_value;
};

} // namespace client_server_protocol
