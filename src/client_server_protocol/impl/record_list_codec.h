#pragma once

#include "qtaux/qtaux_core/serialization/arg_list.h"
#include "qtaux/qtaux_core/serialization/arg_reader.h"

#include <QtCore/QByteArray>
#include <QtCore/QDebug>
#include <QtCore/QList>

// The shape shared by the record codecs: a record is the bytes of an ArgList
// of its members, a container is an ArgList with one ByteArray element per
// record, in container order.
namespace client_server_protocol_impl::record_list_codec {

// Appends each record's byte form as one ByteArray element.
template<typename Container, typename Encode>
QByteArray toByteArray(const Container &records, Encode encode)
{
    ArgList args;
    for (const auto &record : records) {
        args.appendByteArray(encode(record));
    }
    return args.toByteArray();
}

// Reads every element of the bytes as a ByteArray and decodes it with
// decode(bytes, Record *) into a fresh default (null) record. Bytes that are no
// ArgList and an element that is no ByteArray are logged at critical level
// with the reader's error text; a record that does not decode has been logged
// by its own reader. On any failure *records is left as it was and false is
// returned. Nothing is reserved ahead: the list grows only with elements that
// were really read.
template<typename Record, typename Decode>
bool fromByteArray(const QByteArray &bytes, QList<Record> *records, Decode decode)
{
    ArgReader reader(bytes);
    if (reader.hasError()) {
        qCritical() << reader.errorText();
        return false;
    }
    QList<Record> result;
    while (reader.hasNext()) {
        const QByteArray recordBytes = reader.readByteArray();
        if (reader.hasError()) {
            qCritical() << reader.errorText();
            return false;
        }
        Record record;
        if (!decode(recordBytes, &record)) {
            return false;
        }
        result.append(record);
    }
    *records = result;
    return true;
}

} // namespace client_server_protocol_impl::record_list_codec
