#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QDebug>
#include <QtCore/QLatin1String>
#include <QtCore/QString>

#include "client_server_protocol/administration_and_options/option_record_response.h"
#include "client_server_protocol/core/network_message.h"
#include "client_server_protocol/impl/args_text_without_secrets.h"
#include "qtaux/qtaux_core/serialization/arg_reader.h"
#include "qtaux/qtaux_core/text/debug_string_builder.h"

namespace client_server_protocol {

// The whole of an event that tells administrators that a server option
// record changed, carrying the new record. A class derives from it with its
// own name, type, record and label:
//
//   class SmtpServerOptionsChangedEvent
//       : public OptionRecordEvent<SmtpServerOptionsChangedEvent, NetworkMessageType::SmtpServerOptionsChangedEvent,
//                                  SmtpServerOptions, RecordHoldsSecrets::Yes>
//   {
//   public:
//       static constexpr char kRecordLabel[] = "m_smtpServerOptions.toString()";
//       using OptionRecordEvent::OptionRecordEvent;
//   };
//
// Argument: ByteArray the record's byte form.
template<typename Derived, NetworkMessageType::Value kType, typename Record, RecordHoldsSecrets kSecrets>
class OptionRecordEvent : public NetworkMessage
{
public:
    // The null event: the null record.
    OptionRecordEvent() : NetworkMessage(kType, true) {}
    explicit OptionRecordEvent(const Record &record)
        : NetworkMessage(kType, false)
        , m_record(record)
    {
    }

    // Read in sequence; a missing or mistyped element logs "Wrong args:" at
    // critical level (without the record when it holds secrets) and gives the
    // null event. Record bytes that do not read, empty ones included, give an
    // event holding the null record (with the record's own log, if it gives
    // one). Further arguments are ignored.
    static Derived fromArgs(const ArgList &args)
    {
        ArgReader reader(args);
        const QByteArray recordBytes = reader.readByteArray();
        if (reader.hasError()) {
            if constexpr (kSecrets == RecordHoldsSecrets::Yes)
                qCritical() << "Wrong args:" << client_server_protocol_impl::argsTextWithoutSecrets(args, {0});
            else
                qCritical() << "Wrong args:" << args.toString();
            return Derived();
        }
        return Derived(Record::fromByteArray(recordBytes));
    }

    ArgList toArgs() const override
    {
        ArgList args;
        args.appendByteArray(m_record.toByteArray());
        return args;
    }

    QString toString() const override
    {
        DebugStringBuilder builder(type().name());
        builder.addBool(QStringLiteral("m_isNull"), isNull());
        builder.add(QLatin1String(Derived::kRecordLabel), m_record.toString());
        return builder.toString();
    }

protected:
    const Record &record() const { return m_record; }

private:
    Record m_record;
};

} // namespace client_server_protocol
