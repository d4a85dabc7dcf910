#include <gtest/gtest.h>
// Only to write foreign databases that the store must refuse.
#include <sqlite3.h>

#include <unistd.h>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsStore.h"

namespace nw {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void WriteDatabase(const fs::path& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// A fresh folder under /tmp per test, and the log lines written while the test runs.
class PrefsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        dir_ = fs::temp_directory_path() / ("nw_prefs_" + name + "_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        Log::SetConsoleEnabled(false);
        sink_ = Log::AddSink([this](LogChannel channel, const std::string& line) {
            lines_.push_back({channel, line});
        });
    }
    void TearDown() override {
        Log::RemoveSink(sink_);
        Log::SetConsoleEnabled(true);
        fs::remove_all(dir_);
    }

    std::string PathOf(const std::string& name) const { return (dir_ / name).string(); }

    // Returns the lines of channel, one after the other.
    std::string LinesOf(LogChannel channel) const {
        std::string text;
        for (const auto& [c, line] : lines_) {
            if (c == channel) text += line + "\n";
        }
        return text;
    }

    fs::path dir_;
    std::uint64_t sink_ = 0;
    std::vector<std::pair<LogChannel, std::string>> lines_;
};

TEST_F(PrefsStoreTest, ValuesRoundTripExactlyThroughTheFile) {
    const std::int32_t ints[] = {0, -1, 42, std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max()};
    const float floats[] = {0.1f,
                            -0.0f,
                            1.0f / 3.0f,
                            16777217.0f,
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::lowest(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()};
    const std::string strings[] = {
        "", "hello", "Ключ ✓", std::string("nul\0inside", 10), std::string(100000, 'x'), "12"};

    // The folder does not exist yet: a first run must create it.
    std::string path = PathOf("data/nested/prefs.db");
    auto first = PrefsStore::Open(path);
    ASSERT_EQ(first->GetPath(), path);
    int n = 0;
    for (std::int32_t v : ints) first->SetInt("i" + std::to_string(n++), v);
    for (float v : floats) first->SetFloat("f" + std::to_string(n++), v);
    for (const std::string& v : strings) first->SetString("s" + std::to_string(n++), v);

    // The first store stays open: the second must see the file, not a shared cache.
    auto second = PrefsStore::Open(path);
    for (const PrefsStore* store : {first.get(), second.get()}) {
        n = 0;
        for (std::int32_t v : ints) EXPECT_EQ(store->GetInt("i" + std::to_string(n++), 7), v);
        for (float v : floats) {
            float got = store->GetFloat("f" + std::to_string(n++), 7.0f);
            EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(v)) << v;
        }
        for (const std::string& v : strings) {
            EXPECT_EQ(store->GetString("s" + std::to_string(n++), "?"), v);
        }
    }
    EXPECT_EQ(LinesOf(LogChannel::Warning) + LinesOf(LogChannel::Error), "");
}

TEST_F(PrefsStoreTest, EachValueKeepsItsTypeAndOtherTypesReadAsDefault) {
    std::string path = PathOf("prefs.db");
    {
        auto store = PrefsStore::Open(path);
        store->SetInt("int", 12);
        store->SetFloat("float", 3.0f);  // a whole number must not come back as an int
        store->SetString("string", "12");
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

    EXPECT_FALSE(store->HasKey("missing"));
    EXPECT_EQ(store->GetInt("missing"), 0);
    EXPECT_EQ(store->GetFloat("missing"), 0.0f);
    EXPECT_EQ(store->GetString("missing"), "");
    EXPECT_TRUE(store->HasKey("float"));
}

TEST_F(PrefsStoreTest, DeletesReachTheFile) {
    std::string path = PathOf("prefs.db");
    auto store = PrefsStore::Open(path);
    store->SetInt("a", 1);
    store->SetString("b", "two");
    store->SetFloat("c", 3.5f);
    store->DeleteKey("b");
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
        store->SetInt("plain", -5);
        int n = 0;
        for (const std::string& key : keys) store->SetInt(key, n++);
        store->DeleteKey("%");  // must not act as a pattern
    }
    auto store = PrefsStore::Open(path);
    EXPECT_EQ(store->GetInt("plain"), -5);
    int n = 0;
    for (const std::string& key : keys) {
        int expected = n++;
        if (key == "%") {
            EXPECT_FALSE(store->HasKey(key));
        } else {
            EXPECT_EQ(store->GetInt(key, -1), expected) << key;
        }
    }
    EXPECT_FALSE(store->HasKey("nul"));
}

int CountRows(const std::string& path, const char* table) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt* stmt = nullptr;
    std::string sql = std::string("SELECT count(*) FROM ") + table + ";";
    int count = -1;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        count = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return count;
}

// Damage to single rows (a key or value of the wrong storage class) costs only those rows: each
// is reported, kept in prefs_damaged, and the rest of the save is read as it was.
TEST_F(PrefsStoreTest, DamagedRowsAreReportedKeptAsideAndTheRestIsUsed) {
    std::string path = PathOf("prefs.db");
    {
        auto store = PrefsStore::Open(path);
        store->SetFloat("coins", 150.0f);
        store->SetFloat("gems", 3.0f);
        store->SetInt("level", 4);
        store->SetString("skin", "red");
    }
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
    EXPECT_EQ(store->GetFloat("coins", -1.0f), -1.0f);
    EXPECT_EQ(store->GetFloat("coins", -1.0f), -1.0f);
    EXPECT_EQ(LinesOf(LogChannel::Warning),
              "Preference store " + path +
                  ": key \"coins\" is damaged: it holds an int where a float is read; the "
                  "default is used and a copy of the row is kept in the table prefs_damaged.\n");
    store->SetFloat("coins", 10.0f);
    store.reset();

    lines_.clear();
    store = PrefsStore::Open(path);
    EXPECT_EQ(LinesOf(LogChannel::Warning), "");
    EXPECT_EQ(store->GetFloat("coins"), 10.0f);
    EXPECT_EQ(CountRows(path, "prefs_damaged"), 3);
    EXPECT_EQ(CountRows(path, "prefs"), 2);
}

