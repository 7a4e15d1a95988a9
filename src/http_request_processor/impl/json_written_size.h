#pragma once

#include <QtCore/QJsonObject>
#include <QtCore/QJsonValue>
#include <QtCore/QStringView>
#include <QtCore/QtGlobal>

namespace http_request_processor_impl {

// The bytes a JSON value takes once written as the replies write it
// (QJsonDocument's indented UTF-8 form), counted without writing it: a page
// is bounded by what it sends, and one character may send six bytes (a
// control character escaped as \u0001) or four (outside the basic plane).
// Stateless; any thread.
class JsonWrittenSize
{
public:
    JsonWrittenSize() = delete;

    // The bytes of the string between its quotes: UTF-8, with '"', '\' and
    // the control characters escaped, and a lone surrogate as \uXXXX.
    static qint64 ofStringContent(QStringView text);
    // The bytes of the value written at the depth: from its first character
    // to its last, the lines inside indented one step deeper.
    static qint64 ofValue(const QJsonValue &value, int depth);
    // The bytes one value adds to an array written at the depth: its
    // indentation, the value and the separator after it (one byte more than
    // the last value of the array adds).
    static qint64 ofArrayElement(const QJsonValue &value, int arrayDepth);
    // The whole reply body that QJsonDocument(object).toJson() writes.
    static qint64 ofDocument(const QJsonObject &object);
};

} // namespace http_request_processor_impl
