/*
 * Keeps a map from text names to factory functions and builds an object of the shared base type
 * when asked for one by name. Both forms of add end in the same map, so a name must be added
 * before create can find it; the caller owns the object that create returns.
 */
#pragma once
// Code classes created by name ("Topping_cheese", "CustomerQuib", a menu content class path).
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace host {

class MissingClass : public std::runtime_error {
  public:
    explicit MissingClass(const std::string& name) : std::runtime_error("no class named " + name) {}
};

template <class Base, class... Args>
class ClassRegistry {
  public:
    using Factory = std::function<std::unique_ptr<Base>(Args...)>;

    void add(std::string name, Factory factory) {
        // Adding a name again replaces its earlier factory without an error.
        factories_[std::move(name)] = std::move(factory);
    }

    template <class Derived>
    void add(std::string name) {
        add(std::move(name),
            [](Args... args) { return std::make_unique<Derived>(std::forward<Args>(args)...); });
    }

    bool has(std::string_view name) const { return factories_.count(std::string(name)) > 0; }

    // Throws MissingClass for an unknown name.
    std::unique_ptr<Base> create(std::string_view name, Args... args) const {
        auto it = factories_.find(std::string(name));
        if (it == factories_.end()) {
            throw MissingClass(std::string(name));
        }
        return it->second(std::forward<Args>(args)...);
    }

    std::vector<std::string> names() const {
        std::vector<std::string> out;
        // The map is ordered, so the names come out sorted, not in the order they were added.
        for (const auto& [name, factory] : factories_) {
            out.push_back(name);
        }
        return out;
    }

  private:
    std::map<std::string, Factory, std::less<>> factories_;
};

}  // namespace host
