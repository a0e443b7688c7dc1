#pragma once
// The 54 roster classes Customer<ArtName>, one per row of CustomerRoster.h, each found by its
// class name "tacoGame.data.customers.Customer<ArtName>".
#include <array>
#include <memory>
#include <string_view>

#include "host/ClassRegistry.h"
#include "tacoGame/data/CustomerDataFile.h"
#include "tacoGame/data/customers/CustomerRoster.h"

namespace tacoGame {

using CustomerClassRegistry = host::ClassRegistry<CustomerDataFile>;

#define TACO_DECLARE_CUSTOMER(Art, shown, closer, firstGame, color, order) \
    class Customer##Art final : public CustomerDataFile {                  \
      public:                                                              \
        Customer##Art() { Customer##Art::initCustomerData(); }             \
        void initCustomerData() override {                                 \
            setRecord(#Art, shown, closer, firstGame, color, order);       \
        }                                                                  \
    };
TACO_CUSTOMER_ROSTER(TACO_DECLARE_CUSTOMER)
#undef TACO_DECLARE_CUSTOMER

inline constexpr std::string_view customerClassPrefix = "tacoGame.data.customers.";

#define TACO_COUNT_CUSTOMER(...) +1
inline constexpr std::size_t rosterSize = 0 TACO_CUSTOMER_ROSTER(TACO_COUNT_CUSTOMER);
#undef TACO_COUNT_CUSTOMER
static_assert(rosterSize == 54);

// The roster's class names in customer-number order (row 1 first).
const std::array<std::string_view, rosterSize>& customerClassNames();

// Registers every roster class under its class name.
void registerCustomerClasses(CustomerClassRegistry& registry);

// The registry with every roster class in it, filled once.
const CustomerClassRegistry& customerClasses();

}  // namespace tacoGame
