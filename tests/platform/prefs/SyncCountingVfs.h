#pragma once
// Counts the syncs SQLite asks of its files while an instance lives: it wraps the default VFS
// and becomes the default itself, so a store opened meanwhile goes through it.

#include <sqlite3.h>

namespace nw {

class SyncCountingVfs {
public:
    SyncCountingVfs();
    ~SyncCountingVfs();
    SyncCountingVfs(const SyncCountingVfs&) = delete;
    SyncCountingVfs& operator=(const SyncCountingVfs&) = delete;

    // Syncs of any file (the database, its log) since the instance was made.
    int GetSyncCount() const;
};

}  // namespace nw
