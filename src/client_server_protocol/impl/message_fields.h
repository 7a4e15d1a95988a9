#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QDebug>
#include <QtCore/QLatin1String>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QtGlobal>

#include <optional>
#include <utility>

#include "client_server_protocol/core/network_message_type.h"
#include "client_server_protocol/core/response_error.h"
#include "client_server_protocol/impl/args_text_without_secrets.h"
#include "client_server_protocol/impl/bracketed_id_list.h"
#include "client_server_protocol/impl/id_set_args.h"
#include "client_server_protocol/impl/message_field_text.h"
#include "persistent_data_entities/entity_ids/flat_set.h"
#include "qtaux/qtaux_core/serialization/arg_list.h"
#include "qtaux/qtaux_core/text/debug_string_builder.h"

// A message declares its fields once, as a list, and the list gives its
// members, constructors, getters, reading by position, writing and debug text:
//
//   // create_text_message_request.h
//   #define CLIENT_SERVER_PROTOCOL_CREATE_TEXT_MESSAGE_REQUEST_FIELDS(F)  (each line ending in a backslash)
//       F(roomId, Int64)
//       F(textMessageType, Enum16<TextMessageType, TextMessageType::Regular>)
//       F(properties, BytesShownAsLength)
//
//   class CreateTextMessageRequest : public Request
//   {
//       CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(CreateTextMessageRequest, Request,
//                                             CLIENT_SERVER_PROTOCOL_CREATE_TEXT_MESSAGE_REQUEST_FIELDS)
//   };
//
//   // create_text_message_request.cpp
//   CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(CreateTextMessageRequest, Request,
//                                         CLIENT_SERVER_PROTOCOL_CREATE_TEXT_MESSAGE_REQUEST_FIELDS)
//
// Each entry is F(name, Kind): the member m_name, the getter name(), a
// constructor parameter and one argument on the wire, in list order. The kind
// (a struct of message_field below) says how the value is read, written,
// shown in the debug text and what the null message holds.
//
// The head is the part before the fields, given by the base class:
//   Request                 Int32 request id; text with "requestId()".
//   RequestWithoutIdInText  Int32 request id; text without it.
//   RequestWithoutNullInText Int32 request id; text with "requestId()" but
//                           without "m_isNull".
//   Response                Int32 request id, no error on the wire (a read
//                           response holds NoError).
//   RequestWithIsNullLabel, EventWithIsNullLabel
//                           as Request and Event, the text with the label
//                           "isNull()" instead of "m_isNull".
//   ResponseWithError       Int32 request id, ByteArray error (bytes that do
//                           not read give NoError, with their own log).
//   ResponseWithErrorNotRead as Response, with the error's bytes on the wire
//                           (NoError written, not looked at on reading).
//   Event                   nothing: events, broadcasts and commands.
//
// The reader takes the head and the fields by index; a missing or mistyped
// argument (or a value its kind refuses) logs "Wrong args:" with the list's
// text (less the arguments of Secret kinds) at critical level and gives the
// null message; further arguments are ignored. Optional and Tolerant kinds
// let a peer leave trailing arguments out. A message with its own reading rules defines its own fromArgs in
// its .cpp and takes the rest from CLIENT_SERVER_PROTOCOL_DEFINE_TO_ARGS and
// CLIENT_SERVER_PROTOCOL_DEFINE_TO_STRING (likewise for the other pieces).
//
// The macro opens with public: and leaves the class in private: (the members).

