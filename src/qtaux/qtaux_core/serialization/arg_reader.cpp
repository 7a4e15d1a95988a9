/*
 * Reads typed values in order from an ArgList, either one the caller owns or one parsed from bytes
 * into m_ownedArgs. Every read method goes through the read template. That template calls the
 * matching ArgList getter at the current index, advances on success and records the first failure.
 * After an error, no further element is read.
 */
#include "qtaux/qtaux_core/serialization/arg_reader.h"

ArgReader::ArgReader(const ArgList &args)
    : m_args(args)
{
}

// m_ownedArgs is declared before m_args, so it is built first and m_args binds to a list that
// already exists. Swapping the two declarations would bind m_args through a pointer that is still
// empty.
ArgReader::ArgReader(const QByteArray &bytes)
    : m_ownedArgs(std::make_unique<ArgList>())
    , m_args(*m_ownedArgs)
{
    if (!ArgList::fromByteArray(bytes, m_ownedArgs.get()))
        m_errorText = QStringLiteral("Cannot create ArgList from QByteArray");
}

ArgReader::~ArgReader() = default;

bool ArgReader::hasNext() const
{
    return m_nextIndex >= 0 && m_nextIndex < m_args.count() && !hasError();
}

template<typename T, typename Getter>
T ArgReader::read(Getter getter, const char *typeWord, T failureValue)
{
    if (hasError())
        return failureValue;
    T value = failureValue;
    // The index advances only on success, so a failed read stays on the element that failed. A
    // qint32 read at index 2 whose getter fails gives "Cannot read qint32 by index 2", and
    // hasNext() then returns false.
    if (!(m_args.*getter)(m_nextIndex, &value)) {
        m_errorText = QLatin1String("Cannot read ") + QLatin1String(typeWord) + QLatin1String(" by index ")
                + QString::number(m_nextIndex);
        return failureValue;
    }
    ++m_nextIndex;
    return value;
}

bool ArgReader::readBool()
{
    return read<bool>(&ArgList::getBool, "bool", false);
}

qint8 ArgReader::readInt8()
{
    return read<qint8>(&ArgList::getInt8, "qint8", 0);
}

qint16 ArgReader::readInt16()
{
    return read<qint16>(&ArgList::getInt16, "qint16", 0);
}

quint16 ArgReader::readUInt16()
{
    return read<quint16>(&ArgList::getUInt16, "quint16", 0);
}

qint32 ArgReader::readInt32()
{
    return read<qint32>(&ArgList::getInt32, "qint32", 0);
}

quint32 ArgReader::readUInt32()
{
    return read<quint32>(&ArgList::getUInt32, "quint32", 0);
}

qint64 ArgReader::readInt64()
{
    return read<qint64>(&ArgList::getInt64, "qint64", 0);
}

QList<qint16> ArgReader::readInt16List()
{
    return read<QList<qint16>>(&ArgList::getInt16List, "QList<qint16>", {});
}

QList<qint64> ArgReader::readInt64List()
{
    return read<QList<qint64>>(&ArgList::getInt64List, "QList<qint64>", {});
}

QByteArray ArgReader::readByteArray()
{
    return read<QByteArray>(&ArgList::getByteArray, "QByteArray", {});
}

QString ArgReader::readString()
{
    return read<QString>(&ArgList::getString, "QString", {});
}

QSize ArgReader::readSize()
{
    return read<QSize>(&ArgList::getSize, "QSize", QSize());
}

QString ArgReader::toString() const
{
    return QLatin1String("ArgReader[m_args=") + m_args.toString()
            + (m_ownedArgs ? m_ownedArgs->toString() : QStringLiteral("nullptr"))
            + QLatin1String(", m_nextIndex=") + QString::number(m_nextIndex)
            + QLatin1String(", m_errorText=") + m_errorText + QLatin1Char(']');
}
