/*
 * Fills a customer record from one roster row, copying the texts and splitting the blank-separated
 * order into one-item entries.
 */
#include "tacoGame/data/CustomerDataFile.h"

namespace tacoGame {

void CustomerDataFile::setRecord(std::string_view clipName, std::string_view shownName, bool closer,
                                 std::string_view firstGame, std::string_view color,
                                 std::string_view order) {
    customerClipName = std::string(clipName);
    customerName = std::string(shownName);
    isCloser = closer;
    customerFirstGame = std::string(firstGame);
    thumbColor = std::string(color);
    customerOrder.clear();
    std::size_t start = 0;
    while (start < order.size()) {
        // Without a further blank, find gives npos and min cuts it to the end. Doubled blanks make
        // an empty piece, which is skipped.
        const std::size_t end = std::min(order.find(' ', start), order.size());
        if (end > start) {
            customerOrder.push_back({std::string(order.substr(start, end - start))});
        }
        start = end + 1;
    }
}

}  // namespace tacoGame
