// The pause menu's customer gallery: every roster customer as a thumbnail, met ones first, on
// pages of 16, with one customer's details and figure below.
#include <cmath>
#include <string>

#include "host/ArtLibrary.h"
#include "host/ArtParts.h"
#include "host/Bitmap.h"
#include "host/BitmapData.h"
#include "host/MovieClip.h"
#include "host/TextField.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/data/CustomerData.h"
#include "tacoGame/data/UserData.h"
#include "tacoGame/data/UserDataEntries.h"
#include "tacoGame/managers/SoundManager.h"
#include "tacoGame/screens/MainMenuScreen.h"
#include "top/customerMC.h"

namespace tacoGame {

using entries::entryAt;

bool MainMenuScreen::isCustomerMet(int n) const {
    // Both entries must be set: a customer who is unlocked but has no visits yet still counts as
    // not met.
    const UserData& user = *gameObj.userData;
    return entryAt(user.customersUnlocked, n) != 0 && entryAt(user.customerVisits, n) != 0;
}

// Builds the gallery or takes it down. The thumbnail clips, bitmaps and image data sit in parallel
// lists, where one index means the same customer, so a change to one must be made to the others.
void MainMenuScreen::setupCustomers(bool build) {
    host::MovieClip& page = section("customers");
    if (!build) {
        destroyPreviousPhoto();
        galleryListeners_.clear();
        for (std::size_t i = 0; i < customerThumbClips.size(); ++i) {
            customerThumbClips[i]->removeFromParent();
            customerThumbBitmaps[i]->removeFromParent();
            // Each thumbnail holds its own copy of the image; give it back now.
            customerThumbBMP[i]->dispose();
        }
        customerThumbClips.clear();
        customerThumbBitmaps.clear();
        customerThumbBMP.clear();
        // Stops a strip still sliding, so that no frame handler is left running for a closed page.
        customerEase_.reset();
        return;
    }
    host::requirePart(page, "playnow_btn").setVisible(false);
    customerThumbClips.clear();
    customerThumbBitmaps.clear();
    customerThumbBMP.clear();
    // Pages from the roster, not from the stored lists: a stored slot may hold longer ones.
    const int roster = gameObj.customerData->getCustomerTotal();
    // Rounds up, so a part-filled page counts: 33 customers give 48 / 16 = 3 pages, and 32 give 47
    // / 16 = 2.
    totalCustomerPages = (roster + customersPerPage - 1) / customersPerPage;
    currentCustomerPage = 1;

    const host::ArtLibrary& art = gameObj.runtime().art();
    auto& strip = host::requirePart<host::DisplayObjectContainer>(page, "thumbholder");
    for (int n = 1; n <= roster; ++n) {
        const bool met = isCustomerMet(n);
        const std::string image = "customer_" + gameObj.customerData->getCustomerClipName(n) +
                                  (met ? "_t1.png" : "_t2.png");
        auto bitmap = std::dynamic_pointer_cast<host::Bitmap>(art.create(image));
        // Checked here because the image data is stored below and disposed of on teardown without
        // another check.
        if (!bitmap || !bitmap->bitmapData()) {
            throw host::MissingArt(image, image + ": not a bitmap image");
        }
        auto thumb = art.createClip("menu_customer_thumb");
        host::requirePart<host::DisplayObjectContainer>(*thumb, "inside").addChild(bitmap);
        auto& star = host::requirePart<host::MovieClip>(*thumb, "star");
        if (entryAt(gameObj.userData->customerSeals, n) > 0) {
            star.gotoAndStop(2);
        } else {
            star.setVisible(false);
        }
        auto& button = host::requirePart(*thumb, "btn");
        // The handler keeps the customer number, not the list position, since later insertions at
        // the front shift the positions.
        galleryListeners_.add(button, host::ev::click, [this, n](host::Event&) {
            gameObj.soundManager->playSound("buttonclick.wav");
            showCustomerDetails(n);
        });
        // An unmet customer keeps the thumbnail but loses the button, so a click on it opens no
        // details.
        if (!met) {
            button.setVisible(false);
        }
        // Met customers go to the front and unmet ones to the back, so the met ones end up in
        // reverse roster order. With 1 and 3 met out of four, the clips run 3, 1, 2, 4. The offset
        // is taken before the insert, which can invalidate the iterators it is worked out from.
        const auto at = met ? customerThumbClips.begin() : customerThumbClips.end();
        const auto offset = at - customerThumbClips.begin();
        customerThumbClips.insert(at, thumb);
        customerThumbBitmaps.insert(customerThumbBitmaps.begin() + offset, bitmap);
        customerThumbBMP.insert(customerThumbBMP.begin() + offset, bitmap->bitmapData());
        thumbCustomers.insert(thumbCustomers.begin() + offset, n);
    }
    for (std::size_t i = 0; i < customerThumbClips.size(); ++i) {
        // All pages lie side by side in one strip, which slides to show one of them. Index 20 is
        // on the second page, at place 20 % 16 = 4. The column comes from the whole index, so
        // thumbColumns must divide customersPerPage for each page to start at column 0.
        const auto column = static_cast<double>(i % thumbColumns);
        const auto pageIndex = static_cast<double>(i / customersPerPage);
        customerThumbClips[i]->setPosition(column * thumbSpacingX + pageIndex * customerPageWidth,
                                           i % customersPerPage < thumbColumns ? 0 : thumbRowY);
        strip.addChild(customerThumbClips[i]);
    }
    galleryListeners_.add(host::requirePart(page, "right_btn"), host::ev::click,
                          [this](host::Event&) { clickCustomerNext(); });
    galleryListeners_.add(host::requirePart(page, "left_btn"), host::ev::click,
                          [this](host::Event&) { clickCustomerPrev(); });
    // The play-now link stays hidden and does nothing.
    galleryListeners_.add(host::requirePart(page, "playnow_btn"), host::ev::click,
                          [](host::Event&) {});
    host::requirePart(page, "left_btn").setVisible(false);
    auto& masker = host::requirePart(page, "masker");
    // The masker's shape limits what shows of the holder, where buildCustomerPhoto puts the
    // figure; the shape itself is not meant to be seen.
    host::requirePart(page, "holder").setMask(masker.shared());
    masker.setVisible(false);
    // The fader lies on the page as an effect only; with the mouse disabled it does not take
    // clicks meant for what is under it.
    host::requirePart<host::InteractiveObject>(page, "topfader").setMouseEnabled(false);

    // The front entry is the met customer with the highest roster number, if there is one. When
    // the front one is unmet, nobody has been met and the fixed fallback is shown.
    const int first = thumbCustomers.empty() || !isCustomerMet(thumbCustomers.front())
                          ? customerShownWhenNoneMet
                          : thumbCustomers.front();
    showCustomerDetails(first);
}

// Fills the lower part of the page for customer n, both when the gallery opens and on a thumbnail
// click. Every conditional part is set either way, because the same clips still show the customer
// before.
void MainMenuScreen::showCustomerDetails(int n) {
    const CustomerData& roster = *gameObj.customerData;
    const UserData& user = *gameObj.userData;
    host::MovieClip& page = section("customers");
    auto text = [&page](const char* name) -> host::TextField& {
        return host::requirePart<host::TextField>(page, name);
    };
    text("name_txt").setText(roster.getCustomerName(n));
    text("firstvisit_txt").setText("Day " + std::to_string(user.getCustomerFirstDay(n)));
    text("orders_txt").setText(std::to_string(user.getCustomerTotalOrders(n)));
    text("firstgame_txt").setText(roster.getCustomerFirstGame(n));
    text("favorites_txt").setText(gameObj.customerData->getCustomerToppingString(n));

    host::requirePart(page, "playnow_btn").setVisible(false);
    const int seal = user.getCustomerSeal(n);
    auto& sealClip = host::requirePart<host::MovieClip>(page, "sealMC");
    sealClip.setVisible(seal > 0);
    // The seal level doubles as the frame number. Level 0 has no frame, so the clip is only
    // hidden.
    if (seal > 0) {
        sealClip.gotoAndStop(seal);
    }
    const int stars = user.getCustomerStars(n);
    for (int k = 1; k <= 5; ++k) {
        // Frame 2 is a filled star and frame 1 an empty one: with 3 stars, clips 1 to 3 go to
        // frame 2 and clips 4 and 5 to frame 1.
        host::requirePart<host::MovieClip>(page, "star_" + std::to_string(k))
            .gotoAndStop(stars >= k ? 2 : 1);
    }
    buildCustomerPhoto(n, seal);
    auto& type = host::requirePart<host::MovieClip>(page, "typelabel");
    type.setVisible(roster.isCloser(n));
    if (roster.isCloser(n)) {
        // Customer 1 has a label frame of its own; the other closers share frame 1.
        type.gotoAndStop(n == 1 ? 2 : 1);
    }
    host::requirePart<host::MovieClip>(page, "topfader").gotoAndPlay(1);
}

void MainMenuScreen::buildCustomerPhoto(int n, int sealLevel) {
    // The holder keeps one figure at a time, and customerClip is about to be overwritten, so the
    // old figure has to go first.
    destroyPreviousPhoto();
    const host::ArtLibrary& art = gameObj.runtime().art();
    customerClip = art.createClip("customerMC");
    setupCustomerModel(art, *customerClip, gameObj.customerData->getCustomerClipName(n));
    // A still: the figure does not animate.
    customerClip->gotoAndStop(sealLevel > 0 ? "overjoyedposter" : "portrait");
    auto& holder = host::requirePart<host::MovieClip>(section("customers"), "holder");
    holder.gotoAndStop(gameObj.customerData->getCustomerColor(n));
    holder.addChild(customerClip);
}

void MainMenuScreen::destroyPreviousPhoto() {
    // No figure yet is normal: the first build and a repeated teardown both come through here.
    if (!customerClip) {
        return;
    }
    customerClip->stop();
    // The model is taken apart while the clip is still held; after the reset there would be
    // nothing to pass.
    destroyCustomerModel(*customerClip);
    customerClip->removeFromParent();
    customerClip.reset();
}

void MainMenuScreen::showCustomerPageButtons() {
    host::MovieClip& page = section("customers");
    // On page 1 of 3 only the right button shows, on page 2 both, and on page 3 only the left.
    host::requirePart(page, "left_btn").setVisible(currentCustomerPage > 1);
    host::requirePart(page, "right_btn").setVisible(currentCustomerPage < totalCustomerPages);
}

void MainMenuScreen::clickCustomerNext() {
    gameObj.soundManager->playSound("buttonclick.wav");
    ++currentCustomerPage;
    showCustomerPageButtons();
    // A slide already running needs no second listener: animateCustomerPanel reads the current
    // page on each frame, so it turns towards the new target by itself.
    if (!customerEase_.active()) {
        customerEase_ = host::ScopedListener(section("customers"), host::ev::enterFrame,
                                             [this](host::Event&) { animateCustomerPanel(); });
    }
}

void MainMenuScreen::clickCustomerPrev() {
    gameObj.soundManager->playSound("buttonclick.wav");
    // Page 1 is the lowest, so the click is heard but changes nothing.
    if (currentCustomerPage <= 1) {
        return;
    }
    --currentCustomerPage;
    showCustomerPageButtons();
    if (!customerEase_.active()) {
        customerEase_ = host::ScopedListener(section("customers"), host::ev::enterFrame,
                                             [this](host::Event&) { animateCustomerPanel(); });
    }
}

void MainMenuScreen::animateCustomerPanel() {
    auto& strip = host::requirePart(section("customers"), "thumbholder");
    // Later pages lie further right, so the strip moves left by one page width for each: page 3
    // puts it at customerStartX minus two widths.
    const double target = customerStartX - (currentCustomerPage - 1) * customerPageWidth;
    double x = strip.x();
    // easeToward moves x itself and reports arrival. The listener then drops itself, and the next
    // page click makes a new one.
    const bool arrived = easeToward(x, target, customerStripEase);
    strip.setX(x);
    if (arrived) {
        customerEase_.reset();
    }
}

}  // namespace tacoGame
