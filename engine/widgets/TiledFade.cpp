/*
 * Fades a sprite out, or back in when reversed, by handing its drawing to a child node of
 * shrinking tiles. Starting the action hides the sprite's own quad and attaches the grid, which
 * remembers the former opacity; each update then only sets the grid's progress, from which draw
 * works out the tile sizes. The grid is looked up by tag, so a later fade can take over the one an
 * earlier fade left.
 */
#include "engine/widgets/TiledFade.h"

#include <algorithm>

#include "engine/core/Sprite.h"
#include "engine/core/Texture2D.h"
#include "engine/widgets/QuadDraw.h"

namespace eng {

namespace {
// Each tile takes this share of the whole time to shrink; the starts are
// spread over the rest, by the tile's distance from the top-right corner.
constexpr float kTileShare = 0.3f;
}  // namespace

float tiledFadeTileScale(int col, int row, int cols, int rows, float t) {
    // At least 1, as a single tile would otherwise divide by zero.
    int steps = std::max(1, cols + rows - 2);
    float fromTopRight = static_cast<float>((cols - 1 - col) + (rows - 1 - row)) / static_cast<float>(steps);
    // On a 10 × 10 grid the top-right tile shrinks from t 0 to 0.3, the bottom-right one from 0.35
    // to 0.65 and the bottom-left one from 0.7 to 1.
    float start = fromTopRight * (1 - kTileShare);
    return 1 - std::clamp((t - start) / kTileShare, 0.0f, 1.0f);
}

FadeOutBLTiles* FadeOutBLTiles::create(float duration, int cols, int rows) {
    auto* a = new FadeOutBLTiles();
    a->initWithDuration(duration);
    a->cols_ = std::max(1, cols);
    a->rows_ = std::max(1, rows);
    a->autorelease();
    return a;
}

FadeOutBLTiles* FadeOutBLTiles::reverse() const {
    FadeOutBLTiles* a = create(getDuration(), cols_, rows_);
    a->reversed_ = !reversed_;
    return a;
}

void FadeOutBLTiles::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    auto* grid = dynamic_cast<TileGridNode*>(target->getChildByTag(TileGridNode::kTag));
    // A grid left by an earlier fade is kept, with its own columns and rows: the target's opacity
    // is already 0 by then, and only that grid still knows the real one.
    if (!grid) {
        grid = TileGridNode::create(cols_, rows_, target->getOpacity());
        target->addChild(grid, 0, TileGridNode::kTag);
    }
    target->setOpacity(0);
    update(0);
}

void FadeOutBLTiles::update(float t) {
    Node* target = getTarget();
    if (!target) return;
    auto* grid = dynamic_cast<TileGridNode*>(target->getChildByTag(TileGridNode::kTag));
    if (!grid) return;
    float progress = reversed_ ? 1 - t : t;
    grid->setProgress(progress);
    // Only a reversed fade gets here; a forward one leaves its grid in place. The opacity is read
    // before the grid is removed.
    if (t >= 1 && progress <= 0) {
        // Fully back: the sprite draws itself again.
        target->setOpacity(grid->getSpriteOpacity());
        target->removeChild(grid, true);
    }
}

TileGridNode* TileGridNode::create(int cols, int rows, std::uint8_t opacity) {
    auto* n = new TileGridNode();
    n->init();
    n->cols_ = cols;
    n->rows_ = rows;
    n->spriteOpacity_ = opacity;
    n->autorelease();
    return n;
}

void TileGridNode::draw(Renderer& renderer, const AffineTransform& toWorld) {
    auto* sprite = dynamic_cast<Sprite*>(getParent());
    if (!sprite || !sprite->getTexture()) return;
    Texture2D* texture = sprite->getTexture();
    const Rect& rect = sprite->getTextureRect();
    const Size& size = sprite->getContentSize();
    Color4B color(sprite->getDisplayedColor(), spriteOpacity_);
    const float tw = size.width / static_cast<float>(cols_), th = size.height / static_cast<float>(rows_);
    const float pw = rect.size.width / static_cast<float>(cols_), ph = rect.size.height / static_cast<float>(rows_);
    for (int row = 0; row < rows_; ++row) {
        for (int col = 0; col < cols_; ++col) {
            float s = tiledFadeTileScale(col, row, cols_, rows_, progress_);
            if (s <= 0) continue;
            // The tile shrinks about its own centre.
            float cx = (static_cast<float>(col) + 0.5f) * tw, cy = (static_cast<float>(row) + 0.5f) * th;
            // Only the drawn rectangle shrinks; the pixels taken stay the whole tile, so its
            // picture is scaled down, not cropped.
            Rect local(cx - tw * s / 2, cy - th * s / 2, tw * s, th * s);
            // Picture rows go down, grid rows go up.
            Rect pixels(rect.getMinX() + static_cast<float>(col) * pw,
                        rect.getMinY() + static_cast<float>(rows_ - 1 - row) * ph, pw, ph);
            drawTextureRect(renderer, toWorld, texture, pixels, local, color, sprite->getBlendFunc());
        }
    }
}

}  // namespace eng
