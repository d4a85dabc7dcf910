/*
 * These tests hand the preference store broken or foreign files and check what it saves, what it
 * sets aside and what it reports. Each test prepares bytes or a SQLite database on disk, opens it
 * through PrefsStore, and reads back values, leftover files and captured log lines. Damage to
 * single rows is expected to cost those rows alone, while a file that is not a sound store is
 * expected to be renamed whole and replaced. The parameterized test runs one set of checks over
 * every writer in BadFiles. Stores are closed before another reader inspects the file, so that it
 * holds everything saved.
 */
#include <gtest/gtest.h>
// Only to write foreign databases that the store must refuse.
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/prefs/PrefsStore.h"
#include "tests/platform/prefs/PrefsStoreFixture.h"

namespace nw {
namespace {

// Runs the SQL through plain SQLite, past the store's own checks, and creates the file if it is
// missing. The ASSERT macros return without a value, so this has to be a void function; a failure
// leaves this helper but not the test that called it.
void WriteDatabase(const fs::path& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Counts through a separate SQLite connection, so the result is what the file holds and not what a
// store has cached. Any failure yields -1, which no real count can equal, so a missing table
// differs from an empty one.
int CountRows(const std::string& path, const char* table) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt* stmt = nullptr;
    // A table name cannot be bound as a statement parameter, so it is joined into the text;
    // callers pass literals.
    std::string sql = std::string("SELECT count(*) FROM ") + table + ";";
    int count = -1;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        count = sqlite3_column_int(stmt, 0);
    // Finalizing a null statement is harmless, so this also covers a failed prepare.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return count;
}

// Damage to single rows (a key or value of the wrong storage class) costs only those rows: each
// is reported, kept in prefs_damaged, and the rest of the save is read as it was.
TEST_F(PrefsStoreTest, DamagedRowsAreReportedKeptAsideAndTheRestIsUsed) {
    std::string path = PathOf("prefs.db");
    {
        // The order of these four saves fixes the row numbers in the warnings below: coins is row
        // 1, gems row 2, level row 3 and skin row 4.
        auto store = PrefsStore::Open(path);
        store->SetFloat("coins", 150.0f);
        store->SetFloat("gems", 3.0f);
        store->SetInt("level", 4);
        store->SetString("skin", "red");
    }
    // One kind of damage per row: a blob as value, a blob as key, and an int where a float was
    // saved. SQLite does not turn a blob into text for a TEXT column, so the key really changes
    // its storage class. An int is a legal value by itself, so the coins row passes the open and
    // shows up when it is read as a float.
    WriteDatabase(path,
                  "UPDATE prefs SET value = X'00ff' WHERE key = 'gems';"
                  "UPDATE prefs SET key = CAST('level' AS BLOB) WHERE key = 'level';"
                  "UPDATE prefs SET value = 150 WHERE key = 'coins';");
    auto store = PrefsStore::Open(path);
    std::string warnings = LinesOf(LogChannel::Warning);
    EXPECT_NE(warnings.find("Preference store " + path +
                            ": row 2 (key \"gems\") is damaged: its "
                            "value is not an int, float or string; moved it to the table "
                            "prefs_damaged and read the rest of the store."),
              std::string::npos)
        << warnings;
    EXPECT_NE(warnings.find("row 3 (key \"level\") is damaged: its key is not text"),
              std::string::npos)
        << warnings;
    EXPECT_EQ(store->GetString("skin"), "red");
    EXPECT_FALSE(store->HasKey("gems"));
    EXPECT_FALSE(store->HasKey("level"));

    // The coin balance now reads as an int: reported once, the default used, the row kept.
    lines_.clear();
    // The default is -1 because neither the saved 150 nor the plain default of 0 could be mistaken
    // for it. The second read checks that the report is not repeated.
    EXPECT_EQ(store->GetFloat("coins", -1.0f), -1.0f);
    EXPECT_EQ(store->GetFloat("coins", -1.0f), -1.0f);
    // An exact comparison, not a search: a second line, or one more row reported, would fail it.
    EXPECT_EQ(LinesOf(LogChannel::Warning),
              "Preference store " + path +
                  ": key \"coins\" is damaged: it holds an int where a float is read; the "
                  "default is used and a copy of the row is kept in the table prefs_damaged.\n");
    // Saving a proper float replaces the damaged row, so the next open has nothing left to report.
    store->SetFloat("coins", 10.0f);
    store.reset();

    lines_.clear();
    store = PrefsStore::Open(path);
    EXPECT_EQ(LinesOf(LogChannel::Warning), "");
    EXPECT_EQ(store->GetFloat("coins"), 10.0f);
    // The three rows are gems, level and the copy of coins, which was stored once although it was
    // read twice. The two rows left in prefs are skin and the new coins.
    EXPECT_EQ(CountRows(path, "prefs_damaged"), 3);
    EXPECT_EQ(CountRows(path, "prefs"), 2);
}

// One way to spoil a file: a label for the test's name and a function that writes the file at the
// given path.
struct BadFile {
    const char* name;
    std::function<void(const fs::path&)> write;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of BadFile.
// Without it, failures would print the parameter as raw bytes.
void PrintTo(const BadFile& file, std::ostream* out) {
    *out << file.name;
}

// The cases run from bytes that are no database at all, through valid databases that are not this
// store, to real stores with damaged pages. Nothing is written here; each function runs inside its
// own test, once the test folder exists.
std::vector<BadFile> BadFiles() {
    return {
        {"GarbageBytes",
         [](const fs::path& p) {
             WriteBytes(p, std::string("\x01\xff garbage, not a store", 22));
         }},
        {"TextFile", [](const fs::path& p) { WriteBytes(p, std::string(5000, 'A')); }},
        {"SqliteHeaderThenGarbage",
         [](const fs::path& p) {
             // The explicit length of 16 keeps the zero byte that ends SQLite's magic text. With
             // 4080 bytes of filler the file is 4096 bytes long, so it passes a look at the first
             // bytes and fails on what follows.
             WriteBytes(p, std::string("SQLite format 3\0", 16) + std::string(4080, '\x7f'));
         }},
        {"ForeignTables",
         [](const fs::path& p) {
             WriteDatabase(p,
                           "CREATE TABLE scores (name TEXT, points INTEGER);"
                           "INSERT INTO scores VALUES ('ana', 10);");
         }},
        {"PrefsTableOfAnotherProgram",
         [](const fs::path& p) {
             // The key 'a' is also looked up after the recovery, which shows that rows of a
             // refused file are not carried over.
             WriteDatabase(p,
                           "CREATE TABLE prefs (key TEXT, value); INSERT INTO prefs VALUES "
                           "('a', 1);");
         }},
        {"SameShapeWithoutStoreId",
         [](const fs::path& p) {
             // The columns and user_version match the store's, so the missing application_id is
             // what has to give it away.
             WriteDatabase(p,
                           "PRAGMA user_version = 1;"
                           "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL);");
         }},
        {"StoreIdWithOtherColumns",
         [](const fs::path& p) {
             // The reverse case: the id and version are right, but the table has other columns.
             WriteDatabase(p,
                           "PRAGMA application_id = 1314345030; PRAGMA user_version = 1;"
                           "CREATE TABLE prefs (name TEXT, data BLOB);");
         }},
        {"StoreFromNewerVersion",
         [](const fs::path& p) {
             // The id and columns match; user_version 9 instead of 1 is the sole difference.
             WriteDatabase(p,
                           "PRAGMA application_id = 1314345030; PRAGMA user_version = 9;"
                           "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL);");
         }},
        {"DamagedRealStore",
         [](const fs::path& p) {
             {
                 // The inner scope closes the store before the file is read, so the pages are in
                 // the main file and not in its log. The batch turns 2000 saves into one commit.
                 auto store = PrefsStore::Open(p.string());
                 store->BeginBatch();
                 for (int i = 0; i < 2000; ++i) store->SetString("k" + std::to_string(i), "value");
                 store->CommitBatch();
             }
             // Keep the 100-byte header, wreck the page tree behind it.
             std::string bytes = ReadBytes(p);
             // Every seventh byte from offset 100 is overwritten: 100, 107, 114 and so on, so each
             // page is hit many times.
             for (std::size_t i = 100; i < bytes.size(); i += 7) bytes[i] = '\xa5';
             WriteBytes(p, bytes);
         }},
        {"BrokenFreeList",
         [](const fs::path& p) {
             // The temporary store is destroyed at the end of this statement, which completes the
             // file before it is read.
             PrefsStore::Open(p.string())->SetInt("a", 1);
             // Rows still read fine; only the integrity check sees the bad free-page count.
             std::string bytes = ReadBytes(p);
             // SQLite keeps the number of free pages as a big-endian 32-bit value at offset 36, so
             // byte 39 is its lowest byte.
             bytes[39] = '\x05';
             WriteBytes(p, bytes);
         }},
    };
}

// PrefsStoreTest already derives from testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would add a second Test base.
class PrefsStoreBadFileTest : public PrefsStoreTest,
                              public ::testing::WithParamInterface<BadFile> {};

TEST_P(PrefsStoreBadFileTest, IsMovedAsideWithAWarningAndAFreshStoreStarts) {
    std::string path = PathOf("prefs.db");
    GetParam().write(path);
    std::string original = ReadBytes(path);
    // ReadBytes returns an empty string for a missing file too, so this catches a writer that
    // failed. An empty file would also be taken as a new store and not be refused.
    ASSERT_FALSE(original.empty());

    auto store = PrefsStore::Open(path);
    std::string aside = path + ".corrupt";

    EXPECT_EQ(store->GetPath(), path);
    std::string warnings = LinesOf(LogChannel::Warning);
    EXPECT_NE(warnings.find("Preference store " + path + " is corrupted"), std::string::npos)
        << warnings;
    EXPECT_NE(warnings.find("moved it to " + aside + " and started a fresh store."),
              std::string::npos)
        << warnings;
    // A successful recovery counts as a warning; the error channel stays silent.
    EXPECT_EQ(LinesOf(LogChannel::Error), "");
    ASSERT_TRUE(fs::exists(aside));
    // Comparing inside EXPECT_TRUE keeps a failure from printing kilobytes of binary data.
    EXPECT_TRUE(ReadBytes(aside) == original) << "the set-aside file was changed";

    // Some of the bad files did hold "a" or "k1", so finding either would mean that old content
    // leaked into the fresh store.
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_FALSE(store->HasKey("k1"));
    store->SetString("a", "fresh");
    store.reset();
    // Drops the expected warning about the bad file, so the last check sees messages of the second
    // open alone.
    lines_.clear();
    EXPECT_EQ(PrefsStore::Open(path)->GetString("a"), "fresh");
    EXPECT_EQ(LinesOf(LogChannel::Warning), "") << "the fresh store was refused in turn";
}

// The label becomes part of the test name, so each must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Files, PrefsStoreBadFileTest, ::testing::ValuesIn(BadFiles()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsStoreTest, CorruptNamesDoNotOverwriteEarlierOnes) {
    std::string path = PathOf("prefs.db");
    // With ".corrupt" and ".corrupt.1" taken, the next free name is ".corrupt.2". A plain rename
    // on POSIX would silently replace an existing file.
    WriteBytes(path + ".corrupt", "first");
    WriteBytes(path + ".corrupt.1", "second");
    WriteBytes(path, "third, not a database at all, long enough to be looked at");

