// BER elements as a directory server sends them: parse a list, then read every
// element in every way, descending into sequences and sets.
#include "x500_kit/asn1/asn1_arg_list.h"
#include "x500_kit/asn1/asn1_length.h"
#include "x500_kit/asn1/asn1_tag.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <cstdint>
#include <cstdlib>

namespace {

void asn1FuzzSilence(QtMsgType, const QMessageLogContext &, const QString &) {}

constexpr int kAsn1FuzzMaxDepth = 32;

void asn1FuzzReadEveryWay(const Asn1ArgList &list, int depth)
{
    QByteArray whole;
    for (qsizetype i = -1; i <= list.count(); ++i) {
        qint32 integer = 0;
        QByteArray octets;
        QString text;
        QByteArray element;
        QByteArray contents;
        (void)list.getInteger(i, &integer);
        (void)list.getEnumerated(i, &integer);
        (void)list.getOctetString(i, &octets);
        (void)list.getString(i, &text);
        const bool withHeader = list.getElement(i, true, &element);
        const bool withoutHeader = list.getElement(i, false, &contents);
        if (withHeader != (i >= 0 && i < list.count()))
            std::abort();
        if (withHeader) {
            whole += element;
            // A parsed element always has a readable header and its contents end it.
            if (!withoutHeader || !element.endsWith(contents))
                std::abort();
        }
        if (depth < kAsn1FuzzMaxDepth) {
            Asn1ArgList nested;
            if (list.getSequence(i, &nested))
                asn1FuzzReadEveryWay(nested, depth + 1);
            if (list.getSet(i, &nested))
                asn1FuzzReadEveryWay(nested, depth + 1);
        }
    }
    // The elements back to back are the list's bytes.
    if (whole != list.toByteArray())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool silenced = [] {
        qInstallMessageHandler(asn1FuzzSilence);
        return true;
    }();
    (void)silenced;
    const QByteArray input(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));

    QByteArray rest = input;
    const Asn1Tag tag = Asn1Tag::takeFromByteArray(rest);
    if (!tag.isNull() && (tag.toByteArray() + rest) != input)
        std::abort();
    const Asn1Length length = Asn1Length::takeFromByteArray(rest);
    (void)length.toString();

    Asn1ArgList list;
    if (Asn1ArgList::fromByteArray(input, &list)) {
        if (list.toByteArray() != input)
            std::abort();
        asn1FuzzReadEveryWay(list, 0);
    }
    return 0;
}
