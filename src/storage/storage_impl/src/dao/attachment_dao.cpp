/*
 * Gives AttachmentDao its destructor, defined out of line and defaulted.
 */
#include "storage/storage_impl/src/dao/attachment_dao.h"

AttachmentDao::~AttachmentDao() = default;
