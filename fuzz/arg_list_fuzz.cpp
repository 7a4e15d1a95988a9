// Typed byte lists and keyed maps as they arrive from clients and from stored
// blobs: parse, then read every element in every way a caller might.
#include "qtaux/qtaux_core/serialization/arg_list.h"
#include "qtaux/qtaux_core/serialization/arg_map.h"
#include "qtaux/qtaux_core/serialization/arg_reader.h"

#include <QtCore/QByteArray>
#include <QtCore/QSize>

#include <cstdint>
#include <cstdlib>

namespace {

void readEveryWay(const ArgList &list, int depth)
{
    for (qsizetype i = -1; i <= list.count(); ++i) {
        bool b;
        qint8 i8;
        qint16 i16;
        quint16 u16;
        qint32 i32;
        quint32 u32;
        qint64 i64;
        double d;
        QList<qint16> i16s;
        QList<qint32> i32s;
        QList<quint32> u32s;
        QList<qint64> i64s;
        QList<quint64> u64s;
        QList<float> fs;
        QList<double> ds;
        QByteArray bytes;
        QString text;
        QStringList strings;
        QSize size;
        // Every getter on every element: that none reads out of bounds matters
        // here, not which of them succeed.
        (void)list.getBool(i, &b);
        (void)list.getInt8(i, &i8);
        (void)list.getInt16(i, &i16);
        (void)list.getUInt16(i, &u16);
        (void)list.getInt32(i, &i32);
        (void)list.getUInt32(i, &u32);
        (void)list.getInt64(i, &i64);
        (void)list.getDouble(i, &d);
        (void)list.getInt16List(i, &i16s);
        (void)list.getInt32List(i, &i32s);
        (void)list.getUInt32List(i, &u32s);
        (void)list.getInt64List(i, &i64s);
        (void)list.getUInt64List(i, &u64s);
        (void)list.getFloatList(i, &fs);
        (void)list.getDoubleList(i, &ds);
        (void)list.getByteArray(i, &bytes);
        (void)list.getString(i, &text);
        (void)list.getStringList(i, &strings);
        (void)list.getSize(i, &size);
        ArgList nested;
        if (list.getArgList(i, &nested)) {
            // A nested list was checked with its parent, so it always reads.
            if (depth >= ArgList::kMaxNestingDepth)
                std::abort();
            readEveryWay(nested, depth + 1);
        }
    }
}

// A reader driven by the input: the read at each step is chosen by a byte.
void readSequentially(const QByteArray &input)
{
    ArgReader reader(input);
    for (qsizetype step = 0; reader.hasNext(); ++step) {
        switch (quint8(input.at(step % input.size())) % 12) {
        case 0: reader.readBool(); break;
        case 1: reader.readInt8(); break;
        case 2: reader.readInt16(); break;
        case 3: reader.readUInt16(); break;
        case 4: reader.readInt32(); break;
        case 5: reader.readUInt32(); break;
        case 6: reader.readInt64(); break;
        case 7: reader.readInt16List(); break;
        case 8: reader.readInt64List(); break;
        case 9: reader.readByteArray(); break;
        case 10: reader.readString(); break;
        default: reader.readSize(); break;
        }
    }
    (void)reader.toString();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));

    ArgList list;
    if (ArgList::fromByteArray(input, &list)) {
        // The list keeps the input as its byte form.
        if (list.toByteArray() != input)
            std::abort();
        readEveryWay(list, 0);
        (void)list.toString();
        readSequentially(input);
        // Removing keeps the rest readable.
        ArgList shorter = list;
        if (shorter.removeAt(list.count() / 2)) {
            ArgList reparsed;
            if (!ArgList::fromByteArray(shorter.toByteArray(), &reparsed) || reparsed.count() != list.count() - 1)
                std::abort();
        }
    }

    ArgMap map;
    if (ArgMap::fromByteArray(input, &map)) {
        // What was read writes back in a form that reads the same.
        const QByteArray written = map.toByteArray();
        ArgMap again;
        if (!ArgMap::fromByteArray(written, &again) || again.toByteArray() != written)
            std::abort();
        for (int key = -2; key <= 2; ++key) {
            (void)map.boolValue(qint16(key), false);
            (void)map.int32Value(qint16(key), 0);
            (void)map.stringValue(qint16(key), QString());
            (void)map.stringListValue(qint16(key), QStringList());
            (void)map.int64ListValue(qint16(key), QList<qint64>());
        }
    }
    return 0;
}
