/*
 * Stores a sequence of typed values in one byte buffer: each element is a one-byte type tag
 * followed by its little-endian payload, and a list of element start offsets is kept alongside.
 * The append methods write the tag and payload and record the offset. The get methods find the
 * element by its offset, check its tag and bounds, and decode it. fromByteArray accepts outside
 * bytes only after parseElements has walked and checked them, rebuilding the offsets in the same
 * walk. toString prints through appendText, appendElementText and elementToString, which read
 * payloads in place and stop at a length limit.
 */
#include "qtaux/qtaux_core/serialization/arg_list.h"

#include <QtCore/QSize>
#include <QtCore/QtEndian>

#include <bit>
#include <cstring>
#include <limits>
#include <type_traits>

namespace {

// Floating-point values go through an unsigned integer of the same width: the integer is
// byte-swapped as a whole and then reinterpreted. The conditional picks quint32 for 4-byte types
// and quint64 otherwise.
template<typename T>
T readLittleEndian(const char *source)
{
    if constexpr (std::is_floating_point_v<T>) {
        using Bits = std::conditional_t<sizeof(T) == 4, quint32, quint64>;
        return std::bit_cast<T>(qFromLittleEndian<Bits>(source));
    } else {
        return qFromLittleEndian<T>(source);
    }
}

// The mirror of readLittleEndian: a float's bits are taken as an integer and stored little-endian,
// so a buffer written on either byte order reads back the same.
template<typename T>
void writeLittleEndian(T value, char *target)
{
    if constexpr (std::is_floating_point_v<T>) {
        using Bits = std::conditional_t<sizeof(T) == 4, quint32, quint64>;
        qToLittleEndian<Bits>(std::bit_cast<Bits>(value), target);
    } else {
        qToLittleEndian<T>(value, target);
    }
}

// Reads the signed 32-bit counts and lengths of the format; each caller decides what a negative
// value means.
qint32 readInt32(const char *source)
{
    return qFromLittleEndian<qint32>(source);
}

// Bytes per item of the counted elements, 0 for every other tag.
int unitWidth(ArgType type)
{
    // ByteArray and String count bytes, so they are walked like the one-byte lists. ArgList and
    // StringList stay at 0 and are handled separately by parseElements.
    switch (type.value()) {
    case ArgType::Int8List:
    case ArgType::UInt8List:
    case ArgType::ByteArray:
    case ArgType::String:
        return 1;
    case ArgType::Int16List:
    case ArgType::UInt16List:
        return 2;
    case ArgType::Int32List:
    case ArgType::UInt32List:
    case ArgType::FloatList:
        return 4;
    case ArgType::Int64List:
    case ArgType::UInt64List:
    case ArgType::DoubleList:
        return 8;
    default:
        return 0;
    }
}

// Payload size of the fixed-size tags, -1 for every other tag.
int fixedPayloadSize(ArgType type)
{
    // Point and Size hold two 32-bit numbers and Rect holds four, matching what appendSize writes
    // and what elementToString reads.
    switch (type.value()) {
    case ArgType::Bool:
    case ArgType::Int8:
    case ArgType::UInt8:
        return 1;
    case ArgType::Int16:
    case ArgType::UInt16:
        return 2;
    case ArgType::Int32:
    case ArgType::UInt32:
    case ArgType::Float:
        return 4;
    case ArgType::Int64:
    case ArgType::UInt64:
    case ArgType::Double:
    case ArgType::Point:
    case ArgType::Size:
        return 8;
    case ArgType::Rect:
        return 16;
    default:
        return -1;
    }
}

// Walks the elements of data[0, size). Every position and end is computed in
// 64 bits and checked against size before anything is read, negative counts
// and lengths are refused (a string list's count of zero or less means no
// strings), and every step moves forward, so no input can loop or read past
// the end. Nested lists are checked recursively up to the depth cap, unless
// checkNested is false (the bytes came from a list that was checked already).
// At most maxOffsets offsets are recorded; *count receives the element count.
bool parseElements(const char *data, qint64 size, int depth, QList<qint64> *offsets, bool checkNested = true,
                   qsizetype maxOffsets = std::numeric_limits<qsizetype>::max(), qint64 *count = nullptr)
{
    qint64 pos = 0;
    qint64 elements = 0;
    while (pos < size) {
        // Once maxOffsets is reached, the walk goes on checking and counting but records no more
        // starts.
        if (offsets && offsets->size() < maxOffsets)
            offsets->append(pos);
        ++elements;
        // The tag is read as a signed byte, as typeAt reads it, so the walk and later lookups
        // agree on every tag.
        const ArgType type = ArgType::fromInt(static_cast<qint8>(data[pos]));
        qint64 end = 0;

        // The payload of a fixed element is not checked here; the end test below refuses one that
        // runs past size, e.g. an Int32 tag at pos 10 of 13 bytes gives end 15 > 13.
        if (const int fixed = fixedPayloadSize(type); fixed > 0) {
            end = pos + 1 + fixed;
        } else if (const int unit = unitWidth(type); unit > 0) {
            // Five bytes, the tag and the count, must exist before the count is read.
            if (pos + 5 > size)
                return false;
            const qint32 count = readInt32(data + pos + 1);
            if (count < 0)
                return false;
            // Computed in 64 bits: the largest count, 2147483647, times 8 is about 1.7e10, far
            // from overflow, and any end beyond size fails below.
            end = pos + 5 + qint64(count) * unit;
        } else if (type == ArgType::StringList) {
            if (pos + 5 > size)
                return false;
            const qint32 count = readInt32(data + pos + 1);
            end = pos + 5;
            // Each string's 4-byte length is checked before it is read and its end right after, so
            // the walk stops at the first string that overruns.
            for (qint32 i = 0; i < count; ++i) {
                if (end + 4 > size)
                    return false;
                const qint32 length = readInt32(data + end);
                if (length < 0)
                    return false;
                end += 4 + qint64(length);
                if (end > size)
                    return false;
            }
        } else if (type == ArgType::ArgList) {
            if (pos + 5 > size)
                return false;
            const qint32 length = readInt32(data + pos + 1);
            if (length < 0 || pos + 5 + qint64(length) > size)
                return false;
            // The depth cap applies even when checkNested is false. With checkNested true it also
            // bounds the recursion below, one level per nested ArgList.
            if (depth >= ArgList::kMaxNestingDepth)
                return false;
            // The nested walk records no offsets; only this level's starts are kept.
            if (checkNested && !parseElements(data + pos + 5, length, depth + 1, nullptr))
                return false;
            end = pos + 5 + length;
        } else {
            // Invalid, and the types that have no byte form.
            return false;
        }

        if (end > size)
            return false;
        pos = end;
    }
    // *count is written only on success and counts every element walked, not only those recorded
    // in offsets.
    if (count)
        *count = elements;
    return true;
}

// This overload is chosen over the template for bool, so the text is a word rather than 1 or 0.
QString itemText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// Floats print with six significant digits, so 3.14159265 becomes 3.14159. Integers widen to 64
// bits first, so one-byte types print as numbers rather than characters.
template<typename T>
QString itemText(T value)
{
    if constexpr (std::is_floating_point_v<T>)
        return QString::number(double(value), 'g', 6);
    else if constexpr (std::is_signed_v<T>)
        return QString::number(qint64(value));
    else
        return QString::number(quint64(value));
}

// "[1, 2, 3 .. 7, 8, 9]" for count items of T stored little-endian from
// source: more than seven items show the first and last three. Only the
// items shown are read, so a long list costs nothing to print.
template<typename T>
QString storedItemsText(const char *source, qint32 count)
{
    QString text = QStringLiteral("[");
    auto appendRange = [&](qint32 from, qint32 to) {
        for (qint32 i = from; i < to; ++i) {
            if (i > from)
                text += QLatin1String(", ");
            text += itemText(readLittleEndian<T>(source + qsizetype(i) * qsizetype(sizeof(T))));
        }
    };
    // Seven items or fewer print in full; with count 8, only the items at 0 to 2 and 5 to 7 are
    // read.
    if (count > 7) {
        appendRange(0, 3);
        text += QLatin1String(" .. ");
        appendRange(count - 3, count);
    } else {
        appendRange(0, count);
    }
    text += QLatin1Char(']');
    return text;
}

// Text of one stored UTF-8 value: whole up to the limit, else its first
// bytes (not splitting a character) and its length.
QString storedText(const char *source, qint32 length, qsizetype limit = ArgList::kDebugTextValueLimit)
{
    if (length <= limit)
        return QString::fromUtf8(source, length);
    qsizetype cut = limit;
    // Steps back over UTF-8 continuation bytes (10xxxxxx) so the cut lands before a lead byte.
    // With limit 4 and bytes 61 62 63 C3 A9, source[4] is a continuation byte, so cut becomes 3.
    // source[cut] is in range because limit < length here.
    while (cut > 0 && (quint8(source[cut]) & 0xC0) == 0x80)
        --cut;
    return QString::fromUtf8(source, cut) + QLatin1String(" .. (") + QString::number(length)
            + QLatin1String(" bytes)");
}

} // namespace

