// What the browser tests read of the running game, to know where a player's
// finger would go next: the screen, the points of the buttons and pictures
// the new player's path taps (in design points), and the record. Read-only:
// nothing here changes the game.

#include <emscripten.h>

#include <string>

#include <nlohmann/json.hpp>

#include "View/Battle/NetBattleLayer.h"
#include "View/Dialog/ExtMenuItemImage.h"
#include "View/Dialog/PassEvaluationDialog.h"
#include "View/Dialog/ShopDialog.h"
#include "View/Dialog/TaskMissionDialog.h"
#include "View/FindCore/FindLayer.h"
#include "View/FindCore/FindScene.h"
#include "View/FindCore/FindThingsNode.h"
#include "View/FindCore/FindThingsWorld.h"
#include "View/FindCore/Effect/YinDaoLayer.h"
#include "View/Map/MapBackGroundLayer.h"
#include "View/Map/MapBackGroundScene.h"
#include "View/Map/MapBackGroundTitleNode.h"
#include "View/Map/MapBackGuankaMissions.h"
#include "View/Map/MapGuideScene.h"
#include "View/Map/MapGuideTalkView.h"
#include "View/Scene/LoadingScene.h"
#include "View/Scene/OldGuideLayer.h"
#include "View/Scene/StartMenuScene/StartMenuScene.h"
#include "View/Scene/VideoScene.h"
#include "data/GuanKa.h"
#include "engine/base/Array.h"
#include "engine/core/Director.h"
#include "engine/core/Sprite.h"
#include "player/UserData.h"
#include "round/NormalFind.h"

