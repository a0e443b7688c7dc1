/*
 * Turns roster rows into classes that can be found by name. registerRows expands an index sequence
 * into one add call per row, pairing RosterCustomer<Row> with the name built from that row's clip
 * name. Names and registry are static locals, built on first use and shared by later calls.
 */
#include "tacoGame/data/customers/Customers.h"

#include <string>
#include <utility>

namespace tacoGame {

namespace {

template <std::size_t... Row>
void registerRows(CustomerClassRegistry& registry, std::index_sequence<Row...>) {
    (registry.add<RosterCustomer<Row>>(std::string(customerClassNames()[Row])), ...);
}

}  // namespace

const std::array<std::string_view, rosterSize>& customerClassNames() {
    static const std::array<std::string, rosterSize> storage = [] {
        std::array<std::string, rosterSize> out;
        for (std::size_t i = 0; i < rosterSize; ++i) {
            out[i] =
                std::string(customerClassPrefix) + "Customer" + std::string(rosterRows[i].clipName);
        }
        return out;
    }();
    // These views point into the strings of storage, which must therefore be built first and live
    // as long.
    static const std::array<std::string_view, rosterSize> names = [] {
        std::array<std::string_view, rosterSize> out;
        for (std::size_t i = 0; i < rosterSize; ++i) {
            out[i] = storage[i];
        }
        return out;
    }();
    return names;
}

void registerCustomerClasses(CustomerClassRegistry& registry) {
    registerRows(registry, std::make_index_sequence<rosterSize>{});
}

const CustomerClassRegistry& customerClasses() {
    static const CustomerClassRegistry registry = [] {
        CustomerClassRegistry r;
        registerCustomerClasses(r);
        return r;
    }();
    return registry;
}

}  // namespace tacoGame
