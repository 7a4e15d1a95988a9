#pragma once

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

class QSize;

// Builds the one debug text in which records and messages print themselves
// from their toString():
//
//   ClassName[label=value, label=value, ...]
//
// A first entry labelled "m_isNull" with the value "true" turns the whole text
// into "ClassName[Null]"; with any other value that entry is left out. Labels
// are stored as given, except that a trailing ".toString()" is dropped, so
// "m_properties.toString()" prints as "m_properties". Values are printed as
// they are, without quoting or escaping.
//
// The text goes into log lines and a value may come from a client, so it is
// bounded: a value or an entry that would take the text past kTextLimit
// characters keeps its first characters and notes its length ("abc.. (50000
// characters)"), and the entries after it print as ".. N more".
//
// A short-lived local object: make it, fill it, ask for the text.
class DebugStringBuilder
{
public:
    // A non-empty baseText (the base class's own toString() text) becomes the
    // first, unlabelled entry: only what stands between its first "[" and its
    // final "]" when it has a "[" after its first character and ends with "]",
    // otherwise the whole text. So a subclass prints its base's members first.
    explicit DebugStringBuilder(const QString &className, const QString &baseText = QString());

    void add(const QString &label, const QString &value);
    // "true" or "false".
    void addBool(const QString &label, bool value);
    // The value decoded from UTF-8; a null pointer gives an empty value.
    void addCString(const QString &label, const char *value);
    // "QSize[<width>x<height>]".
    void addSize(const QString &label, const QSize &value);
    // "{1,2,3}" in decimal without blanks; "{}" for an empty list.
    void addInt16List(const QString &label, const QList<qint16> &values);
    void addInt64List(const QString &label, const QList<qint64> &values);

    QString toString() const;

    // A few KiB: whole records print in full, a client's long text does not.
    static constexpr qsizetype kTextLimit = 8192;
    // Room for the label and the note, so a single long value keeps its note.
    static constexpr qsizetype kValueLimit = kTextLimit - 64;

private:
    QString m_className;
    // label, value, label, value, ... in the order added.
    QStringList m_entries;
};
