/*
 * Reads the stored user, copies the request's profile fields over a copy of the stored properties
 * and stores the result through updateUser. Refusals raised by that update are answered as the
 * error text; otherwise an empty error is answered.
 */
#include "network_message_processor/impl/request_handler_declarations.h"

#include "engine/engine.h"
#include "engine/engine_error.h"
#include "engine/engine_refusal_watch.h"
#include "engine/user_engine.h"
#include "kestro_server_core/kestro_server.h"
#include "network_message_processor/impl/user_record_edit.h"

namespace network_message_processor_impl {

// Replaces the profile fields of a user: the first e-mail address becomes the
// only one; personal permissions and both flags keep their stored values.
client_server_protocol::Response *SetUserProfileFieldsRequestHandler::handle()
{
    UserEngine *userEngine = server()->engine()->userEngine();
    // An unknown id is answered with userNotFound and nothing is changed.
    const User user = userEngine->findUserByUserId(m_request.userId());
    if (user.isNull()) {
        return new client_server_protocol::SetUserProfileFieldsResponse(
            m_request.requestId(), client_server_protocol::ResponseError(EngineError::userNotFound(m_request.userId())));
    }
    const UserProperties &fields = m_request.userProfileFields();
    // Starting from the stored properties is what keeps every value not set below.
    UserProperties properties = user.properties();
    properties.setTitle(fields.title());
    properties.setFirstName(fields.firstName());
    properties.setMiddleName(fields.middleName());
    properties.setLastName(fields.lastName());
    properties.setNickname(fields.nickname());
    properties.setDateOfBirth(fields.dateOfBirth());
    properties.setJobTitle(fields.jobTitle());
    properties.setJobDepartment(fields.jobDepartment());
    properties.setJobDescription(fields.jobDescription());
    properties.setPhoneNumbers(fields.phoneNumbers());
    properties.setSocialProfileUrls(fields.socialProfileUrls());
    properties.setPostalAddresses(fields.postalAddresses());
    // Only the first address is kept. Example: stored [a, b] with a request whose first address is
    // c gives [c], and b is dropped.
    properties.setEmailAddresses(QStringList{fields.firstEmailAddress()});
    // Watches only the single update below; any refusal text it collects becomes the error.
    const EngineRefusalWatch refusals;
    userEngine->updateUser(UserRecordEdit::withProperties(user, properties));
    // Its text is used as the error, so a refused update is reported instead of success.
    if (refusals.isRefused()) {
        return new client_server_protocol::SetUserProfileFieldsResponse(
            m_request.requestId(), client_server_protocol::ResponseError(refusals.text()));
    }
    return new client_server_protocol::SetUserProfileFieldsResponse(m_request.requestId(), {});
}

} // namespace network_message_processor_impl