// Out of range gives Invalid, which no payload request matches.
ArgType ArgList::typeAt(qsizetype index) const
{
    if (index < 0 || index >= m_offsets.size())
        return ArgType::Invalid;
    return ArgType::fromInt(static_cast<qint8>(m_buffer.at(m_offsets.at(index))));
}

// An element ends where the next begins, and the last one ends at the buffer's end, so no stored
// size is needed to find the end.
qsizetype ArgList::elementEnd(qsizetype index) const
{
    return index + 1 < m_offsets.size() ? m_offsets.at(index + 1) : m_buffer.size();
}

// Gives an empty span with a null begin when the tag differs or the index is out of range.
// Otherwise the span runs from after the tag to elementEnd, and the getters still check inner
// lengths against it.
ArgList::Span ArgList::payload(qsizetype index, ArgType type) const
{
    if (typeAt(index) != type)
        return {};
    const qsizetype start = m_offsets.at(index) + 1;
    return {m_buffer.constData() + start, elementEnd(index) - start};
}

// The offset is taken before the tag is written, so it points at the tag byte.
void ArgList::beginElement(ArgType type)
{
    m_offsets.append(m_buffer.size());
    m_buffer.append(static_cast<char>(type.toInt()));
}

// Tag and payload are assembled in one stack buffer and appended together; the recorded offset is
// the buffer size before the append.
template<typename T>
void ArgList::appendScalar(ArgType type, T value)
{
    char bytes[1 + sizeof(T)];
    bytes[0] = static_cast<char>(type.toInt());
    writeLittleEndian(value, bytes + 1);
    m_offsets.append(m_buffer.size());
    m_buffer.append(bytes, sizeof(bytes));
}

