#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include "qtaux/qtaux_core/serialization/arg_list.h"

// A map from signed 16-bit keys to single typed values: the byte form of the
// extensible property records. A record reads each key it knows with a
// default, so absent keys give the default and unknown keys are ignored.
//
// Byte form: an ArgList holding, per entry in ascending signed key order, an
// Int16 element (the key) and a ByteArray element (the byte form of the
// value's one-element ArgList). An empty map is zero bytes.
//
// A value type with shared, copy-on-write storage.
class ArgMap
{
public:
    ArgMap() = default;

    // On success *map is replaced by the map read; on failure it is untouched.
    // Pairs may come in any key order; of a key given twice the later pair wins.
    [[nodiscard]] static bool fromByteArray(const QByteArray &bytes, ArgMap *map);
    QByteArray toByteArray() const;

    // Stores value under key, replacing any previous value. The value must be
    // a list of exactly one element, or the map could not be read back; any
    // other list is refused (false, map unchanged).
    [[nodiscard]] bool insert(qint16 key, const ArgList &value);

    // get: false when the key is absent or holds another type (*value untouched).
    // value: the stored value, or defaultValue where get would fail.
    // set: stores the value under key, replacing any previous value.
    [[nodiscard]] bool getBool(qint16 key, bool *value) const;
    bool boolValue(qint16 key, bool defaultValue) const;
    void setBool(qint16 key, bool value);

    [[nodiscard]] bool getInt8(qint16 key, qint8 *value) const;
    qint8 int8Value(qint16 key, qint8 defaultValue) const;
    void setInt8(qint16 key, qint8 value);

    [[nodiscard]] bool getInt32(qint16 key, qint32 *value) const;
    qint32 int32Value(qint16 key, qint32 defaultValue) const;
    void setInt32(qint16 key, qint32 value);

    [[nodiscard]] bool getInt64(qint16 key, qint64 *value) const;
    qint64 int64Value(qint16 key, qint64 defaultValue) const;
    void setInt64(qint16 key, qint64 value);

    [[nodiscard]] bool getInt64List(qint16 key, QList<qint64> *value) const;
    QList<qint64> int64ListValue(qint16 key, const QList<qint64> &defaultValue) const;
    void setInt64List(qint16 key, const QList<qint64> &value);

    [[nodiscard]] bool getByteArray(qint16 key, QByteArray *value) const;
    QByteArray byteArrayValue(qint16 key, const QByteArray &defaultValue) const;
    void setByteArray(qint16 key, const QByteArray &value);

    [[nodiscard]] bool getString(qint16 key, QString *value) const;
    QString stringValue(qint16 key, const QString &defaultValue) const;
    void setString(qint16 key, const QString &value);

    [[nodiscard]] bool getStringList(qint16 key, QStringList *value) const;
    QStringList stringListValue(qint16 key, const QStringList &defaultValue) const;
    void setStringList(qint16 key, const QStringList &value);

private:
    template<typename T, typename Getter>
    bool get(qint16 key, Getter getter, T *value) const;
    template<typename T, typename Getter>
    T valueOr(qint16 key, Getter getter, const T &defaultValue) const;
    template<typename T, typename Appender>
    void set(qint16 key, Appender appender, const T &value);

    QMap<qint16, ArgList> m_values;
};
