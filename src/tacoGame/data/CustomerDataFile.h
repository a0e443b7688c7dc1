#pragma once
// The record of one roster customer. Each customer's class (tacoGame/data/customers) overrides
// initCustomerData with its row of the roster table.
#include <string>
#include <string_view>
#include <vector>

namespace tacoGame {

// An order: one-item lists of item ids, bottom of the taco first (shell, meat, toppings).
using Order = std::vector<std::vector<std::string>>;

class CustomerDataFile {
  public:
    CustomerDataFile() = default;
    virtual ~CustomerDataFile() = default;
    CustomerDataFile(const CustomerDataFile&) = default;
    CustomerDataFile& operator=(const CustomerDataFile&) = default;

    // Sets the record's fields; the base record keeps its defaults (the placeholder).
    // A derived class calls its own override from its constructor, so a record is complete as
    // soon as it exists.
    virtual void initCustomerData() {}

    std::string customerName = "Placeholder";
    std::string customerClipName = "Placeholder";
    std::string customerFirstGame = "Zanbo's Pizzeria";
    std::string thumbColor = "lime";
    bool isCloser = false;
    // "hardshell" is no item id, so the placeholder's order of the day is empty.
    Order customerOrder = {{"hardshell"}};

  protected:
    // Fills the record from one roster row; `order` lists item ids separated by blanks.
    void setRecord(std::string_view clipName, std::string_view shownName, bool closer,
                   std::string_view firstGame, std::string_view color, std::string_view order);
};

}  // namespace tacoGame