// Fails without touching *value when the tag differs or the payload is shorter than T.
template<typename T>
bool ArgList::getScalar(qsizetype index, ArgType type, T *value) const
{
    const Span span = payload(index, type);
    if (!span.begin || span.size < qsizetype(sizeof(T)))
        return false;
    *value = readLittleEndian<T>(span.begin);
    return true;
}

template<typename T>
void ArgList::appendList(ArgType type, const QList<T> &value)
{
    // The layout is the tag, a 32-bit item count, then the items. An Int16List of {1, 2} is 9
    // bytes: the tag, 02 00 00 00, 01 00 and 02 00.
    Q_ASSERT(value.size() <= std::numeric_limits<qint32>::max());
    char header[5];
    header[0] = static_cast<char>(type.toInt());
    writeLittleEndian<qint32>(qint32(value.size()), header + 1);
    m_offsets.append(m_buffer.size());
    m_buffer.append(header, sizeof(header));
    // On a little-endian host the items' memory already has the stored layout, so it is copied in
    // one append.
    if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
        m_buffer.append(reinterpret_cast<const char *>(value.constData()), value.size() * qsizetype(sizeof(T)));
    } else {
        for (const T item : value) {
            char bytes[sizeof(T)];
            writeLittleEndian(item, bytes);
            m_buffer.append(bytes, sizeof(bytes));
        }
    }
}

