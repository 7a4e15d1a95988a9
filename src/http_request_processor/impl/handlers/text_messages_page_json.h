#pragma once

#include <QtCore/QJsonArray>

namespace client_server_protocol {
class TextMessagesInRoomResponse;
} // namespace client_server_protocol

namespace http_request_processor_impl {

// The messages of one page in ascending id, each with its ready attachments
// and comment count: the comments only when listsComments, else the top-level
// messages only.
QJsonArray textMessagesPageToJson(const client_server_protocol::TextMessagesInRoomResponse &page, bool listsComments);

} // namespace http_request_processor_impl
