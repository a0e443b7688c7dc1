#pragma once
// Start parameters: the key/value pairs given on the command line (`--param key=value`,
// `--tracelevel X`, `--traceall`).
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace host {

class StartParams {
  public:
    void set(std::string key, std::string value) { values_[std::move(key)] = std::move(value); }
    bool has(std::string_view key) const { return values_.find(std::string(key)) != values_.end(); }
    std::optional<std::string> get(std::string_view key) const {
        auto it = values_.find(std::string(key));
        if (it == values_.end()) {
            return std::nullopt;
        }
        return it->second;
    }
    const std::map<std::string, std::string>& all() const { return values_; }

  private:
    std::map<std::string, std::string> values_;
};

}  // namespace host