template<typename T>
bool ArgList::getList(qsizetype index, ArgType type, QList<T> *value) const
{
    const Span span = payload(index, type);
    if (!span.begin || span.size < 4)
        return false;
    const qint32 count = readInt32(span.begin);
    // The count is checked against the span in 64 bits before resizing, so a false count cannot
    // make resize allocate room for items that are not there; *value is untouched on failure.
    if (count < 0 || 4 + qint64(count) * qint64(sizeof(T)) > span.size)
        return false;
    value->resize(count);
    const char *items = span.begin + 4;
    if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
        // An empty list skips the copy.
        if (count > 0)
            std::memcpy(value->data(), items, size_t(count) * sizeof(T));
    } else {
        T *out = value->data();
        for (qint32 i = 0; i < count; ++i)
            out[i] = readLittleEndian<T>(items + qsizetype(i) * sizeof(T));
    }
    return true;
}

void ArgList::appendBool(bool value)
{
    // Stored as one byte, 1 or 0; getBool reads any nonzero byte as true.
    appendScalar<quint8>(ArgType::Bool, value ? 1 : 0);
}

void ArgList::appendInt8(qint8 value)
{
    appendScalar(ArgType::Int8, value);
}

void ArgList::appendInt16(qint16 value)
{
    appendScalar(ArgType::Int16, value);
}

void ArgList::appendUInt16(quint16 value)
{
    appendScalar(ArgType::UInt16, value);
}

void ArgList::appendInt32(qint32 value)
{
    appendScalar(ArgType::Int32, value);
}

void ArgList::appendUInt32(quint32 value)
{
    appendScalar(ArgType::UInt32, value);
}

void ArgList::appendInt64(qint64 value)
{
    appendScalar(ArgType::Int64, value);
}

void ArgList::appendDouble(double value)
{
    appendScalar(ArgType::Double, value);
}

void ArgList::appendInt16List(const QList<qint16> &value)
{
    appendList(ArgType::Int16List, value);
}

void ArgList::appendInt64List(const QList<qint64> &value)
{
    appendList(ArgType::Int64List, value);
}

// A nested list reuses the byte-array layout: the tag, a 32-bit length, then the nested buffer.
// The tag that appendByteArray wrote is then replaced; m_offsets.last() is that tag's position.
void ArgList::appendArgList(const ArgList &value)
{
    appendByteArray(value.m_buffer);
    m_buffer[m_offsets.last()] = static_cast<char>(ArgType::ArgList);
}

// The 32-bit length is the byte count, so the element takes 5 + size bytes.
void ArgList::appendByteArray(const QByteArray &value)
{
    Q_ASSERT(value.size() <= std::numeric_limits<qint32>::max());
    char header[5];
    header[0] = static_cast<char>(ArgType::ByteArray);
    writeLittleEndian<qint32>(qint32(value.size()), header + 1);
    m_offsets.append(m_buffer.size());
    m_buffer.append(header, sizeof(header));
    m_buffer.append(value);
}

void ArgList::appendString(const QString &value)
{
    // Stored as UTF-8, so the length counts bytes, not characters: "é" gives length 2. The tag is
    // replaced as in appendArgList.
    appendByteArray(value.toUtf8());
    m_buffer[m_offsets.last()] = static_cast<char>(ArgType::String);
}

