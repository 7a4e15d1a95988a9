#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QDebug>
#include <QtCore/QString>

#include "client_server_protocol/core/response.h"
#include "client_server_protocol/impl/args_text_without_secrets.h"
#include "qtaux/qtaux_core/serialization/arg_reader.h"

namespace client_server_protocol {

// The whole of a response that carries the outcome and one server option
// record, the stored one or the default record when none was stored.
// Arguments: Int32 request id, ByteArray error, ByteArray the record. A class
// derives from it with its own name, type and label:
//
//   class SmtpServerOptionsResponse
//       : public OptionRecordResponse<SmtpServerOptionsResponse, NetworkMessageType::SmtpServerOptionsResponse,
//                                     SmtpServerOptions, RecordHoldsSecrets::Yes>
//   {
//   public:
//       static constexpr char kRecordLabel[] = "m_smtpServerOptions.toString()";
//       using OptionRecordResponse::OptionRecordResponse;
//   };
enum class RecordHoldsSecrets { No, Yes };

template<typename Derived, NetworkMessageType::Value kType, typename Record, RecordHoldsSecrets kSecrets>
class OptionRecordResponse : public Response
{
public:
    // The null response: no error, the null record.
    OptionRecordResponse() : Response(kType) {}
    OptionRecordResponse(qint32 requestId, const ResponseError &error, const Record &record)
        : Response(kType, requestId, error)
        , m_record(record)
    {
    }

    // Read in sequence; a failed read logs "Wrong args:" at critical level
    // (without the record when it holds secrets) and gives the null response.
    // Error bytes that do not read give NoError; record bytes that do not read
    // give the null record (with the record's own log).
    static Derived fromArgs(const ArgList &args)
    {
        ArgReader reader(args);
        const qint32 requestId = reader.readInt32();
        const QByteArray errorBytes = reader.readByteArray();
        const QByteArray recordBytes = reader.readByteArray();
        if (reader.hasError()) {
            if constexpr (kSecrets == RecordHoldsSecrets::Yes)
                qCritical() << "Wrong args:" << client_server_protocol_impl::argsTextWithoutSecrets(args, {2});
            else
                qCritical() << "Wrong args:" << args.toString();
            return Derived();
        }
        return Derived(requestId, ResponseError::fromByteArray(errorBytes), Record::fromByteArray(recordBytes));
    }

    ArgList toArgs() const override
    {
        ArgList args = requestIdAndErrorArgs();
        args.appendByteArray(m_record.toByteArray());
        return args;
    }

    QString toString() const override
    {
        DebugStringBuilder builder = debugStringBuilder();
        builder.add(QLatin1String(Derived::kRecordLabel), m_record.toString());
        return builder.toString();
    }

protected:
    const Record &record() const { return m_record; }

private:
    Record m_record;
};

} // namespace client_server_protocol
