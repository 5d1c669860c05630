#pragma once
// The hidden-level list: a column of six rows, one per hidden level, slid in
// at the right edge of the world map by the key button. Reachable rows
// breathe; a row beyond the player's theme shows its veiled picture. A tap on
// any row asks the map scene for that level's unlock dialog.

#include <array>

#include "engine/core/Layer.h"
#include "engine/widgets/TableView.h"

namespace eng {
class Sprite;
}

class SpecialMissionScrollView : public eng::Layer, public eng::TableViewDataSource, public eng::TableViewDelegate {
public:
    static constexpr unsigned ROWS = 6;
    static constexpr int ICON_TAG = 123;
    static constexpr int LINE_TAG = 456;
    static constexpr float ROW_DELAY = 0.1f;
    static constexpr float POP_SECONDS = 0.2f;
    static constexpr float BREATH_SECONDS = 0.7f;

    static SpecialMissionScrollView* create();
    ~SpecialMissionScrollView() override;
    bool init() override;
    void initialize();

    void showEffect();
    void displayCell(eng::Ref* flag);
    void runEasingScaleAction(eng::Node* node);

    void scrollViewDidScroll(eng::ScrollView*) override {}
    void scrollViewDidZoom(eng::ScrollView*) override {}
    void tableCellTouched(eng::TableView* table, eng::TableViewCell* cell) override;
    eng::Size tableCellSizeForIndex(eng::TableView* table, unsigned idx) override;
    eng::TableViewCell* tableCellAtIndex(eng::TableView* table, unsigned idx) override;
    unsigned numberOfCellsInTableView(eng::TableView* table) override;

    eng::TableView* getTableView() const { return tableView; }
    // The cell this list made for a row, or null.
    eng::TableViewCell* cellForRow(unsigned row) const { return row < ROWS ? cells[row] : nullptr; }
    bool isFirstShow() const { return firstShow; }

private:
    bool firstShow = true;
    eng::TableView* tableView = nullptr;  // a child
    eng::Sprite* titleSprite = nullptr;   // a child
    // One slot per row: the cell the table now shows for it (the table owns them).
    std::array<eng::TableViewCell*, ROWS> cells{};
};