// The layout is the tag, a 32-bit string count, then for each string its 32-bit UTF-8 length and
// its bytes, with no separator between strings.
void ArgList::appendStringList(const QStringList &value)
{
    Q_ASSERT(value.size() <= std::numeric_limits<qint32>::max());
    char header[5];
    header[0] = static_cast<char>(ArgType::StringList);
    writeLittleEndian<qint32>(qint32(value.size()), header + 1);
    m_offsets.append(m_buffer.size());
    m_buffer.append(header, sizeof(header));
    for (const QString &string : value) {
        const QByteArray utf8 = string.toUtf8();
        char length[4];
        writeLittleEndian<qint32>(qint32(utf8.size()), length);
        m_buffer.append(length, sizeof(length));
        m_buffer.append(utf8);
    }
}

// Width then height, each a signed 32-bit value: 9 bytes in all, matching the fixed payload size
// of 8 for Size.
void ArgList::appendSize(const QSize &value)
{
    char bytes[9];
    bytes[0] = static_cast<char>(ArgType::Size);
    writeLittleEndian<qint32>(value.width(), bytes + 1);
    writeLittleEndian<qint32>(value.height(), bytes + 5);
    m_offsets.append(m_buffer.size());
    m_buffer.append(bytes, sizeof(bytes));
}

bool ArgList::getBool(qsizetype index, bool *value) const
{
    quint8 byte = 0;
    if (!getScalar(index, ArgType::Bool, &byte))
        return false;
    *value = byte != 0;
    return true;
}

bool ArgList::getInt8(qsizetype index, qint8 *value) const
{
    return getScalar(index, ArgType::Int8, value);
}

bool ArgList::getInt16(qsizetype index, qint16 *value) const
{
    return getScalar(index, ArgType::Int16, value);
}

bool ArgList::getUInt16(qsizetype index, quint16 *value) const
{
    return getScalar(index, ArgType::UInt16, value);
}

bool ArgList::getInt32(qsizetype index, qint32 *value) const
{
    return getScalar(index, ArgType::Int32, value);
}

bool ArgList::getUInt32(qsizetype index, quint32 *value) const
{
    return getScalar(index, ArgType::UInt32, value);
}

bool ArgList::getInt64(qsizetype index, qint64 *value) const
{
    return getScalar(index, ArgType::Int64, value);
}

bool ArgList::getDouble(qsizetype index, double *value) const
{
    return getScalar(index, ArgType::Double, value);
}

bool ArgList::getInt16List(qsizetype index, QList<qint16> *value) const
{
    return getList(index, ArgType::Int16List, value);
}

bool ArgList::getInt32List(qsizetype index, QList<qint32> *value) const
{
    return getList(index, ArgType::Int32List, value);
}

bool ArgList::getUInt32List(qsizetype index, QList<quint32> *value) const
{
    return getList(index, ArgType::UInt32List, value);
}

bool ArgList::getInt64List(qsizetype index, QList<qint64> *value) const
{
    return getList(index, ArgType::Int64List, value);
}

bool ArgList::getUInt64List(qsizetype index, QList<quint64> *value) const
{
    return getList(index, ArgType::UInt64List, value);
}

bool ArgList::getFloatList(qsizetype index, QList<float> *value) const
{
    return getList(index, ArgType::FloatList, value);
}

bool ArgList::getDoubleList(qsizetype index, QList<double> *value) const
{
    return getList(index, ArgType::DoubleList, value);
}

// The copy is parsed again from scratch by fromByteArray, so the result gets its own offsets and
// every nested level is checked again; on failure *value is left as it was.
bool ArgList::getArgList(qsizetype index, ArgList *value) const
{
    const Span span = payload(index, ArgType::ArgList);
    if (!span.begin || span.size < 4)
        return false;
    const qint32 length = readInt32(span.begin);
    if (length < 0 || 4 + qint64(length) > span.size)
        return false;
    // A copy of the nested bytes, so the result does not keep this buffer alive.
    return fromByteArray(QByteArray(span.begin + 4, length), value);
}

