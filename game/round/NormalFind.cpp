// Round set-up: board size, filling the boards, choosing targets, the number
// equation and replacing pictures that leave the board.
#include "round/NormalFind.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "data/GuanKa.h"
#include "data/Item.h"
#include "data/T_Ini_Reader.h"
#include "data/T_String.h"
#include "engine/base/Log.h"
#include "services/texts/LangFactory.h"
#include "player/PlayerClock.h"
#include "player/UserData.h"

// In number rounds a slot's caty holds one of these two words instead of a category, and slot 0
// showing its number is how the tap code tells that just one number is left to find.
const std::string NormalFind::FIND_NUMBER_VISIBILITY_SHOW = "show";
const std::string NormalFind::FIND_NUMBER_VISIBILITY_HIDDEN = "hidden";

namespace {

// A cell left open because its drawn picture did not fit gets a fresh draw in the next pass, so
// later passes fill the gaps with smaller pictures.
constexpr int kPlacementPasses = 5;
// Upper limit of draws for a picture that fits a vacated place; when they run out the place stays
// empty.
constexpr int kReplacementDraws = 99;
constexpr int kSecurityBoardsAtOnce = 10;
constexpr int kMaxAskedPerCategory = 9;
// On levels up to kEasyLevelLimit, ranks up to this one are asked for before the others.
constexpr int kEasyRankLimit = 3;
constexpr int kEasyLevelLimit = 105;

constexpr float kSecurityBoardWidth = 520.0f;
constexpr float kSecurityBoardHeight = 330.0f;
constexpr float kScreenWidth = 800.0f;
constexpr float kBoardHeight = 350.0f;
// Board width grows in whole screens: 45 pictures / 22 rounds up to 3 screens, 2400 wide.
constexpr double kPicturesPerScreen = 22.0;

// The value must not refer to an element of the same list, since std::remove shifts elements while
// it is still comparing; callers pass local copies.
template <typename T>
void removeValue(std::vector<T>& list, T const& value) {
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

template <typename T>
bool contains(std::vector<T> const& list, T const& value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

// Named and number rounds get their board and first targets here. A security round only gets its
// counter in slot 0, and getNodes builds its boards later.
NormalFind::NormalFind(GuanKa* guanka_, float windowWidth_) : guanka(guanka_), windowWidth(windowWidth_) {
    foundCount = 0;
    nextNodeId = 0;
    leiFengSlot = -1;
    UserData::is_atom = false;
    // Has to be set before birth(), because both the placement and init_must_find read it.
    themeMustLeft = guanka->theme_product_parameter;
    init_xb();
    if (isSecurityMode()) {
        T_Ini_Reader lang("lang.zh");
        finding[0].caty = lang.getoptions()["securitything"];
        // Slot 0 counts down with each contraband found, while foundCount counts up to the same
        // total.
        finding[0].num = guanka->targettotal;
        return;
    }
    birth();
}

bool NormalFind::isNumberMode() const { return guanka->is_numbermode(); }
bool NormalFind::isSecurityMode() const { return guanka->is_anjianmode(); }
bool NormalFind::isClearMode() const { return guanka->mode == GuanKa::MODE_CLEAR; }

// Looks up with find and not operator[], so that asking for an unknown layer does not create an
// empty board, which getNodes would then take for a built one.
FindNode* NormalFind::findNode(int layer, int id) {
    auto board = nodes.find(layer);
    if (board == nodes.end()) return nullptr;
    auto node = board->second.find(id);
    return node == board->second.end() ? nullptr : &node->second;
}

// Counts an attempt only while the level is unpassed; the day is written once, while it is still
// 0, so it keeps the first attempt's day.
void NormalFind::init_xb() {
    UserData* user = UserData::sharedUserData();
    if (user->isPassed(guanka->id)) return;
    UserData::WriteStep attempt;  // the attempt's count and day in one commit
    user->addAttrValue("lasttimes", 1);
    if (user->getAttrValue("lastday") == 0)
        user->setAttrValue("lastday", static_cast<int>(PlayerClock::now() / 86400));
}

// The board comes first: the targets are chosen from catyNodes and numberNodes, which are filled
// as pictures are placed.
void NormalFind::birth() {
    birth__(0);
    if (isNumberMode())
        initNumberToFind__();
    else
        init_finding__();
}

// Fills one layer by walking the cells row by row and trying a random picture at each free one.
// The occupancy grid is local to this call, so later replacements rely on the node's stored box
// instead.
void NormalFind::birth__(int const& layer) {
    const bool security = isSecurityMode();
    if (security) {
        width = kSecurityBoardWidth;
        height = kSecurityBoardHeight;
    } else {
        width = static_cast<float>(std::ceil(guanka->wujiannumber / kPicturesPerScreen) * kScreenWidth);
        height = kBoardHeight;
    }
    // Rounds down, so a strip narrower than a cell at the right or bottom edge stays unused.
    cols = static_cast<int>(width / Cells::CELL_SIZE);
    rows = static_cast<int>(height / Cells::CELL_SIZE);
    Cells cells;
    cells.init(rows * cols);

    // The board exists even when nothing fits on it, so it is built once.
    std::map<int, FindNode>& board = nodes[layer];

    // Counts the must pictures really placed, not those drawn, so one that did not fit is tried
    // again at a later cell.
    int mustPlaced = 0;
    bool contrabandPlaced = false;
    for (int pass = 0; pass < kPlacementPasses; ++pass) {
        for (int cell = 0; cell < cells.size(); ++cell) {
            if (cells.getCellAt(cell)) continue;

            Item* item = nullptr;
            bool isMust = false;
            if (security) {
                // Contraband is drawn on purpose with a chance of one in three per free cell, and
                // no longer once the board holds a piece.
                if (!contrabandPlaced && T_String::irand(3) == 0)
                    item = Item::getRandomContraband();
                else
                    item = Item::getRandomAnjian();
            } else if (themeMustLeft > 0 && mustPlaced < themeMustLeft) {
                // May come back null; the ordinary draw below then fills the cell, and the picture
                // does not count as a must picture.
                item = Item::get_Theme_Must(guanka->theme);
                isMust = item != nullptr;
            }
            if (item == nullptr && !security) item = getRandomItem();
            if (item == nullptr) continue;

            // The id is used up only after a successful placement. The counter runs on across
            // layers, which is_Affect_Node needs because it tells pictures apart by id alone.
            FindNode node(layer, nextNodeId, item);
            node.boxW = static_cast<int>(item->getW());
            node.boxH = static_cast<int>(item->getH());
            bool turned = false;
            // Tries the picture upright, then with its sides swapped. If both fail the cell stays
            // free, as tryPutBox marks nothing on failure.
            if (!tryPutBox(cells, cell, &node)) {
                std::swap(node.boxW, node.boxH);
                turned = true;
                if (!tryPutBox(cells, cell, &node)) continue;
            }
            ++nextNodeId;
            node.setRotation(turned);

            // Work goes on with the copy stored in the map, whose address stays valid as the map
            // grows; the local node ends with this loop step.
            FindNode& placed = board.emplace(node.id, node).first->second;
            if (isNumberMode())
                registerNumber__(&placed);
            else if (!security)
                on_birth_finditem__(&placed, isMust);
            preloadImages.push_back(item->getFilePath());
            if (isMust) ++mustPlaced;
            if (security && item->is_contraband) contrabandPlaced = true;
        }
    }
}

// Tries to put the node's box with its top left corner in this cell. On success it marks the cells
// and sets the node's centre; on failure both the grid and the node are unchanged.
bool NormalFind::tryPutBox(Cells& cells, int cell, FindNode* node) {
    const int w = node->boxW;
    const int h = node->boxH;
    // Rounds up: a box one unit wider than a cell takes two cells.
    const int cw = (w + Cells::CELL_SIZE - 1) / Cells::CELL_SIZE;
    const int ch = (h + Cells::CELL_SIZE - 1) / Cells::CELL_SIZE;
    if (cols <= 0 || cell < 0) return false;

    for (int r = 0; r < ch; ++r) {
        const int rowStart = cell + r * cols;
        for (int c = 0; c < cw; ++c) {
            const int i = rowStart + c;
            // The range test must come before the grid is read, since a box near the bottom runs
            // past the last cell.
            if (i >= cells.size() || cells.getCellAt(i)) return false;
        }
    }
    const int left = (cell % cols) * Cells::CELL_SIZE;
    const int top = (cell / cols) * Cells::CELL_SIZE;
    // Also keeps a footprint from wrapping past the end of its row.
    if (left + w > width || top + h > height) return false;

    // Marking waits until the checks have passed, so a refused box leaves no cells taken.
    for (int r = 0; r < ch; ++r) cells.setCellAt(true, cell + r * cols, cw);

    // Turns the corner into a centre. A 100 by 100 box at the top left of a 350 high board gets x
    // = 0 + 50 + 20 = 70 and y = 350 - 50 - 40 = 260.
    node->x = static_cast<int>(left + w * 0.5 + PICTURE_X_SHIFT);
    const int fromTop = static_cast<int>(top + h * 0.5);
    // Board y grows upwards; security bags sit a little higher on the belt.
    if (isSecurityMode())
        node->y = static_cast<int>(height - fromTop + 20);
    else
        node->y = static_cast<int>(height - fromTop - 40);
    return true;
}

// Files the picture under each category it can be found as. Runs for first placements and for
// replacements; only must pictures from the first placement add to mustCatys.
void NormalFind::on_birth_finditem__(FindNode* node, bool isMust) {
    Item* item = node->item;
    if (item->targets.empty()) return;
    for (std::string const& caty : item->targets) catyNodes[caty].push_back(node->id);
    if (isMust) {
        for (std::string const& caty : item->theme_targets)
            if (!contains(mustCatys, caty)) mustCatys.push_back(caty);
    }
}

void NormalFind::registerNumber__(FindNode* node) {
    if (node->item->is_number) numberNodes[node->item->number].push_back(node->id);
}

// Drops a number whose last picture is gone, so the keys of numberNodes are just the numbers still
// on the board; initNumberToFind__ draws from those keys.
void NormalFind::unregisterNumber__(FindNode* node) {
    if (!node->item->is_number) return;
    auto list = numberNodes.find(node->item->number);
    if (list == numberNodes.end()) return;
    removeValue(list->second, node->id);
    if (list->second.empty()) numberNodes.erase(list);
}

// Gives 0 for a category without pictures, since drop_findnode takes a picture out of these lists
// as it leaves.
int NormalFind::livePicturesOf__(std::string const& caty) const {
    auto list = catyNodes.find(caty);
    return list == catyNodes.end() ? 0 : static_cast<int>(list->second.size());
}

int NormalFind::livePicturesShowing__(int number) const {
    auto list = numberNodes.find(number);
    return list == numberNodes.end() ? 0 : static_cast<int>(list->second.size());
}

// A security round must ask for layer 0 first: that builds layers 0 to 9 together, and from 10 on
// each layer is built at its first request. In other rounds an unknown layer yields an empty
// board.
std::map<int, FindNode>& NormalFind::getNodes(int const& layer) {
    if (nodes.find(layer) == nodes.end() && isSecurityMode()) {
        if (layer == 0) {
            for (int board = 0; board < kSecurityBoardsAtOnce; ++board) birth__(board);
        } else if (layer >= kSecurityBoardsAtOnce) {
            birth__(layer);
        }
    }
    return nodes[layer];
}

// Hands the list over and empties it, so a later call returns just the files of boards built
// since. A file appears once per placed picture, so it can repeat.
std::vector<std::string> NormalFind::get_preloadimg() {
    std::vector<std::string> files;
    files.swap(preloadImages);
    return files;
}

// Slots given a new category since the last call; reading clears them. Number rounds report
// nothing here, as their equation does not go through this list.
std::vector<int> NormalFind::get_newfind() {
    std::vector<int> slots;
    slots.swap(newFindSlots);
    return slots;
}

std::vector<std::string> NormalFind::getContentsOnStart() {
    LangFactory* lang = LangFactory::sharedLangFactory();
    std::vector<std::string> texts;
    if (isNumberMode()) {
        texts.push_back(lang->getTest("right_number") + T_String::itoa(guanka->targettotal) +
                        lang->getTest("right_number_answer"));
        return texts;
    }
    for (FindingOne const& slot : finding)
        if (slot.num > 0) texts.push_back(lang->findText(slot.caty, slot.num));
    return texts;
}

// Empty once nothing is left, which also covers overshooting: with 9 of 10 found, a Lei Feng worth
// two gives 11 and a remainder of -1.
std::string NormalFind::getLastFindNumber() {
    const int left = guanka->targettotal - foundCount;
    return left > 0 ? T_String::itoa(left) : std::string();
}

// Fills free slots, must categories first, then others by difficulty. Safe to repeat after each
// find, because it stops when enough slots are in use or when the pictures asked for plus those
// found reach the round's total.
void NormalFind::init_finding__() {
    int targets = getFindingNum(finding);
    int catys = getFindingCatyNum(finding);
    init_must_find(targets, catys);

    const int total = guanka->targettotal;
    // With a total of 20, 15 found and 3 being asked for, there is room for 2 more pictures.
    if (!(catys < guanka->targetnumber && targets + foundCount < total)) return;

    std::vector<std::string> candidates = getAllCatyUse__();
    if (candidates.empty()) return;

    // Group the candidates by difficulty rank; a category just completed sits
    // this selection out.
    std::map<std::string, int> const& ranks = Item::get_names();
    std::vector<int> levels;
    std::map<int, std::vector<std::string>> catysOfRank;
    for (std::string const& caty : candidates) {
        if (contains(finishedCatys, caty)) continue;
        auto rank = ranks.find(caty);
        // A category without a rank cannot be placed on the difficulty scale, so it is not asked
        // for here.
        if (rank == ranks.end()) continue;
        if (!contains(levels, rank->second)) levels.push_back(rank->second);
        catysOfRank[rank->second].push_back(caty);
    }
    // Cleared only when a selection gets this far. After an early return above, the completed
    // categories stay barred until a later one does.
    finishedCatys.clear();
    // The biased draw below treats the position in this list as difficulty, so it must be in
    // ascending order.
    std::sort(levels.begin(), levels.end());

    std::vector<int> easy;
    // A level id that does not begin with a number reads as 0 and so counts as an easy level.
    if (std::atoi(guanka->id.c_str()) <= kEasyLevelLimit) {
        for (int rank : levels)
            if (rank <= kEasyRankLimit) easy.push_back(rank);
    }

    while (targets + foundCount < total && catys < guanka->targetnumber && !levels.empty()) {
        int rank;
        if (!easy.empty()) {
            const int k = T_String::irand(static_cast<int>(easy.size()));
            rank = easy[static_cast<std::size_t>(k)];
            // Each easy rank is drawn at most once per call; after that the biased draw takes
            // over, which may pick it again.
            easy.erase(easy.begin() + k);
        } else {
            const int n = static_cast<int>(levels.size());
            int i = T_String::irand(n);
            // Skews the draw towards low ranks below 1000 and high ranks above it. With 10 ranks,
            // 500 takes the lower of the first draw and one from 5 to 9; 1500 takes the higher of
            // the first draw and one from 0 to 4; 1000 leaves the first draw as it is.
            const int p = guanka->product_property_parameter;
            if (p < 1000) {
                i = std::min(i, T_String::irand(p * n / 1000, n - 1));
            } else {
                i = std::max(i, T_String::irand(0, (n - 1) * (p - 1000) / 1000));
            }
            // A bias outside 0 ... 2000 would point past the list.
            i = std::clamp(i, 0, n - 1);
            rank = levels[static_cast<std::size_t>(i)];
        }

        std::vector<std::string>& list = catysOfRank[rank];
        if (list.empty()) break;
        const int pick = T_String::irand(static_cast<int>(list.size()));
        // Copied, because the erase on the next line would leave a reference pointing at another
        // entry.
        const std::string caty = list[static_cast<std::size_t>(pick)];
        list.erase(list.begin() + pick);
        // A used-up rank leaves the list, so that later draws land only on ranks that still have a
        // category.
        if (list.empty()) removeValue(levels, rank);

        const int a = std::min(livePicturesOf__(caty), kMaxAskedPerCategory);
        int count = T_String::irand(1, a);
        // The same idea for the amount. With a = 9, 500 takes the lower of the first draw and one
        // from 5 to 9; 1500 takes the higher, so at least 5; 2000 always reaches 9 before the
        // limits below.
        const int q = guanka->product_property_number_parameter;
        if (q < 1000) {
            count = std::min(count, T_String::irand(q * a / 1000 + 1, a));
        } else {
            count = std::max(count, T_String::irand((q - 1000) * (a - 1) / 1000 + 1, a));
        }
        // Never ask for more pictures than the board shows (a bias outside
        // 0 ... 2000 could), nor for more than the round still needs.
        count = std::clamp(count, 1, std::max(a, 1));
        // The loop condition keeps this remainder at 1 or more, so the count cannot drop to 0,
        // which would mark the slot as free.
        count = std::min(count, total - foundCount - targets);

        const int slot = getEmptyK_inFinding(finding);
        if (slot < 0) break;
        finding[slot].caty = caty;
        finding[slot].num = count;
        targets += count;
        newFindSlots.push_back(slot);
        catys += 1;
    }
}

// Asks for categories of the theme's must pictures until their quota is used up. Both counters are
// updated for the caller, which goes on filling from where this stops.
void NormalFind::init_must_find(int& targets, int& catys) {
    if (themeMustLeft <= 0) return;
    // Works on a copy, so a category is picked at most once per call but stays in mustCatys for
    // later calls.
    std::vector<std::string> left = mustCatys;
    const int total = guanka->targettotal;
    while (targets + foundCount < total && catys < guanka->targetnumber && !left.empty()) {
        const int pick = T_String::irand(static_cast<int>(left.size()));
        const std::string caty = left[static_cast<std::size_t>(pick)];
        const int byPictures = T_String::irand(livePicturesOf__(caty)) + 1;
        const int byNine = T_String::irand(kMaxAskedPerCategory) + 1;
        // The lower of two draws, which leans towards small amounts: with 12 pictures it is the
        // smaller of 1 to 12 and 1 to 9.
        int count = std::min(byPictures, byNine);
        count = std::min(count, total - foundCount - targets);

        const int slot = getEmptyK_inFinding(finding);
        if (slot < 0) break;
        finding[slot].caty = caty;
        finding[slot].num = count;
        targets += count;
        newFindSlots.push_back(slot);
        // Can fall below zero, as the count is not limited by the quota; the check at the top
        // treats that as used up.
        themeMustLeft -= count;
        left.erase(left.begin() + pick);
        catys += 1;
    }
}

std::vector<std::string> NormalFind::getAllCatyUse__() {
    std::vector<std::string> candidates;
    for (auto const& entry : catyNodes)
        if (!isCatyInFinding(entry.first, finding)) candidates.push_back(entry.first);
    return candidates;
}

// Draws two numbers that are on the board and stores their sum. If the board shows 3 once and 5
// twice, drawing 3 first forces 3 + 5, while drawing 5 first also allows 5 + 5. Without a possible
// pair the previous equation stays.
void NormalFind::initNumberToFind__() {
    std::vector<int> keys;
    for (auto const& entry : numberNodes) keys.push_back(entry.first);
    if (keys.empty()) {
        eng::log("round %s: no number picture on the board, no equation", guanka->id.c_str());
        return;
    }
    const int a = keys[static_cast<std::size_t>(T_String::irand(static_cast<int>(keys.size())))];
    // The same number twice only when two pictures show it.
    if (livePicturesShowing__(a) == 1) removeValue(keys, a);
    if (keys.empty()) {
        eng::log("round %s: only one number picture on the board, no equation", guanka->id.c_str());
        return;
    }
    const int b = keys[static_cast<std::size_t>(T_String::irand(static_cast<int>(keys.size())))];

    numberSum = a + b;
    finding[1].num = b;
    finding[0].num = a;
    int hidden = 0;
    // Slot 1 is hidden first, so a single hidden number is always in slot 1 and slot 0 is shown,
    // as the tap code expects. With 9 of 10 found only slot 1 is hidden, since one find is enough
    // to win.
    for (int slot : {1, 0}) {
        if (hidden < guanka->targetnumber && hidden + foundCount < guanka->targettotal) {
            finding[slot].caty = FIND_NUMBER_VISIBILITY_HIDDEN;
            ++hidden;
        } else {
            finding[slot].caty = FIND_NUMBER_VISIBILITY_SHOW;
        }
    }
}

// Deals a new picture into a place on layer 0, keeping its id, position and box. Callers run
// drop_findnode first, otherwise the old picture's categories or number would still lead to this
// id.
void NormalFind::re_birth__(int const& id) {
    FindNode* node = findNode(0, id);
    if (node == nullptr) return;
    // Targets marked by the atom are not replaced once they leave, so their place stays a hole.
    if (node->keep) {
        node->alive = false;
        is_Affect_Node(node);
        return;
    }

    node->alive = true;
    bool placed = false;
    for (int draw = 0; draw < kReplacementDraws && !placed; ++draw) {
        Item* item = nullptr;
        if (isNumberMode())
            item = Item::getnumber();
        else if (guanka->is_Line())
            item = getRandomItem(Item::CATY_LINE);
        else
            item = getRandomItem(Item::CATY_NORMAL);
        if (item == nullptr) continue;

        const int w = static_cast<int>(item->getW());
        const int h = static_cast<int>(item->getH());
        bool turned;
        // Compared with the box of the first placement, which never shrinks to a smaller
        // replacement. In an 80 by 40 box a 30 by 70 picture fails upright but fits turned.
        if (w <= node->boxW && h <= node->boxH)
            turned = false;
        else if (h <= node->boxW && w <= node->boxH)
            turned = true;
        else
            continue;

        node->item = item;
        node->setRotation(turned);
        if (isNumberMode())
            registerNumber__(node);
        else if (isNamedTargetMode())
            on_birth_finditem__(node, false);
        placed = true;
    }
    if (!placed) node->alive = false;
    // Reported whether or not a picture was found, so the screen also learns of a place left
    // empty.
    is_Affect_Node(node);
}

Item* NormalFind::getRandomItem() {
    return getRandomItem(get_rand_key(guanka->gailv));
}

Item* NormalFind::getRandomItem(std::string const& caty) {
    if (caty == Item::CATY_THEME) return Item::get_Theme_Item(guanka->theme);
    return Item::getRandom(caty);
}

// Picks a key with a chance in proportion to its weight. For weights 30 and 70, draws 0 to 29 give
// the first key and 30 to 99 the second. An empty table gives an empty string.
std::string NormalFind::get_rand_key(std::map<std::string, int> const& weights) {
    // Summed wide: weights from the table near the int limit must not wrap.
    long long total = 0;
    for (auto const& entry : weights) total += entry.second;
    // Sums within the int range draw exactly as always; a larger one (content
    // the validator reports) is drawn on a proportional scale.
    const long long r = total <= INT_MAX ? T_String::irand(static_cast<int>(total))
                                         : static_cast<long long>(static_cast<double>(T_String::irand(INT_MAX)) /
                                                                  INT_MAX * static_cast<double>(total));
    long long running = 0;
    for (auto const& entry : weights) {
        running += entry.second;
        // Strictly greater, so that a key of weight 0 is never picked, not even on a draw of 0.
        if (running > r) return entry.first;
    }
    return std::string();
}
