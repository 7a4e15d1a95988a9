/*
 * Defines AttachmentDao's virtual destructor out of line as defaulted.
 */
#include "storage/storage_impl/dao/attachment_dao.h"

AttachmentDao::~AttachmentDao() = default;
