/*
 * Puts a thin layer between SQLite and its default VFS that counts syncs and passes every call on.
 * The constructor copies the default VFS, replaces xOpen and registers the copy as default; from
 * then on each opened file is a CountedFile whose methods forward to the real file behind it. The
 * counter and both VFS records are shared by the whole process, so one instance may live at a
 * time.
 */
#include "tests/platform/prefs/SyncCountingVfs.h"

#include <cstddef>

namespace nw {

namespace {

sqlite3_vfs* base = nullptr;
sqlite3_vfs counting{};
int syncs = 0;

// A file of the counting VFS: its methods, then the base VFS's own file right after it.
struct CountedFile {
    sqlite3_file file;
    sqlite3_file* real;
};

// Rounds the wrapper's size up to a multiple of 16 so that the real file starts well aligned: a
// size of 16 stays 16, and 24 becomes 32.
constexpr std::size_t kRealOffset = (sizeof(CountedFile) + 15) / 16 * 16;

// The cast is valid because sqlite3_file is the first member of CountedFile, so both share one
// address.
sqlite3_file* Real(sqlite3_file* f) {
    return reinterpret_cast<CountedFile*>(f)->real;
}

// Frees nothing, since SQLite owns the memory of both the wrapper and the real file.
int Close(sqlite3_file* f) {
    return Real(f)->pMethods->xClose(Real(f));
}
int Read(sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
    return Real(f)->pMethods->xRead(Real(f), out, amount, offset);
}
int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    return Real(f)->pMethods->xWrite(Real(f), data, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
// Counts before forwarding, so a sync that fails is counted as well.
int Sync(sqlite3_file* f, int flags) {
    ++syncs;
    return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xLock(Real(f), level);
}
int Unlock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xUnlock(Real(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
    return Real(f)->pMethods->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
// The shared-memory methods must be forwarded too, because the write-ahead log keeps its index
// there.
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
    Real(f)->pMethods->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}
// Version 2: memory-mapped reads (xFetch) are left out, which SQLite does without.
const sqlite3_io_methods kMethods = {2,
                                     &Close,
                                     &Read,
                                     &Write,
                                     &Truncate,
                                     &Sync,
                                     &FileSize,
                                     &Lock,
                                     &Unlock,
                                     &CheckReservedLock,
                                     &FileControl,
                                     &SectorSize,
                                     &DeviceCharacteristics,
                                     &ShmMap,
                                     &ShmLock,
                                     &ShmBarrier,
                                     &ShmUnmap,
                                     nullptr,
                                     nullptr};

// SQLite hands over one block of szOsFile bytes, and the real file is placed inside it behind the
// wrapper. The base VFS gets itself as first argument, as it would without the wrapper.
int Open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    auto* counted = reinterpret_cast<CountedFile*>(f);
    counted->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(f) + kRealOffset);
    counted->file.pMethods = nullptr;
    const int rc = base->xOpen(base, name, counted->real, flags, outFlags);
    // SQLite calls xClose whenever pMethods is set, even after a failed open. Following the real
    // file's pointer, and not rc, closes it exactly when it needs closing.
    if (counted->real->pMethods != nullptr) counted->file.pMethods = &kMethods;
    return rc;
}

}  // namespace

SyncCountingVfs::SyncCountingVfs() {
    // Must run before the registration below, which changes what the default is.
    base = sqlite3_vfs_find(nullptr);
    // The copy keeps the base's own functions for everything but opening, such as deleting files
    // or checking that they exist.
    counting = *base;
    counting.zName = "nw-sync-counting";
    // SQLite allocates this many bytes per file, so it has to cover the wrapper, the padding and
    // the real file.
    counting.szOsFile = static_cast<int>(kRealOffset) + base->szOsFile;
    counting.xOpen = &Open;
    // SQLite links registered VFSes through this field, so the copied link must not be kept.
    counting.pNext = nullptr;
    syncs = 0;
    sqlite3_vfs_register(&counting, 1);
}

SyncCountingVfs::~SyncCountingVfs() {
    sqlite3_vfs_unregister(&counting);
    // The base was never unregistered; registering it again with 1 makes it the default once more.
    sqlite3_vfs_register(base, 1);
}

int SyncCountingVfs::GetSyncCount() const {
    return syncs;
}

}  // namespace nw
