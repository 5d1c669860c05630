#pragma once
// The model of one find round, free of any drawing: the board(s) with every
// placed picture, the three target slots, what a tap does, what the special
// pictures and the round's items do, and the reports the screen redraws from.
//
// Pictures live in `nodes` for the whole round: a picture that leaves the
// board is only marked not alive (or reborn in place with a new item), never
// erased, so FindNode pointers handed out stay valid until the model dies.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "round/Cells.h"
#include "round/FindNode.h"
#include "round/FindRewards.h"
#include "round/FindingOne.h"

class GuanKa;
class Item;

class NormalFind {
public:
    static const std::string FIND_NUMBER_VISIBILITY_SHOW;    // "show"
    static const std::string FIND_NUMBER_VISIBILITY_HIDDEN;  // "hidden"
    static constexpr int SLOT_COUNT = 3;
    // A picture's centre stands this far right of the middle of its cells, so
    // a board's last column reaches this far past its width.
    static constexpr int PICTURE_X_SHIFT = 20;
    static constexpr float DEFAULT_WINDOW_WIDTH = 800.0f;

    // Tap results.
    static constexpr int RESULT_RIGHT = 0;
    static constexpr int RESULT_WRONG = 1;
    static constexpr int RESULT_WON = 2;
    static constexpr int RESULT_GONE = 3;

    // Builds the round for the level: the board and the first targets (a
    // security round builds its boards when they are first asked for).
    // `windowWidth` is the window's width in design points.
    explicit NormalFind(GuanKa* guanka, float windowWidth = DEFAULT_WINDOW_WIDTH);
    NormalFind(NormalFind const&) = delete;
    NormalFind& operator=(NormalFind const&) = delete;

    // --- the board and the targets -------------------------------------
    std::map<int, FindNode>& getNodes(int const& layer);
    std::vector<std::string> get_preloadimg();
    std::vector<int> get_newfind();
    std::vector<std::string> getContentsOnStart();
    std::string getLastFindNumber();

    // --- taps and items -------------------------------------------------
    int checkYourFind(int const& layer, int const& id, int const& offset);
    // checkYourFind for a picture of the board, answered as a plain record of
    // what the tap came to (the rules of FindRewards).
    FindRewards::TapOutcome tap(const FindNode& picture, int offset);
    int onClickInNumberMode__(int const& id, int const& offset);
    int onClickInSecurityMode(int const& layer, int const& id);
    void checkFindNode__(FindNode* node, int const& offset, bool isTarget);
    void drop_findnode(FindNode* node);
    void erase_from_all_finding_caty__(std::string const& caty, int const& id);
    void oh_Fire(FindNode* node, int const& offset);
    void oh_Mofa(FindNode* node);
    void on_Atom(int const& offset);
    void on_Atom(FindNode* node, int const& offset);
    void on_LeiFeng(FindNode* node);
    int on_Mr_Lei();
    FindNode* getOneTarget();
    bool is_Target(Item* item);
    bool is_Target(int const& number);

    // --- change reports ---------------------------------------------------
    void is_Affect_Node(FindNode* node);
    std::vector<FindNode*> get_Affect_FindNodes();
    std::vector<int> getYourTarget();
    int get_Mr_Lei_Got() const { return leiFengSlot; }

    float getWindowWidth() const { return windowWidth; }

    // --- set-up steps (public so the simulator and tests can drive them) --
    void init_xb();
    void birth();
    void birth__(int const& layer);
    bool tryPutBox(Cells& cells, int cell, FindNode* node);
    void on_birth_finditem__(FindNode* node, bool isMust);
    void init_finding__();
    void init_must_find(int& targets, int& catys);
    std::vector<std::string> getAllCatyUse__();
    void initNumberToFind__();
    void re_birth__(int const& id);
    Item* getRandomItem();
    Item* getRandomItem(std::string const& caty);
    static std::string get_rand_key(std::map<std::string, int> const& weights);

    // --- state read by the screens (and the simulator) ---------------------
    GuanKa* guanka = nullptr;
    float width = 0.0f;
    float height = 0.0f;
    FindingOne finding[SLOT_COUNT];
    int numberSum = 0;
    std::map<int, std::map<int, FindNode>> nodes;
    std::vector<int> newFindSlots;
    std::vector<std::string> preloadImages;
    std::string chestContent;
    bool targetChanged = false;
    int leiFengSlot = -1;
    int leiFengCount = 0;
    int foundCount = 0;
    std::vector<int> revealedTargets;
    std::set<int> affectedIds;
    std::vector<FindNode*> affectedNodes;
    int nextNodeId = 0;
    std::map<std::string, std::vector<int>> catyNodes;
    std::map<int, std::vector<int>> numberNodes;
    std::vector<std::string> finishedCatys;
    int themeMustLeft = 0;
    std::vector<std::string> mustCatys;
    int rows = 0;
    int cols = 0;

    // Mode helpers.
    bool isNumberMode() const;
    bool isSecurityMode() const;
    bool isNamedTargetMode() const { return !isNumberMode() && !isSecurityMode(); }
    bool isClearMode() const;

    // The picture with this id on this layer, or null.
    FindNode* findNode(int layer, int id);

private:
    int onClickInNamedMode__(FindNode* node, int const& offset);
    // Fire and magic: reveal targets in the area, replace everything else.
    void burnArea__(int layer, int left, int right, int bottom, int top);
    void registerNumber__(FindNode* node);
    void unregisterNumber__(FindNode* node);
    int livePicturesOf__(std::string const& caty) const;
    int livePicturesShowing__(int number) const;

    float windowWidth = DEFAULT_WINDOW_WIDTH;
};
