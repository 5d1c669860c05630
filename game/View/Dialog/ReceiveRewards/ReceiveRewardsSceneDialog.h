#pragma once
// Shows a reward that was granted: the prize, its amount, a notice when a
// cap cut it short, and a tip about what it is for. Built from the scene
// file "Scenebook/ReceiveRewardsDialog.sbi", which hands over the node where
// the prize goes ("goodsPH") and the panel ("bg").

#include <string>

#include "View/Dialog/BaseModeDialog.h"
#include "engine/scenefile/NodeLoader.h"
#include "engine/scenefile/SceneReader.h"

namespace eng {
class Menu;
class Sprite;
}

class ReceiveRewardsSceneDialog : public BaseModeDialog,
                                  public eng::SceneMenuSelectorResolver,
                                  public eng::SceneControlSelectorResolver,
                                  public eng::SceneMemberAssigner,
                                  public eng::SceneNodeLoadedListener {
public:
    static constexpr const char* SCENE_FILE = "Scenebook/ReceiveRewardsDialog.sbi";
    static constexpr const char* CLASS_NAME = "ReceiveRewards";

    static ReceiveRewardsSceneDialog* create();
    ReceiveRewardsSceneDialog();
    ~ReceiveRewardsSceneDialog() override;

    // Built through the scene file, as every caller does.
    static ReceiveRewardsSceneDialog* createFromSceneFile();

    void initialize(const std::string& giftId, int count, eng::Ref* target, eng::SEL_CallFunc selector);
    void okBtnOnClick(eng::Ref* sender);
    void tipsBtnOnClick(eng::Ref* sender);

    eng::SEL_MenuHandler onResolveMenuSelector(eng::Ref* target, const std::string& selectorName) override;
    eng::SEL_MenuHandler onResolveControlSelector(eng::Ref* target, const std::string& selectorName) override;
    bool onAssignMember(eng::Ref* target, const std::string& memberName, eng::Node* node) override;
    void onNodeLoaded(eng::Node* root, eng::NodeLoader* loader) override;

    eng::Node* getGoodsPH() const { return goodsPH.get(); }
    eng::Sprite* getBg() const { return bg.get(); }
    eng::Menu* getMenu() const { return menu; }
    eng::Node* getTipsButton() const { return tipsButton; }
    const std::string& getGiftId() const { return giftId; }

private:
    eng::RefPtr<eng::Node> goodsPH;
    eng::RefPtr<eng::Sprite> bg;
    std::string giftId;
    eng::Ref* callbackTarget = nullptr;  // not owned
    eng::SEL_CallFunc callbackSelector = nullptr;
    eng::Menu* menu = nullptr;
    eng::Node* tipsButton = nullptr;
};

// Builds the root of the reward dialog's scene file as the dialog.
class ReceiveRewardsSceneLoader : public eng::LayerColorLoader {
public:
    static ReceiveRewardsSceneLoader* loader();  // autoreleased
    eng::Node* createNode(eng::Node* parent, eng::SceneReader* reader) override;
    // The name the engine's loaders use elsewhere.
    eng::Node* createCCNode(eng::Node* parent, eng::SceneReader* reader) { return createNode(parent, reader); }
};
