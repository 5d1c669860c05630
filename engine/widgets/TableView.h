#pragma once
// A vertical scroll view of rows given by a data source (count, size for an
// index, cell for an index). Cells are made as rows scroll into view and
// put aside for reuse as they leave; a reused cell keeps its children, so a
// data source changes what it must and leaves the rest. With the top-down
// fill order index 0 is the top row. The delegate hears of a touch that
// ended on a cell without moving.

#include <set>
#include <vector>

#include "engine/widgets/ScrollView.h"

namespace eng {

class TableView;

class TableViewCell : public Node {
public:
    static TableViewCell* create();
    static constexpr unsigned kInvalidIndex = 0xFFFFFFFFu;
    unsigned getIdx() const { return idx_; }
    void setIdx(unsigned idx) { idx_ = idx; }
    // Forgets the index; children and user object stay.
    void reset() { idx_ = kInvalidIndex; }

private:
    unsigned idx_ = kInvalidIndex;
};

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual Size tableCellSizeForIndex(TableView* table, unsigned idx) { (void)idx; return cellSizeForTable(table); }
    virtual Size cellSizeForTable(TableView*) { return Size(); }
    virtual TableViewCell* tableCellAtIndex(TableView* table, unsigned idx) = 0;
    virtual unsigned numberOfCellsInTableView(TableView* table) = 0;
};

class TableViewDelegate : public ScrollViewDelegate {
public:
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) = 0;
    virtual void tableCellHighlight(TableView*, TableViewCell*) {}
    virtual void tableCellUnhighlight(TableView*, TableViewCell*) {}
};

enum class TableViewFillOrder { TopDown, BottomUp };

class TableView : public ScrollView {
public:
    static TableView* create(TableViewDataSource* dataSource, const Size& viewSize, Node* container = nullptr);
    TableView();
    ~TableView() override;
    bool initWithViewSize(const Size& viewSize, Node* container = nullptr) override;

    void setDataSource(TableViewDataSource* source) { dataSource_ = source; }
    TableViewDataSource* getDataSource() const { return dataSource_; }
    // Also the scroll view's delegate.
    void setDelegate(TableViewDelegate* delegate);
    TableViewDelegate* getTableDelegate() const { return tableDelegate_; }

    void setVerticalFillOrder(TableViewFillOrder order);
    TableViewFillOrder getVerticalFillOrder() const { return fillOrder_; }

    // Asks the data source again for everything and starts at the first row.
    void reloadData();
    // A cell put aside for reuse, or null: the data source calls this first.
    TableViewCell* dequeueCell();
    // The cell on screen for an index, or null.
    TableViewCell* cellAtIndex(unsigned idx) const;
    void updateCellAtIndex(unsigned idx);
    const std::vector<TableViewCell*>& getCellsUsed() const { return used_; }
    std::size_t getFreeCellCount() const { return free_.size(); }
    // The index of the row at a point of the container, or kInvalidIndex.
    unsigned indexFromOffset(Vec2 containerPoint) const;

    bool touchBegan(Touch* touch) override;
    void touchEnded(Touch* touch) override;
    void touchCancelled(Touch* touch) override;

protected:
    void didScroll() override;

private:
    void updateContentSize();
    Vec2 offsetFromIndex(unsigned idx) const;  // lower-left of the row in the container
    void layoutVisibleCells();
    void moveCellOutOfSight(TableViewCell* cell);
    void insertCell(unsigned idx);

    TableViewDataSource* dataSource_ = nullptr;
    TableViewDelegate* tableDelegate_ = nullptr;
    TableViewFillOrder fillOrder_ = TableViewFillOrder::BottomUp;
    std::vector<float> rowTops_;          // distance of each row's top edge from the content's top
    std::vector<TableViewCell*> used_;    // children of the container
    std::vector<TableViewCell*> free_;    // retained
    std::set<unsigned> usedIndices_;
    TableViewCell* touchedCell_ = nullptr;
    bool laying_ = false;
};

}  // namespace eng