namespace {

// Depth-first search that tests the node itself before its children, so the match nearest the root
// on the first matching branch wins. A null node gives null, which lets the callers pass the
// running scene unchecked. The result is a borrowed pointer into the scene tree.
template <typename T>
T* findIn(eng::Node* node) {
    if (!node) return nullptr;
    if (auto* hit = dynamic_cast<T*>(node)) return hit;
    for (eng::Node* child : node->getChildren())
        if (T* hit = findIn<T>(child)) return hit;
    return nullptr;
}

// Takes half the content size in the node's own space and converts it to world space, so the
// node's place in the tree is accounted for: a node 100 by 40 is measured at its local (50, 20).
// The node must not be null; the callers test it first.
nlohmann::json centreOf(const eng::Node* node) {
    const eng::Size s = node->getContentSize();
    const eng::Vec2 p = node->convertToWorldSpace(eng::Vec2(s.width / 2, s.height / 2));
    return {p.x, p.y};
}

// The battle test searches the whole tree and has to come first: a scene holding a NetBattleLayer
// reports "battle" even when its own class would match one of the later tests, such as "round".
const char* screenName(eng::Scene* scene) {
    if (!scene) return "none";
    if (findIn<NetBattleLayer>(scene)) return "battle";
    if (dynamic_cast<StartMenuScene*>(scene)) return "menu";
    if (dynamic_cast<VideoScene*>(scene)) return "video";
    if (dynamic_cast<MapBackGroundScene*>(scene)) return "map";
    if (dynamic_cast<LoadingScene*>(scene)) return "loading";
    if (dynamic_cast<FindScene*>(scene)) return "round";
    return "other";
}

// A point of a target picture no other picture covers, inside the board.
bool tapPointFor(FindLayer* layer, FindThingsNode* target, eng::Vec2& out) {
    // Returns false when the picture has no sprite, is not visible, or none of the 25 sampled
    // points can be tapped; out is written only on success.
    eng::Sprite* sprite = target->getSprite();
    if (!sprite || !target->isVisible()) return false;
    const eng::Size& size = sprite->getContentSize();
    // Samples a 5 by 5 grid at sixths of the sprite, leaving out its edges. A sprite 120 wide is
    // tried at x = 20, 40, 60, 80 and 100.
    for (int gy = 1; gy < 6; ++gy) {
        for (int gx = 1; gx < 6; ++gx) {
            eng::Vec2 point = sprite->convertToWorldSpace(
                eng::Vec2(size.width * static_cast<float>(gx) / 6, size.height * static_cast<float>(gy) / 6));
            // The sample is in world space by now, so these are limits on the screen and not on
            // the sprite. The limits themselves are accepted: x = 5 passes, x = 4 does not.
            if (point.x < 5 || point.x > 795 || point.y < 90 || point.y > 400) continue;
            // The first visible picture in the array that contains the point decides its fate, so
            // the array's order stands for which picture is on top. If that picture is another
            // one, or the board hides the point, the break gives up this point and the grid moves
            // on to the next.
            for (eng::Ref* r : *layer->getWorld()->getThingsArr()) {
                auto* view = static_cast<FindThingsNode*>(r);
                if (!view->isVisible() || !view->hitTestPoint(point)) continue;
                if (view == target && !layer->boardPointHidden(point)) {
                    out = point;
                    return true;
                }
                break;
            }
        }
    }
    return false;
}

// Builds the answer afresh on each call. Keys that depend on a screen or dialog are left out when
// it is not there, so a reader must test for a key before using it.
nlohmann::json probe() {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    nlohmann::json out;
    out["screen"] = screenName(scene);
    UserData* record = UserData::sharedUserData();
    out["at"] = record->getAtId();
    out["gold"] = record->getAttrValue(UserData::GOLD);
    out["stars101"] = record->getGuankaStar("101");
    out["stars102"] = record->getGuankaStar("102");
    // Made an object explicitly, because a default json value is null: with no points found, the
    // output still has "points": {}.
    nlohmann::json points = nlohmann::json::object();
    if (auto* map = dynamic_cast<MapBackGroundScene*>(scene)) {
        bool guide = false;
        // Looks at direct children alone, unlike findIn, which goes down the whole tree. The talk
        // view below is likewise looked for just one level under the map's layer.
        for (eng::Node* child : map->getChildren()) guide = guide || dynamic_cast<MapGuideScene*>(child);
        out["bookPage"] = guide;
        bool talking = false;
        for (eng::Node* child : map->getLayer()->getChildren()) talking = talking || dynamic_cast<MapGuideTalkView*>(child);
        out["guideTalking"] = talking;
        if (MapBackGroundTitleNode* title = map->getLayer()->getTitleNode())
            if (title->getMoneyButton()) points["goldButton"] = centreOf(title->getMoneyButton());
        // A station the map layer does not return simply gets no point.
        for (const char* id : {"101", "102"})
            if (MapBackGuankaMissions* station = map->getLayer()->getMissionById(id))
                points[std::string("station") + id] = centreOf(station);
        // The station the record stands at, under a fixed key. With the record at "101", stationAt
        // and station101 give the same point.
        if (MapBackGuankaMissions* station = map->getLayer()->getMissionById(record->getAtId()))
            points["stationAt"] = centreOf(station);
    }
    if (auto* entry = findIn<TaskMissionDialog>(scene)) {
        if (entry->getComponent() && entry->getComponent()->getOkButton())
            points["entryOk"] = centreOf(entry->getComponent()->getOkButton());
    }
    if (auto* shop = findIn<ShopDialog>(scene)) {
        // Written only while a shop is open. It is true if either the gold counter is busy or a
        // payment is pending, so a test can wait for false before it taps again.
        out["shopBusy"] = shop->isGoldCounterBusy() || shop->isWaitingForPayment();
        if (shop->getComponent())
            if (ExtMenuItemImage* buy = shop->getComponent()->buyButtonFor(2700)) points["buy2700"] = centreOf(buy);
    }
    if (auto* pass = findIn<PassEvaluationDialog>(scene)) {
        if (pass->getNextButton() && pass->getNextButton()->isVisible()) points["passNext"] = centreOf(pass->getNextButton());
    }
    // An in-round guide: the one place it lets a finger through.
    if (auto* guide = findIn<YinDaoLayer>(scene)) {
        // A hidden guide, or one whose hole has no radius, lets no finger through here, so no
        // point is given.
        if (guide->isVisible() && guide->getHoleRadius() > 0)
            points["guide"] = {guide->getHoleCentre().x, guide->getHoleCentre().y};
    }
    if (findIn<OldGuideLayer>(scene)) points["apple"] = {OldGuideLayer::APPLE_POSITION.x, OldGuideLayer::APPLE_POSITION.y};
    if (auto* layer = findIn<FindLayer>(scene)) {
        NormalFind* round = layer->getRound();
        // Becomes true once the layer has a world. The counts and the target below also need it,
        // since they read the world's pictures.
        out["roundStarted"] = layer->getWorld() != nullptr;
        if (round && layer->getWorld()) {
            out["found"] = round->foundCount;
            out["targets"] = round->guanka->targettotal;
            for (eng::Ref* r : *layer->getWorld()->getThingsArr()) {
                auto* view = static_cast<FindThingsNode*>(r);
                FindNode* node = view->get_FindNode();
                eng::Vec2 point;
                // The null checks must stand before is_Target, which is given node->item. The grid
                // search comes last because it is the costly test. A target that is fully covered
                // is passed over for the next one, and with none tappable the "target" key is
                // absent.
                if (node && node->alive && node->item && round->is_Target(node->item) && tapPointFor(layer, view, point)) {
                    points["target"] = {point.x, point.y};
                    break;
                }
            }
        }
    }
    out["points"] = points;
    return out;
}

}  // namespace

// The text is static so that the pointer outlives the return. The next call overwrites it, so the
// caller must copy the string before asking again.
extern "C" EMSCRIPTEN_KEEPALIVE const char* sharpeyes_probe() {
    static std::string text;
    text = probe().dump();
    return text.c_str();
}
