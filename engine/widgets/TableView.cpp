/*
 * Shows only the rows of a long list that are in view and recycles the cells that leave it.
 * reloadData asks the data source for the row sizes, stores the running heights in rowTops_, puts
 * the container at the first row and calls didScroll, which lays out the visible cells. Each later
 * scroll takes the same path: moveCellOutOfSight queues the cells that left in free_, then
 * insertCell asks the data source for the missing rows. used_ and usedIndices_ describe the same
 * cells and must change together. The touch methods keep one touched cell and report it to the
 * delegate.
 */
#include "engine/widgets/TableView.h"

#include <algorithm>

#include "engine/core/Touch.h"

namespace eng {

TableViewCell* TableViewCell::create() {
    return eng::createChecked<TableViewCell>();
}

TableView* TableView::create(TableViewDataSource* dataSource, const Size& viewSize, Node* container) {
    auto* table = new TableView();
    if (table->initWithViewSize(viewSize, container)) {
        table->dataSource_ = dataSource;
        table->reloadData();
        // Reached only after a successful init; a failed table was never autoreleased, so it is
        // deleted directly below.
        table->autorelease();
        return table;
    }
    delete table;
    return nullptr;
}

TableView::TableView() = default;

TableView::~TableView() {
    // Only free_ holds references of its own, taken in moveCellOutOfSight. The pointers in used_
    // are plain and must not be released here.
    for (TableViewCell* cell : free_) cell->release();
}

bool TableView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!ScrollView::initWithViewSize(viewSize, container)) return false;
    setDirection(ScrollViewDirection::Vertical);
    return true;
}

void TableView::setDelegate(TableViewDelegate* delegate) {
    // Kept a second time with its full type, because the scroll view knows it only as a
    // ScrollViewDelegate.
    tableDelegate_ = delegate;
    ScrollView::setDelegate(delegate);
}

void TableView::setVerticalFillOrder(TableViewFillOrder order) {
    if (order == fillOrder_) return;
    fillOrder_ = order;
    if (!used_.empty()) reloadData();
}

void TableView::updateContentSize() {
    rowTops_.clear();
    float total = 0;
    // Starting from the view's width keeps the container at least as wide as the view, even with
    // narrow rows or none.
    float widest = getViewSize().width;
    unsigned count = dataSource_ ? dataSource_->numberOfCellsInTableView(this) : 0;
    for (unsigned i = 0; i < count; ++i) {
        // Heights add up from the edge where row 0 lies, whichever fill order is set. Rows of 40,
        // 60 and 50 give 0, 40, 100 and, with the closing entry, 150. That extra entry means the
        // list has count + 1 values and back() is valid for an empty table.
        rowTops_.push_back(total);
        Size s = dataSource_->tableCellSizeForIndex(this, i);
        total += s.height;
        widest = std::max(widest, s.width);
    }
    rowTops_.push_back(total);  // the bottom of the last row
    getContainer()->setContentSize(Size(widest, total));
}

Vec2 TableView::offsetFromIndex(unsigned idx) const {
    // Needs a valid idx and an earlier updateContentSize. With tops 0, 40, 100, 150, row 1 lies at
    // 150 - 100 = 50 for top-down and at 40 for bottom-up.
    float total = rowTops_.back();
    float top = rowTops_[idx], bottom = rowTops_[idx + 1];
    // Bottom-up rows start at the container's bottom; top-down rows at its top.
    return fillOrder_ == TableViewFillOrder::TopDown ? Vec2(0, total - bottom) : Vec2(0, top);
}

unsigned TableView::indexFromOffset(Vec2 point) const {
    if (rowTops_.size() < 2) return TableViewCell::kInvalidIndex;
    float total = rowTops_.back();
    float fromStart = fillOrder_ == TableViewFillOrder::TopDown ? total - point.y : point.y;
    if (fromStart < 0 || fromStart >= total) return TableViewCell::kInvalidIndex;
    // Finds the first edge beyond the point; the row before it holds the point. With edges 0, 40,
    // 100, 150 and a top-down y of 120, fromStart is 30, the edge found is 40 at place 1, and the
    // row is 0. A point exactly on an edge belongs to the later row, and rows of zero height are
    // never hit.
    auto it = std::upper_bound(rowTops_.begin(), rowTops_.end(), fromStart);
    return static_cast<unsigned>(it - rowTops_.begin()) - 1;
}

void TableView::reloadData() {
    // Walks over a copy, because moveCellOutOfSight erases from used_ during the loop.
    for (TableViewCell* cell : std::vector<TableViewCell*>(used_)) moveCellOutOfSight(cell);
    used_.clear();
    usedIndices_.clear();
    touchedCell_ = nullptr;
    updateContentSize();
    // Start at the first row.
    float total = rowTops_.back();
    // Top-down content hangs from the view's top: a view of 100 and rows of 150 in total give y =
    // -50, so the container's top 100 points show.
    float y = fillOrder_ == TableViewFillOrder::TopDown ? getViewSize().height - total : 0;
    getContainer()->setPosition(Vec2(0, y));
    didScroll();
}

TableViewCell* TableView::dequeueCell() {
    if (free_.empty()) return nullptr;
    TableViewCell* cell = free_.front();
    free_.erase(free_.begin());
    // The cell now lives only until the autorelease pool drains unless someone retains it, so the
    // data source should return it from the same call and not store it.
    cell->autorelease();  // hand back the queue's reference
    return cell;
}

