/*
 * Defines the message DAO's virtual destructor out of line, so its vtable is emitted here.
 */
#include "storage/storage_interface/dao/text_message_dao.h"

TextMessageDao::~TextMessageDao() = default;
