#pragma once
// Local key-value storage: one JSON file per shared object under a save directory.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "host/Value.h"

namespace host {

class DebugOutput;

// Limits on what a save may hold. A file beyond them is treated as unreadable, and flush refuses
// to write data beyond them, so whatever is written can be read back.
inline constexpr std::size_t kMaxStoredBytes = 4 * 1024 * 1024;
inline constexpr int kMaxStoredDepth = 64;

// Reads a stored object: the bytes of one save file. Returns nullopt (and, when `why` is given,
// the reason) for anything but a JSON object within the limits above. Never throws.
std::optional<Value> parseStoredObject(std::string_view bytes, std::string* why = nullptr);

// One stored object. `data()` is always a JSON object; the game reads and writes its keys and
// calls `flush()` to save. Nothing is written until `flush()`.
class SharedObject {
  public:
    SharedObject(std::filesystem::path file, DebugOutput& debug);

    Value& data() { return data_; }
    const Value& data() const { return data_; }

    // Writes atomically (temporary file, fsync, rename). Returns false, with a line on the
    // debug output, when the write fails; the previous file is then left as it was.
    // Non-finite numbers (NaN, infinities) have no JSON form and are written as null.
    bool flush();
    // Empties the object and deletes its file.
    void clear();

    const std::filesystem::path& file() const { return file_; }

  private:
    void load();

    std::filesystem::path file_;
    DebugOutput& debug_;
    Value data_ = Value::object();
    // An unreadable file that could not be moved aside: flush must not replace it.
    bool unreadableInPlace_ = false;
};

class Storage {
  public:
    Storage(std::filesystem::path directory, DebugOutput& debug);

    // The object stored under (name, path); the same object for the same pair. Returns nullptr
    // (with a debug line) for a name or path that could leave the save directory.
    std::shared_ptr<SharedObject> getLocal(std::string_view name, std::string_view path = "/");

    const std::filesystem::path& directory() const { return directory_; }

    // The folder the environment variable `variable` names, else $XDG_DATA_HOME/`folder`, else
    // ~/.local/share/`folder` (the application gives both names; `--save-dir` overrides this
    // through RuntimeConfig).
    static std::filesystem::path defaultDirectory(std::string_view variable,
                                                  std::string_view folder);

    // Deletes every save file (*.json, any depth) under `directory`; for test runs that must
    // start from nothing. Returns the number removed.
    static std::size_t removeSaves(const std::filesystem::path& directory, DebugOutput& debug);

  private:
    std::filesystem::path directory_;
    DebugOutput& debug_;
    std::map<std::string, std::shared_ptr<SharedObject>> open_;
};

}  // namespace host
