// What a tap does in each kind of round, what the special pictures and the
// round's items do to the board, and the change reports the screen reads.
#include <algorithm>
#include <array>

#include "data/GuanKa.h"
#include "data/Item.h"
#include "data/T_String.h"
#include "player/UserData.h"
#include "round/NormalFind.h"
#include "round/SpecialItems.h"

namespace {

// checkFindNode__ compares these ids with the tapped picture's own id or with what its chest held.
const std::string& kFire = SpecialItems::FIRE;
const std::string& kAtom = SpecialItems::ATOM;
const std::string& kLeiFeng = SpecialItems::LEI_FENG;
const std::string& kMagic = SpecialItems::MAGIC;
const std::string& kCucumber = SpecialItems::CUCUMBER;

// The fire's area is 460 wide around the middle of the window. Like the magic square, it is tested
// against picture centres, not their edges.
constexpr int kFireHalfWidth = 230;
constexpr int kFireBottom = 25;
constexpr int kFireTop = 325;
constexpr int kMagicHalfSide = 150;

// What a chest may turn into, each with the same chance.
const std::array<std::string, 11>& chestContents() {
    static const std::array<std::string, 11> contents = {
        SpecialItems::CLOCK, SpecialItems::GOLD, SpecialItems::FIRE, SpecialItems::ATOM, SpecialItems::GLUE,
        SpecialItems::CLOUDS, SpecialItems::SCREEN_CRACK, SpecialItems::FAKE_ERROR, SpecialItems::SUNFLOWER,
        SpecialItems::MAGIC, UserData::KEY};
    return contents;
}

}  // namespace

// Entry point for a tap. It clears the previous tap's reports first, so that what the caller reads
// afterwards belongs to this tap, and answers RESULT_GONE for an unknown picture or one that has
// left the board.
int NormalFind::checkYourFind(int const& layer, int const& id, int const& offset) {
    targetChanged = false;
    leiFengSlot = -1;
    leiFengCount = 0;
    FindNode* node = findNode(layer, id);
    if (node == nullptr || !node->alive) return RESULT_GONE;
    if (isNumberMode()) return onClickInNumberMode__(id, offset);
    if (isSecurityMode()) return onClickInSecurityMode(layer, id);
    return onClickInNamedMode__(node, offset);
}

// Counts the picture towards each open slot whose category it belongs to, so one tap can advance
// two targets and raise foundCount by 2. Lei Feng instead completes the first open slot outright:
// a slot still asking for 4 adds 4.
int NormalFind::onClickInNamedMode__(FindNode* node, int const& offset) {
    Item* item = node->item;
    const bool isLeiFeng = item->id == kLeiFeng;
    bool leiFengUsed = false;
    bool anyCounted = false;
    for (int s = 0; s < SLOT_COUNT; ++s) {
        FindingOne& slot = finding[s];
        if (slot.num <= 0) continue;
        bool counted = false;
        if (isLeiFeng && !leiFengUsed) {
            leiFengCount = slot.num;
            foundCount += slot.num;
            slot.num = 0;
            leiFengSlot = s;
            leiFengUsed = true;
            counted = true;
        } else if (item->is_it(slot.caty)) {
            slot.num -= 1;
            foundCount += 1;
            counted = true;
        }
        // A completed category is remembered so that init_finding__ does not ask for it again
        // straight away, and the slot is emptied for a new one.
        if (counted && slot.num <= 0) {
            finishedCatys.push_back(slot.caty);
            slot.caty.clear();
        }
        anyCounted = anyCounted || counted;
    }

    if (anyCounted) targetChanged = true;
    // The winning picture stays where it is: the round is over.
    if (foundCount >= guanka->targettotal) return RESULT_WON;
    if (anyCounted || item->isSpecial()) {
        // The board has to change before new targets are chosen, because init_finding__ picks
        // categories and amounts from the pictures still on it.
        checkFindNode__(node, offset, anyCounted);
        init_finding__();
        return RESULT_RIGHT;
    }
    // In a Pk round a wrong tap takes back one find, but never goes below zero.
    if (guanka->is_Pk() && foundCount > 0) foundCount -= 1;
    return RESULT_WRONG;
}

