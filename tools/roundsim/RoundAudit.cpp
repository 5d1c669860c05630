/*
 * Works out from the pictures themselves what the round's indexes and slots should hold, and
 * reports each difference as a line of text. auditRound first sends every layer through
 * auditBoard, which checks geometry and overlaps, then checks the bookkeeping of the mode in play:
 * categories, numbers or the security slot. Checks add to one shared list and carry on, so a
 * single broken picture can yield several lines. An empty list means that no check failed.
 */
#include "RoundAudit.h"

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

#include "data/GuanKa.h"
#include "data/Item.h"
#include "round/NormalFind.h"

namespace {

constexpr int kCell = Cells::CELL_SIZE;

std::string describe(FindNode const& node) {
    std::ostringstream out;
    out << "picture " << node.id << " (item " << (node.item ? node.item->id : "none") << ", layer " << node.layer
        << ", at " << node.x << "," << node.y << ", box " << node.boxW << "x" << node.boxH << ")";
    return out.str();
}

// The lean of a picture: a quarter turn or none, then at most 15 degrees.
bool leansProperly(float rotation) {
    // Accepts -15 to 15, 75 to 105 and 255 to 285, limits included; a half turn fits none of them.
    // Angles are not wrapped, so -10 passes while 350 does not.
    for (float base : {0.0f, 90.0f, 270.0f})
        if (rotation >= base - 15.0f && rotation <= base + 15.0f) return true;
    return false;
}

// Gives each cell an owner and reports a second claim on it. Pictures that are no longer alive
// still claim their cells, so a new picture may not be placed over an old one's box; only the
// item's size and lean are limited to live pictures.
void auditBoard(NormalFind const& round, int layer, std::map<int, FindNode> const& board,
                std::vector<std::string>& problems) {
    const int cols = static_cast<int>(round.width / kCell);
    const int rows = static_cast<int>(round.height / kCell);
    std::vector<int> owner(static_cast<std::size_t>(std::max(cols * rows, 0)), -1);
    int contraband = 0;

    for (auto const& [id, node] : board) {
        // A wrong key does not end the checks for this picture, because its box can still be
        // tested.
        if (node.id != id || node.layer != layer) problems.push_back(describe(node) + " is filed under the wrong key");
        if (node.item == nullptr) {
            problems.push_back(describe(node) + " has no item");
            continue;
        }
        const BoxOnBoard box = boxOnBoard(round, node.x, node.y, node.boxW, node.boxH);
        // Has to come before the cells are claimed: a box beyond the edges would index outside
        // owner.
        if (box.left < 0 || box.top < 0 || box.left + box.width > round.width || box.top + box.height > round.height) {
            problems.push_back(describe(node) + " runs past the board's edges");
            continue;
        }
        if (box.left % kCell != 0 || box.top % kCell != 0) {
            problems.push_back(describe(node) + " does not start on a cell");
            continue;
        }
        // Rounds up, so a partly covered cell counts as taken: with cells of 40, a box 90 wide
        // takes 3.
        const int cw = (box.width + kCell - 1) / kCell;
        const int ch = (box.height + kCell - 1) / kCell;
        for (int r = 0; r < ch; ++r) {
            for (int c = 0; c < cw; ++c) {
                const int cell = (box.top / kCell + r) * cols + box.left / kCell + c;
                int& taken = owner[static_cast<std::size_t>(cell)];
                // The first picture keeps the cell, and each shared cell gives its own line, so
                // two boxes that overlap in four cells give four.
                if (taken >= 0) {
                    std::ostringstream out;
                    out << describe(node) << " shares cell " << cell << " with picture " << taken;
                    problems.push_back(out.str());
                } else {
                    taken = node.id;
                }
            }
        }
        if (node.alive) {
            const int w = static_cast<int>(node.item->getW());
            const int h = static_cast<int>(node.item->getH());
            // Either orientation will do, as a picture may be given a quarter turn: an item of 100
            // x 60 fits a box of 60 x 100.
            const bool fits = (w <= node.boxW && h <= node.boxH) || (h <= node.boxW && w <= node.boxH);
            if (!fits) problems.push_back(describe(node) + " shows an item larger than its box");
            if (!FindNode::isNeverRotated(node.item) && !leansProperly(node.rotation))
                problems.push_back(describe(node) + " has the rotation " + std::to_string(node.rotation));
        }
        if (node.item->is_contraband && round.isSecurityMode()) ++contraband;
    }
    if (contraband > 1)
        problems.push_back("security board " + std::to_string(layer) + " holds " + std::to_string(contraband) +
                           " contraband pictures");
}

// Compares in two passes: the first goes through the index's own keys for repeats, empty lists and
// wrong pictures, the second finds expected keys that the index lacks. The order of ids within a
// list does not matter.
template <typename Key>
void compareIndex(std::map<Key, std::vector<int>> const& actual, std::map<Key, std::set<int>> const& expected,
                  std::string const& what, std::vector<std::string>& problems) {
    auto keyText = [](Key const& key) {
        std::ostringstream out;
        out << key;
        return out.str();
    };
    for (auto const& [key, ids] : actual) {
        std::set<int> unique(ids.begin(), ids.end());
        if (unique.size() != ids.size()) problems.push_back(what + " '" + keyText(key) + "' lists a picture twice");
        auto want = expected.find(key);
        if (ids.empty()) problems.push_back(what + " '" + keyText(key) + "' is kept with no picture");
        // An unexpected key with an empty list was reported just above, so only one that still
        // lists pictures is added here.
        if (want == expected.end()) {
            if (!ids.empty()) problems.push_back(what + " '" + keyText(key) + "' lists pictures that are gone");
        } else if (want->second != unique) {
            problems.push_back(what + " '" + keyText(key) + "' does not list exactly its live pictures");
        }
    }
    for (auto const& [key, ids] : expected)
        if (actual.find(key) == actual.end())
            problems.push_back(what + " '" + keyText(key) + "' is missing though live pictures show it");
}

}  // namespace

