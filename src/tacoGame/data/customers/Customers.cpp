#include "tacoGame/data/customers/Customers.h"

#include <string>

namespace tacoGame {

const std::array<std::string_view, rosterSize>& customerClassNames() {
#define TACO_CUSTOMER_NAME(Art, ...) "tacoGame.data.customers.Customer" #Art,
    static constexpr std::array<std::string_view, rosterSize> names = {
        TACO_CUSTOMER_ROSTER(TACO_CUSTOMER_NAME)};
#undef TACO_CUSTOMER_NAME
    return names;
}

void registerCustomerClasses(CustomerClassRegistry& registry) {
#define TACO_REGISTER_CUSTOMER(Art, ...) \
    registry.add<Customer##Art>(std::string(customerClassPrefix) + "Customer" #Art);
    TACO_CUSTOMER_ROSTER(TACO_REGISTER_CUSTOMER)
#undef TACO_REGISTER_CUSTOMER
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