// A find here is one number of the equation, so solving one with both numbers hidden takes two
// taps.
int NormalFind::onClickInNumberMode__(int const& id, int const& offset) {
    FindNode* node = findNode(0, id);
    if (node == nullptr || !node->alive) return RESULT_GONE;
    Item* item = node->item;

    if (item->isSpecial()) {
        if (item->id == kLeiFeng) {
            // Lei Feng supplies the hidden numbers: one when slot 0 is already shown, otherwise
            // both.
            foundCount += finding[0].caty == FIND_NUMBER_VISIBILITY_SHOW ? 1 : 2;
            if (foundCount >= guanka->targettotal) return RESULT_WON;
            initNumberToFind__();
            targetChanged = true;
        }
        // Other special pictures end up here too: they play their effect and answer right without
        // counting as a find.
        checkFindNode__(node, offset, false);
        return RESULT_RIGHT;
    }
    if (!item->is_number) return RESULT_WRONG;

    const int v = item->number;
    const bool oneHidden = finding[0].caty == FIND_NUMBER_VISIBILITY_SHOW;
    bool right;
    int first;
    int second;
    if (oneHidden) {
        // With a sum of 12 and 5 shown, only a 7 is right.
        right = v == numberSum - finding[0].num;
        first = finding[0].num;
        second = v;
    } else {
        const int other = numberSum - v;
        // With both numbers hidden, a number is right if its partner is on the board. For a sum of
        // 12, a 5 needs a 7 somewhere, while a 6 needs two pictures showing 6, since the tapped
        // one is included in the count.
        right = other == v ? livePicturesShowing__(v) >= 2 : livePicturesShowing__(other) >= 1;
        first = v;
        second = other;
    }
    if (!right) return RESULT_WRONG;

    targetChanged = true;
    foundCount += 1;
    if (foundCount >= guanka->targettotal) return RESULT_WON;
    checkFindNode__(node, offset, true);
    // The tapped number moves to slot 0 and its partner to slot 1, which may differ from the pair
    // first drawn. After tapping 5 for a sum of 12, slot 0 shows 5 and slot 1 keeps a hidden 7.
    finding[0].num = first;
    finding[1].num = second;
    if (!oneHidden) {
        finding[0].caty = FIND_NUMBER_VISIBILITY_SHOW;
    } else {
        finding[1].caty = FIND_NUMBER_VISIBILITY_SHOW;
        // The equation is complete, so the next one is drawn, from a board that has already lost
        // the tapped picture.
        initNumberToFind__();
    }
    return RESULT_RIGHT;
}

// Contraband is taken off without a replacement and no new target is chosen: slot 0 counts down
// for the whole round.
int NormalFind::onClickInSecurityMode(int const& layer, int const& id) {
    FindNode* node = findNode(layer, id);
    if (node == nullptr || !node->alive) return RESULT_GONE;
    if (!node->item->is_contraband) return RESULT_WRONG;
    node->alive = false;
    is_Affect_Node(node);
    finding[0].num -= 1;
    foundCount += 1;
    if (foundCount >= guanka->targettotal) return RESULT_WON;
    targetChanged = true;
    return RESULT_RIGHT;
}

// Carries out what a right tap does to the board: removes the picture, opens a chest, plays the
// effect and refills the place. An ordinary picture matches no effect and is just removed and
// refilled.
void NormalFind::checkFindNode__(FindNode* node, int const& offset, bool isTarget) {
    Item* item = node->item;
    // The cucumber stays on the board unless it was asked for.
    bool left = false;
    if (!(item->id == kCucumber && !isTarget)) {
        left = node->alive;
        // Dropping comes before the effect, so that fire, magic and the atom skip this picture as
        // no longer alive and it is refilled only once, at the end.
        drop_findnode(node);
    }

    std::string content = item->id;
    if (item->isChest()) {
        auto const& contents = chestContents();
        content = contents[static_cast<std::size_t>(T_String::irand(static_cast<int>(contents.size())))];
        chestContent = content;
        if (content == kAtom) UserData::is_atom = true;
    }

    if (content == kFire)
        oh_Fire(node, offset);
    else if (content == kAtom)
        on_Atom(offset);
    else if (content == kLeiFeng)
        on_LeiFeng(node);
    else if (content == kMagic)
        oh_Mofa(node);

    // Clear rounds leave holes, except where fire, magic or Lei Feng burnt
    // through; the atom picture never comes back.
    const bool alwaysReplaced = content == kFire || content == kLeiFeng || content == kMagic;
    // In a clear round a chest with fire is replaced while one with a clock leaves a hole. The
    // left flag keeps an untouched cucumber from being replaced.
    if (left && (alwaysReplaced || (content != kAtom && !isClearMode()))) re_birth__(node->id);
}

