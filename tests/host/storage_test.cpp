/*
 * Checks that saved data survives a restart, a bad file, a failed write and a killed process.
 * Storage::getLocal gives an object whose data() lives in memory until flush writes it at once or
 * flushLater hands it to a writer thread, whose results come back through deliver(). Tests reopen
 * the same folder with a second Storage to see what reached the disk, since the first could answer
 * from memory. A hook set with setSaveFault is asked at the steps of a save and can fail, delay or
 * kill it. Debug output lands in a vector, so reports can be counted.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "host/DebugOutput.h"
#include "host/Storage.h"

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Creates the parent folders too, so a test can remove dir altogether and still plant a file in
// it. An existing file is replaced.
void writeFile(const fs::path& p, std::string_view bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class StorageTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Process id and test name together keep tests that run side by side in different
        // processes out of each other's folder.
        dir = fs::temp_directory_path() /
              ("taqueria-storage-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        // The error_code forms do not throw for file errors, and the owner's rights come back
        // first so that remove_all can enter the folder.
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, ec);
        fs::remove_all(dir, ec);
    }
    // A fresh Storage over the same directory: what the next run of the game sees.
    host::Storage reopen() { return host::Storage(dir, debug); }

    fs::path dir;
    // Must stay above debug, which is built from it: members are initialised in the order they are
    // declared.
    std::vector<std::string> lines;
    host::DebugOutput debug = host::DebugOutput::capturing(lines);
};

TEST_F(StorageTest, RoundTripKeepsEveryKindOfValue) {
    // The value under "big" is 2^53 + 1, which a double cannot hold: the literal is already
    // 9007199254740992 here, and that is what has to come back.
    host::Value record = {
        {"int", 42},
        {"negative", -7},
        {"fraction", 0.1},
        {"big", 9007199254740993.0},
        {"yes", true},
        {"no", false},
        {"text", "Jalapeño Master"},
        {"empty", ""},
        {"nothing", nullptr},
        {"holes", {1, nullptr, nullptr, "x"}},
        {"nested", {{"a", {{"b", {true, 2.5}}}}}},
    };
    {
        // The block ends this storage before reopen(), so the second one has to get the values
        // from the file.
        host::Storage storage(dir, debug);
        auto so = storage.getLocal("slot_1", "/");
        ASSERT_NE(so, nullptr);
        so->data() = record;
        ASSERT_TRUE(so->flush());
        EXPECT_EQ(so->file(), dir / "slot_1.json");
    }
    auto storage = reopen();
    auto so = storage.getLocal("slot_1");
    ASSERT_NE(so, nullptr);
    EXPECT_EQ(so->data(), record);
    EXPECT_DOUBLE_EQ(so->data()["fraction"].get<double>(), 0.1);
    EXPECT_TRUE(lines.empty());
}

TEST_F(StorageTest, NothingIsWrittenBeforeFlushAndClearDeletesTheFile) {
    host::Storage storage(dir, debug);
    auto so = storage.getLocal("a", "/");
    so->data()["k"] = 1;
    EXPECT_FALSE(fs::exists(so->file()));
    ASSERT_TRUE(so->flush());
    EXPECT_TRUE(fs::exists(so->file()));
    // Empties the object in memory as well as deleting the file; data() is then an empty object,
    // not null.
    so->clear();
    EXPECT_EQ(so->data(), host::Value::object());
    EXPECT_FALSE(fs::exists(so->file()));
    EXPECT_EQ(reopen().getLocal("a")->data(), host::Value::object());
}

// JSON has no NaN or infinity and its text must be valid UTF-8, so flush writes null for the first
// two and U+FFFD, the bytes EF BF BD, for the stray 0xFF, instead of refusing the save.
TEST_F(StorageTest, NonFiniteNumbersAreSavedAsNull) {
    {
        host::Storage storage(dir, debug);
        auto so = storage.getLocal("n");
        so->data()["nan"] = std::numeric_limits<double>::quiet_NaN();
        so->data()["inf"] = std::numeric_limits<double>::infinity();
        // The literal is split because a hex escape takes in every hex digit that follows: with
        // the b joined on, \xffb would be read as one number.
        so->data()["bad utf8"] = std::string(
            "a\xff"
            "b");
        ASSERT_TRUE(so->flush());
    }
    auto so = reopen().getLocal("n");
    EXPECT_TRUE(so->data()["nan"].is_null());
    EXPECT_TRUE(so->data()["inf"].is_null());
    EXPECT_EQ(so->data()["bad utf8"],
              "a\xEF\xBF\xBD"
              "b");
}

TEST_F(StorageTest, SameObjectForSameNameAndPath) {
    host::Storage storage(dir, debug);
    // Shared pointers are compared, so equal means the very same object: callers that open one
    // save in two places see each other's changes. An empty path, the default and a trailing slash
    // do not make a new one.
    auto a = storage.getLocal("x", "/");
    EXPECT_EQ(a, storage.getLocal("x", ""));
    EXPECT_EQ(a, storage.getLocal("x"));
    auto sub = storage.getLocal("x", "/games/one");
    EXPECT_EQ(sub, storage.getLocal("x", "/games/one/"));
    EXPECT_NE(a, sub);
    EXPECT_NE(a, storage.getLocal("y", "/"));
    sub->data()["v"] = 1;
    ASSERT_TRUE(sub->flush());
    EXPECT_EQ(sub->file(), dir / "games" / "one" / "x.json");
}

TEST_F(StorageTest, HostileNamesAndPathsAreRefused) {
    struct Case {
        std::string name;
        std::string path;
    };
    // Bad names come first, with a good path, then bad paths with a good name, so each case has
    // one reason to be refused. The strings with \0 give their length, without which they would
    // end at the NUL and be plain valid ones.
    const std::vector<Case> cases = {
        {"..", "/"},
        {".", "/"},
        {"", "/"},
        {"../escape", "/"},
        {"a/b", "/"},
        {"a\\b", "/"},
        {std::string("a\0b", 3), "/"},
        {"tab\there", "/"},
        {"new\nline", "/"},
        {std::string(101, 'n'), "/"},
        {"bad\xff", "/"},
        {"ok", "/.."},
        {"ok", "/../.."},
        {"ok", "/a/../../b"},
        {"ok", "/a//b"},
        {"ok", "/./a"},
        {"ok", std::string("/a\0b", 4)},
        {"ok", std::string("/").append(401, 'p')},
    };
    host::Storage storage(dir, debug);
    for (const auto& c : cases) {
        lines.clear();
        EXPECT_EQ(storage.getLocal(c.name, c.path), nullptr) << c.name << " | " << c.path;
        EXPECT_EQ(lines.size(), 1u) << c.name << " | " << c.path;
    }
    // Nothing was created anywhere, inside or next to the directory.
    EXPECT_TRUE(fs::is_empty(dir));
    // A leading "/" is the save directory's root, never the filesystem's.
    auto rooted = storage.getLocal("ok", "/etc");
    ASSERT_NE(rooted, nullptr);
    EXPECT_EQ(rooted->file(), dir / "etc" / "ok.json");
    EXPECT_NE(storage.getLocal("Jalapeño ok.v2", "/"), nullptr);
}

// A file that could be read but not used is renamed with its bytes intact, so nothing is lost when
// a later flush writes slot.json anew. Files that cannot be opened at all are treated differently:
// they stay where they are.
TEST_F(StorageTest, UnreadableFilesAreKeptAsideAndTheObjectOpensEmpty) {
    struct Case {
        const char* label;
        std::string bytes;
    };
    // The oversize case wraps kMaxStoredBytes letters in 8 more bytes of JSON, so it is 8 over the
    // limit. The one deep in an object has 1 + 70 = 71 levels, whereas the 100000 brackets would
    // cost a recursive parser a call for each. 1e999 is well-formed JSON but beyond the range of a
    // double.
    const std::vector<Case> cases = {
        {"truncated", R"({"a": [1, 2)"},
        {"not an object", "[1,2,3]"},
        {"bare number", "12"},
        {"empty", ""},
        {"nan token", R"({"a": NaN})"},
        {"overflowing number", R"({"a": 1e999})"},
        {"deep nesting", std::string(100000, '[') + std::string(100000, ']')},
        {"deep in an object", "{\"a\":" + std::string(70, '[') + std::string(70, ']') + "}"},
        {"oversize", "{\"a\":\"" + std::string(host::kMaxStoredBytes, 'x') + "\"}"},
        {"bad utf8", "{\"a\":\"\xff\"}"},
        {"trailing garbage", R"({"a":1} x)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        fs::remove_all(dir);
        writeFile(dir / "slot.json", c.bytes);
        lines.clear();
        auto storage = reopen();
        auto so = storage.getLocal("slot");
        ASSERT_NE(so, nullptr);
        EXPECT_EQ(so->data(), host::Value::object());
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("slot.json"), std::string::npos) << lines[0];
        EXPECT_FALSE(fs::exists(dir / "slot.json"));
        EXPECT_EQ(readFile(dir / "slot.json.corrupt-1"), c.bytes);
    }
}

TEST_F(StorageTest, EarlierCorruptCopiesAreNotOverwritten) {
    writeFile(dir / "slot.json", "first bad");
    reopen().getLocal("slot");
    writeFile(dir / "slot.json", "second bad");
    {
        auto storage = reopen();
        auto so = storage.getLocal("slot");
        so->data()["fresh"] = true;
        ASSERT_TRUE(so->flush());
    }
    EXPECT_EQ(readFile(dir / "slot.json.corrupt-1"), "first bad");
    EXPECT_EQ(readFile(dir / "slot.json.corrupt-2"), "second bad");
    EXPECT_EQ(reopen().getLocal("slot")->data()["fresh"], true);
}

// Runs `fn` with writes limited to `bytes` per file, as on a nearly full disk (works as root,
// unlike a read-only directory).
template <class Fn>
void withFileSizeLimit(rlim_t bytes, Fn fn) {
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // A write past the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored the write fails with EFBIG instead, and the code under test sees an ordinary error.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = old;
    // Only the soft limit is lowered; the hard one stays, so an ordinary user may raise it back
    // afterwards.
    limited.rlim_cur = bytes;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    fn();
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
}

TEST_F(StorageTest, FailedFlushReportsAndKeepsThePreviousSave) {
    host::Storage storage(dir, debug);
    auto so = storage.getLocal("slot");
    so->data()["coins"] = 10;
    ASSERT_TRUE(so->flush());
    const std::string before = readFile(so->file());

    so->data()["coins"] = 99;
    so->data()["story"] = std::string(4096, 's');
    lines.clear();
    withFileSizeLimit(1024, [&] { EXPECT_FALSE(so->flush()); });
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("cannot save"), std::string::npos) << lines[0];

    EXPECT_EQ(readFile(so->file()), before);
    std::vector<fs::path> entries(fs::directory_iterator(dir), fs::directory_iterator{});
    EXPECT_EQ(entries.size(), 1u) << "no temporary file left behind";
    EXPECT_EQ(reopen().getLocal("slot")->data()["coins"], 10);
    // The same object saves again once there is room.
    EXPECT_TRUE(so->flush());
    EXPECT_EQ(reopen().getLocal("slot")->data()["coins"], 99);
}

// A save that fails at any one step leaves the previous file exactly as it was, says so once
// on the debug output, and leaves no temporary file; the next save works again.
TEST_F(StorageTest, AFaultAtEachStepOfASaveKeepsTheOldFile) {
    using host::SaveStep;
    // SyncFolder is not in the list because by then the new file has already taken the old one's
    // place, so the old one could not be kept.
    for (const SaveStep failing : {SaveStep::CreateFolder, SaveStep::CreateTemp, SaveStep::Write,
                                   SaveStep::Sync, SaveStep::Close, SaveStep::Rename}) {
        SCOPED_TRACE(static_cast<int>(failing));
        fs::remove_all(dir);
        host::Storage storage(dir, debug);
        auto so = storage.getLocal("slot");
        so->data()["coins"] = 10;
        ASSERT_TRUE(so->flush());
        const std::string before = readFile(so->file());

        // Set after the good save, so that only the second one fails. Returning true fails the
        // step, even CreateFolder when the folder is already there.
        storage.setSaveFault([failing](SaveStep s) { return s == failing; });
        so->data()["coins"] = 99;
        lines.clear();
        EXPECT_FALSE(so->flush());
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("cannot save"), std::string::npos) << lines[0];
        EXPECT_EQ(readFile(so->file()), before);
        std::vector<fs::path> entries(fs::directory_iterator(dir), fs::directory_iterator{});
        EXPECT_EQ(entries.size(), 1u) << "no temporary file left behind";

        storage.setSaveFault({});
        EXPECT_TRUE(so->flush());
        EXPECT_EQ(reopen().getLocal("slot")->data()["coins"], 99);
    }
}

// Saves handed to the writer: the frame has its answer at once and the disk later. They land
// in the order handed over, a failed one keeps the last good file, and whatever reads the disk
// waits for the writes in flight.
TEST_F(StorageTest, SavesHandedToTheWriterLandInOrderAndAreWaitedFor) {
    using host::SaveStep;
    host::Storage storage(dir, debug);
    std::atomic<bool> release = false;
    int renames = 0;  // counted on the writer thread only
    // Runs on the writer thread. It holds the first save in its sync until released, and fails the
    // second rename: a1 renames first, a2 second and b third, so a2 alone fails. The && stops at a
    // false left side, so renames goes up at Rename steps alone.
    storage.setSaveFault([&](SaveStep s) {
        while (s == SaveStep::Sync && !release) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return s == SaveStep::Rename && ++renames == 2;
    });
    auto a = storage.getLocal("a");
    auto b = storage.getLocal("b", "/more");
    std::vector<std::string> done;
    auto note = [&done](std::string what) {
        return [&done, what](bool ok) { done.push_back(what + (ok ? " written" : " failed")); };
    };
    a->data()["coins"] = 1;
    ASSERT_TRUE(a->flushLater(note("a1")));
    // Changed right after the save was handed over: a1 must still write 1, the value at the time
    // of the call.
    a->data()["coins"] = 2;
    ASSERT_TRUE(a->flushLater(note("a2")));
    b->data()["coins"] = 3;
    ASSERT_TRUE(b->flushLater(note("b")));
    storage.deliver();
    EXPECT_TRUE(done.empty()) << "the writer is still in its first sync";
    EXPECT_FALSE(fs::exists(dir / "a.json"));

    // Has to come before readStored, which waits for the writer; the writer would otherwise never
    // leave its first sync and the test would hang.
    release = true;
    std::string why;
    const auto onDisk = storage.readStored("a", &why);
    ASSERT_TRUE(onDisk) << why;
    EXPECT_EQ((*onDisk)["coins"], 1) << "the second save of a failed: the first is kept";
    EXPECT_TRUE(done.empty()) << "done runs only where the game thread delivers";
    // Emptied between the writes and deliver(), so the one line found afterwards shows that the
    // failure is reported by deliver() and not from the writer thread.
    lines.clear();
    storage.deliver();
    EXPECT_EQ(done, (std::vector<std::string>{"a1 written", "a2 failed", "b written"}));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("cannot save " + (dir / "a.json").string()), std::string::npos)
        << lines[0];
    EXPECT_EQ(reopen().getLocal("b", "/more")->data()["coins"], 3);

    // Clearing waits too: a save in flight does not bring the file back afterwards.
    a->data()["coins"] = 4;
    ASSERT_TRUE(a->flushLater());
    a->clear();
    EXPECT_FALSE(storage.readStored("a", &why));
    EXPECT_EQ(why, "no such file");
}

// Quitting with a save in flight loses nothing: the storage waits for it, and its `done`, with
// nothing left to tell, is dropped.
TEST_F(StorageTest, AStorageGoingAwayWaitsForTheSaveInFlight) {
    bool told = false;
    {
        host::Storage storage(dir, debug);
        // Slows the sync down so that the block ends while the save is still being written, which
        // leaves the waiting to the destructor of storage.
        storage.setSaveFault([](host::SaveStep s) {
            if (s == host::SaveStep::Sync) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            return false;
        });
        auto so = storage.getLocal("slot");
        so->data()["coins"] = 7;
        ASSERT_TRUE(so->flushLater([&told](bool) { told = true; }));
    }
    EXPECT_FALSE(told);
    EXPECT_EQ(reopen().getLocal("slot")->data()["coins"], 7);
}

// A save killed at any step (the process ends there, as on a crash or a power cut) leaves for
// the next run the old file whole, or the whole new one once it has been renamed into place,
// and the next save works.
TEST_F(StorageTest, ASaveKilledAtAnyStepLeavesTheOldFileOrTheWholeNewOne) {
    using host::SaveStep;
    struct Case {
        SaveStep killedAt;
        bool newFile;
    };
    // The hook is asked before its step is carried out: at Rename the old file is still in place,
    // at SyncFolder the rename is done and the new one has to be found.
    const std::vector<Case> cases = {
        {SaveStep::CreateFolder, false}, {SaveStep::CreateTemp, false}, {SaveStep::Write, false},
        {SaveStep::Sync, false},         {SaveStep::Close, false},      {SaveStep::Rename, false},
        {SaveStep::SyncFolder, true},
    };
    // Different lengths and letters, so a file cut short or mixed from both matches neither.
    const host::Value before = {{"coins", 10}, {"name", std::string(5000, 'a')}};
    const host::Value after = {{"coins", 99}, {"name", std::string(9000, 'b')}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.killedAt));
        fs::remove_all(dir);
        {
            host::Storage storage(dir, debug);
            auto so = storage.getLocal("slot", "/career");
            so->data() = before;
            ASSERT_TRUE(so->flush());
        }
        // EXPECT_EXIT runs the block in a child process, so ending it leaves the test itself
        // alive. Code 3 also proves that the step was reached: if it were not, finishWrites would
        // return and the child would exit with 0.
        EXPECT_EXIT(
            {
                host::Storage storage(dir, debug);
                storage.setSaveFault([&c](SaveStep s) {
                    if (s == c.killedAt) {
                        // _Exit runs no destructors and flushes no stream buffers, so nothing gets
                        // a chance to finish the save.
                        std::_Exit(3);
                    }
                    return false;
                });
                auto so = storage.getLocal("slot", "/career");
                so->data() = after;
                so->flushLater();
                storage.finishWrites();
                std::_Exit(0);
            },
            ::testing::ExitedWithCode(3), "");
        host::Storage next(dir, debug);
        auto so = next.getLocal("slot", "/career");
        EXPECT_EQ(so->data(), c.newFile ? after : before);
        so->data()["coins"] = 5;
        EXPECT_TRUE(so->flush());
        EXPECT_EQ(reopen().getLocal("slot", "/career")->data()["coins"], 5);
    }
}

// Runs `fn` while no file descriptor can be opened, as when the process has too many open.
template <class Fn>
void withNoFreeFileDescriptors(Fn fn) {
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &old), 0);
    // dup gives the lowest free number. With 0 to 4 open it is 5, and a limit of 5 allows just 0
    // to 4, all taken, so each later open fails while the open ones go on working.
    const int lowest = ::dup(0);
    ASSERT_GE(lowest, 0);
    ::close(lowest);
    rlimit limited = old;
    limited.rlim_cur = static_cast<rlim_t>(lowest);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &limited), 0);
    fn();
    ::setrlimit(RLIMIT_NOFILE, &old);
}

TEST_F(StorageTest, AFileThatCannotBeOpenedIsNeitherMovedNorOverwritten) {
    const std::string good = R"({"rank":3})";
    struct Case {
        const char* label;
        std::function<void()> make;  // puts the thing at dir/slot.json
        std::function<void(const std::function<void()>&)> around;  // how the run sees it
    };
    auto plain = [](const std::function<void()>& fn) { fn(); };
    // In each case the path exists but its contents cannot be judged, so moving or replacing it
    // could destroy a good save. Opening a fifo to read normally waits for a writer, so a plain
    // open would hang here; the link leads to a valid save and is still not followed.
    const Case cases[] = {
        {"too many open files", [&] { writeFile(dir / "slot.json", good); },
         [](const std::function<void()>& fn) { withNoFreeFileDescriptors(fn); }},
        {"a folder", [&] { fs::create_directories(dir / "slot.json" / "inside"); }, plain},
        {"a fifo", [&] { ASSERT_EQ(::mkfifo((dir / "slot.json").c_str(), 0600), 0); }, plain},
        {"a symbolic link",
         [&] {
             writeFile(dir / "elsewhere.json", good);
             fs::create_symlink(dir / "elsewhere.json", dir / "slot.json");
         },
         plain},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        fs::remove_all(dir);
        fs::create_directories(dir);
        c.make();
        // symlink_status looks at the link itself, not its target, so a link replaced by a plain
        // file would show up in the comparison below.
        const auto type = fs::symlink_status(dir / "slot.json").type();
        lines.clear();
        {
            host::Storage storage(dir, debug);
            // The same calls once with descriptors to spare: UBSan checks a type the first time
            // through a pipe, which it could not open below.
            storage.getLocal("warm");
            std::shared_ptr<host::SharedObject> so;
            c.around([&] { so = storage.getLocal("slot"); });
            ASSERT_NE(so, nullptr);
            EXPECT_TRUE(so->unreadable());
            EXPECT_EQ(so->data(), host::Value::object());
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NE(lines[0].find("left as it is"), std::string::npos) << lines[0];
            // Asked again in the same run: the same unreadable object, not a retry.
            EXPECT_EQ(storage.getLocal("slot"), so);
            so->data()["rank"] = 1;
            EXPECT_FALSE(so->flush());
            // Must not delete the entry either: the type check after this block finds it still
            // there.
            so->clear();
            EXPECT_FALSE(so->keepAside("test"));
        }
        EXPECT_EQ(fs::symlink_status(dir / "slot.json").type(), type);
        EXPECT_FALSE(fs::exists(dir / "slot.json.corrupt-1"));
    }
    // The good save, once it can be opened, reads as it was.
    fs::remove_all(dir);
    fs::create_directories(dir);
    writeFile(dir / "slot.json", good);
    {
        auto storage = reopen();
        storage.getLocal("warm");
        withNoFreeFileDescriptors([&] { storage.getLocal("slot"); });
    }
    EXPECT_EQ(readFile(dir / "slot.json"), good);
    EXPECT_EQ(reopen().getLocal("slot")->data()["rank"], 3);
}

TEST_F(StorageTest, ReadingAndWritingShareOneDepthLimit) {
    auto nestedTo = [](int depth) {  // an object holding arrays: `depth` levels in all
        host::Value v = 1;
        // The loop adds depth - 1 arrays and the object is the last level: a depth of 3 gives
        // {"deep":[[1]]}.
        for (int i = 1; i < depth; ++i) {
            v = host::Value::array({v});
        }
        return host::Value{{"deep", v}};
    };
    const host::Value atLimit = nestedTo(host::kMaxStoredDepth);
    ASSERT_TRUE(host::parseStoredObject(atLimit.dump()));
    EXPECT_FALSE(host::parseStoredObject(nestedTo(host::kMaxStoredDepth + 1).dump()));
    writeFile(dir / "slot.json", atLimit.dump());
    {
        auto storage = reopen();
        auto so = storage.getLocal("slot");
        ASSERT_EQ(so->data(), atLimit);
        so->data()["more"] = 1;
        EXPECT_TRUE(so->flush()) << "what was read can be written again";
        // One level too many. The refused flush leaves the earlier file, with "more" in it, as the
        // reopened storage shows.
        so->data() = nestedTo(host::kMaxStoredDepth + 1);
        EXPECT_FALSE(so->flush());
    }
    EXPECT_EQ(reopen().getLocal("slot")->data()["more"], 1);
}

TEST_F(StorageTest, StaleTemporaryFilesGoAtStartUpAndNamesNeverCollide) {
    writeFile(dir / "slot.json", R"({"a":1})");
    writeFile(dir / "slot.json.tmp-123-0", "left by a killed save");
    writeFile(dir / "sub" / "other.json.tmp-Ab12Cd", "left too");
    writeFile(dir / "notes.tmp-1", "not a save's");
    writeFile(dir / "fresh.json.tmp-Zz9Yy8", "another game's save, being written now");
    // Age decides: a temporary file written just now may belong to another running game, while one
    // from an hour ago is taken as left behind. The constructor does the removal, for names with
    // .json.tmp- in them and in subfolders too.
    const auto anHourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const auto& old : {dir / "slot.json.tmp-123-0", dir / "sub" / "other.json.tmp-Ab12Cd",
                            dir / "notes.tmp-1"}) {
        fs::last_write_time(old, anHourAgo);
    }
    lines.clear();
    host::Storage storage(dir, debug);
    EXPECT_FALSE(fs::exists(dir / "slot.json.tmp-123-0"));
    EXPECT_FALSE(fs::exists(dir / "sub" / "other.json.tmp-Ab12Cd"));
    EXPECT_TRUE(fs::exists(dir / "notes.tmp-1"));
    EXPECT_TRUE(fs::exists(dir / "fresh.json.tmp-Zz9Yy8"));
    EXPECT_TRUE(fs::exists(dir / "slot.json"));
    ASSERT_EQ(lines.size(), 1u);
    // Leftovers under any name a save once used, this process's id included, are in no
    // save's way.
    for (int n = 0; n < 4; ++n) {
        writeFile(dir / ("slot.json.tmp-" + std::to_string(::getpid()) + "-" + std::to_string(n)),
                  "x");
    }
    auto so = storage.getLocal("slot");
    so->data()["a"] = 2;
    EXPECT_TRUE(so->flush());
    EXPECT_TRUE(so->flush());
    EXPECT_EQ(reopen().getLocal("slot")->data()["a"], 2);
}

TEST_F(StorageTest, KeepAsideMovesTheFileBeforeItIsWrittenOver) {
    writeFile(dir / "slot.json", R"({"rank":"7","coins":5})");
    auto storage = reopen();
    auto so = storage.getLocal("slot");
    // The text is valid JSON, but rank is a string; whether that is usable is for the caller to
    // judge, so the caller asks for the move.
    EXPECT_TRUE(so->keepAside("the caller cannot use it"));
    EXPECT_FALSE(fs::exists(dir / "slot.json"));
    EXPECT_EQ(readFile(dir / "slot.json.corrupt-1"), R"({"rank":"7","coins":5})");
    so->data() = {{"rank", 1}};
    EXPECT_TRUE(so->flush());
    EXPECT_TRUE(so->keepAside("again"));
    EXPECT_EQ(readFile(dir / "slot.json.corrupt-2"), R"({"rank":1})");
    // With no file there is nothing to lose, and that counts as success.
    EXPECT_TRUE(reopen().getLocal("absent")->keepAside("nothing there"));
}

TEST_F(StorageTest, FlushIntoABlockedFolderFails) {
    writeFile(dir / "games", "a file where the folder should be");
    host::Storage storage(dir, debug);
    // Opening succeeds although a plain file stands where the folder belongs; the trouble is
    // reported at flush.
    auto so = storage.getLocal("slot", "/games");
    ASSERT_NE(so, nullptr);
    so->data()["x"] = 1;
    EXPECT_FALSE(so->flush());
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_EQ(readFile(dir / "games"), "a file where the folder should be");
}

TEST_F(StorageTest, FlushRefusesWhatCouldNotBeReadBack) {
    host::Storage storage(dir, debug);
    auto so = storage.getLocal("slot");
    so->data()["keep"] = 1;
    ASSERT_TRUE(so->flush());

    host::Value deep = 1;
    for (int i = 0; i < host::kMaxStoredDepth + 5; ++i) {
        deep = host::Value::array({deep});
    }
    so->data()["deep"] = deep;
    EXPECT_FALSE(so->flush());
    // Taken out again, so that the next flush has the size alone as its reason to fail.
    so->data().erase("deep");
    so->data()["huge"] = std::string(host::kMaxStoredBytes + 1, 'x');
    EXPECT_FALSE(so->flush());
    so->data() = 5;
    EXPECT_FALSE(so->flush());
    EXPECT_EQ(lines.size(), 3u);
    EXPECT_EQ(reopen().getLocal("slot")->data(), (host::Value{{"keep", 1}}));
}

TEST_F(StorageTest, RemoveSavesDeletesOnlySaveFiles) {
    writeFile(dir / "a.json", "{}");
    writeFile(dir / "sub" / "b.json", "{}");
    writeFile(dir / "notes.txt", "keep");
    // The result counts the files removed, those in subfolders included; a folder that does not
    // exist gives 0 rather than an error.
    EXPECT_EQ(host::Storage::removeSaves(dir, debug), 2u);
    EXPECT_FALSE(fs::exists(dir / "a.json"));
    EXPECT_FALSE(fs::exists(dir / "sub" / "b.json"));
    EXPECT_TRUE(fs::exists(dir / "notes.txt"));
    EXPECT_EQ(host::Storage::removeSaves(dir / "absent", debug), 0u);
}

TEST(StorageDirectory, EnvironmentChoosesTheDirectory) {
    struct Saved {
        const char* key;
        std::optional<std::string> value;
    };
    // The environment belongs to the whole process, so the old values are put back at the end. An
    // empty optional means the variable was not set, which differs from being set to nothing.
    std::vector<Saved> saved;
    for (const char* key : {"TAQUERIA_SAVE_DIR", "XDG_DATA_HOME", "HOME"}) {
        // Copied into a string at once, because a later setenv may overwrite the memory getenv
        // points to.
        const char* v = std::getenv(key);
        saved.push_back({key, v ? std::optional<std::string>(v) : std::nullopt});
    }
    ::setenv("TAQUERIA_SAVE_DIR", "/tmp/saves-here", 1);
    ::setenv("XDG_DATA_HOME", "/xdg", 1);
    ::setenv("HOME", "/home/cook", 1);
    // The variable named by the first argument is taken as it is, without the application name
    // added.
    EXPECT_EQ(host::Storage::defaultDirectory("TAQUERIA_SAVE_DIR", "taqueria"),
              fs::path("/tmp/saves-here"));
    ::unsetenv("TAQUERIA_SAVE_DIR");
    EXPECT_EQ(host::Storage::defaultDirectory("TAQUERIA_SAVE_DIR", "taqueria"),
              fs::path("/xdg/taqueria"));
    ::setenv("XDG_DATA_HOME", "relative", 1);
    // A relative XDG_DATA_HOME counts as unset, as the XDG base directory rules have it, so HOME
    // decides.
    EXPECT_EQ(host::Storage::defaultDirectory("TAQUERIA_SAVE_DIR", "taqueria"),
              fs::path("/home/cook/.local/share/taqueria"));
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(host::Storage::defaultDirectory("TAQUERIA_SAVE_DIR", "taqueria"),
              fs::path("/home/cook/.local/share/taqueria"));
    for (const auto& s : saved) {
        if (s.value) {
            ::setenv(s.key, s.value->c_str(), 1);
        } else {
            ::unsetenv(s.key);
        }
    }
}

TEST(ParseStoredObject, AcceptsObjectsAndExplainsRefusals) {
    auto ok = host::parseStoredObject(R"({"a":[1,null,"x"],"b":{"c":false}})");
    ASSERT_TRUE(ok.has_value());
    EXPECT_TRUE((*ok)["a"][1].is_null());
    std::string why;
    EXPECT_FALSE(host::parseStoredObject("[]", &why).has_value());
    EXPECT_NE(why.find("array"), std::string::npos) << why;
    // 65 opening braces are not valid JSON in any case, yet the reason given is the depth, so
    // nesting has to be judged before syntax. The last text follows its 500 brackets with an
    // escaped quote, so the check must also see that this quote does not close the string.
    EXPECT_FALSE(host::parseStoredObject(std::string(65, '{'), &why).has_value());
    EXPECT_NE(why.find("deeper"), std::string::npos) << why;
    // Brackets inside strings are not nesting.
    EXPECT_TRUE(host::parseStoredObject("{\"a\":\"" + std::string(500, '[') + "\\\"\"}"));
}

}  // namespace
