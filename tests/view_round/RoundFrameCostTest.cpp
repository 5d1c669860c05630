// What a frame of the busiest round costs the drawing device: the board's
// pictures, the bars and the tool bar share packed pages, so a frame of a
// couple of hundred pictures goes out in a handful of draw calls.

#include "RoundScreenSupport.h"

#include "engine/core/Renderer.h"

namespace {

class RoundFrameCostTest : public RoundScreenTest {
protected:
    eng::FrameStats frameOfLevel(const std::string& id, bool packing) {
        backend->renderer()->setPacking(packing);
        srand48(706);
        FindScene* scene = FindScene::sceneForLevel(id);
        EXPECT_NE(scene, nullptr);
        eng::Director::getInstance()->runWithScene(scene);
        backend->runFor(7.5);  // the round runs, its clock ticks
        pictures = 0;
        for (eng::Node* child : scene->getChildren()) {
            if (auto* layer = dynamic_cast<FindLayer*>(child)) pictures = layer->getWorld()->getThingsArr()->count();
        }
        return backend->renderer()->lastFrameStats();
    }
    std::size_t pictures = 0;  // on the board
};

TEST_F(RoundFrameCostTest, AFrameOfTheBusiestRoundTakesAFewDrawCalls) {
    eng::FrameStats packed = frameOfLevel("706", true);
    ASSERT_GE(pictures, 100u) << "the busiest board should hold a hundred pictures or more";
    EXPECT_GE(packed.sprites, 100) << "the board is not on screen";
    EXPECT_LE(packed.drawCalls, 20);
    // The same frame with every picture in a texture of its own splits
    // wherever two neighbours in drawing order differ.
    eng::Director::getInstance()->reset();
    backend = std::make_unique<eng::HeadlessBackend>(800, 480);
    eng::FrameStats own = frameOfLevel("706", false);
    EXPECT_EQ(own.sprites, packed.sprites);
    EXPECT_GT(own.drawCalls, 5 * packed.drawCalls);
}

}  // namespace
