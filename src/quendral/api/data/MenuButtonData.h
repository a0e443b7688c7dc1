/*
 * Carries one button's settings, unchecked, from the MenuScreenData call that adds it to
 * SmartButton::create, which reads it by const reference.
 */
#pragma once
// One button of a menu-screen definition.
#include <functional>
#include <string>
#include <utility>

namespace quendral {

class MenuButtonData {
  public:
    using Handler = std::function<void()>;

    // Several neighbouring parameters share a type, so a swapped pair still compiles: red comes
    // before raised, the event label before the link address, and disabledAtStart before
    // isTopButton.
    MenuButtonData(std::string label_, std::string size_, bool isRed_, bool isRaised_,
                   std::string clickType_, std::string eventLabel_, std::string linkURL_,
                   Handler customClickHandler_, bool disabledAtStart_, bool isTopButton_,
                   bool useAnalytics_)
        : label(std::move(label_)),
          size(std::move(size_)),
          isRed(isRed_),
          isRaised(isRaised_),
          clickType(std::move(clickType_)),
          eventLabel(std::move(eventLabel_)),
          linkURL(std::move(linkURL_)),
          customClickHandler(std::move(customClickHandler_)),
          disabledAtStart(disabledAtStart_),
          isTopButton(isTopButton_),
          useAnalytics(useAnalytics_) {}

    std::string label;
    std::string size;  // "small" or "large"
    bool isRed = false;
    bool isRaised = false;
    // Kept as plain text and not checked here, so a misspelt kind is stored as it is.
    std::string clickType;  // "button", "link" or "custom"
    std::string eventLabel;
    std::string linkURL;
    Handler customClickHandler;  // kept, never called
    bool disabledAtStart = false;
    bool isTopButton = false;
    bool useAnalytics = false;
};

}  // namespace quendral
