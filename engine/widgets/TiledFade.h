#pragma once
// The tiled fade: the picture of a sprite is cut into a grid of tiles
// (10 × 10 for the story pages) that shrink away one after another,
// starting at the top-right corner and ending at the bottom-left one; the
// reverse makes them grow back in the opposite order. The end state stays:
// after a fade-out the sprite shows nothing until the next tiled fade on it.
//
// While the tiles are in play the sprite's own quad is hidden (opacity 0)
// and a child draws the tiles with the sprite's colour and former opacity.

#include "engine/core/Action.h"
#include "engine/core/Node.h"

namespace eng {

// The scale of tile (col, row) at progress t of a fade-out towards the
// bottom-left corner: 1 fully shown, 0 gone. Columns count from the left,
// rows from the bottom.
float tiledFadeTileScale(int col, int row, int cols, int rows, float t);

class FadeOutBLTiles : public ActionInterval {
public:
    static FadeOutBLTiles* create(float duration, int cols, int rows);
    static FadeOutBLTiles* create(float duration, const Size& gridSize) {
        return create(duration, static_cast<int>(gridSize.width), static_cast<int>(gridSize.height));
    }
    // The same fade played backwards: the tiles come back, bottom-left first.
    FadeOutBLTiles* reverse() const;

    void startWithTarget(Node* target) override;
    void update(float t) override;
    bool isReversed() const { return reversed_; }

private:
    int cols_ = 10, rows_ = 10;
    bool reversed_ = false;
};

// What draws the tiles; a child of the faded sprite. Exposed for the tests.
class TileGridNode : public Node {
public:
    static constexpr int kTag = 0x71E5;
    static TileGridNode* create(int cols, int rows, std::uint8_t opacity);
    void setProgress(float fadeOut) { progress_ = fadeOut; }  // 0 all shown, 1 all gone
    float getProgress() const { return progress_; }
    std::uint8_t getSpriteOpacity() const { return spriteOpacity_; }
    int getCols() const { return cols_; }
    int getRows() const { return rows_; }
    void draw(Renderer& renderer, const AffineTransform& toWorld) override;

private:
    int cols_ = 10, rows_ = 10;
    float progress_ = 0;
    std::uint8_t spriteOpacity_ = 255;
};

}  // namespace eng
