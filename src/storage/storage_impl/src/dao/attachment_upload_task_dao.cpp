/*
 * Gives AttachmentUploadTaskDao its virtual destructor, defined here and defaulted.
 */
#include "storage/storage_impl/src/dao/attachment_upload_task_dao.h"

AttachmentUploadTaskDao::~AttachmentUploadTaskDao() = default;
