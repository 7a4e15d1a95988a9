#pragma once

#include <QtCore/QString>

// A numeric HTTP status with its reason phrase.
class HttpResponseStatusCode
{
public:
    HttpResponseStatusCode(int value = 200) : m_value(value) {}

    int value() const { return m_value; }
    // The standard phrase of the code, the class phrase for other codes of a
    // known class ("Redirection" for 306), and for a code outside 100 to 599
    // the code's digits after a critical log line.
    QString reasonPhrase() const;
    QString toString() const { return QString::number(m_value) + QLatin1Char(' ') + reasonPhrase(); }

    friend bool operator==(HttpResponseStatusCode a, HttpResponseStatusCode b) { return a.m_value == b.m_value; }

private:
    int m_value;
};
