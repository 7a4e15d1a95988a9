/*
 * Packs an id set into a headerless array of 8-byte little-endian integers and back.
 */
#include "client_server_protocol/impl/entity_id_array.h"

#include <QtCore/QList>
#include <QtCore/QtEndian>

#include <utility>

namespace client_server_protocol_impl {

QByteArray EntityIdArray::toByteArray(const FlatSet<qint64> &ids)
{
    // Sized to exactly 8 bytes per id and left uninitialised, since the loop writes every byte.
    QByteArray bytes(ids.values().size() * qsizetype(sizeof(qint64)), Qt::Uninitialized);
    char *out = bytes.data();
    for (qint64 id : ids.values()) {
        qToLittleEndian<qint64>(id, out);
        out += sizeof(qint64);
    }
    return bytes;
}

FlatSet<qint64> EntityIdArray::fromByteArray(const QByteArray &bytes)
{
    // Integer division drops a trailing partial id: 20 bytes give 2 ids.
    const qsizetype count = bytes.size() / qsizetype(sizeof(qint64));
    QList<qint64> ids(count);
    const char *in = bytes.constData();
    for (qsizetype i = 0; i < count; ++i)
        ids[i] = qFromLittleEndian<qint64>(in + i * qsizetype(sizeof(qint64)));
    return FlatSet<qint64>(std::move(ids));
}

} // namespace client_server_protocol_impl
