#pragma once
// Local key-value storage: one JSON file per shared object under a save directory.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "host/Value.h"

namespace host {

class DebugOutput;

// One stored object. `data()` is always a JSON object; the game reads and writes its keys and
// calls `flush()` to save. Nothing is written until `flush()`.
class SharedObject {
public:
    SharedObject(std::filesystem::path file, DebugOutput& debug);

    Value& data() { return data_; }
    const Value& data() const { return data_; }

    // Writes atomically (temporary file, fsync, rename). Returns false, with a line on the
    // debug output, when the write fails; the previous file is then left as it was.
    bool flush();
    // Empties the object and deletes its file.
    void clear();

    const std::filesystem::path& file() const { return file_; }

private:
    void load();

    std::filesystem::path file_;
    DebugOutput& debug_;
    Value data_ = Value::object();
};

class Storage {
public:
    Storage(std::filesystem::path directory, DebugOutput& debug);

    // The object stored under (name, path); the same object for the same pair. Returns nullptr
    // (with a debug line) for a name or path that could leave the save directory.
    std::shared_ptr<SharedObject> getLocal(std::string_view name, std::string_view path = "/");

    const std::filesystem::path& directory() const { return directory_; }

    // The save directory chosen by `--save-dir`, then TAQUERIA_SAVE_DIR, then XDG.
    static std::filesystem::path defaultDirectory();

private:
    std::filesystem::path directory_;
    DebugOutput& debug_;
    std::map<std::string, std::shared_ptr<SharedObject>> open_;
};

}  // namespace host