bool ArgList::getByteArray(qsizetype index, QByteArray *value) const
{
    const Span span = payload(index, ArgType::ByteArray);
    if (!span.begin || span.size < 4)
        return false;
    const qint32 length = readInt32(span.begin);
    if (length < 0 || 4 + qint64(length) > span.size)
        return false;
    *value = QByteArray(span.begin + 4, length);
    return true;
}

bool ArgList::getString(qsizetype index, QString *value) const
{
    const Span span = payload(index, ArgType::String);
    if (!span.begin || span.size < 4)
        return false;
    // Invalid UTF-8 does not make this fail; QString::fromUtf8 substitutes replacement characters.
    const qint32 length = readInt32(span.begin);
    if (length < 0 || 4 + qint64(length) > span.size)
        return false;
    *value = QString::fromUtf8(span.begin + 4, length);
    return true;
}

bool ArgList::getStringList(qsizetype index, QStringList *value) const
{
    const Span span = payload(index, ArgType::StringList);
    if (!span.begin || span.size < 4)
        return false;
    const qint32 count = readInt32(span.begin);
    QStringList strings;
    qint64 pos = 4;
    // Strings collect in a local list that is assigned only after all of them are checked, so a
    // failure leaves *value as it was. A count of zero or less gives an empty list.
    for (qint32 i = 0; i < count; ++i) {
        if (pos + 4 > span.size)
            return false;
        const qint32 length = readInt32(span.begin + pos);
        if (length < 0 || pos + 4 + qint64(length) > span.size)
            return false;
        strings.append(QString::fromUtf8(span.begin + pos + 4, length));
        pos += 4 + qint64(length);
    }
    *value = std::move(strings);
    return true;
}

// Width is read first, then height, the order appendSize writes them in.
bool ArgList::getSize(qsizetype index, QSize *value) const
{
    const Span span = payload(index, ArgType::Size);
    if (!span.begin || span.size < 8)
        return false;
    *value = QSize(readInt32(span.begin), readInt32(span.begin + 4));
    return true;
}

// The offsets after the removed element move down by its size: offsets [0, 5, 14] with a 9-byte
// element 1 become [0, 5].
bool ArgList::removeAt(qsizetype index)
{
    if (index < 0 || index >= m_offsets.size())
        return false;
    const qsizetype start = m_offsets.at(index);
    const qsizetype size = elementEnd(index) - start;
    m_buffer.remove(start, size);
    m_offsets.removeAt(index);
    for (qsizetype i = index; i < m_offsets.size(); ++i)
        m_offsets[i] -= size;
    return true;
}

bool ArgList::removeLast()
{
    // An empty list gives index -1, which removeAt refuses.
    return removeAt(m_offsets.size() - 1);
}

// The whole buffer must parse, nested lists included. On failure *list is unchanged; on success it
// holds the given bytes and the fresh offsets.
bool ArgList::fromByteArray(const QByteArray &bytes, ArgList *list)
{
    QList<qint64> offsets;
    if (!parseElements(bytes.constData(), bytes.size(), 0, &offsets))
        return false;
    list->m_buffer = bytes;
    list->m_offsets = std::move(offsets);
    return true;
}