    auto store = PrefsStore::Open(path);
    EXPECT_EQ(ReadBytes(path + ".corrupt"), "first");
    EXPECT_EQ(ReadBytes(path + ".corrupt.1"), "second");
    EXPECT_EQ(ReadBytes(path + ".corrupt.2"),
              "third, not a database at all, long enough to be looked at");
    EXPECT_NE(LinesOf(LogChannel::Warning).find(path + ".corrupt.2"), std::string::npos);
}

TEST_F(PrefsStoreTest, StaleJournalOfACorruptFileDoesNotReachTheFreshStore) {
    // Left next to the fresh store, a journal would be played back into it.
    std::string path = PathOf("prefs.db");
    WriteBytes(path, "not a database, but long enough to be looked at by sqlite");
    WriteBytes(path + "-journal", std::string(600, '\x01'));

    auto store = PrefsStore::Open(path);
    EXPECT_FALSE(fs::exists(path + "-journal"));
    store->SetInt("a", 1);
    store.reset();
    lines_.clear();
    // The reopen shows that the saved value is in the file, and the empty log shows that no
    // leftover disturbed it.
    EXPECT_EQ(PrefsStore::Open(path)->GetInt("a"), 1);
    EXPECT_EQ(LinesOf(LogChannel::Warning) + LinesOf(LogChannel::Error), "");
}

TEST_F(PrefsStoreTest, EmptyFileIsTakenAsANewStore) {
    // What a crash right after creating the file leaves behind; nothing to set aside.
    std::string path = PathOf("prefs.db");
    WriteBytes(path, "");
    // The temporary store closes at the end of the statement, so the next open has to read the
    // value from the file.
    PrefsStore::Open(path)->SetInt("a", 1);
    EXPECT_EQ(PrefsStore::Open(path)->GetInt("a"), 1);
    EXPECT_FALSE(fs::exists(path + ".corrupt"));
    EXPECT_EQ(LinesOf(LogChannel::Warning) + LinesOf(LogChannel::Error), "");
}

TEST_F(PrefsStoreTest, FallsBackToMemoryWhenNoFileCanBeCreated) {
    // A regular file where the folder should be: neither folder nor store can be made.
    WriteBytes(PathOf("blocker"), "x");
    std::string path = PathOf("blocker/prefs.db");

    auto store = PrefsStore::Open(path);
    EXPECT_EQ(store->GetPath(), ":memory:");
    // Losing the file for good is reported as an error, unlike the recoverable cases, which are
    // warnings.
    EXPECT_NE(LinesOf(LogChannel::Error).find("Preference store " + path), std::string::npos)
        << LinesOf(LogChannel::Error);
    store->SetInt("a", 3);
    EXPECT_EQ(store->GetInt("a"), 3);
    // The file in the way must be left as it was, not removed to make room for the folder.
    EXPECT_EQ(ReadBytes(PathOf("blocker")), "x");
}

}  // namespace
}  // namespace nw