namespace client_server_protocol_impl::message_field {

// A kind: Type (the member), Param (constructor parameter and getter result),
// Wire (what is read, converted by fromWire only once every argument has
// been read), null() (the null message's value), read, write and addText.
template<typename T>
struct Plain
{
    using Type = T;
    using Param = const T &;
    using Wire = T;
    static T fromWire(T &&value) { return std::move(value); }
};

// The null value is an integer converted to T: clang before 18 takes no
// floating-point template argument, and Double's null is 0 anyway.
template<typename T, bool (ArgList::*kGet)(qsizetype, T *) const, void (ArgList::*kAppend)(T), auto kNull = 0>
struct Number
{
    using Type = T;
    using Param = T;
    using Wire = T;
    static constexpr T null() { return static_cast<T>(kNull); }
    static T fromWire(T value) { return value; }
    static bool read(const ArgList &args, qsizetype index, T *value) { return (args.*kGet)(index, value); }
    static void write(ArgList *args, T value) { (args->*kAppend)(value); }
    static void addText(DebugStringBuilder *builder, const char *member, T value)
    {
        builder->add(QLatin1String(member), QString::number(value));
    }
};

using Int8 = Number<qint8, &ArgList::getInt8, &ArgList::appendInt8>;
using Int16 = Number<qint16, &ArgList::getInt16, &ArgList::appendInt16>;
using Int32 = Number<qint32, &ArgList::getInt32, &ArgList::appendInt32>;
using Int64 = Number<qint64, &ArgList::getInt64, &ArgList::appendInt64>;

// A number whose null message holds another value than 0 (e.g. -1: no room).
template<qint8 kNull>
using Int8WithNull = Number<qint8, &ArgList::getInt8, &ArgList::appendInt8, kNull>;
template<qint16 kNull>
using Int16WithNull = Number<qint16, &ArgList::getInt16, &ArgList::appendInt16, kNull>;
template<qint32 kNull>
using Int32WithNull = Number<qint32, &ArgList::getInt32, &ArgList::appendInt32, kNull>;
template<qint64 kNull>
using Int64WithNull = Number<qint64, &ArgList::getInt64, &ArgList::appendInt64, kNull>;

struct Bool
{
    using Type = bool;
    using Param = bool;
    using Wire = bool;
    static constexpr bool null() { return false; }
    static bool fromWire(bool value) { return value; }
    static bool read(const ArgList &args, qsizetype index, bool *value) { return args.getBool(index, value); }
    static void write(ArgList *args, bool value) { args->appendBool(value); }
    static void addText(DebugStringBuilder *builder, const char *member, bool value)
    {
        builder->addBool(QLatin1String(member), value);
    }
};

// Text shown as it is.
struct String : Plain<QString>
{
    static QString null() { return QString(); }
    static bool read(const ArgList &args, qsizetype index, QString *value) { return args.getString(index, value); }
    static void write(ArgList *args, const QString &value) { args->appendString(value); }
    static void addText(DebugStringBuilder *builder, const char *member, const QString &value)
    {
        builder->add(QLatin1String(member), value);
    }
};

// Texts, shown by their count.
struct StringListShownBySize : Plain<QStringList>
{
    static QStringList null() { return QStringList(); }
    static bool read(const ArgList &args, qsizetype index, QStringList *value)
    {
        return args.getStringList(index, value);
    }
    static void write(ArgList *args, const QStringList &value) { args->appendStringList(value); }
    static void addText(DebugStringBuilder *builder, const char *member, const QStringList &value)
    {
        builder->add(QString::fromLatin1(member) + QLatin1String(".size()"), QString::number(value.size()));
    }
};

// Opaque bytes; Shown decides the debug text.
template<typename Shown>
struct Bytes : Plain<QByteArray>
{
    static QByteArray null() { return QByteArray(); }
    static bool read(const ArgList &args, qsizetype index, QByteArray *value) { return args.getByteArray(index, value); }
    static void write(ArgList *args, const QByteArray &value) { args->appendByteArray(value); }
    static void addText(DebugStringBuilder *builder, const char *member, const QByteArray &value)
    {
        Shown::add(builder, member, value);
    }
};

// "m_x.size()=N" / "m_x.length()=N": the bytes themselves never reach a text.
struct BySize
{
    template<typename V>
    static void add(DebugStringBuilder *builder, const char *member, const V &value)
    {
        builder->add(QString::fromLatin1(member) + QLatin1String(".size()"), QString::number(value.size()));
    }
};
struct ByLength
{
    template<typename V>
    static void add(DebugStringBuilder *builder, const char *member, const V &value)
    {
        builder->add(QString::fromLatin1(member) + QLatin1String(".length()"), QString::number(value.size()));
    }
};
// Lowercase hexadecimal: ids, checksums.
struct AsHex
{
    static void add(DebugStringBuilder *builder, const char *member, const QByteArray &value)
    {
        builder->add(QLatin1String(member), MessageFieldText::hex(value));
    }
};

// "m_x=QByteArray[size=N]".
struct AsSizeInBrackets
{
    static void add(DebugStringBuilder *builder, const char *member, const QByteArray &value)
    {
        builder->add(QLatin1String(member),
                     QStringLiteral("QByteArray[size=") + QString::number(value.size()) + QLatin1Char(']'));
    }
};
// Left out of the text altogether.
struct NotShown
{
    template<typename V>
    static void add(DebugStringBuilder *, const char *, const V &)
    {
    }
};
// Text shown as it is.
struct AsText
{
    static void add(DebugStringBuilder *builder, const char *member, const QString &value)
    {
        builder->add(QLatin1String(member), value);
    }
};
// "m_x=<N characters>", empty when there is none: tokens.
struct ByCharacterCount
{
    static void add(DebugStringBuilder *builder, const char *member, const QString &value)
    {
        builder->add(QLatin1String(member),
                     value.isEmpty() ? QString() : QStringLiteral("<%1 characters>").arg(value.size()));
    }
};

using BytesShownAsSize = Bytes<BySize>;
using BytesShownAsLength = Bytes<ByLength>;
using BytesShownAsHex = Bytes<AsHex>;
using BytesShownAsSizeInBrackets = Bytes<AsSizeInBrackets>;

// Text whose debug form is Shown's.
template<typename Shown>
struct StringShown : String
{
    static void addText(DebugStringBuilder *builder, const char *member, const QString &value)
    {
        Shown::add(builder, member, value);
    }
};

// A password, code, key or token: written to the wire as K does, left out of
// "Wrong args:" logs, and in the debug text only as K shows it (give K a
// Shown that keeps the value itself out, unless it is meant to be seen).
template<typename K>
struct Secret : K
{
    static constexpr bool kSecret = true;
};

template<typename K>
concept SecretKind = requires { requires K::kSecret; };

// The field lists name kinds unqualified only at the top: nested kinds go
// through these names.
using Password = Secret<StringShown<ByLength>>;
using PasswordShownBySize = Secret<StringShown<BySize>>;
using PasswordNotShown = Secret<StringShown<NotShown>>;
using SecretString = Secret<String>;
using StringShownByCharacterCount = StringShown<ByCharacterCount>;

// A trailing argument older peers leave out: a missing one gives K's null
// value (or kMissing when given), a mistyped one makes the message unreadable.
template<typename K, auto... kMissing>
struct Optional : K
{
    using Wire = std::optional<typename K::Wire>;
    static bool read(const ArgList &args, qsizetype index, Wire *value)
    {
        if (index >= args.count())
            return true;
        value->emplace();
        return K::read(args, index, &**value);
    }
    static typename K::Type fromWire(Wire &&value)
    {
        if (value)
            return K::fromWire(std::move(*value));
        if constexpr (sizeof...(kMissing) == 1)
            return typename K::Type(kMissing...);
        else
            return K::null();
    }
};

// As Optional with kMissing, and kMissing is written by leaving the argument
// out.
template<typename K, auto kMissing>
struct Omittable : Optional<K, kMissing>
{
    static void write(ArgList *args, typename K::Param value)
    {
        if (value != kMissing)
            K::write(args, value);
    }
};

// As Optional, and a mistyped argument gives K's null value too.
template<typename K>
struct Tolerant : Optional<K>
{
    using Wire = std::optional<typename K::Wire>;
    static bool read(const ArgList &args, qsizetype index, Wire *value)
    {
        if (!Optional<K>::read(args, index, value))
            value->reset();
        return true;
    }
};

// A list of numbers as the wire's Int64List, Shown in the text.
template<typename Shown>
struct Int64ListShown : Plain<QList<qint64>>
{
    static QList<qint64> null() { return QList<qint64>(); }
    static bool read(const ArgList &args, qsizetype index, QList<qint64> *value)
    {
        return args.getInt64List(index, value);
    }
    static void write(ArgList *args, const QList<qint64> &value) { args->appendInt64List(value); }
    static void addText(DebugStringBuilder *builder, const char *member, const QList<qint64> &value)
    {
        Shown::add(builder, member, value);
    }
};

// Numbers listed in the text.
struct AsNumbers
{
    static void add(DebugStringBuilder *builder, const char *member, const QList<qint64> &value)
    {
        builder->addInt64List(QLatin1String(member), value);
    }
};

using Int64List = Int64ListShown<AsNumbers>;
using Int64ListShownBySize = Int64ListShown<BySize>;

// "m_x.toString()=...": a record's own debug text.
struct ByToString
{
    template<typename V>
    static void add(DebugStringBuilder *builder, const char *member, const V &value)
    {
        builder->add(QString::fromLatin1(member) + QLatin1String(".toString()"), value.toString());
    }
};

// An enumeration class of the entities (value(), fromInt(), name()) carried
// as an Int8 or Int16. An unknown number reads through fromInt, with its log.
// The text labels it "m_x.name()", or "m_x" without kNameSuffix.
template<typename E, typename Raw, bool (ArgList::*kGet)(qsizetype, Raw *) const, void (ArgList::*kAppend)(Raw),
         auto kNull, bool kNameSuffix = true>
struct Enumeration
{
    using Type = E;
    using Param = E;
    using Wire = Raw;
    static E null() { return E(kNull); }
    static E fromWire(Raw value) { return E::fromInt(value); }
    static bool read(const ArgList &args, qsizetype index, Raw *value) { return (args.*kGet)(index, value); }
    static void write(ArgList *args, E value)
    {
        if constexpr (requires { value.value(); })
            (args->*kAppend)(Raw(value.value()));
        else
            (args->*kAppend)(Raw(value.toInt()));
    }
    static void addText(DebugStringBuilder *builder, const char *member, E value)
    {
        if constexpr (kNameSuffix)
            builder->add(QString::fromLatin1(member) + QLatin1String(".name()"), value.name());
        else
            builder->add(QLatin1String(member), value.name());
    }
};

template<typename E, auto kNull>
using Enum8 = Enumeration<E, qint8, &ArgList::getInt8, &ArgList::appendInt8, kNull>;
template<typename E, auto kNull>
using Enum8WithoutNameSuffix = Enumeration<E, qint8, &ArgList::getInt8, &ArgList::appendInt8, kNull, false>;
template<typename E, auto kNull>
using Enum16 = Enumeration<E, qint16, &ArgList::getInt16, &ArgList::appendInt16, kNull>;

// A value record in its byte form (toByteArray(), toString()). Record reads
// it with T::fromByteArray(bytes) once every argument has been read, so that
// bytes it cannot read give its own fallback; CheckedRecord reads it with
// T::fromByteArray(bytes, &value), and bytes it refuses make the message
// unreadable.
template<typename T>
struct RecordBase : Plain<T>
{
    static T null() { return T(); }
    static void write(ArgList *args, const T &value) { args->appendByteArray(value.toByteArray()); }
    static void addText(DebugStringBuilder *builder, const char *member, const T &value)
    {
        builder->add(QString::fromLatin1(member) + QLatin1String(".toString()"), value.toString());
    }
};

template<typename T>
struct Record : RecordBase<T>
{
    using Wire = QByteArray;
    static T fromWire(const QByteArray &bytes) { return T::fromByteArray(bytes); }
    static bool read(const ArgList &args, qsizetype index, QByteArray *value) { return args.getByteArray(index, value); }
};

template<typename T>
struct CheckedRecord : RecordBase<T>
{
    static bool read(const ArgList &args, qsizetype index, T *value)
    {
        QByteArray bytes;
        return args.getByteArray(index, &bytes) && T::fromByteArray(bytes, value);
    }
};

// A value carried as one ByteArray in the form of a serialiser Codec
// (static bool fromByteArray(const QByteArray &, T *), static QByteArray
// toByteArray(const T &)); bytes it refuses (after its own log) make the
// message unreadable. Shown decides the debug text: SerializedShownBySize
// ("m_x.size()=N") or SerializedShownByToString.
template<typename T, typename Codec, typename Shown>
struct Serialized : Plain<T>
{
    static T null() { return T(); }
    static bool read(const ArgList &args, qsizetype index, T *value)
    {
        QByteArray bytes;
        return args.getByteArray(index, &bytes) && Codec::fromByteArray(bytes, value);
    }
    static void write(ArgList *args, const T &value) { args->appendByteArray(Codec::toByteArray(value)); }
    static void addText(DebugStringBuilder *builder, const char *member, const T &value)
    {
        Shown::add(builder, member, value);
    }
};

template<typename T, typename Codec>
using SerializedShownBySize = Serialized<T, Codec, BySize>;
template<typename T, typename Codec>
using SerializedShownByToString = Serialized<T, Codec, ByToString>;

// User or room ids: an Int64List on the wire, ascending without repeats in
// the message (IdSetArgs). IdSet lists them in the text in braces,
// IdSetShownBracketed in brackets as the older messages do.
enum class IdSetText { Braces, Brackets, Size };

template<IdSetText kText>
struct IdSetShown : Plain<FlatSet<qint64>>
{
    static FlatSet<qint64> null() { return FlatSet<qint64>(); }
    static bool read(const ArgList &args, qsizetype index, FlatSet<qint64> *value)
    {
        return IdSetArgs::get(args, index, value);
    }
    static void write(ArgList *args, const FlatSet<qint64> &value) { IdSetArgs::append(args, value); }
    static void addText(DebugStringBuilder *builder, const char *member, const FlatSet<qint64> &value)
    {
        if constexpr (kText == IdSetText::Brackets)
            builder->add(QLatin1String(member), BracketedIdList::text(value.values()));
        else if constexpr (kText == IdSetText::Size)
            BySize::add(builder, member, value.values());
        else
            builder->addInt64List(QLatin1String(member), value.values());
    }
};

using IdSet = IdSetShown<IdSetText::Braces>;
using IdSetShownBracketed = IdSetShown<IdSetText::Brackets>;
using IdSetShownBySize = IdSetShown<IdSetText::Size>;

// Optional and tolerant kinds the lists name.
template<typename T>
using TolerantRecord = Tolerant<Record<T>>;

// Secret kinds the lists name.
using SecretBytesShownAsSize = Secret<BytesShownAsSize>;
using SecretBytesShownAsLength = Secret<BytesShownAsLength>;
using SecretBytesShownAsHex = Secret<BytesShownAsHex>;
// For a message whose own toString shows it another way.
using SecretBytesNotShown = Secret<Bytes<NotShown>>;
template<typename T>
using SecretRecord = Secret<Record<T>>;
template<typename T>
using SecretCheckedRecord = Secret<CheckedRecord<T>>;
template<typename T, typename Codec>
using SecretSerializedShownBySize = Secret<SerializedShownBySize<T, Codec>>;
template<typename T, typename Codec>
using SecretSerializedShownByToString = Secret<SerializedShownByToString<T, Codec>>;
using OptionalInt16 = Optional<Int16>;
using OptionalInt64 = Optional<Int64>;
using OptionalBool = Optional<Bool>;
using OptionalIdSet = Optional<IdSet>;
// Missing: kMissing, not the null message's value.
template<qint32 kMissing>
using OptionalInt32Or = Optional<Int32, kMissing>;
template<qint64 kMissing>
using OptionalInt64Or = Optional<Int64, kMissing>;
template<qint64 kMissing>
using OmittableInt64 = Omittable<Int64, kMissing>;
using OptionalInt64ListShownBySize = Optional<Int64ListShownBySize>;

// The list's text for "Wrong args:", without the arguments of secret kinds
// (the fields' kinds in order, after a void; the first field at firstIndex).
template<typename Void, typename... Kinds>
QString wrongArgsText(const ArgList &args, [[maybe_unused]] qsizetype firstIndex)
{
    if constexpr ((SecretKind<Kinds> || ...)) {
        QList<qsizetype> secretIndexes;
        qsizetype index = firstIndex;
        ((SecretKind<Kinds> ? secretIndexes.append(index++) : void(++index)), ...);
        return argsTextWithoutSecrets(args, secretIndexes);
    } else {
        return args.toString();
    }
}

} // namespace client_server_protocol_impl::message_field

