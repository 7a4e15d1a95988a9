#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QtGlobal>

#include "qtaux/qtaux_core/serialization/arg_type.h"

class QSize;

// An ordered list of typed values written back to back into one byte array:
// each element is its ArgType tag byte followed by its little-endian payload.
// The byte form has no header or count; an empty list is zero bytes.
//
// A value type: copies share the buffer and the offsets until one is written.
// Getters read in place through the element offsets in constant time.
class ArgList
{
public:
    ArgList() = default;

    qsizetype count() const { return m_offsets.size(); }
    // The byte form (a shared copy of the buffer).
    QByteArray toByteArray() const { return m_buffer; }

    // Appenders: add one element at the end. They cannot fail.
    void appendBool(bool value);
    void appendInt8(qint8 value);
    void appendInt16(qint16 value);
    void appendUInt16(quint16 value);
    void appendInt32(qint32 value);
    void appendUInt32(quint32 value);
    void appendInt64(qint64 value);
    void appendDouble(double value);
    void appendInt16List(const QList<qint16> &value);
    void appendInt64List(const QList<qint64> &value);
    // Stores the nested list's bytes; its offsets are rebuilt when it is read.
    void appendArgList(const ArgList &value);
    void appendByteArray(const QByteArray &value);
    void appendString(const QString &value);
    void appendStringList(const QStringList &value);
    void appendSize(const QSize &value);

    // Getters: false (and *value untouched) when the index is out of range or
    // the element at it carries another tag; otherwise *value is written.
    [[nodiscard]] bool getBool(qsizetype index, bool *value) const;
    [[nodiscard]] bool getInt8(qsizetype index, qint8 *value) const;
    [[nodiscard]] bool getInt16(qsizetype index, qint16 *value) const;
    [[nodiscard]] bool getUInt16(qsizetype index, quint16 *value) const;
    [[nodiscard]] bool getInt32(qsizetype index, qint32 *value) const;
    [[nodiscard]] bool getUInt32(qsizetype index, quint32 *value) const;
    [[nodiscard]] bool getInt64(qsizetype index, qint64 *value) const;
    [[nodiscard]] bool getDouble(qsizetype index, double *value) const;
    [[nodiscard]] bool getInt16List(qsizetype index, QList<qint16> *value) const;
    [[nodiscard]] bool getInt32List(qsizetype index, QList<qint32> *value) const;
    [[nodiscard]] bool getUInt32List(qsizetype index, QList<quint32> *value) const;
    [[nodiscard]] bool getInt64List(qsizetype index, QList<qint64> *value) const;
    [[nodiscard]] bool getUInt64List(qsizetype index, QList<quint64> *value) const;
    [[nodiscard]] bool getFloatList(qsizetype index, QList<float> *value) const;
    [[nodiscard]] bool getDoubleList(qsizetype index, QList<double> *value) const;
    // Parses the nested bytes again; false if they do not form a list.
    [[nodiscard]] bool getArgList(qsizetype index, ArgList *value) const;
    [[nodiscard]] bool getByteArray(qsizetype index, QByteArray *value) const;
    [[nodiscard]] bool getString(qsizetype index, QString *value) const;
    [[nodiscard]] bool getStringList(qsizetype index, QStringList *value) const;
    [[nodiscard]] bool getSize(qsizetype index, QSize *value) const;

    // Remove one element; false and no change for a bad index or an empty list.
    bool removeAt(qsizetype index);
    bool removeLast();

    // Parses a byte form. On success *list is replaced (it then shares the
    // bytes, nothing is copied) and true is returned; on failure *list is
    // untouched. Accepts at most kMaxNestingDepth levels of nested lists.
    [[nodiscard]] static bool fromByteArray(const QByteArray &bytes, ArgList *list);

    // "ArgList[Int32:5, String[abc]]". Bounded for log lines: a string value
    // longer than kDebugTextValueLimit bytes prints its first bytes and its
    // length ("String[abc .. (5000 bytes)]"), a long string list its count
    // and first and last three strings, and once the text reaches
    // kDebugTextLimit characters the remaining elements print as
    // ".. N more". Only what is shown is read: no value is copied.
    QString toString() const;

    static constexpr qsizetype kDebugTextValueLimit = 1024;
    static constexpr qsizetype kDebugTextLimit = 4096;

    static constexpr int kMaxNestingDepth = 64;

private:
    struct Span
    {
        const char *begin = nullptr;
        qsizetype size = 0;
    };

    // The tag of the element at index, Invalid for a bad index.
    ArgType typeAt(qsizetype index) const;
    void beginElement(ArgType type);
    // Payload of the element at index if it carries the tag, else an empty span
    // with begin == nullptr.
    Span payload(qsizetype index, ArgType type) const;
    qsizetype elementEnd(qsizetype index) const;
    QString elementToString(qsizetype index) const;
    QString stringListText(qsizetype index) const;
    // The debug text of count elements (offsets may hold fewer: the rest is
    // past the limit) and of one element, appended to *text.
    void appendText(QString *text, qint64 count, qsizetype limit) const;
    void appendElementText(QString *text, qsizetype index, qsizetype limit) const;

    template<typename T>
    void appendScalar(ArgType type, T value);
    template<typename T>
    [[nodiscard]] bool getScalar(qsizetype index, ArgType type, T *value) const;
    template<typename T>
    void appendList(ArgType type, const QList<T> &value);
    template<typename T>
    [[nodiscard]] bool getList(qsizetype index, ArgType type, QList<T> *value) const;

    QByteArray m_buffer;
    // Index of each element's tag byte in m_buffer, ascending.
    QList<qint64> m_offsets;
};
