/*
 * Computes how many bytes QJsonDocument's indented output of a value will take by walking the
 * value tree instead of writing it. ofValue recurses through arrays and objects and passes the
 * depth down, so each line's indentation is kIndent times its nesting. Scalars are sized directly,
 * string contents through JsonStringSize, and ofDocument adds the final line break. Stateless.
 */
#include "http_request_processor/impl/json_written_size.h"

#include "qtaux/qtaux_core/text/json_string_size.h"

#include <QtCore/QByteArray>
#include <QtCore/QCborValue>
#include <QtCore/QJsonArray>
#include <QtCore/QLocale>
#include <QtCore/QString>
#include <QtCore/qnumeric.h>

namespace http_request_processor_impl {

namespace json_written_size {

// Spaces per step of indentation.
constexpr qint64 kIndent = 4;

// Integers are counted in their decimal form. Other finite doubles are counted in the shortest 'g'
// form that reads back exactly. The CBOR conversion decides which of the two a JSON number is.
qint64 numberSize(const QJsonValue &value)
{
    const QCborValue number = QCborValue::fromJsonValue(value);
    if (number.isInteger())
        return QByteArray::number(number.toInteger()).size();
    const double real = value.toDouble();
    // NaN and the infinities are written as null, four bytes.
    if (!qIsFinite(real))
        return 4; // null
    return QByteArray::number(real, 'g', QLocale::FloatingPointShortest).size();
}

} // namespace json_written_size

qint64 JsonWrittenSize::ofStringContent(QStringView text)
{
    return JsonStringSize::ofContent(text);
}

qint64 JsonWrittenSize::ofValue(const QJsonValue &value, int depth)
{
    using namespace json_written_size;
    switch (value.type()) {
    case QJsonValue::Bool:
        // "true" takes 4 bytes and "false" 5.
        return value.toBool() ? 4 : 5;
    case QJsonValue::Double:
        return numberSize(value);
    case QJsonValue::String:
        // The two quotes around the escaped content.
        return 2 + ofStringContent(value.toString());
    case QJsonValue::Array: {
        const QJsonArray array = value.toArray();
        // "[\n", the elements, and the closing bracket on a line of its own.
        qint64 bytes = 2 + kIndent * depth + 1;
        for (const QJsonValue &element : array)
            bytes += ofArrayElement(element, depth);
        // Each element counted ",\n", but the last one ends with "\n" alone, so one byte is taken
        // back. For example, [1] at depth 0 gives 3 + (4 + 1 + 2) - 1 = 9, the bytes of "[\n
        // 1\n]".
        return array.isEmpty() ? bytes : bytes - 1;
    }
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        qint64 bytes = 2 + kIndent * depth + 1;
        for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
            // The indentation, "key": , the value and ",\n".
            bytes += kIndent * (depth + 1) + 2 + ofStringContent(it.key()) + 2 + ofValue(it.value(), depth + 1) + 2;
        }
        // As for arrays, the last member has no comma. For example, {"a":1} at depth 0 gives 3 +
        // (4 + 2 + 1 + 2 + 1 + 2) - 1 = 14.
        return object.isEmpty() ? bytes : bytes - 1;
    }
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return 4; // null
}

qint64 JsonWrittenSize::ofArrayElement(const QJsonValue &value, int arrayDepth)
{
    // The value's own inner lines sit one step deeper than the array's, hence the depth + 1 passed
    // on. The trailing 2 is ",\n".
    return json_written_size::kIndent * (arrayDepth + 1) + ofValue(value, arrayDepth + 1) + 2;
}

qint64 JsonWrittenSize::ofDocument(const QJsonObject &object)
{
    // The closing brace ends with a line break.
    return ofValue(object, 0) + 1;
}

} // namespace http_request_processor_impl
