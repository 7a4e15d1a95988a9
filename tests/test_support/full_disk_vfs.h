#pragma once

// A file system that is full on demand, for SQLite connections opened while a
// FullDiskVfs lives: it is registered as SQLite's default VFS over the one it
// replaces. While setFull(true) holds, every write that would make a file
// larger fails with SQLITE_FULL, as a write finding no free block gets ENOSPC
// (so the rollback journal of any write cannot be written, and neither can
// new pages of the database); writes inside a file's current size, reads and
// everything else pass through. Needs no privilege, unlike a small tmpfs or
// loop image, and is exact where PRAGMA max_page_count is not: that one caps
// the database alone and never makes a DELETE fail.
//
// One instance at a time; connections opened under it must be closed before
// it goes.

#include <sqlite3.h>

#include <atomic>

class FullDiskVfs
{
public:
    FullDiskVfs()
    {
        base() = sqlite3_vfs_find(nullptr);
        sqlite3_vfs &vfs = wrapper();
        vfs = *base(); // the base's own functions need nothing of the struct but what is copied
        vfs.zName = "kestro_full_disk_test";
        vfs.szOsFile = int(sizeof(File)) + base()->szOsFile;
        vfs.xOpen = &FullDiskVfs::open;
        sqlite3_vfs_register(&vfs, 1);
    }

    ~FullDiskVfs()
    {
        setFull(false);
        sqlite3_vfs_unregister(&wrapper());
        sqlite3_vfs_register(base(), 1);
    }

    FullDiskVfs(const FullDiskVfs &) = delete;
    FullDiskVfs &operator=(const FullDiskVfs &) = delete;

    void setFull(bool isFull) { full().store(isFull); }

private:
    struct File
    {
        sqlite3_file file;
        sqlite3_file *real; // the base VFS's file, placed right after this struct
    };

    static sqlite3_vfs *&base()
    {
        static sqlite3_vfs *vfs = nullptr;
        return vfs;
    }
    static sqlite3_vfs &wrapper()
    {
        static sqlite3_vfs vfs;
        return vfs;
    }
    static std::atomic<bool> &full()
    {
        static std::atomic<bool> isFull{false};
        return isFull;
    }
    static sqlite3_file *real(sqlite3_file *file) { return reinterpret_cast<File *>(file)->real; }

    static int open(sqlite3_vfs *, const char *name, sqlite3_file *file, int flags, int *outFlags)
    {
        auto *wrapped = reinterpret_cast<File *>(file);
        wrapped->real = reinterpret_cast<sqlite3_file *>(wrapped + 1);
        wrapped->real->pMethods = nullptr;
        const int code = base()->xOpen(base(), name, wrapped->real, flags, outFlags);
        if (code != SQLITE_OK) {
            if (wrapped->real->pMethods != nullptr)
                wrapped->real->pMethods->xClose(wrapped->real);
            file->pMethods = nullptr;
            return code;
        }
        file->pMethods = &methods();
        return SQLITE_OK;
    }

    static int write(sqlite3_file *file, const void *data, int amount, sqlite3_int64 offset)
    {
        sqlite3_file *inner = real(file);
        sqlite3_int64 size = 0;
        if (full().load() && (inner->pMethods->xFileSize(inner, &size) != SQLITE_OK || offset + amount > size))
            return SQLITE_FULL;
        return inner->pMethods->xWrite(inner, data, amount, offset);
    }

    static const sqlite3_io_methods &methods()
    {
        static const sqlite3_io_methods ioMethods = {
            3,
            [](sqlite3_file *f) { return real(f)->pMethods->xClose(real(f)); },
            [](sqlite3_file *f, void *data, int amount, sqlite3_int64 offset) {
                return real(f)->pMethods->xRead(real(f), data, amount, offset);
            },
            &FullDiskVfs::write,
            [](sqlite3_file *f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); },
            [](sqlite3_file *f, int flags) { return real(f)->pMethods->xSync(real(f), flags); },
            [](sqlite3_file *f, sqlite3_int64 *size) { return real(f)->pMethods->xFileSize(real(f), size); },
            [](sqlite3_file *f, int lock) { return real(f)->pMethods->xLock(real(f), lock); },
            [](sqlite3_file *f, int lock) { return real(f)->pMethods->xUnlock(real(f), lock); },
            [](sqlite3_file *f, int *result) { return real(f)->pMethods->xCheckReservedLock(real(f), result); },
            [](sqlite3_file *f, int op, void *arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); },
            [](sqlite3_file *f) { return real(f)->pMethods->xSectorSize(real(f)); },
            [](sqlite3_file *f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); },
            [](sqlite3_file *f, int region, int size, int extend, void volatile **out) {
                return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
            },
            [](sqlite3_file *f, int offset, int n, int flags) {
                return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
            },
            [](sqlite3_file *f) { real(f)->pMethods->xShmBarrier(real(f)); },
            [](sqlite3_file *f, int deleteFlag) { return real(f)->pMethods->xShmUnmap(real(f), deleteFlag); },
            [](sqlite3_file *f, sqlite3_int64 offset, int amount, void **out) {
                if (real(f)->pMethods->iVersion < 3) {
                    *out = nullptr;
                    return SQLITE_OK;
                }
                return real(f)->pMethods->xFetch(real(f), offset, amount, out);
            },
            [](sqlite3_file *f, sqlite3_int64 offset, void *page) {
                return real(f)->pMethods->iVersion < 3 ? SQLITE_OK
                                                        : real(f)->pMethods->xUnfetch(real(f), offset, page);
            },
        };
        return ioMethods;
    }
};