TableViewCell* TableView::cellAtIndex(unsigned idx) const {
    for (TableViewCell* cell : used_)
        if (cell->getIdx() == idx) return cell;
    return nullptr;
}

void TableView::moveCellOutOfSight(TableViewCell* cell) {
    // Taken before removeChild, which may drop the last other reference to the cell.
    cell->retain();
    free_.push_back(cell);
    // Must come before reset(), which overwrites the index that is erased here.
    usedIndices_.erase(cell->getIdx());
    used_.erase(std::remove(used_.begin(), used_.end(), cell), used_.end());
    if (touchedCell_ == cell) touchedCell_ = nullptr;
    cell->reset();
    if (cell->getParent() == getContainer()) getContainer()->removeChild(cell, true);
}

void TableView::insertCell(unsigned idx) {
    TableViewCell* cell = dataSource_->tableCellAtIndex(this, idx);
    // Without a cell the row stays empty and its index unused, so the next layout pass asks for it
    // again.
    if (!cell) return;
    cell->setIdx(idx);
    cell->setAnchorPoint(Vec2(0, 0));
    cell->setPosition(offsetFromIndex(idx));
    if (cell->getParent() != getContainer()) {
        if (cell->getParent()) cell->removeFromParentAndCleanup(false);
        getContainer()->addChild(cell);
    }
    used_.push_back(cell);
    usedIndices_.insert(idx);
}

void TableView::updateCellAtIndex(unsigned idx) {
    // rowTops_ has one entry more than there are rows, so with 3 rows index 2 passes (3 < 4) and
    // index 3 is turned away.
    if (idx + 1 >= rowTops_.size()) return;
    if (TableViewCell* cell = cellAtIndex(idx)) moveCellOutOfSight(cell);
    insertCell(idx);
}

void TableView::layoutVisibleCells() {
    if (!dataSource_ || rowTops_.size() < 2) return;
    unsigned count = static_cast<unsigned>(rowTops_.size() - 1);
    float scale = getContainer()->getScaleY() > 0 ? getContainer()->getScaleY() : 1.0f;
    // The part of the container inside the view, in container points.
    float lowY = -getContainer()->getPositionY() / scale;
    float highY = lowY + getViewSize().height / scale;
    // A row that only touches the view's edge is not in view.
    const float nudge = 0.01f;
    // With four rows of 50, a view of 100 and the container at -100, the view spans 100 to 200.
    // Top-down, the nudged edges give rows 0 and 1; without the nudge the lower edge would fall on
    // row 2 and make a cell nobody sees.
    unsigned first = indexFromOffset(Vec2(0, fillOrder_ == TableViewFillOrder::TopDown ? highY - nudge : lowY + nudge));
    unsigned last = indexFromOffset(Vec2(0, fillOrder_ == TableViewFillOrder::TopDown ? lowY + nudge : highY - nudge));
    // An edge beyond the content, as when the rows are shorter than the view, stands for the first
    // or last row.
    if (first == TableViewCell::kInvalidIndex) first = 0;
    if (last == TableViewCell::kInvalidIndex) last = count - 1;
    if (first > last) std::swap(first, last);

    // Leaving cells go first, so the data source can dequeue them for the rows inserted next.
    for (TableViewCell* cell : std::vector<TableViewCell*>(used_))
        if (cell->getIdx() < first || cell->getIdx() > last) moveCellOutOfSight(cell);
    for (unsigned i = first; i <= last && i < count; ++i)
        if (!usedIndices_.count(i)) insertCell(i);
}

void TableView::didScroll() {
    // Anything in the layout that scrolls the table again would come back here; the flag keeps
    // that inner call from changing used_ in the middle of a pass.
    if (!laying_) {
        laying_ = true;
        layoutVisibleCells();
        laying_ = false;
    }
    ScrollView::didScroll();
}

bool TableView::touchBegan(Touch* touch) {
    bool claimed = ScrollView::touchBegan(touch);
    touchedCell_ = nullptr;
    if (claimed && getContainer()) {
        unsigned idx = indexFromOffset(getContainer()->convertToNodeSpace(touch->getLocation()));
        touchedCell_ = idx == TableViewCell::kInvalidIndex ? nullptr : cellAtIndex(idx);
        if (touchedCell_ && tableDelegate_) tableDelegate_->tableCellHighlight(this, touchedCell_);
    }
    return claimed;
}

void TableView::touchEnded(Touch* touch) {
    const bool tap = endsInTap(touch);
    TableViewCell* cell = touchedCell_;
    // Cleared before the delegate runs, so a touchCancelled call from inside a handler finds no
    // cell to unhighlight again.
    touchedCell_ = nullptr;
    if (cell && tableDelegate_) {
        tableDelegate_->tableCellUnhighlight(this, cell);
        if (tap && isVisible()) tableDelegate_->tableCellTouched(this, cell);
    }
    ScrollView::touchEnded(touch);
}

void TableView::touchCancelled(Touch* touch) {
    if (touchedCell_ && tableDelegate_) tableDelegate_->tableCellUnhighlight(this, touchedCell_);
    touchedCell_ = nullptr;
    ScrollView::touchCancelled(touch);
}

}  // namespace eng
