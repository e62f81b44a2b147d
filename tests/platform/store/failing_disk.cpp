/*
 * Puts a pass-through SQLite VFS in front of the default one and refuses writes, truncations or
 * syncs while the matching flag is set. The constructor registers the shim as the default;
 * shimOpen then lays a small header in front of the real VFS's file, and the per-file functions go
 * through that header to the real methods. Flags, counters and the shim itself sit in one
 * process-wide object, so a switch made through a FailingDisk acts on files that are already open
 * too. The destructor makes the real VFS the default again.
 */
#include "failing_disk.hpp"

#include <sqlite3.h>

#include <stdexcept>

namespace bayline::test {
namespace {

// Files opened through the shim stay open after the FailingDisk is gone, so everything they
// reach lives for the whole process.
struct DiskState {
    // Null until the first constructor looks it up, then kept, because a connection that outlives
    // its FailingDisk can still open or delete files through the shim.
    sqlite3_vfs* real = nullptr;
    sqlite3_vfs shim{};
    bool failWrites = false;
    bool failSyncs = false;
    // Counts refused writes and truncations together: one of each gives 2.
    int refusedWrites = 0;
    int refusedSyncs = 0;
    // Two instances would share the flags, and the first destructor would unregister the shim
    // under the second.
    bool alive = false;
};
DiskState disk;

// The shim's file: its own header, then the real VFS's file in the same allocation.
struct ShimFile {
    // Must stay the first member: SQLite passes a sqlite3_file* and the shim casts it back to
    // ShimFile*, which works only with base at offset zero.
    sqlite3_file base;
    sqlite3_file* real;
};
sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<ShimFile*>(f)->real; }
const sqlite3_io_methods& realMethods(sqlite3_file* f) { return *real(f)->pMethods; }

int shimClose(sqlite3_file* f) { return realMethods(f).xClose(real(f)); }
int shimRead(sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
    return realMethods(f).xRead(real(f), out, amount, offset);
}
int shimWrite(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    // The refusal comes before the real call, so no byte of a refused write reaches the file.
    if (disk.failWrites) {
        ++disk.refusedWrites;
        return SQLITE_IOERR_WRITE;
    }
    return realMethods(f).xWrite(real(f), data, amount, offset);
}
int shimTruncate(sqlite3_file* f, sqlite3_int64 size) {
    if (disk.failWrites) {
        ++disk.refusedWrites;
        return SQLITE_IOERR_TRUNCATE;
    }
    return realMethods(f).xTruncate(real(f), size);
}
int shimSync(sqlite3_file* f, int flags) {
    // A flag of its own: with only this one set, the data still reaches the real file and just the
    // sync reports an error.
    if (disk.failSyncs) {
        ++disk.refusedSyncs;
        return SQLITE_IOERR_FSYNC;
    }
    return realMethods(f).xSync(real(f), flags);
}
int shimFileSize(sqlite3_file* f, sqlite3_int64* size) { return realMethods(f).xFileSize(real(f), size); }
int shimLock(sqlite3_file* f, int level) { return realMethods(f).xLock(real(f), level); }
int shimUnlock(sqlite3_file* f, int level) { return realMethods(f).xUnlock(real(f), level); }
int shimCheckReservedLock(sqlite3_file* f, int* out) { return realMethods(f).xCheckReservedLock(real(f), out); }
int shimFileControl(sqlite3_file* f, int op, void* arg) { return realMethods(f).xFileControl(real(f), op, arg); }
int shimSectorSize(sqlite3_file* f) { return realMethods(f).xSectorSize(real(f)); }
int shimDeviceCharacteristics(sqlite3_file* f) { return realMethods(f).xDeviceCharacteristics(real(f)); }
// The WAL index lives in shared memory, not on the disk: it never fails.
int shimShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return realMethods(f).xShmMap(real(f), page, size, extend, out);
}
int shimShmLock(sqlite3_file* f, int offset, int n, int flags) { return realMethods(f).xShmLock(real(f), offset, n, flags); }
void shimShmBarrier(sqlite3_file* f) { realMethods(f).xShmBarrier(real(f)); }
int shimShmUnmap(sqlite3_file* f, int deleteFlag) { return realMethods(f).xShmUnmap(real(f), deleteFlag); }
// No memory-mapped reads: every page comes through xRead.
int shimFetch(sqlite3_file*, sqlite3_int64, int, void** out) {
    *out = nullptr;
    return SQLITE_OK;
}
// shimFetch hands out no pointer, so there is nothing to give back.
int shimUnfetch(sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; }

// Version 3 tells SQLite that the table reaches as far as xFetch and xUnfetch. The entries are
// positional and must keep the order of the struct.
const sqlite3_io_methods kShimMethods{
    3,           shimClose,           shimRead,       shimWrite,       shimTruncate,  shimSync,
    shimFileSize, shimLock,           shimUnlock,     shimCheckReservedLock, shimFileControl,
    shimSectorSize, shimDeviceCharacteristics, shimShmMap, shimShmLock, shimShmBarrier, shimShmUnmap,
    shimFetch,   shimUnfetch,
};

int shimOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* shim = reinterpret_cast<ShimFile*>(file);
    // The real file begins right behind the header, in the room that szOsFile adds for it. With
    // 8-byte pointers the header takes 16 bytes, so the real file starts at byte 16.
    shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
    const int rc = disk.real->xOpen(disk.real, name, shim->real, flags, outFlags);
    // SQLite calls xClose only on files whose pMethods is set.
    shim->base.pMethods = rc == SQLITE_OK && shim->real->pMethods != nullptr ? &kShimMethods : nullptr;
    return rc;
}

// The VFS functions from here on pass disk.real instead of the VFS they were called with, so the
// real one sees its own object. Deleting still works while writes are refused.
int shimDelete(sqlite3_vfs*, const char* name, int syncDir) { return disk.real->xDelete(disk.real, name, syncDir); }
int shimAccess(sqlite3_vfs*, const char* name, int flags, int* out) { return disk.real->xAccess(disk.real, name, flags, out); }
int shimFullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return disk.real->xFullPathname(disk.real, name, size, out);
}
void* shimDlOpen(sqlite3_vfs*, const char* name) { return disk.real->xDlOpen(disk.real, name); }
void shimDlError(sqlite3_vfs*, int size, char* out) { disk.real->xDlError(disk.real, size, out); }
void (*shimDlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) { return disk.real->xDlSym(disk.real, handle, symbol); }
void shimDlClose(sqlite3_vfs*, void* handle) { disk.real->xDlClose(disk.real, handle); }
int shimRandomness(sqlite3_vfs*, int size, char* out) { return disk.real->xRandomness(disk.real, size, out); }
int shimSleep(sqlite3_vfs*, int micros) { return disk.real->xSleep(disk.real, micros); }
int shimCurrentTime(sqlite3_vfs*, double* out) { return disk.real->xCurrentTime(disk.real, out); }
int shimGetLastError(sqlite3_vfs*, int size, char* out) { return disk.real->xGetLastError(disk.real, size, out); }
int shimCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return disk.real->xCurrentTimeInt64(disk.real, out); }

}  // namespace

FailingDisk::FailingDisk() {
    // Comes before any change, so a refused second instance leaves the flags and counters of the
    // first alone.
    if (disk.alive) throw std::logic_error("one FailingDisk at a time");
    if (disk.real == nullptr) {
        sqlite3_initialize();
        disk.real = sqlite3_vfs_find(nullptr);
        // xCurrentTimeInt64, which the shim forwards, exists only from VFS version 2 on.
        if (disk.real == nullptr || disk.real->iVersion < 2) throw std::runtime_error("no default SQLite VFS to wrap");
        sqlite3_vfs& s = disk.shim;
        s.iVersion = 2;
        // SQLite allocates this many bytes for each file it opens, so it has to cover the header
        // and the real file together.
        s.szOsFile = static_cast<int>(sizeof(ShimFile)) + disk.real->szOsFile;
        s.mxPathname = disk.real->mxPathname;
        s.zName = "bayline-failing-disk";
        s.xOpen = shimOpen;
        s.xDelete = shimDelete;
        s.xAccess = shimAccess;
        s.xFullPathname = shimFullPathname;
        s.xDlOpen = shimDlOpen;
        s.xDlError = shimDlError;
        s.xDlSym = shimDlSym;
        s.xDlClose = shimDlClose;
        s.xRandomness = shimRandomness;
        s.xSleep = shimSleep;
        s.xCurrentTime = shimCurrentTime;
        s.xGetLastError = shimGetLastError;
        s.xCurrentTimeInt64 = shimCurrentTimeInt64;
    }
    // The state outlives each instance, so a new one has to clear what the last one left.
    disk.failWrites = disk.failSyncs = false;
    disk.refusedWrites = disk.refusedSyncs = 0;
    disk.alive = true;
    // The 1 makes the shim the default. Connections that are already open keep the VFS they were
    // opened with.
    sqlite3_vfs_register(&disk.shim, 1);
}

FailingDisk::~FailingDisk() {
    // Files still open keep calling the shim, so without this they would go on failing after the
    // FailingDisk is gone.
    disk.failWrites = disk.failSyncs = false;
    disk.alive = false;
    sqlite3_vfs_unregister(&disk.shim);
    sqlite3_vfs_register(disk.real, 1);
}

void FailingDisk::failWrites(bool fail) { disk.failWrites = fail; }
void FailingDisk::failSyncs(bool fail) { disk.failSyncs = fail; }
int FailingDisk::refusedWrites() const { return disk.refusedWrites; }
int FailingDisk::refusedSyncs() const { return disk.refusedSyncs; }

}  // namespace bayline::test