// Every branch re-reads the element through payload or a getter, so a malformed element prints as
// its name with ":?" or "[?]" instead of failing.
QString ArgList::elementToString(qsizetype index) const
{
    const ArgType type = typeAt(index);
    const QString name = type.name();

    // Only the sample's type is used, to pick T.
    auto scalar = [&](auto sample) {
        using T = decltype(sample);
        T value{};
        return getScalar(index, type, &value) ? name + QLatin1Char(':') + itemText(value)
                                              : name + QLatin1String(":?");
    };
    // Counted items, read in place: "Name(count)[items]".
    auto list = [&](auto sample) {
        using T = decltype(sample);
        const Span span = payload(index, type);
        if (!span.begin || span.size < 4)
            return name + QLatin1String("[?]");
        const qint32 count = readInt32(span.begin);
        if (count < 0 || 4 + qint64(count) * qint64(sizeof(T)) > span.size)
            return name + QLatin1String("[?]");
        return name + QLatin1Char('(') + QString::number(count) + QLatin1Char(')')
                + storedItemsText<T>(span.begin + 4, count);
    };
    // Point and Size: "[x, y]"; Rect: "[x, y, widthxheight]".
    auto numbers = [&](int fields) {
        const Span span = payload(index, type);
        if (!span.begin || span.size < fields * 4)
            return name + QLatin1String("[?]");
        QString text = name + QLatin1Char('[');
        for (int i = 0; i < fields; ++i) {
            // For Rect the separator before the fourth number is "x", so 1, 2, 30, 40 print as [1,
            // 2, 30x40] after the name.
            if (i > 0)
                text += (i == 3) ? QStringLiteral("x") : QStringLiteral(", ");
            text += QString::number(readInt32(span.begin + i * 4));
        }
        return text + QLatin1Char(']');
    };

    switch (type.value()) {
    case ArgType::Bool: {
        bool value = false;
        return getBool(index, &value) ? name + QLatin1Char(':') + itemText(value) : name + QLatin1String(":?");
    }
    case ArgType::Int8:
        return scalar(qint8());
    case ArgType::UInt8:
        return scalar(quint8());
    case ArgType::Int16:
        return scalar(qint16());
    case ArgType::UInt16:
        return scalar(quint16());
    case ArgType::Int32:
        return scalar(qint32());
    case ArgType::UInt32:
        return scalar(quint32());
    case ArgType::Int64:
        return scalar(qint64());
    case ArgType::UInt64:
        return scalar(quint64());
    case ArgType::Float:
        return scalar(float());
    case ArgType::Double:
        return scalar(double());
    case ArgType::Int8List:
        return list(qint8());
    case ArgType::UInt8List:
        return list(quint8());
    case ArgType::Int16List:
        return list(qint16());
    case ArgType::UInt16List:
        return list(quint16());
    case ArgType::Int32List:
        return list(qint32());
    case ArgType::UInt32List:
        return list(quint32());
    case ArgType::Int64List:
        return list(qint64());
    case ArgType::UInt64List:
        return list(quint64());
    case ArgType::FloatList:
        return list(float());
    case ArgType::DoubleList:
        return list(double());
    case ArgType::ArgList:
        // Printed into the caller's text by appendElementText.
        return name + QLatin1String("[?]");
    case ArgType::ByteArray:
        // The same form as an Int8List.
        return list(qint8());
    case ArgType::String: {
        const Span span = payload(index, type);
        if (!span.begin || span.size < 4)
            return name + QLatin1String("[?]");
        const qint32 length = readInt32(span.begin);
        if (length < 0 || 4 + qint64(length) > span.size)
            return name + QLatin1String("[?]");
        return name + QLatin1Char('[') + storedText(span.begin + 4, length) + QLatin1Char(']');
    }
    case ArgType::StringList:
        return stringListText(index);
    case ArgType::Point:
    case ArgType::Size:
        return numbers(2);
    case ArgType::Rect:
        return numbers(4);
    default:
        return name + QLatin1String(":?");
    }
}

