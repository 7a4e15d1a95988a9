/*
 * Keeps a map from qint16 keys to one-element ArgLists and serializes it as one flat ArgList of
 * alternating pairs. Each pair is an Int16 key followed by a ByteArray holding that value's own
 * ArgList bytes. The typed getters, defaulted getters and setters all go through the get, valueOr
 * and set templates. Those templates call the matching ArgList member on element 0. insert and
 * fromByteArray reject any value whose count is not 1, and set builds a one-element list, so every
 * stored value has one element.
 */
#include "qtaux/qtaux_core/serialization/arg_map.h"

bool ArgMap::fromByteArray(const QByteArray &bytes, ArgMap *map)
{
    ArgList pairs;
    // An odd element count cannot form key/value pairs, so parsing fails before any pair is
    // decoded; for example, five elements are rejected at once.
    if (!ArgList::fromByteArray(bytes, &pairs) || pairs.count() % 2 != 0)
        return false;

    // Pairs are decoded into this local map so that *map is left untouched when any pair fails. It
    // is replaced only after every pair parses.
    QMap<qint16, ArgList> values;
    for (qsizetype i = 0; i < pairs.count(); i += 2) {
        qint16 key = 0;
        QByteArray valueBytes;
        ArgList value;
        // Each pair must be an Int16 key, then a ByteArray whose bytes parse to exactly one
        // element. A value that parses to zero or two elements fails the whole map.
        if (!pairs.getInt16(i, &key) || !pairs.getByteArray(i + 1, &valueBytes)
                || !ArgList::fromByteArray(valueBytes, &value) || value.count() != 1)
            return false;
        // QMap::insert overwrites, so a key repeated in the bytes keeps the value from its last
        // pair.
        values.insert(key, value);
    }
    map->m_values = std::move(values);
    return true;
}

QByteArray ArgMap::toByteArray() const
{
    ArgList pairs;
    // Pairs are written in QMap key order, so keys come out ascending whatever order they were set
    // in.
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it) {
        pairs.appendInt16(it.key());
        // The value's complete byte form, with its own tag, is nested as the payload of a
        // ByteArray element.
        pairs.appendByteArray(it.value().toByteArray());
    }
    return pairs.toByteArray();
}

bool ArgMap::insert(qint16 key, const ArgList &value)
{
    // Lists that are empty or hold several elements are refused, because every getter reads only
    // element 0.
    if (value.count() != 1)
        return false;
    m_values.insert(key, value);
    return true;
}

template<typename T, typename Getter>
bool ArgMap::get(qint16 key, Getter getter, T *value) const
{
    const auto it = m_values.constFind(key);
    if (it == m_values.cend())
        return false;
    // Forwards to the ArgList getter at index 0. A stored element with another tag yields false
    // and leaves *value untouched.
    return ((*it).*getter)(0, value);
}

template<typename T, typename Getter>
T ArgMap::valueOr(qint16 key, Getter getter, const T &defaultValue) const
{
    // The getter's result is ignored: a missing key or tag mismatch leaves value as the default,
    // which is then returned.
    T value = defaultValue;
    get(key, getter, &value);
    return value;
}

template<typename T, typename Appender>
void ArgMap::set(qint16 key, Appender appender, const T &value)
{
    // A fresh one-element list replaces any earlier value under this key, whatever type that value
    // had.
    ArgList list;
    (list.*appender)(value);
    m_values.insert(key, list);
}

// Each accessor trio below differs only in the ArgList getter or appender it forwards to the
// templates.
bool ArgMap::getBool(qint16 key, bool *value) const
{
    return get(key, &ArgList::getBool, value);
}

bool ArgMap::boolValue(qint16 key, bool defaultValue) const
{
    return valueOr(key, &ArgList::getBool, defaultValue);
}

void ArgMap::setBool(qint16 key, bool value)
{
    set(key, &ArgList::appendBool, value);
}

bool ArgMap::getInt8(qint16 key, qint8 *value) const
{
    return get(key, &ArgList::getInt8, value);
}

qint8 ArgMap::int8Value(qint16 key, qint8 defaultValue) const
{
    return valueOr(key, &ArgList::getInt8, defaultValue);
}

void ArgMap::setInt8(qint16 key, qint8 value)
{
    set(key, &ArgList::appendInt8, value);
}

bool ArgMap::getInt32(qint16 key, qint32 *value) const
{
    return get(key, &ArgList::getInt32, value);
}

qint32 ArgMap::int32Value(qint16 key, qint32 defaultValue) const
{
    return valueOr(key, &ArgList::getInt32, defaultValue);
}

void ArgMap::setInt32(qint16 key, qint32 value)
{
    set(key, &ArgList::appendInt32, value);
}

bool ArgMap::getInt64(qint16 key, qint64 *value) const
{
    return get(key, &ArgList::getInt64, value);
}

qint64 ArgMap::int64Value(qint16 key, qint64 defaultValue) const
{
    return valueOr(key, &ArgList::getInt64, defaultValue);
}

void ArgMap::setInt64(qint16 key, qint64 value)
{
    set(key, &ArgList::appendInt64, value);
}

bool ArgMap::getInt64List(qint16 key, QList<qint64> *value) const
{
    return get(key, &ArgList::getInt64List, value);
}

QList<qint64> ArgMap::int64ListValue(qint16 key, const QList<qint64> &defaultValue) const
{
    return valueOr(key, &ArgList::getInt64List, defaultValue);
}

void ArgMap::setInt64List(qint16 key, const QList<qint64> &value)
{
    set(key, &ArgList::appendInt64List, value);
}

bool ArgMap::getByteArray(qint16 key, QByteArray *value) const
{
    return get(key, &ArgList::getByteArray, value);
}

QByteArray ArgMap::byteArrayValue(qint16 key, const QByteArray &defaultValue) const
{
    return valueOr(key, &ArgList::getByteArray, defaultValue);
}

void ArgMap::setByteArray(qint16 key, const QByteArray &value)
{
    set(key, &ArgList::appendByteArray, value);
}

bool ArgMap::getString(qint16 key, QString *value) const
{
    return get(key, &ArgList::getString, value);
}

QString ArgMap::stringValue(qint16 key, const QString &defaultValue) const
{
    return valueOr(key, &ArgList::getString, defaultValue);
}

void ArgMap::setString(qint16 key, const QString &value)
{
    set(key, &ArgList::appendString, value);
}

bool ArgMap::getStringList(qint16 key, QStringList *value) const
{
    return get(key, &ArgList::getStringList, value);
}

QStringList ArgMap::stringListValue(qint16 key, const QStringList &defaultValue) const
{
    return valueOr(key, &ArgList::getStringList, defaultValue);
}

void ArgMap::setStringList(qint16 key, const QStringList &value)
{
    set(key, &ArgList::appendStringList, value);
}