BoxOnBoard boxOnBoard(NormalFind const& round, int x, int y, int boxW, int boxH) {
    BoxOnBoard box;
    box.width = boxW;
    box.height = boxH;
    // Undoes the placing of the centre: x 220 with a box 100 wide gives left 220 - 20 - 50 = 150.
    // Halves are whole numbers, so a width of 75 takes off 37.
    box.left = x - 20 - boxW / 2;
    // y grows upwards while top is counted downwards. On a board 640 high, y 300 puts the centre
    // 300 from the top, or 360 in security mode; a box 100 high then starts at 250 or 310.
    const int centreFromTop = round.isSecurityMode() ? static_cast<int>(round.height) + 20 - y
                                                     : static_cast<int>(round.height) - 40 - y;
    box.top = centreFromTop - boxH / 2;
    return box;
}

std::vector<std::string> auditRound(NormalFind& round) {
    std::vector<std::string> problems;
    for (auto const& [layer, board] : round.nodes) auditBoard(round, layer, board, problems);

    if (round.isNamedTargetMode()) {
        std::map<std::string, std::set<int>> expected;
        // Both indexes are compared with layer 0 alone. A picture with several targets is expected
        // under each of them.
        for (auto const& [id, node] : round.nodes[0])
            if (node.alive && node.item)
                for (std::string const& caty : node.item->targets) expected[caty].insert(id);
        compareIndex(round.catyNodes, expected, "category", problems);
        for (std::string const& caty : round.mustCatys)
            if (round.catyNodes.find(caty) == round.catyNodes.end())
                problems.push_back("theme category '" + caty + "' is kept though no live picture shows it");

        const int asked = getFindingNum(round.finding);
        // Asking for less than the round still needs is allowed, asking for more is not: with a
        // total of 20 and 17 found, slots asking for 4 would make 21.
        if (asked + round.foundCount > round.guanka->targettotal)
            problems.push_back("the slots ask for " + std::to_string(asked) + " more after " +
                               std::to_string(round.foundCount) + " finds of " +
                               std::to_string(round.guanka->targettotal));
        if (getFindingCatyNum(round.finding) > round.guanka->targetnumber)
            problems.push_back("more slots in use than the level's target kinds");
        for (FindingOne const& slot : round.finding)
            if (slot.num > 0 && slot.caty.empty()) problems.push_back("a slot in use has no category");
    } else if (round.isNumberMode()) {
        std::map<int, std::set<int>> expected;
        for (auto const& [id, node] : round.nodes[0])
            if (node.alive && node.item && node.item->is_number) expected[node.item->number].insert(id);
        compareIndex(round.numberNodes, expected, "number", problems);
        for (int s = 0; s < 2; ++s)
            if (round.finding[s].caty != NormalFind::FIND_NUMBER_VISIBILITY_SHOW &&
                round.finding[s].caty != NormalFind::FIND_NUMBER_VISIBILITY_HIDDEN)
                problems.push_back("number slot " + std::to_string(s) + " is neither shown nor hidden");
        // Holds whether the numbers are shown or hidden, since hiding one changes only its caty
        // field.
        if (round.finding[0].num + round.finding[1].num != round.numberSum)
            problems.push_back("the two numbers do not make the sum");
    } else {
        // Here the match must be exact: each security find has to lower the first slot by as much
        // as it raises foundCount.
        if (round.finding[0].num + round.foundCount != round.guanka->targettotal)
            problems.push_back("security slot and finds do not add up to the level's total");
    }
    if (round.foundCount < 0) problems.push_back("negative find count");
    return problems;
}
