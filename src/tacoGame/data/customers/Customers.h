#pragma once
// The 54 roster classes Customer<clipName>, one per row of CustomerRoster.h, each found by its
// class name "tacoGame.data.customers.Customer<clipName>".
#include <array>
#include <cstddef>
#include <memory>
#include <string_view>

#include "host/ClassRegistry.h"
#include "tacoGame/data/CustomerDataFile.h"
#include "tacoGame/data/customers/CustomerRoster.h"

namespace tacoGame {

using CustomerClassRegistry = host::ClassRegistry<CustomerDataFile>;

inline constexpr std::size_t rosterSize = rosterRows.size();
static_assert(rosterSize == 54);

// The class of roster row `Row` (0 is customer 1): its record is complete as soon as it exists.
template <std::size_t Row>
class RosterCustomer final : public CustomerDataFile {
  public:
    RosterCustomer() { RosterCustomer::initCustomerData(); }
    void initCustomerData() override {
        const RosterRow& row = rosterRows[Row];
        setRecord(row.clipName, row.shownName, row.closer, row.firstGame, row.color, row.order);
    }
};

inline constexpr std::string_view customerClassPrefix = "tacoGame.data.customers.";

// The roster's class names in customer-number order (row 1 first).
const std::array<std::string_view, rosterSize>& customerClassNames();

// Registers every roster class under its class name.
void registerCustomerClasses(CustomerClassRegistry& registry);

// The registry with every roster class in it, filled once.
const CustomerClassRegistry& customerClasses();

}  // namespace tacoGame
