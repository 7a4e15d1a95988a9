/*
 * Turns an ArgType into a readable name through a table indexed by the tag number.
 */
#include "qtaux/qtaux_core/serialization/arg_type.h"

#include <iterator>

namespace {

constexpr const char *kNames[] = {
    "Invalid",    "Bool",       "Int8",      "UInt8",         "Int16",      "UInt16",
    "Int32",      "UInt32",     "Int64",     "UInt64",        "Float",      "Double",
    "Int8List",   "UInt8List",  "Int16List", "UInt16List",    "Int32List",  "UInt32List",
    "Int64List",  "UInt64List", "FloatList", "DoubleList",    "ArgList",    "BitArray",
    "ByteArray",  "ByteArrayList", "String", "StringList",    "Point",      "PointF",
    "Size",       "SizeF",      "Line",      "LineF",         "Rect",       "RectF",
};
// Keeps the table in step with the enumeration: 36 names for tags 0 through 35, so a new tag
// without a name stops the build.
static_assert(std::size(kNames) == ArgType::RectF + 1, "one name per type");

} // namespace

QString ArgType::name() const
{
    if (m_value < std::size(kNames))
        return QString::fromLatin1(kNames[m_value]);
    return QString::number(int(m_value));
}
