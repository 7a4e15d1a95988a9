/*
 * Out-of-line defaulted virtual destructor of the AttachmentUploadTaskDao interface.
 */
#include "storage/storage_impl/dao/attachment_upload_task_dao.h"

AttachmentUploadTaskDao::~AttachmentUploadTaskDao() = default;
