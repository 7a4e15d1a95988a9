// A directory server's byte stream: cut it into messages as the client's
// receive buffer does and decode each one; also decode the input as the
// contents of a single message.
#include "x500_kit/ldap/impl/ldap_message.h"
#include "x500_kit/ldap/impl/ldap_message_envelope.h"
#include "x500_kit/ldap/impl/ldap_message_result_responses.h"
#include "x500_kit/ldap/impl/ldap_message_search_result_entry.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

void ldapFuzzSilence(QtMsgType, const QMessageLogContext &, const QString &) {}

void ldapFuzzDecode(const QByteArray &contents)
{
    const std::unique_ptr<ldap_impl::LDAPMessage> message = ldap_impl::LDAPMessage::createFromByteArray(contents);
    if (!message)
        return;
    if (message->isNull() != (message->type() == -1))
        std::abort();
    if (const auto *response = dynamic_cast<const ldap_impl::LDAPMessageResultResponse *>(message.get()))
        (void)response->result().toString();
    if (const auto *entry = dynamic_cast<const ldap_impl::LDAPMessageSearchResultEntry *>(message.get())) {
        for (const LdapAttribute &attribute : entry->entry().attributes())
            (void)attribute.toString();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool silenced = [] {
        qInstallMessageHandler(ldapFuzzSilence);
        return true;
    }();
    (void)silenced;
    const QByteArray input(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));

    ldapFuzzDecode(input);

    // The first octet chooses how many octets arrive at a time.
    const qsizetype chunk = input.isEmpty() ? 1 : 1 + quint8(input.at(0)) % 64;
    QByteArray buffer;
    for (qsizetype offset = 1; offset <= input.size(); offset += chunk) {
        buffer.append(input.mid(offset, chunk));
        for (;;) {
            const qsizetype before = buffer.size();
            ldap_impl::LDAPMessageEnvelope::TakeResult result = ldap_impl::LDAPMessageEnvelope::NeedMoreData;
            const ldap_impl::LDAPMessageEnvelope envelope = ldap_impl::LDAPMessageEnvelope::takeFromBuffer(buffer, &result);
            if (result != ldap_impl::LDAPMessageEnvelope::Taken) {
                if (!envelope.isNull())
                    std::abort();
                if (result != ldap_impl::LDAPMessageEnvelope::NeedMoreData)
                    return 0; // the client gives the connection up here
                break;
            }
            if (envelope.isNull() || buffer.size() >= before
                || envelope.contents().size() > ldap_impl::LDAPMessageEnvelope::MaxContentsLength)
                std::abort();
            // The envelope writes back to octets that frame the same contents.
            QByteArray again = envelope.toByteArray();
            if (ldap_impl::LDAPMessageEnvelope::takeFromBuffer(again).contents() != envelope.contents() || !again.isEmpty())
                std::abort();
            ldapFuzzDecode(envelope.contents());
        }
    }
    return 0;
}