// Unregisters the picture under its current item, so it must run before the place is given a new
// one. A picture that is already gone is ignored.
void NormalFind::drop_findnode(FindNode* node) {
    if (!node->alive) return;
    node->alive = false;
    is_Affect_Node(node);
    if (isNumberMode()) {
        unregisterNumber__(node);
    } else if (isNamedTargetMode()) {
        for (std::string const& caty : node->item->targets) erase_from_all_finding_caty__(caty, node->id);
    }
}

void NormalFind::erase_from_all_finding_caty__(std::string const& caty, int const& id) {
    auto list = catyNodes.find(caty);
    if (list == catyNodes.end()) return;
    auto& ids = list->second;
    ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
    // Removing the empty list keeps catyNodes to categories that can still be found, and mustCatys
    // must follow, or init_must_find could ask for a category with no picture left.
    if (ids.empty()) {
        catyNodes.erase(list);
        mustCatys.erase(std::remove(mustCatys.begin(), mustCatys.end(), caty), mustCatys.end());
    }
}

// The bounds are inclusive. Replacing changes nodes in place and adds none to the map, so the loop
// can go on while pictures are swapped.
void NormalFind::burnArea__(int layer, int left, int right, int bottom, int top) {
    auto board = nodes.find(layer);
    if (board == nodes.end()) return;
    for (auto& entry : board->second) {
        FindNode& other = entry.second;
        if (!other.alive) continue;
        if (other.x < left || other.x > right || other.y < bottom || other.y > top) continue;
        if (is_Target(other.item)) {
            revealedTargets.push_back(other.id);
            continue;
        }
        drop_findnode(&other);
        re_birth__(other.id);
        // The new picture may happen to be a target itself, and is then revealed like those that
        // were already standing there.
        if (other.alive && is_Target(other.item)) revealedTargets.push_back(other.id);
    }
}

// The offset is the board position of the window's left edge. With a window of 800 and an offset
// of 400 the centre is 800, and the fire covers x from 570 to 1030.
void NormalFind::oh_Fire(FindNode* node, int const& offset) {
    const int centre = static_cast<int>(windowWidth * 0.5f + offset);
    burnArea__(node->layer, centre - kFireHalfWidth, centre + kFireHalfWidth, kFireBottom, kFireTop);
}

// Centred on the tapped picture and not on the window: at x 500, y 200 it covers 350 to 650 across
// and 50 to 350 upwards.
void NormalFind::oh_Mofa(FindNode* node) {
    burnArea__(node->layer, node->x - kMagicHalfSide, node->x + kMagicHalfSide, node->y - kMagicHalfSide,
               node->y + kMagicHalfSide);
}

// Clears the visible part of layer 0 without refilling it. Targets are revealed and marked to be
// kept, which makes re_birth__ leave their places empty too once they are found.
void NormalFind::on_Atom(int const& offset) {
    auto board = nodes.find(0);
    if (board == nodes.end()) return;
    const int right = static_cast<int>(offset + windowWidth);
    for (auto& entry : board->second) {
        FindNode& other = entry.second;
        if (!other.alive || other.x < offset || other.x > right) continue;
        if (is_Target(other.item)) {
            revealedTargets.push_back(other.id);
            other.keep = true;
        } else {
            drop_findnode(&other);
        }
    }
}

void NormalFind::on_Atom(FindNode*, int const& offset) {
    on_Atom(offset);
}

// From checkFindNode__ the picture has already been dropped and reported; is_Affect_Node ignores
// the second report.
void NormalFind::on_LeiFeng(FindNode* node) {
    node->alive = false;
    is_Affect_Node(node);
}