// ---- Implementation of the macros below; not for direct use.

#define CLIENT_SERVER_PROTOCOL_FIELD_KIND(...) ::client_server_protocol_impl::message_field::__VA_ARGS__
#define CLIENT_SERVER_PROTOCOL_FIELD_TAIL(...) CLIENT_SERVER_PROTOCOL_FIELD_TAIL_I(__VA_ARGS__)
#define CLIENT_SERVER_PROTOCOL_FIELD_TAIL_I(first, ...) __VA_ARGS__

#define CLIENT_SERVER_PROTOCOL_FIELD_PARAM(name, ...) , CLIENT_SERVER_PROTOCOL_FIELD_KIND(__VA_ARGS__)::Param name
#define CLIENT_SERVER_PROTOCOL_FIELD_INIT(name, ...) , m_##name(name)
#define CLIENT_SERVER_PROTOCOL_FIELD_NULL_INIT(name, ...) , m_##name(CLIENT_SERVER_PROTOCOL_FIELD_KIND(__VA_ARGS__)::null())
#define CLIENT_SERVER_PROTOCOL_FIELD_GETTER(name, ...) \
    CLIENT_SERVER_PROTOCOL_FIELD_KIND(__VA_ARGS__)::Param name() const { return m_##name; }
#define CLIENT_SERVER_PROTOCOL_FIELD_MEMBER(name, ...) CLIENT_SERVER_PROTOCOL_FIELD_KIND(__VA_ARGS__)::Type m_##name;
#define CLIENT_SERVER_PROTOCOL_FIELD_WIRE(name, ...) CLIENT_SERVER_PROTOCOL_FIELD_KIND(__VA_ARGS__)::Wire name##Wire{};
#define CLIENT_SERVER_PROTOCOL_FIELD_READ(name, ...) \
    &&CLIENT_SERVER_PROTOCOL_FIELD_KIND(__VA_ARGS__)::read(args, index++, &name##Wire)
#define CLIENT_SERVER_PROTOCOL_FIELD_CONVERT(name, ...) \
    auto name = CLIENT_SERVER_PROTOCOL_FIELD_KIND(__VA_ARGS__)::fromWire(std::move(name##Wire));
#define CLIENT_SERVER_PROTOCOL_FIELD_ARG(name, ...) , std::move(name)
#define CLIENT_SERVER_PROTOCOL_FIELD_KIND_ARG(name, ...) , CLIENT_SERVER_PROTOCOL_FIELD_KIND(__VA_ARGS__)
#define CLIENT_SERVER_PROTOCOL_FIELD_WRITE(name, ...) CLIENT_SERVER_PROTOCOL_FIELD_KIND(__VA_ARGS__)::write(&args, m_##name);
#define CLIENT_SERVER_PROTOCOL_FIELD_TEXT(name, ...) \
    CLIENT_SERVER_PROTOCOL_FIELD_KIND(__VA_ARGS__)::addText(&builder, "m_" #name, m_##name);

// The heads: constructor parameters, base initialisers, reading, the
// constructor arguments read, writing and the debug text's start.
#define CLIENT_SERVER_PROTOCOL_HEAD_PARAMS_Request , qint32 requestId
#define CLIENT_SERVER_PROTOCOL_HEAD_INIT_Request(Class) Request(NetworkMessageType::Class, requestId)
#define CLIENT_SERVER_PROTOCOL_HEAD_NULL_INIT_Request(Class) Request(NetworkMessageType::Class)
#define CLIENT_SERVER_PROTOCOL_HEAD_READ_Request \
    qint32 requestId = 0;                        \
    constexpr qsizetype firstIndex = 1;          \
    qsizetype index = firstIndex;                \
    const bool ok = args.getInt32(0, &requestId)
#define CLIENT_SERVER_PROTOCOL_HEAD_ARGS_Request , requestId
#define CLIENT_SERVER_PROTOCOL_HEAD_WRITE_Request ArgList args = requestIdArgs();
#define CLIENT_SERVER_PROTOCOL_HEAD_TEXT_Request DebugStringBuilder builder = debugStringBuilder();

#define CLIENT_SERVER_PROTOCOL_HEAD_PARAMS_RequestWithoutIdInText CLIENT_SERVER_PROTOCOL_HEAD_PARAMS_Request
#define CLIENT_SERVER_PROTOCOL_HEAD_INIT_RequestWithoutIdInText CLIENT_SERVER_PROTOCOL_HEAD_INIT_Request
#define CLIENT_SERVER_PROTOCOL_HEAD_NULL_INIT_RequestWithoutIdInText CLIENT_SERVER_PROTOCOL_HEAD_NULL_INIT_Request
#define CLIENT_SERVER_PROTOCOL_HEAD_READ_RequestWithoutIdInText CLIENT_SERVER_PROTOCOL_HEAD_READ_Request
#define CLIENT_SERVER_PROTOCOL_HEAD_ARGS_RequestWithoutIdInText CLIENT_SERVER_PROTOCOL_HEAD_ARGS_Request
#define CLIENT_SERVER_PROTOCOL_HEAD_WRITE_RequestWithoutIdInText CLIENT_SERVER_PROTOCOL_HEAD_WRITE_Request
#define CLIENT_SERVER_PROTOCOL_HEAD_TEXT_RequestWithoutIdInText CLIENT_SERVER_PROTOCOL_HEAD_TEXT_Event

#define CLIENT_SERVER_PROTOCOL_HEAD_PARAMS_RequestWithoutNullInText CLIENT_SERVER_PROTOCOL_HEAD_PARAMS_Request
#define CLIENT_SERVER_PROTOCOL_HEAD_INIT_RequestWithoutNullInText CLIENT_SERVER_PROTOCOL_HEAD_INIT_Request
#define CLIENT_SERVER_PROTOCOL_HEAD_NULL_INIT_RequestWithoutNullInText CLIENT_SERVER_PROTOCOL_HEAD_NULL_INIT_Request
#define CLIENT_SERVER_PROTOCOL_HEAD_READ_RequestWithoutNullInText CLIENT_SERVER_PROTOCOL_HEAD_READ_Request
#define CLIENT_SERVER_PROTOCOL_HEAD_ARGS_RequestWithoutNullInText CLIENT_SERVER_PROTOCOL_HEAD_ARGS_Request
#define CLIENT_SERVER_PROTOCOL_HEAD_WRITE_RequestWithoutNullInText CLIENT_SERVER_PROTOCOL_HEAD_WRITE_Request
#define CLIENT_SERVER_PROTOCOL_HEAD_TEXT_RequestWithoutNullInText \
    DebugStringBuilder builder(type().name());                    \
    builder.add(QStringLiteral("requestId()"), QString::number(requestId()));

#define CLIENT_SERVER_PROTOCOL_HEAD_PARAMS_Response , qint32 requestId
#define CLIENT_SERVER_PROTOCOL_HEAD_INIT_Response(Class) Response(NetworkMessageType::Class, requestId, ResponseError())
#define CLIENT_SERVER_PROTOCOL_HEAD_NULL_INIT_Response(Class) Response(NetworkMessageType::Class)
#define CLIENT_SERVER_PROTOCOL_HEAD_READ_Response CLIENT_SERVER_PROTOCOL_HEAD_READ_Request
#define CLIENT_SERVER_PROTOCOL_HEAD_ARGS_Response , requestId
#define CLIENT_SERVER_PROTOCOL_HEAD_WRITE_Response \
    ArgList args;                                  \
    args.appendInt32(requestId());
#define CLIENT_SERVER_PROTOCOL_HEAD_TEXT_Response DebugStringBuilder builder = debugStringBuilder();

#define CLIENT_SERVER_PROTOCOL_HEAD_PARAMS_ResponseWithError , qint32 requestId, const ResponseError &error
#define CLIENT_SERVER_PROTOCOL_HEAD_INIT_ResponseWithError(Class) Response(NetworkMessageType::Class, requestId, error)
#define CLIENT_SERVER_PROTOCOL_HEAD_NULL_INIT_ResponseWithError CLIENT_SERVER_PROTOCOL_HEAD_NULL_INIT_Response
#define CLIENT_SERVER_PROTOCOL_HEAD_READ_ResponseWithError \
    qint32 requestId = 0;                                  \
    QByteArray errorBytes;                                 \
    constexpr qsizetype firstIndex = 2;                    \
    qsizetype index = firstIndex;                          \
    const bool ok = args.getInt32(0, &requestId) && args.getByteArray(1, &errorBytes)
#define CLIENT_SERVER_PROTOCOL_HEAD_ARGS_ResponseWithError , requestId, ResponseError::fromByteArray(errorBytes)
#define CLIENT_SERVER_PROTOCOL_HEAD_WRITE_ResponseWithError ArgList args = requestIdAndErrorArgs();
#define CLIENT_SERVER_PROTOCOL_HEAD_TEXT_ResponseWithError CLIENT_SERVER_PROTOCOL_HEAD_TEXT_Response

// As Response, with the error's bytes on the wire: written (NoError), and
// required as a ByteArray on reading but not looked at.
#define CLIENT_SERVER_PROTOCOL_HEAD_PARAMS_ResponseWithErrorNotRead CLIENT_SERVER_PROTOCOL_HEAD_PARAMS_Response
#define CLIENT_SERVER_PROTOCOL_HEAD_INIT_ResponseWithErrorNotRead CLIENT_SERVER_PROTOCOL_HEAD_INIT_Response
#define CLIENT_SERVER_PROTOCOL_HEAD_NULL_INIT_ResponseWithErrorNotRead CLIENT_SERVER_PROTOCOL_HEAD_NULL_INIT_Response
#define CLIENT_SERVER_PROTOCOL_HEAD_READ_ResponseWithErrorNotRead CLIENT_SERVER_PROTOCOL_HEAD_READ_ResponseWithError
#define CLIENT_SERVER_PROTOCOL_HEAD_ARGS_ResponseWithErrorNotRead , requestId
#define CLIENT_SERVER_PROTOCOL_HEAD_WRITE_ResponseWithErrorNotRead CLIENT_SERVER_PROTOCOL_HEAD_WRITE_ResponseWithError
#define CLIENT_SERVER_PROTOCOL_HEAD_TEXT_ResponseWithErrorNotRead CLIENT_SERVER_PROTOCOL_HEAD_TEXT_Response

#define CLIENT_SERVER_PROTOCOL_HEAD_PARAMS_Event
#define CLIENT_SERVER_PROTOCOL_HEAD_INIT_Event(Class) NetworkMessage(NetworkMessageType::Class, false)
#define CLIENT_SERVER_PROTOCOL_HEAD_NULL_INIT_Event(Class) NetworkMessage(NetworkMessageType::Class, true)
#define CLIENT_SERVER_PROTOCOL_HEAD_READ_Event \
    constexpr qsizetype firstIndex = 0;        \
    qsizetype index = firstIndex;              \
    const bool ok = true
#define CLIENT_SERVER_PROTOCOL_HEAD_ARGS_Event
#define CLIENT_SERVER_PROTOCOL_HEAD_WRITE_Event ArgList args;
#define CLIENT_SERVER_PROTOCOL_HEAD_TEXT_Event      \
    DebugStringBuilder builder(type().name()); \
    builder.addBool(QStringLiteral("m_isNull"), isNull());

// As Request and Event, with the older label "isNull()" in the text.
#define CLIENT_SERVER_PROTOCOL_HEAD_PARAMS_RequestWithIsNullLabel CLIENT_SERVER_PROTOCOL_HEAD_PARAMS_Request
#define CLIENT_SERVER_PROTOCOL_HEAD_INIT_RequestWithIsNullLabel CLIENT_SERVER_PROTOCOL_HEAD_INIT_Request
#define CLIENT_SERVER_PROTOCOL_HEAD_NULL_INIT_RequestWithIsNullLabel CLIENT_SERVER_PROTOCOL_HEAD_NULL_INIT_Request
#define CLIENT_SERVER_PROTOCOL_HEAD_READ_RequestWithIsNullLabel CLIENT_SERVER_PROTOCOL_HEAD_READ_Request
#define CLIENT_SERVER_PROTOCOL_HEAD_ARGS_RequestWithIsNullLabel CLIENT_SERVER_PROTOCOL_HEAD_ARGS_Request
#define CLIENT_SERVER_PROTOCOL_HEAD_WRITE_RequestWithIsNullLabel CLIENT_SERVER_PROTOCOL_HEAD_WRITE_Request
#define CLIENT_SERVER_PROTOCOL_HEAD_TEXT_RequestWithIsNullLabel \
    CLIENT_SERVER_PROTOCOL_HEAD_TEXT_EventWithIsNullLabel       \
    builder.add(QStringLiteral("requestId()"), QString::number(requestId()));

#define CLIENT_SERVER_PROTOCOL_HEAD_PARAMS_EventWithIsNullLabel
#define CLIENT_SERVER_PROTOCOL_HEAD_INIT_EventWithIsNullLabel CLIENT_SERVER_PROTOCOL_HEAD_INIT_Event
#define CLIENT_SERVER_PROTOCOL_HEAD_NULL_INIT_EventWithIsNullLabel CLIENT_SERVER_PROTOCOL_HEAD_NULL_INIT_Event
#define CLIENT_SERVER_PROTOCOL_HEAD_READ_EventWithIsNullLabel CLIENT_SERVER_PROTOCOL_HEAD_READ_Event
#define CLIENT_SERVER_PROTOCOL_HEAD_ARGS_EventWithIsNullLabel
#define CLIENT_SERVER_PROTOCOL_HEAD_WRITE_EventWithIsNullLabel CLIENT_SERVER_PROTOCOL_HEAD_WRITE_Event
#define CLIENT_SERVER_PROTOCOL_HEAD_TEXT_EventWithIsNullLabel \
    DebugStringBuilder builder(type().name());                \
    builder.addBool(QStringLiteral("isNull()"), isNull());

// ---- The macros a message uses.

// Inside the class body: the null and the full constructor, the getters, the
// declarations of fromArgs, toArgs and toString, and (private) the members.
#define CLIENT_SERVER_PROTOCOL_MESSAGE_FIELDS(Class, Head, FIELDS)                                      \
public:                                                                                                  \
    /* The null message: every field at its kind's null value. */                                        \
    Class()                                                                                              \
        : CLIENT_SERVER_PROTOCOL_HEAD_NULL_INIT_##Head(Class) FIELDS(CLIENT_SERVER_PROTOCOL_FIELD_NULL_INIT) \
    {                                                                                                    \
    }                                                                                                    \
    explicit Class(CLIENT_SERVER_PROTOCOL_FIELD_TAIL(                                                    \
        CLIENT_SERVER_PROTOCOL_HEAD_PARAMS_##Head FIELDS(CLIENT_SERVER_PROTOCOL_FIELD_PARAM)))           \
        : CLIENT_SERVER_PROTOCOL_HEAD_INIT_##Head(Class) FIELDS(CLIENT_SERVER_PROTOCOL_FIELD_INIT)       \
    {                                                                                                    \
    }                                                                                                    \
    FIELDS(CLIENT_SERVER_PROTOCOL_FIELD_GETTER)                                                          \
    [[nodiscard]] static Class fromArgs(const ArgList &args);                                            \
    ArgList toArgs() const override;                                                                     \
    QString toString() const override;                                                                   \
                                                                                                         \
private:                                                                                                 \
    FIELDS(CLIENT_SERVER_PROTOCOL_FIELD_MEMBER)

// In the .cpp, inside the namespace: the pieces one by one, or all three.
#define CLIENT_SERVER_PROTOCOL_DEFINE_FROM_ARGS(Class, Head, FIELDS)                              \
    Class Class::fromArgs(const ArgList &args)                                                     \
    {                                                                                              \
        FIELDS(CLIENT_SERVER_PROTOCOL_FIELD_WIRE)                                                  \
        CLIENT_SERVER_PROTOCOL_HEAD_READ_##Head FIELDS(CLIENT_SERVER_PROTOCOL_FIELD_READ);         \
        if (!ok) {                                                                                 \
            qCritical() << "Wrong args:"                                                           \
                        << ::client_server_protocol_impl::message_field::wrongArgsText<void FIELDS(        \
                               CLIENT_SERVER_PROTOCOL_FIELD_KIND_ARG)>(args, firstIndex);                  \
            return Class();                                                                        \
        }                                                                                          \
        FIELDS(CLIENT_SERVER_PROTOCOL_FIELD_CONVERT)                                               \
        return Class(CLIENT_SERVER_PROTOCOL_FIELD_TAIL(                                            \
            CLIENT_SERVER_PROTOCOL_HEAD_ARGS_##Head FIELDS(CLIENT_SERVER_PROTOCOL_FIELD_ARG)));    \
    }

#define CLIENT_SERVER_PROTOCOL_DEFINE_TO_ARGS(Class, Head, FIELDS) \
    ArgList Class::toArgs() const                                   \
    {                                                               \
        CLIENT_SERVER_PROTOCOL_HEAD_WRITE_##Head                    \
        FIELDS(CLIENT_SERVER_PROTOCOL_FIELD_WRITE)                  \
        return args;                                                \
    }

#define CLIENT_SERVER_PROTOCOL_DEFINE_TO_STRING(Class, Head, FIELDS) \
    QString Class::toString() const                                   \
    {                                                                 \
        CLIENT_SERVER_PROTOCOL_HEAD_TEXT_##Head                       \
        FIELDS(CLIENT_SERVER_PROTOCOL_FIELD_TEXT)                     \
        return builder.toString();                                    \
    }

#define CLIENT_SERVER_PROTOCOL_DEFINE_MESSAGE(Class, Head, FIELDS) \
    CLIENT_SERVER_PROTOCOL_DEFINE_FROM_ARGS(Class, Head, FIELDS)    \
    CLIENT_SERVER_PROTOCOL_DEFINE_TO_ARGS(Class, Head, FIELDS)      \
    CLIENT_SERVER_PROTOCOL_DEFINE_TO_STRING(Class, Head, FIELDS)
