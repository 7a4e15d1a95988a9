/*
 * Reads fixed-size little-endian numbers forward from a borrowed byte array. Every read goes
 * through the read template, which checks the remaining length before touching the bytes.
 */
#include "qtaux/qtaux_core/serialization/byte_array_reader.h"

#include <QtCore/QtEndian>

ByteArrayReader::ByteArrayReader(const QByteArray *bytes)
    : m_bytes(bytes)
{
}

qint64 ByteArrayReader::bytesAvailable() const
{
    return qMax<qint64>(0, qint64(m_bytes->size()) - m_position);
}

template<typename T>
bool ByteArrayReader::read(T *value)
{
    // Checking first keeps a short tail from being read past the array's end; after that the
    // position moves by exactly sizeof(T).
    if (bytesAvailable() < qint64(sizeof(T)))
        return false;
    *value = qFromLittleEndian<T>(m_bytes->constData() + m_position);
    m_position += sizeof(T);
    return true;
}

quint16 ByteArrayReader::readUInt16()
{
    quint16 value = 0;
    read(&value);
    return value;
}

qint64 ByteArrayReader::readInt64()
{
    qint64 value = 0;
    read(&value);
    return value;
}

bool ByteArrayReader::getInt16(qint16 *value)
{
    return read(value);
}

bool ByteArrayReader::getInt64(qint64 *value)
{
    return read(value);
}

QByteArray ByteArrayReader::readAll()
{
    const qint64 available = bytesAvailable();
    const QByteArray rest = available > 0 ? m_bytes->mid(m_position, available) : QByteArray();
    // With 10 bytes and the position at 4, six bytes are returned and the position becomes 10.
    m_position = qMax<qint64>(m_position, m_bytes->size());
    return rest;
}
