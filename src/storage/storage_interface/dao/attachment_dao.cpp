/*
 * Defines the interface's virtual destructor out of line, so its vtable is emitted in this file.
 */
#include "storage/storage_interface/dao/attachment_dao.h"

AttachmentDao::~AttachmentDao() = default;
