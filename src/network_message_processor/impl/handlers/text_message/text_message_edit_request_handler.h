#pragma once

#include "client_server_protocol/core/response_error.h"
#include "engine/engine.h"
#include "engine/engine_error.h"
#include "engine/engine_refusal_watch.h"
#include "engine/text_message_engine.h"
#include "kestro_server_core/kestro_server.h"
#include "network_message_processor/impl/typed_request_handler.h"
#include "persistent_data_entities/text_message/text_message.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>

namespace network_message_processor_impl {

// The shape of the handlers that change one stored text message by its id:
// the message is looked up, changed by applyChange, stamped and stored. An
// unknown id is answered with the engine's not-found text and changes nothing,
// and so is whatever refusalOfRequest names.
//
// Stamping marks the message as modified by the requester: its last-modified
// time becomes now and its read marks hold only the requester, so the change
// counts as unread for everybody else. A handler whose change is not news to
// the readers (a reaction) keeps the read marks and moves only the
// last-modified time.
template<typename RequestClass, typename ResponseClass>
class TextMessageEditRequestHandler : public TypedRequestHandler<RequestClass>
{
public:
    using TypedRequestHandler<RequestClass>::TypedRequestHandler;

    client_server_protocol::Response *handle() override
    {
        TextMessageEngine *textMessages = this->server()->engine()->textMessageEngine();
        const qint64 textMessageId = this->m_request.textMessageId();
        TextMessage textMessage = textMessages->findTextMessageByTextMessageId(textMessageId);
        if (textMessage.isNull()) {
            return new ResponseClass(this->m_request.requestId(),
                                     client_server_protocol::ResponseError(EngineError::textMessageNotFound(textMessageId)));
        }
        const QString refusal = refusalOfRequest();
        if (!refusal.isEmpty()) {
            return new ResponseClass(this->m_request.requestId(), client_server_protocol::ResponseError(refusal));
        }
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        applyChange(&textMessage, now);
        textMessage.setLastModifiedUtcMillis(now);
        if (!keepsReadMarks()) {
            TextMessageReadTimestamps readMarks;
            readMarks.insert(this->userId(), now);
            textMessage.properties().setTextMessageReadTimestamps(readMarks);
        }
        const EngineRefusalWatch refusals;
        textMessages->updateTextMessage(textMessage);
        if (refusals.isRefused()) {
            return new ResponseClass(this->m_request.requestId(),
                                     client_server_protocol::ResponseError(refusals.text()));
        }
        return createSuccessResponse(textMessage);
    }

protected:
    // Why the request cannot be carried out once its message is found (what
    // it carries cannot be read); empty when it can.
    virtual QString refusalOfRequest() { return QString(); }
    // Changes the record found; now is the handler's one current time.
    virtual void applyChange(TextMessage *textMessage, qint64 now) = 0;
    virtual bool keepsReadMarks() const { return false; }
    virtual client_server_protocol::Response *createSuccessResponse(const TextMessage &textMessage) const
    {
        Q_UNUSED(textMessage);
        return new ResponseClass(this->m_request.requestId(), client_server_protocol::ResponseError());
    }
};

} // namespace network_message_processor_impl
