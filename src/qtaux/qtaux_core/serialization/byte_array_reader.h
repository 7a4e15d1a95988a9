#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QtGlobal>

// A cursor over raw little-endian numbers in a byte array, for the formats that
// are not an ArgList. Refers to the bytes without owning them: the caller keeps
// them alive and unchanged while the reader lives.
class ByteArrayReader
{
public:
    explicit ByteArrayReader(const QByteArray *bytes);

    // Bytes left after the read position, never below 0.
    qint64 bytesAvailable() const;

    // The next value, advancing past it; 0 and no move when too few bytes are left.
    quint16 readUInt16();
    qint64 readInt64();

    // Write the next value and advance; false and no change when too few bytes are left.
    [[nodiscard]] bool getInt16(qint16 *value);
    [[nodiscard]] bool getInt64(qint64 *value);

    // Everything from the read position on; the position moves to the end.
    QByteArray readAll();

private:
    template<typename T>
    bool read(T *value);

    const QByteArray *m_bytes = nullptr;
    qint64 m_position = 0;
};