// Lei Feng used as an item, without a tapped picture. It completes the first open slot in a named
// round, or adds one find and draws a new equation in a number round; the board itself is not
// touched.
int NormalFind::on_Mr_Lei() {
    leiFengCount = 0;
    if (isNamedTargetMode()) {
        for (int s = 0; s < SLOT_COUNT; ++s) {
            if (finding[s].num <= 0) continue;
            leiFengCount = finding[s].num;
            foundCount += finding[s].num;
            finding[s].num = 0;
            leiFengSlot = s;
            break;
        }
    } else if (isNumberMode()) {
        foundCount += 1;
    }
    if (foundCount >= guanka->targettotal) return RESULT_WON;
    if (isNumberMode())
        initNumberToFind__();
    else if (isNamedTargetMode())
        init_finding__();
    return RESULT_RIGHT;
}

// Finds a picture that would be right to tap, or null if there is none. The lists hold only
// pictures still on the board, and the one registered longest comes first. Security rounds get
// null.
FindNode* NormalFind::getOneTarget() {
    if (isNamedTargetMode()) {
        for (int s = 0; s < SLOT_COUNT; ++s) {
            if (finding[s].num <= 0) continue;
            auto list = catyNodes.find(finding[s].caty);
            if (list == catyNodes.end() || list->second.empty()) continue;
            return findNode(0, list->second.front());
        }
        return nullptr;
    }
    if (isNumberMode()) {
        // Slot 1 is the hidden one whenever slot 0 is shown.
        const int wanted = finding[0].caty == FIND_NUMBER_VISIBILITY_HIDDEN ? finding[0].num : finding[1].num;
        auto list = numberNodes.find(wanted);
        if (list == numberNodes.end() || list->second.empty()) return nullptr;
        return findNode(0, list->second.front());
    }
    return nullptr;
}

// Tells the area effects which pictures to spare and reveal.
bool NormalFind::is_Target(Item* item) {
    if (item == nullptr) return false;
    if (isNumberMode()) return item->is_number && is_Target(item->number);
    if (isSecurityMode()) return item->is_contraband && finding[0].num > 0;
    for (int s = 0; s < SLOT_COUNT; ++s)
        if (finding[s].num > 0 && item->is_it(finding[s].caty)) return true;
    return false;
}

// Must follow the same rule as onClickInNumberMode__, or effects would reveal numbers that a tap
// then rejects.
bool NormalFind::is_Target(int const& number) {
    if (finding[0].caty == FIND_NUMBER_VISIBILITY_SHOW) return number == numberSum - finding[0].num;
    const int other = numberSum - number;
    return livePicturesShowing__(other) >= (other == number ? 2 : 1);
}

// Lists a picture once until the report is fetched, however often it changes, in the order of
// first changes.
void NormalFind::is_Affect_Node(FindNode* node) {
    if (affectedIds.insert(node->id).second) affectedNodes.push_back(node);
}

std::vector<FindNode*> NormalFind::get_Affect_FindNodes() {
    std::vector<FindNode*> changed;
    changed.swap(affectedNodes);
    // Must be cleared along with the list, otherwise further changes to these pictures would go
    // unreported. The pointers show a picture's state when read, not when it changed.
    affectedIds.clear();
    return changed;
}

// Hands over the revealed ids and starts afresh. Nothing filters repeats, so an id appears twice
// if two effects reveal it between calls.
std::vector<int> NormalFind::getYourTarget() {
    std::vector<int> revealed;
    revealed.swap(revealedTargets);
    return revealed;
}

FindRewards::TapOutcome NormalFind::tap(const FindNode& picture, int offset) {
    // The item first: a found picture's place may be dealt a new one.
    const Item* item = picture.item;
    const std::string itemId = item ? item->getid() : std::string();
    const bool special = item && item->isSpecial();
    const int result = checkYourFind(picture.layer, picture.id, offset);
    // targetChanged serves as the counted flag here; checkYourFind reset it at the start of this
    // tap.
    return FindRewards::outcomeOf(result, targetChanged, itemId, special, chestContent);
}
