#pragma once

#include <QtCore/QStringView>
#include <QtCore/QtGlobal>

// The bytes a text takes inside a JSON string as written by QJsonDocument,
// counted without writing it: UTF-8, with '"', '\' and the control
// characters escaped, and a lone surrogate as \uXXXX. One character may send
// six bytes (U+0001 as \u0001) or four (outside the basic plane), so what a
// JSON answer holds is counted here, never by characters. Any thread.
class JsonStringSize
{
public:
    JsonStringSize() = delete;

    // The bytes between the quotes.
    static qint64 ofContent(QStringView text);
};
