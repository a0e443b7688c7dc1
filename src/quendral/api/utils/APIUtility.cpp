/*
 * Makes art and content objects by name, taking clips and buttons out of the tab order before
 * anyone else gets them.
 */
#include "quendral/api/utils/APIUtility.h"

#include "host/ArtLibrary.h"
#include "host/MovieClip.h"
#include "host/SimpleButton.h"

namespace quendral {

std::shared_ptr<host::MovieClip> APIUtility::getNewClip(std::string_view name) const {
    // An unknown name throws here, so the clip is used below without a null check.
    auto clip = art_->createClip(name);
    clip->setTabEnabled(false);
    return clip;
}

std::shared_ptr<host::SimpleButton> APIUtility::getNewStateButton(std::string_view name) const {
    auto button = art_->createButton(name);
    button->setTabEnabled(false);
    return button;
}

std::unique_ptr<MenuScreenContent> APIUtility::getClassInstance(std::string_view classPath,
                                                                host::DisplayObject& first,
                                                                host::Sprite& second,
                                                                const host::Value& params) const {
    // All arguments go straight to the registry; the caller owns the content object it gets back.
    return classes_.create(classPath, first, second, params);
}

}  // namespace quendral