QString ArgList::stringListText(qsizetype index) const
{
    const QString name = ArgType(ArgType::StringList).name();
    const Span span = payload(index, ArgType::StringList);
    if (!span.begin || span.size < 4)
        return name + QLatin1String("[?]");
    // A negative count prints as an empty list.
    const qint32 count = qMax(0, readInt32(span.begin));
    // Where each string shown starts: all of them, or the first and last three.
    QList<qint64> shown;
    qint64 pos = 4;
    for (qint32 i = 0; i < count; ++i) {
        if (pos + 4 > span.size)
            return name + QLatin1String("[?]");
        const qint32 length = readInt32(span.begin + pos);
        if (length < 0 || pos + 4 + qint64(length) > span.size)
            return name + QLatin1String("[?]");
        // In a list larger than the value limit, only the starts of the first three and last three
        // strings are kept, though every string is still checked; count 10 keeps strings 0, 1, 2,
        // 7, 8 and 9.
        if (i < 3 || i >= count - 3 || span.size <= kDebugTextValueLimit)
            shown.append(pos);
        pos += 4 + qint64(length);
    }
    // Six strings of a long list share one value's room.
    auto stringAt = [&](qint64 at) {
        return storedText(span.begin + at + 4, readInt32(span.begin + at), kDebugTextValueLimit / 8);
    };
    // A short list prints every string, without its count.
    if (span.size <= kDebugTextValueLimit) {
        QString text = name + QLatin1Char('[');
        for (qsizetype i = 0; i < shown.size(); ++i) {
            if (i > 0)
                text += QLatin1String(", ");
            text += stringAt(shown.at(i));
        }
        return text + QLatin1Char(']');
    }
    // A long list shows its count, e.g. (10)[a, b, c .. h, i, j] after the name. The " .. " goes
    // before the fourth shown string only when strings were skipped, that is, when count > 6.
    QString text = name + QLatin1Char('(') + QString::number(count) + QLatin1String(")[");
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (i > 0)
            text += (count > 6 && i == 3) ? QLatin1String(" .. ") : QLatin1String(", ");
        text += stringAt(shown.at(i));
    }
    return text + QLatin1Char(']');
}

void ArgList::appendElementText(QString *text, qsizetype index, qsizetype limit) const
{
    if (typeAt(index) != ArgType::ArgList) {
        *text += elementToString(index);
        return;
    }
    // A nested list is printed in place from the parent's bytes: no copy of
    // them, and offsets only for the elements that can still be shown. The
    // bytes were checked with the parent, so only this level is walked.
    const Span span = payload(index, ArgType::ArgList);
    // -1 stands for a missing or short payload and makes the check below fail.
    const qint32 length = span.begin && span.size >= 4 ? readInt32(span.begin) : -1;
    ArgList nested;
    qint64 count = 0;
    // The offset cap is the room left before limit, since each shown element adds at least one
    // character; count still receives the full number for the ".. N more" tail.
    if (length < 0 || 4 + qint64(length) > span.size
        || !parseElements(span.begin + 4, length, 0, &nested.m_offsets, false, qMax<qsizetype>(0, limit - text->size()),
                          &count)) {
        *text += QLatin1String("ArgList[?]");
        return;
    }
    // fromRawData wraps the parent's bytes without copying; nested exists only for this call, and
    // the parent's buffer is not changed during it.
    nested.m_buffer = QByteArray::fromRawData(span.begin + 4, length);
    nested.appendText(text, count, limit);
}

void ArgList::appendText(QString *text, qint64 count, qsizetype limit) const
{
    *text += QLatin1String("ArgList[");
    for (qsizetype i = 0; i < count; ++i) {
        if (i > 0)
            *text += QLatin1String(", ");
        // Stops when the text has reached the limit or no offset was recorded for element i. For
        // example, 20 elements with 12 shown end in ", .. 8 more]".
        if (text->size() >= limit || i >= m_offsets.size()) {
            *text += QLatin1String(".. ") + QString::number(count - i) + QLatin1String(" more");
            break;
        }
        // Nested lists recurse through appendElementText with the same limit, so the whole text
        // stays close to it however deep the nesting goes.
        appendElementText(text, i, limit);
    }
    *text += QLatin1Char(']');
}

QString ArgList::toString() const
{
    QString text;
    // The top level passes its full offset list, so every element is printed until kDebugTextLimit
    // is reached.
    appendText(&text, m_offsets.size(), kDebugTextLimit);
    return text;
}
