#pragma once

#include <QtCore/QString>

// The request methods the server understands. A request line whose method word
// is not one of these names (compared ignoring case) is refused.
class HttpRequestMethod
{
public:
    enum Value { Get = 0, Head, Post, Put, Delete, Connect, Options, Trace, Patch };

    HttpRequestMethod() = default;
    HttpRequestMethod(Value value) : m_value(value) {}

    Value value() const { return m_value; }
    // "Get", "Head", ... as in the table of names.
    QString name() const;
    QString toString() const { return name(); }

    // Looks the word up among the names, ignoring case; false (and *method
    // untouched) for any other word.
    static bool fromString(const QString &text, HttpRequestMethod *method);

    friend bool operator==(HttpRequestMethod a, HttpRequestMethod b) { return a.m_value == b.m_value; }
    friend bool operator==(HttpRequestMethod a, Value b) { return a.m_value == b; }

private:
    Value m_value = Get;
};
