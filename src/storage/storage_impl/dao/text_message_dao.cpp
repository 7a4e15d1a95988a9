/*
 * Defines TextMessageDao's virtual destructor out of line, as defaulted.
 */
#include "storage/storage_impl/dao/text_message_dao.h"

TextMessageDao::~TextMessageDao() = default;
