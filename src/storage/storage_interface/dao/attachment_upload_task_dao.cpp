/*
 * Gives the upload task DAO its out-of-line virtual destructor, so its vtable is emitted here.
 */
#include "storage/storage_interface/dao/attachment_upload_task_dao.h"

AttachmentUploadTaskDao::~AttachmentUploadTaskDao() = default;
