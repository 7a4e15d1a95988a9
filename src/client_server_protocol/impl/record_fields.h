#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QDebug>
#include <QtCore/QList>
#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

#include "client_server_protocol/impl/message_fields.h"
#include "client_server_protocol/impl/record_list_codec.h"
#include "persistent_data_entities/entity_ids/flat_set.h"
#include "qtaux/qtaux_core/serialization/arg_list.h"
#include "qtaux/qtaux_core/serialization/arg_reader.h"

// A record serialiser declares the byte form of its record once, as a table
// of (getter, kind) in the order of the ArgList and of the record's full
// constructor:
//
//   using RoomFields = RecordFields<Room, ReadErrors::Logged,
//                                   Field<&Room::roomId, Int64>,
//                                   Field<&Room::roomType, Enum8<RoomType>>,
//                                   Field<&Room::properties, Properties<RoomProperties>>>;
//
// and the table gives the reading, the writing and the list forms. The kinds
// are those of the messages (message_field), plus the few only records use.
namespace client_server_protocol_impl::record_fields {

using message_field::Bool;
using message_field::IdSet;
using message_field::Int16;
using message_field::Int32;
using message_field::Int64;
using message_field::Int8;
using message_field::String;
using Bytes = message_field::BytesShownAsSize;
using UInt32 = message_field::Number<quint32, &ArgList::getUInt32, &ArgList::appendUInt32>;

using Double = message_field::Number<double, &ArgList::getDouble, &ArgList::appendDouble>;

struct Size : message_field::Plain<QSize>
{
    static bool read(const ArgList &args, qsizetype index, QSize *value) { return args.getSize(index, value); }
    static void write(ArgList *args, const QSize &value) { args->appendSize(value); }
};

// An enumeration of the entities; an unknown number reads through fromInt,
// with its log. Records have no null value of their own for it.
template<typename E>
using Enum8 = message_field::Enum8<E, 0>;
template<typename E>
using Enum16 = message_field::Enum16<E, 0>;

// A record's properties as their own bytes (P::fromByteArray, toByteArray()).
template<typename P>
using Properties = message_field::Record<P>;

// Properties that are written but whose bytes are skipped on reading: the
// record has none to read.
template<typename P>
struct PropertiesNotRead : Properties<P>
{
    static P fromWire(const QByteArray &) { return P(); }
};

// One field: the record's getter and the kind of its element.
template<auto kGetter, typename K>
struct Field
{
    using Kind = K;
    template<typename Record>
    static decltype(auto) get(const Record &record)
    {
        return (record.*kGetter)();
    }
};

// The const getter of a record that has a const and a mutable one:
// Field<constGetter(&TextMessage::properties), ...>.
template<typename Result, typename Record>
constexpr auto constGetter(Result (Record::*getter)() const)
{
    return getter;
}

// The element of one wire type, read in turn; after the reader's first
// error every read gives its failure value.
template<typename Wire>
Wire readWire(ArgReader &reader);
template<>
inline bool readWire<bool>(ArgReader &reader) { return reader.readBool(); }
template<>
inline qint8 readWire<qint8>(ArgReader &reader) { return reader.readInt8(); }
template<>
inline qint16 readWire<qint16>(ArgReader &reader) { return reader.readInt16(); }
template<>
inline qint32 readWire<qint32>(ArgReader &reader) { return reader.readInt32(); }
template<>
inline quint32 readWire<quint32>(ArgReader &reader) { return reader.readUInt32(); }
template<>
inline qint64 readWire<qint64>(ArgReader &reader) { return reader.readInt64(); }
template<>
inline QString readWire<QString>(ArgReader &reader) { return reader.readString(); }
template<>
inline QByteArray readWire<QByteArray>(ArgReader &reader) { return reader.readByteArray(); }
template<>
inline QSize readWire<QSize>(ArgReader &reader) { return reader.readSize(); }
template<>
inline FlatSet<qint64> readWire<FlatSet<qint64>>(ArgReader &reader)
{
    return FlatSet<qint64>(reader.readInt64List());
}

// Whether a record that does not read logs the reader's error text at
// critical level, or leaves the report to the caller.
enum class ReadErrors { Logged, Silent };

template<typename Record, ReadErrors kErrors, typename... Fields>
class RecordFields
{
    static_assert(std::is_constructible_v<Record, typename Fields::Kind::Type...>,
                  "the fields must follow the record's constructor");
    // A kind narrower or wider than its getter would change the byte form
    // without a word from the compiler.
    static_assert((std::is_same_v<std::remove_cvref_t<decltype(Fields::get(std::declval<const Record &>()))>,
                                  typename Fields::Kind::Type>
                   && ...),
                  "each kind must hold exactly what its getter gives");

public:
    RecordFields() = delete;

    // Empty bytes give the null record and true. Bytes that are no ArgList, or
    // whose first elements are missing or of another type, give false with
    // *record unchanged. Later elements are ignored.
    static bool fromByteArray(const QByteArray &bytes, Record *record)
    {
        if (bytes.isEmpty()) {
            *record = Record();
            return true;
        }
        ArgReader reader(bytes);
        return read(reader, record, std::index_sequence_for<Fields...>());
    }

    // The null record writes empty bytes.
    static QByteArray toByteArray(const Record &record)
    {
        if (record.isNull()) {
            return QByteArray();
        }
        return toArgs(record).toByteArray();
    }

    // By index, from an ArgList that is already read; false, *record
    // unchanged and nothing logged when an element is missing or mistyped.
    static bool fromArgs(const ArgList &args, Record *record)
    {
        return get(args, record, std::index_sequence_for<Fields...>());
    }

    // Every field, the null state not looked at.
    static ArgList toArgs(const Record &record)
    {
        ArgList args;
        (Fields::Kind::write(&args, Fields::get(record)), ...);
        return args;
    }

    // The list forms of record_list_codec.
    static bool listFromByteArray(const QByteArray &bytes, QList<Record> *records)
    {
        return record_list_codec::fromByteArray(bytes, records, [](const QByteArray &recordBytes, Record *record) {
            return fromByteArray(recordBytes, record);
        });
    }
    template<typename Container>
    static QByteArray listToByteArray(const Container &records)
    {
        return record_list_codec::toByteArray(records, [](const Record &record) { return toByteArray(record); });
    }

private:
    template<std::size_t... I>
    static bool read(ArgReader &reader, Record *record, std::index_sequence<I...>)
    {
        // Braces read the elements in order.
        std::tuple<typename Fields::Kind::Wire...> wires{readWire<typename Fields::Kind::Wire>(reader)...};
        if (reader.hasError()) {
            if constexpr (kErrors == ReadErrors::Logged) {
                qCritical() << reader.errorText();
            }
            return false;
        }
        *record = Record(Fields::Kind::fromWire(std::move(std::get<I>(wires)))...);
        return true;
    }

    template<std::size_t... I>
    static bool get(const ArgList &args, Record *record, std::index_sequence<I...>)
    {
        std::tuple<typename Fields::Kind::Wire...> wires;
        if (!(Fields::Kind::read(args, qsizetype(I), &std::get<I>(wires)) && ...)) {
            return false;
        }
        *record = Record(Fields::Kind::fromWire(std::move(std::get<I>(wires)))...);
        return true;
    }
};

} // namespace client_server_protocol_impl::record_fields
