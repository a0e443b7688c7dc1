// The taco's falling-piece pile: pours, pieces that probe the composite below them, slide, tilt
// and land into their layer, the counts by layer and bin, and the sauce strokes.
#include <algorithm>
#include <cmath>

#include "host/ArtLibrary.h"
#include "host/Bitmap.h"
#include "host/BitmapData.h"
#include "host/Filter.h"
#include "host/MovieClip.h"
#include "host/Random.h"
#include "host/Sound.h"
#include "host/Sprite.h"
#include "tacoGame/core/GameModule.h"
#include "tacoGame/core/Training.h"
#include "tacoGame/managers/SoundManager.h"
#include "tacoGame/models/SauceBottle.h"
#include "tacoGame/models/Spoon.h"
#include "tacoGame/models/Taco.h"
#include "tacoGame/models/toppings/Topping.h"
#include "tacoGame/screens/BuildScreen.h"

namespace tacoGame {

namespace {

constexpr double toppingSpacing = 15;
constexpr double sauceSpacing = 10;
// Larger than any distance in the 640 by 300 pile area, so the filler count in addBlob comes out
// as 0.
constexpr double noFiller = 9999999;

// Cheese and onions pour slower and without fillers while training.
bool slowInTraining(const GameModule& game, std::string_view id) {
    return game.training && (id == "cheese" || id == "onions");
}

// Whole pixels around a drawing's bounds, one pixel of margin against rounding.
host::Rect pixelArea(double x0, double y0, double x1, double y1) {
    // For x from 10.4 to 20.2 the left edge is 10 - 1 = 9 and the right edge 21 + 1 = 22, which
    // gives a width of 13.
    const double left = std::floor(x0) - 1;
    const double top = std::floor(y0) - 1;
    return {left, top, std::ceil(x1) + 1 - left, std::ceil(y1) + 1 - top};
}

}  // namespace

// The four inner bins cover 120 to 368 in steps of 62: x 120 gives bin 1, 182 gives bin 2, and 367
// gives bin 4. Exactly 368 passes the test above it and comes out of the division as 4 + 1 = 5,
// the right-hand bin.
int Taco::binOf(double x) {
    if (x < distributionStartingX) {
        return 0;
    }
    if (x > distributionStartingX + (distributionAreas - 2) * distributionWidth) {
        return distributionAreas - 1;
    }
    const int bin =
        static_cast<int>(std::floor((x - distributionStartingX) / distributionWidth)) + 1;
    return std::min(bin, distributionAreas - 1);
}

// Sauce counts are held back and the layer index is ignored for them; bakeSauce adds them to the
// layer once the stroke is complete.
void Taco::saveNodeDistribution(std::size_t layer, double x, bool sauce) {
    const auto bin = static_cast<std::size_t>(binOf(x));
    if (sauce) {
        ++sauceNodeDistributions[bin];
        ++sauceNodeTally;
    } else {
        ++layerNodeDistributions[layer][bin];
        ++layerNodeTallies[layer];
    }
}

void Taco::redrawMainBitmap() {
    if (!bakedBMP) {
        return;
    }
    // The layers are merged onto what is there, so old pixels have to be cleared first.
    bakedBMP->fill(0);
    for (const auto& bmp : layerBMPs) {
        bakedBMP->copyPixels(*bmp, bmp->rect(), {0, 0}, true);
    }
}

void Taco::redrawMainBitmap(const host::Rect& area) {
    if (!bakedBMP) {
        return;
    }
    // Every layer inside the rectangle, bottom to top: merging only the new piece would give
    // other pixels where a layer's alpha is partial.
    bakedBMP->fillRect(area, 0);
    for (const auto& bmp : layerBMPs) {
        // Source and target rectangles are the same because each layer bitmap has the composite's
        // size and origin.
        bakedBMP->copyPixels(*bmp, area, {area.x, area.y}, true);
    }
}

bool Taco::hitsPile(double x, double y) const {
    // Threshold 255 lets pieces pass the half-transparent rims of earlier drawings. Once destroy
    // has dropped the composite, nothing is hit.
    return bakedBMP && bakedBMP->hitTestPoint(x, y, 255);
}

// Without refresh the cached record is returned as it is, so startPouring asks for a refresh right
// after changing currentTopping. A refresh to another item frees the old record: do not keep a
// reference from before it.
const Topping& Taco::getToppingData(bool refresh) {
    if (currentToppingData && (!refresh || currentToppingData->type == currentTopping)) {
        return *currentToppingData;
    }
    if (!currentTopping.empty() && currentTopping != "none") {
        currentToppingData = Topping::create(currentTopping);
        return *currentToppingData;
    }
    noTopping_ = Topping();
    return noTopping_;
}

bool Taco::toppingIsSauce() {
    return getToppingData().isSauce;
}

// While pieces are still falling, only the same item may pour again, because all of `coords` is
// stepped with the one current record. With nothing in the air, any selected item will do.
bool Taco::pourConditionHolds() const {
    const BuildScreen& bs = *gameObj.buildScreen;
    if (bs.isSelectingBin || bs.isSelectingBottle || isClosed) {
        return false;
    }
    if (coords.empty()) {
        return bs.selectedTopping != "none";
    }
    return bs.selectedTopping == currentTopping;
}

// The request stays set while the conditions fail and is tried again on each screenUpdate, so a
// press made while another item is still falling takes effect once that has landed.
void Taco::checkForStartPouring() {
    BuildScreen& bs = *gameObj.buildScreen;
    if (bs.shouldStartPouring && !isPouring && pourConditionHolds()) {
        startPouring();
        bs.shouldStartPouring = false;
    }
}

void Taco::startPouring() {
    if (!pourConditionHolds()) {
        return;
    }
    BuildScreen& bs = *gameObj.buildScreen;
    currentTopping = bs.selectedTopping;
    const Topping& t = getToppingData(true);
    isPouring = true;
    // Starting at 0 makes the first piece drop on the first frame of the pour, since 0 is a
    // multiple of any interval.
    rateTimer = 0;
    squirtWaveAngle = 0;
    if (!t.isSauce) {
        if (Spoon* spoon = bs.getSpoon(currentTopping)) {
            spoon->startPouring();
        }
    }
}

// Ends the pour but not the fall: pieces in the air go on through screenUpdate. The deselect part
// and the sound stop run even when no pour was on.
void Taco::stopPouring(bool deselect) {
    BuildScreen& bs = *gameObj.buildScreen;
    if (!bs.isSelectingBin && !bs.isSelectingBottle && !isClosed && isPouring) {
        isPouring = false;
        if (!coords.empty()) {
            // Closes the chain, so the next pour gets no fillers or stroke joining it to this
            // piece.
            coords.back().end = true;
        }
        if (!getToppingData().isSauce) {
            if (Spoon* spoon = bs.getSpoon(currentTopping)) {
                // The spoon shows the part left: 5 of 20 gives 0.25, and an overdrawn portion
                // gives 0.
                spoon->stopPouring(std::max(0.0, bs.toppingRemaining / bs.toppingCapacity));
            }
        } else if (SauceBottle* bottle = bs.getSauceBottle(currentTopping)) {
            bottle->stopPouring();
        }
    }
    if (deselect) {
        bs.shouldDeselect = true;
        if (trainingWaitsForPortion(gameObj, bs.selectedTopping)) {
            gameObj.nextTrainingStep();
        }
    }
    stopPouringSound();
}

void Taco::stopPouringSound() {
    if (pouringSound) {
        pouringSound->stop();
        // Clearing the pointer matters as well as stopping: addBlob starts the sound again only
        // when it is null.
        pouringSound.reset();
    }
}

// One frame of the pile, in a fixed order: start a waiting pour, drop new pieces, step them all,
// then bake a finished sauce. A piece dropped in this frame is therefore also stepped in it.
void Taco::screenUpdate() {
    // Each frame's stroke starts from the first colour again, so the colours stay put along the
    // stroke instead of running.
    whichColor = 0;
    if (isSliding) {
        animateSliding();
    }
    checkForStartPouring();
    BuildScreen& bs = *gameObj.buildScreen;
    if (isPouring) {
        const Topping& t = getToppingData();
        if (t.isSauce) {
            squirtWaveAngle += squirtWaveSpeed;
        }
        const double interval = slowInTraining(gameObj, currentTopping) ? 2 : t.dropRate;
        // The interval counts frames: at 3, pieces drop on frames 0, 3 and 6 of the pour.
        if (std::fmod(rateTimer, interval) == 0 && bs.toppingRemaining > 0) {
            addBlob();
        }
        ++rateTimer;
    }
    const double floor = clip->y();
    // Sauce strokes are redrawn from the nodes on each frame, so the old ones are wiped before the
    // stepping.
    fallingBlobs->graphics().clear();
    bool onlyLandedBefore = true;
    // The index moves on only if the piece stayed; a landed solid piece is erased and the next one
    // takes its place.
    for (std::size_t i = 0; i < coords.size();) {
        if (!stepPiece(i, floor, onlyLandedBefore)) {
            ++i;
        }
    }
    // A sauce is baked as a whole, on a frame where each node had landed before the frame began.
    // All its segments have then just been drawn with their landed thickness.
    if (getToppingData().isSauce && !coords.empty() && onlyLandedBefore) {
        bakeSauce();
    }
    // Needs a layer above the meat and nothing in the air; allowedFinish keeps the button from
    // being shown again on each frame.
    if (!allowedFinish && layerTypes.size() > 1 && coords.empty()) {
        bs.showFinishButton();
        allowedFinish = true;
    }
}

// Probes the composite under the piece at its centre, left and right, then lands it, nudges it
// sideways or lets it fall. Pieces are stepped in list order, so a stroke back to the previous
// node uses that node's position from this same frame.
bool Taco::stepPiece(std::size_t index, double floor, bool& onlyLandedBefore) {
    const Topping& t = getToppingData();
    Piece& p = coords[index];
    const auto drawSegment = [&] {
        if (t.isSauce && index > 0 && !coords[index - 1].end) {
            drawSauceLine(coords[index], coords[index - 1]);
        }
    };
    if (p.done) {
        drawSegment();
        return false;
    }
    // Cleared before the landing test, so a node that lands now delays the bake to the next frame.
    onlyLandedBefore = false;
    const double px = t.collisionPaddingX;
    const double probeY = p.y + t.collisionPaddingY;
    const bool c = hitsPile(p.x, probeY);
    const bool l = hitsPile(p.x - px, probeY);
    const bool r = hitsPile(p.x + px, probeY);

    // The exact comparison works because the fall below sets y to the floor itself when a step
    // would reach or pass it. Otherwise a piece lands only when all three probes hit.
    if (p.y == floor || (c && l && r)) {
        landPiece(index);
        if (!t.isSauce) {
            // Landing erased the piece, so `p` no longer refers to it and must not be touched.
            return true;  // left coords
        }
        drawSegment();
        return false;
    }

    enum class Move { slope, wall, fall } move = Move::fall;
    const auto tiltBy = [&](double delta) {
        const double tilt = p.clip->rotation();
        p.clip->setRotation(delta < 0 ? std::max(tilt + delta, t.rotationMin)
                                      : std::min(tilt + delta, t.rotationMax));
    };
    // The bands just inside the shell's edges, x 110 to 135 and 353 to 378, ends excluded.
    const bool inWall = (p.x > shellBoundsLeft && p.x < shellBoundsLeft + shellBoundsMargin) ||
                        (p.x > shellBoundsRight - shellBoundsMargin && p.x < shellBoundsRight);
    if ((c || l || r) && inWall) {
        p.clip->setX(p.x);
        p.clip->setY(p.y);
        if (c) {
            // Near a wall the sideways step is a quarter of the usual one, rounded: a nudge of 6
            // gives floor(1.5 + 0.5) = 2. A side hit without a centre hit causes no nudge here.
            const double step = std::floor(t.nudgeAmount / 4 + 0.5);
            if (!l) {
                p.x -= step;
                tiltBy(-nudgeRotation);
            } else if (!r) {
                p.x += step;
                tiltBy(nudgeRotation);
            }
        }
        move = Move::wall;
    } else if (!l && (c || r)) {
        // Left is tested first, so a piece resting on its centre alone rolls left.
        p.x -= t.nudgeAmount;
        tiltBy(-nudgeRotation);
        p.clip->setX(p.x);
        p.clip->setY(p.y);
        // With the centre hit the piece slides at slope speed; with just a side hit it is pushed
        // clear and keeps falling at full speed.
        move = c ? Move::slope : Move::fall;
    } else if (!r && (c || l)) {
        p.x += t.nudgeAmount;
        tiltBy(nudgeRotation);
        p.clip->setX(p.x);
        p.clip->setY(p.y);
        move = c ? Move::slope : Move::fall;
    } else {
        p.clip->setX(p.x);
        p.clip->setY(p.y);
    }

    if (p.y < floor) {
        double step = 0;
        switch (move) {
            case Move::slope:
                if (p.speed < t.maxSpeed / 2) {
                    p.speed += gravity;
                }
                // Only the step is capped, not the stored speed: with a maximum of 10, a piece at
                // speed 8 moves 5 on the slope and goes on at 8 or more once it is free.
                step = std::min(p.speed, t.maxSpeed / 2);
                break;
            case Move::wall:
                // Along a wall the speed grows only while below 1, so a piece that starts slowly
                // creeps down, while a fast one keeps its speed up to two thirds of the maximum.
                if (p.speed < 1) {
                    p.speed += gravity;
                }
                step = std::min(p.speed, t.maxSpeed * 2 / 3);
                break;
            case Move::fall:
                if (p.speed < t.maxSpeed) {
                    p.speed = std::min(p.speed + gravity, t.maxSpeed);
                }
                step = p.speed;
                break;
        }
        // With the floor at 200, y 195 and a step of 8 would give 203, so y becomes exactly 200,
        // as the landing test needs.
        p.y = p.y + step >= floor ? floor : p.y + step;
    }
    drawSegment();
    return false;
}

// Pouring the same item again continues the top layer; another item in between makes a new one, so
// cheese, onions, cheese gives three layers.
std::size_t Taco::targetLayer() {
    if (!layerTypes.empty() && layerTypes.back() == currentTopping) {
        return layerTypes.size() - 1;
    }
    return addLayer(currentTopping);
}

void Taco::moveFallingBlobsInto(host::Sprite& layerHolder) {
    if (fallingBlobs->parent() != &layerHolder) {
        // The layer holder has filters of its own; keeping these too would outline the pieces
        // twice.
        fallingBlobs->setFilters({});
        layerHolder.addChild(fallingBlobs);
    }
}

// Turns a landed solid piece into pixels and a count, while a sauce node is only marked and stays
// in `coords` to hold its stroke together. The item's layer is made here, on its first landing,
// not when the pour starts.
void Taco::landPiece(std::size_t index) {
    Piece& p = coords[index];
    p.clip->setX(p.x);
    p.clip->setY(p.y);
    const std::size_t layer = targetLayer();
    moveFallingBlobsInto(*layerMCHolders[layer]);
    if (getToppingData().isSauce) {
        p.done = true;
        saveNodeDistribution(layer, p.x, true);
        return;
    }
    const host::Matrix m = host::Matrix::compose(p.x, p.y, 1, 1, p.clip->rotation());
    layerBMPs[layer]->draw(*p.clip, m);
    const host::Rect drawn = m.transformRect(p.clip->getBounds(p.clip.get()));
    p.clip->removeFromParent();
    saveNodeDistribution(layer, p.x, false);
    // Everything needed from the piece, its bounds and its x, has to be read before this, since
    // erasing invalidates `p`.
    coords.erase(coords.begin() + static_cast<std::ptrdiff_t>(index));
    // Must follow the draw into the layer; from now on later pieces, also those stepped after this
    // one in the same frame, collide with it.
    redrawMainBitmap(pixelArea(drawn.x, drawn.y, drawn.right(), drawn.bottom()));
}

// Without arguments this is a pour step at the spoon or pointer; with them it is a filler, which
// calls the same code but neither moves the falling layer nor ends the pour.
void Taco::addBlob(std::optional<double> givenX, std::optional<double> givenY,
                   std::optional<double> givenSpeed) {
    BuildScreen& bs = *gameObj.buildScreen;
    const Topping& t = getToppingData();
    const double floor = clip->y();
    double x = gameObj.mouseX();
    double y = gameObj.mouseY();
    Spoon* spoon = t.isSauce ? nullptr : bs.getSpoon(currentTopping);
    SauceBottle* bottle = t.isSauce ? bs.getSauceBottle(currentTopping) : nullptr;
    if (spoon) {
        // The spoon trails the pointer, so pieces drop from where the spoon is seen.
        x = spoon->clip->x();
        y = spoon->clip->y();
    }
    x = std::clamp(x, 0.0, static_cast<double>(compositeWidth));
    y = std::clamp(y, 0.0, static_cast<double>(compositeHeight));
    if (t.isSauce) {
        x += std::sin(squirtWaveAngle) * squirtWaveRange;
    }
    double speed = 0;
    if (givenX) {
        x = *givenX;
    }
    if (givenY) {
        y = *givenY;
    }
    if (givenSpeed) {
        speed = *givenSpeed;
    }
    if (!givenX) {
        adjustFallingLayer();
    }
    const bool blocked = hitsPile(x, y);
    if (!blocked && !coords.empty() && !coords.back().end) {
        // Copied, because each filler appended below becomes the new coords.back().
        const double x0 = coords.back().x;
        const double y0 = coords.back().y;
        const double s0 = coords.back().speed;
        const double spacing = slowInTraining(gameObj, currentTopping) ? noFiller
                               : t.isSauce                             ? sauceSpacing
                                                                       : toppingSpacing;
        // From (100, 100) to (130, 140) is 50 pixels; at spacing 15, n is 3 and fillers go a third
        // and two thirds of the way. If the last piece had speed 6, they get 4 and 2. Neighbours
        // are then less than two spacings apart, so a filler's own count is at most 1 and it adds
        // no more.
        const auto n = static_cast<int>(std::floor(std::hypot(x - x0, y - y0) / spacing));
        for (int k = 1; k < n; ++k) {
            addBlob(x0 + k * (x - x0) / n, y0 + k * (y - y0) / n, s0 - k * s0 / n);
        }
    }
    // Fillers use up the portion too, so it can run out before the piece at the pour point is
    // made.
    if (bs.toppingRemaining > 0) {
        if (y < floor && !blocked) {
            host::Random& random = gameObj.runtime().random();
            auto piece = gameObj.runtime().art().createClip(t.pieceName);
            piece->setRotation(t.rotationMin + random.next() * (t.rotationMax - t.rotationMin));
            const int frame = static_cast<int>(std::ceil(piece->totalFrames() * random.next()));
            // Frames count from 1, and a random draw of 0 would give frame 0.
            piece->gotoAndStop(std::max(frame, 1));
            piece->setX(x);
            piece->setY(y);
            // A sauce node's clip is never displayed; it carries position and rotation, and the
            // stroke is what shows.
            if (!t.isSauce) {
                fallingBlobs->addChild(piece);
            }
            coords.push_back(Piece{.x = x, .y = y, .speed = speed, .clip = std::move(piece)});
            bs.toppingRemaining -= 1;
            if (spoon) {
                spoon->setIcon("none");
            } else if (bottle) {
                bottle->setIcon("none");
            }
            if (!pouringSound) {
                pouringSound = gameObj.soundManager->playSound("squeeze_bottle.wav", true);
            }
        } else {
            if (spoon || bottle) {
                if (spoon) {
                    spoon->setIcon("up");
                } else {
                    bottle->setIcon("up");
                }
                if (!coords.empty()) {
                    // Ends the chain, so pieces poured after the obstacle are not joined to those
                    // before it. A blocked step uses nothing of the portion.
                    coords.back().end = true;
                }
            }
            stopPouringSound();
        }
    }
    // Left to the outer call, so a filler that takes the last of the portion does not stop the
    // pour while its caller is still adding pieces. A fractional rest may have gone below zero and
    // is set back to 0.
    if (!givenX && bs.toppingRemaining <= 0) {
        bs.toppingRemaining = 0;
        stopPouring(true);
    }
}

// Chooses where new falling pieces are shown: inside the top layer when it is of the same item,
// otherwise above all the layers with the new item's filters. The item can change only while
// `coords` is empty, so no piece in the air is moved along.
void Taco::adjustFallingLayer() {
    if (fallingBlobLayerType == currentTopping) {
        return;
    }
    if (!layerTypes.empty() && layerTypes.back() == currentTopping) {
        moveFallingBlobsInto(*layerMCHolders.back());
    } else if (fallingBlobs->parent() != fallingBlobsHolder.get()) {
        fallingBlobs->setFilters(layerFilters());
        fallingBlobsHolder->addChild(fallingBlobs);
    }
    fallingBlobLayerType = currentTopping;
}

// Runs back and forth through the colours: three of them give the indexes 0, 1, 2, 1, 0, 1. A
// direction left at -1 by the last frame does no harm, as 0 is then followed by 1 all the same. No
// colours give 0, and a single one is repeated.
std::uint32_t Taco::changeSauceColor() {
    const auto& colors = getToppingData().sauceColors;
    const auto n = static_cast<int>(colors.size());
    if (n == 0) {
        return 0;
    }
    const std::uint32_t color = colors[static_cast<std::size_t>(std::clamp(whichColor, 0, n - 1))];
    if (n < 2) {
        return color;
    }
    whichColor += whichColorDir;
    if (whichColorDir < 0 && whichColor < 0) {
        whichColor = 1;
        whichColorDir = 1;
    } else if (whichColorDir > 0 && whichColor >= n) {
        whichColor = n - 2;
        whichColorDir = -1;
    }
    return color;
}

void Taco::drawSauceLine(const Piece& node, const Piece& before) {
    const Topping& t = getToppingData();
    const double length = std::hypot(node.x - before.x, node.y - before.y);
    const double width = t.sauceThicknessFor(length, node.done);
    const std::uint32_t color = changeSauceColor();
    host::Graphics& g = fallingBlobs->graphics();
    g.lineStyle(width, color, 1);
    g.moveTo(node.x, node.y);
    g.lineTo(before.x, before.y);
    // A faint white highlight along the upper edge, half the stroke's width above its middle.
    g.lineStyle(1, 0xFFFFFF, 0.3);
    g.moveTo(node.x, node.y - width / 2);
    g.lineTo(before.x, before.y - width / 2);
}

// Moves the pending counts and the drawn strokes into the layer, then forgets the nodes. It relies
// on the strokes drawn earlier in this frame, so it has to run after the stepping and before the
// graphics are cleared.
void Taco::bakeSauce() {
    const std::size_t layer = targetLayer();
    layerNodeTallies[layer] += sauceNodeTally;
    for (std::size_t b = 0; b < sauceNodeDistributions.size(); ++b) {
        layerNodeDistributions[layer][b] += sauceNodeDistributions[b];
    }
    sauceNodeTally = 0;
    sauceNodeDistributions = {};
    const std::vector<host::Filter> own = fallingBlobs->filters();
    // The strokes are drawn bare, since the layer's holder filters the bitmap when it is shown.
    fallingBlobs->setFilters({});
    layerBMPs[layer]->draw(*fallingBlobs, host::Matrix{});
    fallingBlobs->setFilters(own);
    // Read before the clear, which would lose it. A lone node draws no stroke, so there may be no
    // area to redraw, though its count has been added.
    const std::optional<host::Rect> drawn = fallingBlobs->graphics().bounds();
    fallingBlobs->graphics().clear();
    if (drawn) {
        redrawMainBitmap(pixelArea(drawn->x, drawn->y, drawn->right(), drawn->bottom()));
    }
    while (!coords.empty()) {
        coords.pop_back();
    }
}

}  // namespace tacoGame
