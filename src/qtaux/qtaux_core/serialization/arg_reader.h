#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QSize>
#include <QtCore/QString>

#include <memory>

#include "qtaux/qtaux_core/serialization/arg_list.h"

// Reads an ArgList front to back, one typed value per call. The first read that
// fails stores an error text ("Cannot read QString by index 3"); from then on
// every read returns its failure value without reading, so callers read all
// their fields and test hasError() once at the end.
//
// A short-lived local: a reader made from an ArgList refers to it, and the
// caller keeps that list alive and unchanged while the reader lives.
class ArgReader
{
public:
    explicit ArgReader(const ArgList &args);
    // The reader would refer to a destroyed list.
    explicit ArgReader(ArgList &&args) = delete;
    // Parses the bytes into a list of its own; bytes that do not parse give the
    // error "Cannot create ArgList from QByteArray" before any read.
    explicit ArgReader(const QByteArray &bytes);
    ~ArgReader();

    ArgReader(const ArgReader &) = delete;
    ArgReader &operator=(const ArgReader &) = delete;

    bool hasError() const { return !m_errorText.isEmpty(); }
    QString errorText() const { return m_errorText; }
    // True while there is an element left to read and no error.
    bool hasNext() const;

    bool readBool();
    qint8 readInt8();
    qint16 readInt16();
    quint16 readUInt16();
    qint32 readInt32();
    quint32 readUInt32();
    qint64 readInt64();
    QList<qint16> readInt16List();
    QList<qint64> readInt64List();
    QByteArray readByteArray();
    QString readString();
    // The invalid size (-1 x -1) on failure.
    QSize readSize();

    QString toString() const;

private:
    template<typename T, typename Getter>
    T read(Getter getter, const char *typeWord, T failureValue);

    std::unique_ptr<ArgList> m_ownedArgs;
    const ArgList &m_args;
    qint32 m_nextIndex = 0;
    QString m_errorText;
};
