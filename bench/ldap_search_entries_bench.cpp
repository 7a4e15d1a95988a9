// Taking search entries out of one receive buffer, as the directory client
// does when a large answer has arrived at once: frame, decode and read each
// entry. Beside it, one Asn1ArgList::fromByteArray over the same bytes (a
// single pass over the element headers), the floor of any framing. Run at
// several entry counts: entries per second should not fall as the buffer
// grows.
#include "x500_kit/asn1/asn1_arg_list.h"
#include "x500_kit/ldap/impl/ldap_message.h"
#include "x500_kit/ldap/impl/ldap_message_envelope.h"
#include "x500_kit/ldap/impl/ldap_message_search_result_entry.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// One SearchResultEntry as a directory sends it: a DN and four attributes,
// about 200 octets.
QByteArray ldapBenchEntry(qint32 messageId, int index)
{
    const auto octets = [](const QString &text) { return text.toUtf8(); };
    Asn1ArgList attributes;
    const QList<QPair<QString, QList<QByteArray>>> values{
        {QStringLiteral("uid"), {octets(QStringLiteral("user%1").arg(index))}},
        {QStringLiteral("cn"), {octets(QStringLiteral("User Number %1").arg(index))}},
        {QStringLiteral("mail"),
         {octets(QStringLiteral("user%1@example.com").arg(index)), octets(QStringLiteral("u%1@example.org").arg(index))}},
        {QStringLiteral("telephoneNumber"), {QByteArray("+49 30 1234567")}},
    };
    for (const auto &attribute : values) {
        Asn1ArgList set;
        for (const QByteArray &value : attribute.second)
            set.appendOctetString(value);
        Asn1ArgList one;
        one.appendOctetString(attribute.first);
        one.appendSet(set);
        attributes.appendSequence(one);
    }
    Asn1ArgList op;
    op.appendOctetString(QStringLiteral("uid=user%1,ou=people,dc=example,dc=com").arg(index));
    op.appendSequence(attributes);
    Asn1ArgList id;
    id.appendInteger(messageId);
    Asn1ArgList wrapped;
    wrapped.appendContextSpecific(ldap_impl::LDAPMessage::SearchResultEntry, op);
    QByteArray opBytes = wrapped.toByteArray();
    opBytes[0] = char(0x64); // application 4, constructed
    QByteArray body = id.toByteArray() + opBytes;
    Asn1ArgList outer;
    outer.appendOctetString(body);
    QByteArray wire = outer.toByteArray();
    wire[0] = char(0x30);
    return wire;
}

QByteArray ldapBenchBuffer(int count)
{
    QByteArray buffer;
    for (int i = 0; i < count; ++i)
        buffer += ldapBenchEntry(2, i);
    return buffer;
}

void BM_TakeSearchEntries(benchmark::State &state)
{
    const int count = int(state.range(0));
    const QByteArray filled = ldapBenchBuffer(count);
    for (auto _ : state) {
        state.PauseTiming();
        QByteArray buffer = filled;
        buffer.detach();
        state.ResumeTiming();
        int taken = 0;
        for (;;) {
            const ldap_impl::LDAPMessageEnvelope envelope = ldap_impl::LDAPMessageEnvelope::takeFromBuffer(buffer);
            if (envelope.isNull())
                break;
            const std::unique_ptr<ldap_impl::LDAPMessage> message =
                ldap_impl::LDAPMessage::createFromByteArray(envelope.contents());
            const auto *entry = static_cast<const ldap_impl::LDAPMessageSearchResultEntry *>(message.get());
            benchmark::DoNotOptimize(entry->entry().attributes().size());
            ++taken;
        }
        if (taken != count)
            state.SkipWithError("not every entry was taken");
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.SetBytesProcessed(state.iterations() * filled.size());
    state.counters["buffer_MiB"] = double(filled.size()) / (1 << 20);
}
BENCHMARK(BM_TakeSearchEntries)->Arg(1000)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

// For comparison: framing that parses everything buffered for every message
// taken, as a whole-buffer check would. Its time grows with the square of
// the buffer.
void BM_TakeSearchEntriesParsingTheWholeBuffer(benchmark::State &state)
{
    const int count = int(state.range(0));
    const QByteArray filled = ldapBenchBuffer(count);
    for (auto _ : state) {
        QByteArray buffer = filled;
        int taken = 0;
        for (;;) {
            Asn1ArgList list;
            QByteArray contents;
            if (buffer.isEmpty() || !Asn1ArgList::fromByteArray(buffer, &list) || !list.getElement(0, false, &contents))
                break;
            QByteArray first;
            list.getElement(0, true, &first);
            list = Asn1ArgList();
            buffer.remove(0, first.size());
            const std::unique_ptr<ldap_impl::LDAPMessage> message =
                ldap_impl::LDAPMessage::createFromByteArray(contents);
            benchmark::DoNotOptimize(message.get());
            ++taken;
        }
        if (taken != count)
            state.SkipWithError("not every entry was taken");
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_TakeSearchEntriesParsingTheWholeBuffer)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ParseBufferOnce(benchmark::State &state)
{
    const int count = int(state.range(0));
    const QByteArray filled = ldapBenchBuffer(count);
    for (auto _ : state) {
        Asn1ArgList list;
        if (!Asn1ArgList::fromByteArray(filled, &list) || list.count() != count)
            state.SkipWithError("the buffer does not parse");
        benchmark::DoNotOptimize(list.count());
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.SetBytesProcessed(state.iterations() * filled.size());
}
BENCHMARK(BM_ParseBufferOnce)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