struct BadFile {
    const char* name;
    std::function<void(const fs::path&)> write;
};

void PrintTo(const BadFile& file, std::ostream* out) {
    *out << file.name;
}

std::vector<BadFile> BadFiles() {
    return {
        {"GarbageBytes",
         [](const fs::path& p) {
             WriteBytes(p, std::string("\x01\xff garbage, not a store", 22));
         }},
        {"TextFile", [](const fs::path& p) { WriteBytes(p, std::string(5000, 'A')); }},
        {"SqliteHeaderThenGarbage",
         [](const fs::path& p) {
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
             WriteDatabase(p,
                           "CREATE TABLE prefs (key TEXT, value); INSERT INTO prefs VALUES "
                           "('a', 1);");
         }},
        {"SameShapeWithoutStoreId",
         [](const fs::path& p) {
             WriteDatabase(p,
                           "PRAGMA user_version = 1;"
                           "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL);");
         }},
        {"StoreIdWithOtherColumns",
         [](const fs::path& p) {
             WriteDatabase(p,
                           "PRAGMA application_id = 1314345030; PRAGMA user_version = 1;"
                           "CREATE TABLE prefs (name TEXT, data BLOB);");
         }},
        {"StoreFromNewerVersion",
         [](const fs::path& p) {
             WriteDatabase(p,
                           "PRAGMA application_id = 1314345030; PRAGMA user_version = 9;"
                           "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value NOT NULL);");
         }},
        {"DamagedRealStore",
         [](const fs::path& p) {
             {
                 auto store = PrefsStore::Open(p.string());
                 store->BeginBatch();
                 for (int i = 0; i < 2000; ++i) store->SetString("k" + std::to_string(i), "value");
                 store->CommitBatch();
             }
             // Keep the 100-byte header, wreck the page tree behind it.
             std::string bytes = ReadBytes(p);
             for (std::size_t i = 100; i < bytes.size(); i += 7) bytes[i] = '\xa5';
             WriteBytes(p, bytes);
         }},
        {"BrokenFreeList",
         [](const fs::path& p) {
             PrefsStore::Open(p.string())->SetInt("a", 1);
             // Rows still read fine; only the integrity check sees the bad free-page count.
             std::string bytes = ReadBytes(p);
             bytes[39] = '\x05';
             WriteBytes(p, bytes);
         }},
    };
}

class PrefsStoreBadFileTest : public PrefsStoreTest,
                              public ::testing::WithParamInterface<BadFile> {};

TEST_P(PrefsStoreBadFileTest, IsMovedAsideWithAWarningAndAFreshStoreStarts) {
    std::string path = PathOf("prefs.db");
    GetParam().write(path);
    std::string original = ReadBytes(path);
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
    EXPECT_EQ(LinesOf(LogChannel::Error), "");
    ASSERT_TRUE(fs::exists(aside));
    EXPECT_TRUE(ReadBytes(aside) == original) << "the set-aside file was changed";

    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_FALSE(store->HasKey("k1"));
    store->SetString("a", "fresh");
    store.reset();
    lines_.clear();
    EXPECT_EQ(PrefsStore::Open(path)->GetString("a"), "fresh");
    EXPECT_EQ(LinesOf(LogChannel::Warning), "") << "the fresh store was refused in turn";
}

INSTANTIATE_TEST_SUITE_P(Files, PrefsStoreBadFileTest, ::testing::ValuesIn(BadFiles()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsStoreTest, CorruptNamesDoNotOverwriteEarlierOnes) {
    std::string path = PathOf("prefs.db");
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
    EXPECT_EQ(PrefsStore::Open(path)->GetInt("a"), 1);
    EXPECT_EQ(LinesOf(LogChannel::Warning) + LinesOf(LogChannel::Error), "");
}

TEST_F(PrefsStoreTest, EmptyFileIsTakenAsANewStore) {
    // What a crash right after creating the file leaves behind; nothing to set aside.
    std::string path = PathOf("prefs.db");
    WriteBytes(path, "");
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
    EXPECT_NE(LinesOf(LogChannel::Error).find("Preference store " + path), std::string::npos)
        << LinesOf(LogChannel::Error);
    store->SetInt("a", 3);
    EXPECT_EQ(store->GetInt("a"), 3);
    EXPECT_EQ(ReadBytes(PathOf("blocker")), "x");
}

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

TEST_F(PrefsStoreTest, DestroyingTheStoreCommitsAnOpenBatch) {
    std::string path = PathOf("prefs.db");
    {
        auto store = PrefsStore::Open(path);
        store->BeginBatch();
        store->SetString("name", "kept");
    }
    EXPECT_EQ(PrefsStore::Open(path)->GetString("name"), "kept");
}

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
    EXPECT_FALSE(fs::exists(":memory:"));

    Prefs::SetCurrent(nullptr);
    Prefs::SetInt("fallback", 1);
    EXPECT_EQ(Prefs::GetCurrent().GetInt("fallback"), 1);

    std::string path = PathOf("prefs.db");
    auto store = PrefsStore::Open(path);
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
    EXPECT_EQ(Prefs::GetInt("fallback"), 1);
    EXPECT_FALSE(Prefs::HasKey("i"));
    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("fallback"));
    EXPECT_TRUE(store->HasKey("i"));
}

}  // namespace
}  // namespace nw
