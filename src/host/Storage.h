#pragma once
// Local key-value storage: one JSON file per shared object under a save directory.
//
// Threads: game objects stay on the game thread. A save serialises its object there and hands
// the bytes to the storage's one writer thread, which writes, syncs and renames them in the
// order they were handed over; what the writer found comes back on the game thread through
// `Storage::deliver()`, which the app loop calls after every frame.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "host/Value.h"

namespace host {

class DebugOutput;

// Limits on what a save may hold. A file beyond them is treated as unreadable, and flush refuses
// to write data beyond them, so whatever is written can be read back. The depth counts levels
// of [ and { (the top object is 1), the same for reading and writing.
inline constexpr std::size_t kMaxStoredBytes = 4 * 1024 * 1024;
inline constexpr int kMaxStoredDepth = 64;

// The steps of a save, for tests that make one of them fail (or stop, or delay it). Write is
// asked once half the bytes are written. SyncFolder comes after the rename: the new file is in
// place by then, so a fault there is not a failed save.
enum class SaveStep { CreateFolder, CreateTemp, Write, Sync, Close, Rename, SyncFolder };
// Returns true to make that step fail (as with an I/O error). Called on the writer thread.
using SaveFault = std::function<bool(SaveStep)>;

// Called on the game thread once a handed-over save is written (true) or has failed (false).
using SaveDone = std::function<void(bool written)>;

namespace detail {
class SaveWriter;
}

// Reads a stored object: the bytes of one save file. Returns nullopt (and, when `why` is given,
// the reason) for anything but a JSON object within the limits above. Never throws.
std::optional<Value> parseStoredObject(std::string_view bytes, std::string* why = nullptr);

// One stored object. `data()` is always a JSON object; the game reads and writes its keys and
// calls `flush()` to save. Nothing is written until `flush()`.
class SharedObject {
  public:
    Value& data() { return data_; }
    const Value& data() const { return data_; }

    SharedObject(std::filesystem::path file, DebugOutput& debug,
                 std::shared_ptr<detail::SaveWriter> writer);

    // Checks and serialises the data now and hands the bytes to the writer thread, which
    // writes them atomically (temporary file, fsync, rename, fsync of the folder) after every
    // save handed over before. False at once, with a line on the debug output, when the data
    // cannot be saved: nothing is handed over and `done` is never called. Otherwise `done`
    // runs on the game thread once the write has finished; a failed write also writes one
    // debug line, and the previous file is then left as it was.
    // Non-finite numbers (NaN, infinities) have no JSON form and are written as null.
    bool flushLater(SaveDone done = {});
    // flushLater and wait for the write: true once the file is on disk.
    bool flush();
    // Empties the object and deletes its file (after the writes in flight).
    void clear();

    // A file is there but could not be read this run (no permission, too many open files, a
    // folder or device in its place). It is left exactly as it is: flush and clear refuse.
    bool unreadable() const { return unreadable_; }
    // Why, in a few words a player can act on: "permission denied", "a folder is in its place".
    const std::string& unreadableReason() const { return unreadableReason_; }
    // Moves the file on disk aside (<file>.corrupt-<n>) before data the caller cannot use is
    // written over: true when there is no file left in the way.
    bool keepAside(std::string_view why);

    const std::filesystem::path& file() const { return file_; }

  private:
    void load();
    bool moveAside(const std::string& why);

    std::filesystem::path file_;
    DebugOutput& debug_;
    std::shared_ptr<detail::SaveWriter> writer_;
    Value data_ = Value::object();
    bool unreadable_ = false;
    std::string unreadableReason_;
};

class Storage {
  public:
    // Removes the temporary files (<name>.json.tmp-*, over a minute old) a save killed part
    // way left behind.
    Storage(std::filesystem::path directory, DebugOutput& debug);
    // Waits for the saves in flight (a quit loses none); their `done` calls are dropped.
    ~Storage();
    Storage(const Storage&) = delete;
    Storage& operator=(const Storage&) = delete;

    // The object stored under (name, path); the same object for the same pair. Returns nullptr
    // (with a debug line) for a name or path that could leave the save directory.
    std::shared_ptr<SharedObject> getLocal(std::string_view name, std::string_view path = "/");

    const std::filesystem::path& directory() const { return directory_; }

    // What the file of `name` (in the save directory itself) holds on disk once the saves in
    // flight are written, whatever the game holds in memory: for checks of what was really
    // saved. Nullopt, with the reason, for an unsafe name, a missing or unreadable file, or
    // anything but a stored object.
    std::optional<Value> readStored(std::string_view name, std::string* why = nullptr) const;

    // Runs, on the calling (game) thread, what the writer has finished since the last call:
    // a debug line for each failed save, then the saves' `done` calls in the order handed over.
    void deliver();
    // Waits until every save handed over is written, then delivers.
    void finishWrites();

    // The folder the environment variable `variable` names, else $XDG_DATA_HOME/`folder`, else
    // ~/.local/share/`folder` (the application gives both names; `--save-dir` overrides this
    // through RuntimeConfig).
    static std::filesystem::path defaultDirectory(std::string_view variable,
                                                  std::string_view folder);

    // Deletes every save file (*.json, any depth) under `directory`; for test runs that must
    // start from nothing. Returns the number removed.
    static std::size_t removeSaves(const std::filesystem::path& directory, DebugOutput& debug);

    // Tests: makes the chosen steps of every later save fail (after the saves in flight).
    void setSaveFault(SaveFault fault);

  private:
    std::filesystem::path directory_;
    DebugOutput& debug_;
    std::shared_ptr<detail::SaveWriter> writer_;
    std::map<std::string, std::shared_ptr<SharedObject>> open_;
};

}  // namespace host
