/*
 * These tests pin down what the preference store promises in normal use: exact values, strict
 * types, deletes, batches, durability and the static Prefs front. Most of them save through one
 * store and open the same path again, because reading from the first store alone could be answered
 * from its cache. Several keep the first store open meanwhile, which checks that a save is visible
 * to others without a close. The front's current store is process-wide state, so the test that
 * changes it also puts it back.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>

#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsStore.h"
#include "tests/platform/prefs/PrefsStoreFixture.h"
#include "tests/platform/prefs/SyncCountingVfs.h"

namespace nw {
namespace {

TEST_F(PrefsStoreTest, ValuesRoundTripExactlyThroughTheFile) {
    // The extremes catch any narrowing or sign mistake on the way through SQLite's 64-bit
    // integers.
    const std::int32_t ints[] = {0, -1, 42, std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max()};
    // Values that a detour through decimal text or a careless conversion would alter: 0.1 has no
    // exact binary form, -0.0 has a sign that comparison ignores, and 16777217 is 2^24 + 1, which
    // a float already rounds to 16777216.
    const float floats[] = {0.1f,
                            -0.0f,
                            1.0f / 3.0f,
                            16777217.0f,
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::lowest(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    // The explicit length 10 keeps the zero byte and the six characters after it. The text "12"
    // must not turn into a number.
    const std::string strings[] = {
        "", "hello", "Ключ ✓", std::string("nul\0inside", 10), std::string(100000, 'x'), "12"};

    // The folder does not exist yet: a first run must create it.
    std::string path = PathOf("data/nested/prefs.db");
    auto first = PrefsStore::Open(path);
    ASSERT_EQ(first->GetPath(), path);
    // One counter runs on through all three groups, giving i0 to i4, f5 to f13 and s14 to s19. The
    // reading loop restarts it and has to follow the same order.
    int n = 0;
    for (std::int32_t v : ints) first->SetInt("i" + std::to_string(n++), v);
    for (float v : floats) first->SetFloat("f" + std::to_string(n++), v);
    for (const std::string& v : strings) first->SetString("s" + std::to_string(n++), v);

    // The first store stays open: the second must see the file, not a shared cache.
    auto second = PrefsStore::Open(path);
    for (const PrefsStore* store : {first.get(), second.get()}) {
        n = 0;
        // The defaults 7, 7.0 and "?" occur in none of the lists, so a missing key cannot pass as
        // a match.
        for (std::int32_t v : ints) EXPECT_EQ(store->GetInt("i" + std::to_string(n++), 7), v);
        for (float v : floats) {
            float got = store->GetFloat("f" + std::to_string(n++), 7.0f);
            // Compares bits because -0.0 == 0.0 is true, which would hide a lost sign.
            EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(v)) << v;
        }
        for (const std::string& v : strings) {
            EXPECT_EQ(store->GetString("s" + std::to_string(n++), "?"), v);
        }
    }
    EXPECT_EQ(LinesOf(LogChannel::Warning) + LinesOf(LogChannel::Error), "");
}

// A read gives the stored value only when its type matches; otherwise it returns the caller's
// default, with no conversion. Reading the text "12" as an int therefore gives -1 here, not 12.
TEST_F(PrefsStoreTest, EachValueKeepsItsTypeAndOtherTypesReadAsDefault) {
    std::string path = PathOf("prefs.db");
    {
        auto store = PrefsStore::Open(path);
        store->SetInt("int", 12);
        store->SetFloat("float", 3.0f);  // a whole number must not come back as an int
        store->SetString("string", "12");
        // The second save of the same key replaces both the value and its type, so the int is gone
        // afterwards.
        store->SetInt("retyped", 5);
        store->SetString("retyped", "now text");
    }
    auto store = PrefsStore::Open(path);
    EXPECT_EQ(store->GetInt("int", -1), 12);
    EXPECT_EQ(store->GetFloat("int", -1.0f), -1.0f);
    EXPECT_EQ(store->GetString("int", "d"), "d");

    EXPECT_EQ(store->GetFloat("float", -1.0f), 3.0f);
    EXPECT_EQ(store->GetInt("float", -1), -1);
    EXPECT_EQ(store->GetString("float", "d"), "d");

    EXPECT_EQ(store->GetString("string", "d"), "12");
    EXPECT_EQ(store->GetInt("string", -1), -1);
    EXPECT_EQ(store->GetFloat("string", -1.0f), -1.0f);

    EXPECT_EQ(store->GetInt("retyped", -1), -1);
    EXPECT_EQ(store->GetString("retyped"), "now text");

    // Without a default argument, a missing key reads as 0, 0.0 or an empty string, so HasKey is
    // the way to tell it from a stored zero.
    EXPECT_FALSE(store->HasKey("missing"));
    EXPECT_EQ(store->GetInt("missing"), 0);
    EXPECT_EQ(store->GetFloat("missing"), 0.0f);
    EXPECT_EQ(store->GetString("missing"), "");
    EXPECT_TRUE(store->HasKey("float"));
}

TEST_F(PrefsStoreTest, DeletesReachTheFile) {
    std::string path = PathOf("prefs.db");
    // This store stays open through the whole test, so each reopen checks that the delete was
    // written at once and not at closing.
    auto store = PrefsStore::Open(path);
    store->SetInt("a", 1);
    store->SetString("b", "two");
    store->SetFloat("c", 3.5f);
    store->DeleteKey("b");
    // Deleting a key that does not exist must leave the other rows alone.
    store->DeleteKey("never set");
    EXPECT_FALSE(store->HasKey("b"));
    {
        auto reopened = PrefsStore::Open(path);
        EXPECT_FALSE(reopened->HasKey("b"));
        EXPECT_EQ(reopened->GetInt("a"), 1);
        EXPECT_EQ(reopened->GetFloat("c"), 3.5f);
    }
    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("a"));
    auto reopened = PrefsStore::Open(path);
    EXPECT_FALSE(reopened->HasKey("a"));
    EXPECT_FALSE(reopened->HasKey("c"));
    // Still writable after clearing.
    store->SetInt("a", 9);
    EXPECT_EQ(PrefsStore::Open(path)->GetInt("a"), 9);
}

// Every key has to reach SQLite as data, never as part of the statement. Had the text been spliced
// in, quotes would break the SQL and the DROP TABLE key could run.
TEST_F(PrefsStoreTest, KeysWithQuotesAndSqlMetacharactersAreStoredAsGiven) {
    const std::string keys[] = {"it's",
                                "\"quoted\"",
                                "x'); DROP TABLE prefs; --",
                                "' OR '1'='1",
                                "%",
                                "_",
                                "?1",
                                "a;b",
                                "back\\slash",
                                " padded ",
                                "",
                                std::string("nul\0key", 7),
                                std::string("nul\0kez", 7),
                                "Ключ"};
    std::string path = PathOf("prefs.db");
    {
        auto store = PrefsStore::Open(path);
        // A bystander that none of the odd keys or the delete may touch.
        store->SetInt("plain", -5);
        int n = 0;
        for (const std::string& key : keys) store->SetInt(key, n++);
        store->DeleteKey("%");  // must not act as a pattern
    }
    auto store = PrefsStore::Open(path);
    EXPECT_EQ(store->GetInt("plain"), -5);
    int n = 0;
    for (const std::string& key : keys) {
        // The number advances for the deleted key too, which keeps it in step with the saving
        // loop: "%" is 4, so "_" is still 5.
        int expected = n++;
        if (key == "%") {
            EXPECT_FALSE(store->HasKey(key));
        } else {
            EXPECT_EQ(store->GetInt(key, -1), expected) << key;
        }
    }
    // The two keys with a zero byte differ in their last letter alone. If they were cut at the
    // zero, both would collapse into "nul" and this key would exist.
    EXPECT_FALSE(store->HasKey("nul"));
}

// Batches nest: each BeginBatch needs its own CommitBatch, and the file changes when the outermost
// one ends. Until then this store reads the new values while others still see the old state.
TEST_F(PrefsStoreTest, BatchWritesReachTheFileAtCommit) {
    std::string path = PathOf("prefs.db");
    auto store = PrefsStore::Open(path);
    store->SetInt("before", 1);

    store->BeginBatch();
    store->BeginBatch();
    for (int i = 0; i < 100; ++i) store->SetInt("k" + std::to_string(i), i);
    store->DeleteKey("before");
    EXPECT_EQ(store->GetInt("k42"), 42);  // readable from the cache at once
    store->CommitBatch();                 // inner: still open
    // Other stores still find the deleted key and miss the new ones, so the inner commit wrote
    // nothing.
    EXPECT_EQ(PrefsStore::Open(path)->GetInt("before"), 1);
    EXPECT_FALSE(PrefsStore::Open(path)->HasKey("k0"));
    store->CommitBatch();

    auto other = PrefsStore::Open(path);
    EXPECT_FALSE(other->HasKey("before"));
    for (int i = 0; i < 100; ++i) EXPECT_EQ(other->GetInt("k" + std::to_string(i), -1), i);

    // An unmatched commit does nothing; later writes are still saved one by one.
    store->CommitBatch();
    store->SetInt("after", 2);
    EXPECT_EQ(PrefsStore::Open(path)->GetInt("after"), 2);
    EXPECT_EQ(LinesOf(LogChannel::Error), "");
}

TEST_F(PrefsStoreTest, ANewStoreSyncsOnlyItsHeaderUntilTheFirstSaveWhichIsDurable) {
    // Must be declared before the stores: it has to be the default VFS when they open, and locals
    // are destroyed in reverse order, so it outlives them.
    SyncCountingVfs vfs;
    auto store = PrefsStore::Open(PathOf("prefs.db"));
    // The file's header names the write-ahead log; the empty schema waits for the first save.
    EXPECT_EQ(vfs.GetSyncCount(), 1);
    store->SetInt("level", 3);
    const int afterSave = vfs.GetSyncCount();
    // Tests for more syncs, not an exact number, since how many one save takes is SQLite's
    // business.
    EXPECT_GT(afterSave, 1);
    store->BeginBatch();
    store->SetInt("a", 1);
    store->SetInt("b", 2);
    // Saves inside a batch cost no sync; the commit pays once for all of them.
    EXPECT_EQ(vfs.GetSyncCount(), afterSave);
    store->CommitBatch();
    EXPECT_GT(vfs.GetSyncCount(), afterSave);
    store.reset();
    auto reopened = PrefsStore::Open(PathOf("prefs.db"));
    // The sum is 3 + 2; a lost value would read as 0 and change it.
    EXPECT_EQ(reopened->GetInt("level") + reopened->GetInt("b"), 5);
    EXPECT_EQ(LinesOf(LogChannel::Warning) + LinesOf(LogChannel::Error), "");
}

TEST_F(PrefsStoreTest, DestroyingTheStoreCommitsAnOpenBatch) {
    std::string path = PathOf("prefs.db");
    {
        auto store = PrefsStore::Open(path);
        // There is deliberately no CommitBatch: the destructor at the end of the scope has to do
        // it.
        store->BeginBatch();
        store->SetString("name", "kept");
    }
    EXPECT_EQ(PrefsStore::Open(path)->GetString("name"), "kept");
}

TEST_F(PrefsStoreTest, SavesSurviveAProcessThatDiesWithoutClosingTheStore) {
    // A commit appends to the write-ahead log and syncs it, and the log is folded into the file
    // only when the last store on it closes; a process that dies first leaves its saves in the
    // log, and the next open reads them from there.
    std::string path = PathOf("prefs.db");
    // The store is opened in the child, after the fork, because a SQLite connection must not be
    // carried across one.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto store = PrefsStore::Open(path);
        store->SetInt("level", 7);
        store->SetString("name", "kept");
        std::_Exit(0);  // no destructor: the store is never closed
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child killed by a signal would not have reached the end of its saves, so the checks below
    // would mean nothing.
    ASSERT_TRUE(WIFEXITED(status));
    // Shows that the child really left its log behind, so the reads below exercise recovery from
    // it.
    EXPECT_TRUE(fs::exists(path + "-wal"));
    EXPECT_FALSE(fs::exists(path + "-journal"));
    {
        auto store = PrefsStore::Open(path);
        EXPECT_EQ(store->GetInt("level"), 7);
        EXPECT_EQ(store->GetString("name"), "kept");
    }
    // The store above was the last one on the file, and closing it normally folds the log in and
    // removes it.
    EXPECT_FALSE(fs::exists(path + "-wal"));
    EXPECT_EQ(PrefsStore::Open(path)->GetInt("level"), 7);
    EXPECT_EQ(LinesOf(LogChannel::Warning) + LinesOf(LogChannel::Error), "");
}

// SQLite turns a bound NaN into NULL, so it could not be read back as a float. The store refuses
// the save, logs the key and keeps 2.5 both in memory and in the file.
TEST_F(PrefsStoreTest, NanIsRefusedAndTheOldValueKept) {
    std::string path = PathOf("prefs.db");
    auto store = PrefsStore::Open(path);
    store->SetFloat("speed", 2.5f);
    store->SetFloat("speed", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(store->GetFloat("speed"), 2.5f);
    EXPECT_EQ(PrefsStore::Open(path)->GetFloat("speed"), 2.5f);
    std::string errors = LinesOf(LogChannel::Error);
    EXPECT_NE(errors.find("NaN"), std::string::npos) << errors;
    EXPECT_NE(errors.find("\"speed\""), std::string::npos) << errors;
}

TEST_F(PrefsStoreTest, FacadeForwardsToTheCurrentStore) {
    auto memory = PrefsStore::Open(":memory:");
    EXPECT_EQ(memory->GetPath(), ":memory:");
    // The name selects SQLite's in-memory database and must not create a file called that.
    EXPECT_FALSE(fs::exists(":memory:"));

    // With no current store set, Prefs uses a fallback of its own, so calls work before any store
    // is installed.
    Prefs::SetCurrent(nullptr);
    Prefs::SetInt("fallback", 1);
    EXPECT_EQ(Prefs::GetCurrent().GetInt("fallback"), 1);

    std::string path = PathOf("prefs.db");
    auto store = PrefsStore::Open(path);
    // Prefs receives a plain pointer while this test keeps ownership, so it has to be reset before
    // the store is destroyed.
    Prefs::SetCurrent(store.get());
    EXPECT_EQ(&Prefs::GetCurrent(), store.get());
    EXPECT_FALSE(Prefs::HasKey("fallback"));
    Prefs::SetInt("i", 4);
    Prefs::SetFloat("f", 0.25f);
    Prefs::SetString("s", "text");
    Prefs::SetString("gone", "x");
    Prefs::DeleteKey("gone");
    EXPECT_EQ(Prefs::GetInt("i"), 4);
    EXPECT_EQ(Prefs::GetFloat("f"), 0.25f);
    EXPECT_EQ(Prefs::GetString("s"), "text");
    EXPECT_EQ(Prefs::GetInt("s", -1), -1);
    EXPECT_FALSE(Prefs::HasKey("gone"));
    EXPECT_EQ(PrefsStore::Open(path)->GetString("s"), "text");

    Prefs::SetCurrent(nullptr);
    // The fallback kept its value while another store was current, and nothing saved in between
    // reached it.
    EXPECT_EQ(Prefs::GetInt("fallback"), 1);
    EXPECT_FALSE(Prefs::HasKey("i"));
    // Empties the fallback, which would otherwise carry its key into later tests of this process.
    // The file store keeps its own keys.
    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("fallback"));
    EXPECT_TRUE(store->HasKey("i"));
}

}  // namespace
}  // namespace nw
