#pragma once
// Local key-value storage: one JSON file per shared object under a save directory.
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

// The steps of a save, for tests that make one of them fail.
enum class SaveStep { CreateFolder, CreateTemp, Write, Sync, Close, Rename };
// Returns true to make that step fail (as with an I/O error).
using SaveFault = std::function<bool(SaveStep)>;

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
                 std::shared_ptr<const SaveFault> fault);

    // Writes atomically (temporary file, fsync, rename). Returns false, with a line on the
    // debug output, when the write fails; the previous file is then left as it was.
    // Non-finite numbers (NaN, infinities) have no JSON form and are written as null.
    bool flush();
    // Empties the object and deletes its file.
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
    bool failed(SaveStep step) const { return fault_ && *fault_ && (*fault_)(step); }

    std::filesystem::path file_;
    DebugOutput& debug_;
    std::shared_ptr<const SaveFault> fault_;
    Value data_ = Value::object();
    bool unreadable_ = false;
    std::string unreadableReason_;
};

class Storage {
  public:
    // Removes the temporary files (<name>.json.tmp-*, over a minute old) a save killed part
    // way left behind.
    Storage(std::filesystem::path directory, DebugOutput& debug);

    // The object stored under (name, path); the same object for the same pair. Returns nullptr
    // (with a debug line) for a name or path that could leave the save directory.
    std::shared_ptr<SharedObject> getLocal(std::string_view name, std::string_view path = "/");

    const std::filesystem::path& directory() const { return directory_; }

    // What the file of `name` (in the save directory itself) holds on disk now, whatever the
    // game holds in memory: for checks of what was really saved. Nullopt, with the reason, for
    // an unsafe name, a missing or unreadable file, or anything but a stored object.
    std::optional<Value> readStored(std::string_view name, std::string* why = nullptr) const;

    // The folder the environment variable `variable` names, else $XDG_DATA_HOME/`folder`, else
    // ~/.local/share/`folder` (the application gives both names; `--save-dir` overrides this
    // through RuntimeConfig).
    static std::filesystem::path defaultDirectory(std::string_view variable,
                                                  std::string_view folder);

    // Deletes every save file (*.json, any depth) under `directory`; for test runs that must
    // start from nothing. Returns the number removed.
    static std::size_t removeSaves(const std::filesystem::path& directory, DebugOutput& debug);

    // Tests: makes the chosen steps of every later save fail.
    void setSaveFault(SaveFault fault) { *fault_ = std::move(fault); }

  private:
    std::filesystem::path directory_;
    DebugOutput& debug_;
    std::shared_ptr<SaveFault> fault_ = std::make_shared<SaveFault>();
    std::map<std::string, std::shared_ptr<SharedObject>> open_;
};

}  // namespace host
