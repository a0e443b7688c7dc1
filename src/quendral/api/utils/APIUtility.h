#pragma once
// Art and content objects by name. Nothing here has a fallback: a missing name is an error that
// reaches whoever is building the screen or panel.
#include <memory>
#include <string_view>

#include "quendral/api/assets/MenuScreenContent.h"

namespace host {
class ArtLibrary;
class MovieClip;
class SimpleButton;
}  // namespace host

namespace quendral {

class APIUtility {
  public:
    explicit APIUtility(const host::ArtLibrary& art) : art_(&art) {}

    // Throws host::MissingArt.
    std::shared_ptr<host::MovieClip> getNewClip(std::string_view name) const;
    std::shared_ptr<host::SimpleButton> getNewStateButton(std::string_view name) const;
    // Throws host::MissingClass.
    std::unique_ptr<MenuScreenContent> getClassInstance(std::string_view classPath,
                                                        host::DisplayObject& first,
                                                        host::Sprite& second,
                                                        const host::Value& params) const;

    ContentRegistry& classes() { return classes_; }
    const ContentRegistry& classes() const { return classes_; }
    const host::ArtLibrary& art() const { return *art_; }

  private:
    const host::ArtLibrary* art_;
    ContentRegistry classes_;
};

}  // namespace quendral
