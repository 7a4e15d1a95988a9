/*
 * Gives TextMessageDao its destructor, defined out of line and defaulted.
 */
#include "storage/storage_impl/src/dao/text_message_dao.h"

TextMessageDao::~TextMessageDao() = default;
