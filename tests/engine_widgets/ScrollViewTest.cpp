// Scroll view sliding, bounce and zoom on the fixed 1/60 s clock, and the
// table view's rows and cell reuse.

#include "WidgetTestSupport.h"

#include <cmath>

#include "engine/core/Layer.h"
#include "engine/core/TouchDispatcher.h"
#include "engine/widgets/ScrollView.h"
#include "engine/widgets/TableView.h"

namespace {

using widgettest::HeadlessFixture;

struct CountingDelegate : eng::ScrollViewDelegate {
    void scrollViewDidScroll(eng::ScrollView*) override { ++scrolls; }
    void scrollViewDidZoom(eng::ScrollView*) override { ++zooms; }
    int scrolls = 0, zooms = 0;
};

class Scrolling : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        view = eng::ScrollView::create(eng::Size(400, 300));
        view->setContentSize(eng::Size(2000, 300));
        view->setDelegate(&delegate);
        scene->addChild(view);
        frames(1);
    }
    // One finger dragged by `step` each frame, `moves` times, then lifted.
    void drag(eng::Vec2 from, eng::Vec2 step, int moves) {
        backend().touchDown(1, from);
        frames(1);
        eng::Vec2 p = from;
        for (int i = 0; i < moves; ++i) {
            p += step;
            backend().touchMove(1, p);
            frames(1);
        }
        backend().touchUp(1, p);
    }
    float x() const { return view->getContentOffset().x; }

    eng::ScrollView* view = nullptr;
    CountingDelegate delegate;
};

TEST_F(Scrolling, KeepsSlidingAtNinetyFivePercentPerFrameUntilTheSpeedIsOnePoint) {
    drag(eng::Vec2(300, 150), eng::Vec2(-10, 0), 5);
    ASSERT_FLOAT_EQ(x(), -50);
    std::vector<float> xs{x()};
    for (int i = 0; i < 80; ++i) {
        frames(1);
        xs.push_back(x());
    }
    // The step of frame k is 10 × 0.95^k until it is at most one point.
    for (int k = 0; k < 40; ++k) EXPECT_NEAR(xs[k] - xs[k + 1], 10 * std::pow(0.95, k), 1e-3) << "frame " << k;
    int moving = 0;
    for (std::size_t k = 1; k < xs.size(); ++k) moving += xs[k] != xs[k - 1];
    EXPECT_EQ(moving, 45);  // 10 × 0.95^45 < 1 ends it
    EXPECT_NEAR(x(), -50 - 200 * (1 - std::pow(0.95, 45)), 0.01);
    EXPECT_FALSE(view->isDecelerating());
}

TEST_F(Scrolling, DraggedPastTheStartItSpringsBackInsideItsBounds) {
    drag(eng::Vec2(100, 150), eng::Vec2(12, 0), 5);
    EXPECT_FLOAT_EQ(x(), 60);  // a drag may pull past the bound
    float furthest = x();
    for (int i = 0; i < 60; ++i) {
        frames(1);
        furthest = std::max(furthest, x());
    }
    EXPECT_LE(furthest, 80);  // a fifth of the view at most
    EXPECT_FLOAT_EQ(x(), 0);
    EXPECT_FLOAT_EQ(view->getContentOffset().y, 0);

    // The far end, the same way.
    view->setContentOffset(eng::Vec2(-1590, 0));
    drag(eng::Vec2(300, 150), eng::Vec2(-10, 0), 3);
    frames(90);
    EXPECT_FLOAT_EQ(x(), -1600);
}

TEST_F(Scrolling, TellsTheDelegateOfMovesThroughTheViewOnly) {
    int before = delegate.scrolls;
    view->setContentOffset(eng::Vec2(-100, 0));
    EXPECT_EQ(delegate.scrolls, before + 1);
    view->getContainer()->setPosition(eng::Vec2(-120, 0));  // a direct move tells no one
    EXPECT_EQ(delegate.scrolls, before + 1);
    drag(eng::Vec2(300, 150), eng::Vec2(-5, 0), 2);
    EXPECT_EQ(delegate.scrolls, before + 3);
    frames(5);
    EXPECT_GT(delegate.scrolls, before + 3);  // sliding tells as well
}

TEST_F(Scrolling, IgnoresTouchesOutsideItsViewOrWhileHidden) {
    drag(eng::Vec2(500, 150), eng::Vec2(-10, 0), 3);  // starts right of the 400-point view
    frames(10);
    EXPECT_FLOAT_EQ(x(), 0);
    view->setVisible(false);
    drag(eng::Vec2(300, 150), eng::Vec2(-10, 0), 3);
    frames(10);
    EXPECT_FLOAT_EQ(x(), 0);
    view->setVisible(true);
    view->setTouchEnabled(false);
    drag(eng::Vec2(300, 150), eng::Vec2(-10, 0), 3);
    frames(10);
    EXPECT_FLOAT_EQ(x(), 0);
}

struct Panel : eng::TouchDelegate {
    bool touchBegan(eng::Touch*) override {
        ++began;
        return true;
    }
    int began = 0;
};

TEST_F(Scrolling, LeavesTouchesToTheHandlersBehindIt) {
    Panel panel;  // like the map's theme panels at priority 500
    director->getTouchDispatcher()->addTargetedDelegate(&panel, 500, true);
    drag(eng::Vec2(300, 150), eng::Vec2(-10, 0), 2);
    EXPECT_EQ(panel.began, 1);
    EXPECT_FLOAT_EQ(x(), -20);
    director->getTouchDispatcher()->removeDelegate(&panel);
}

TEST_F(Scrolling, TouchesTurnedOffMidDragAreForgotten) {
    backend().touchDown(1, eng::Vec2(300, 150));
    frames(1);
    backend().touchMove(1, eng::Vec2(290, 150));
    view->setTouchEnabled(false);  // the map does this when the little map opens
    frames(1);
    backend().touchUp(1, eng::Vec2(290, 150));
    frames(1);
    view->setTouchEnabled(true);
    frames(1);
    EXPECT_FALSE(view->isDragging());
    drag(eng::Vec2(300, 150), eng::Vec2(-10, 0), 2);  // a new drag is one finger, not a pinch
    EXPECT_FLOAT_EQ(x(), -30);
    EXPECT_FLOAT_EQ(view->getZoomScale(), 1);
}

TEST_F(Scrolling, ClipsItsContentToTheViewRectangleWhereverTheViewIs) {
    auto* fill = eng::LayerColor::create(eng::Color4B(255, 255, 0, 255), 2000, 300);
    view->getContainer()->addChild(fill);
    view->setPosition(eng::Vec2(100, 50));  // the view now covers 100..500 × 50..350
    frames(1);
    eng::Image shot = backend().captureDesignArea();
    EXPECT_TRUE(widgettest::near(screenAt(shot, 105, 55), {255, 255, 0, 255}));
    EXPECT_TRUE(widgettest::near(screenAt(shot, 495, 345), {255, 255, 0, 255}));
    EXPECT_TRUE(widgettest::near(screenAt(shot, 505, 200), {0, 0, 0, 255}));  // the container goes on, unseen
    EXPECT_TRUE(widgettest::near(screenAt(shot, 300, 45), {0, 0, 0, 255}));
    // The touch area moves with the view as well.
    drag(eng::Vec2(450, 100), eng::Vec2(-10, 0), 2);
    EXPECT_FLOAT_EQ(x(), -20);
}

TEST_F(Scrolling, PinchZoomsAboutThePinchCentreWithinItsScales) {
    view->setContentSize(eng::Size(2000, 1000));
    view->setMaxScale(1.5f);
    view->setContentOffset(eng::Vec2(-300, -200));
    eng::Node* container = view->getContainer();
    const eng::Vec2 centre(200, 150);
    eng::Vec2 underCentre = container->convertToNodeSpace(centre);

    backend().touchDown(1, eng::Vec2(150, 150));
    backend().touchDown(2, eng::Vec2(250, 150));
    frames(1);
    backend().touchMove(1, eng::Vec2(140, 150));
    backend().touchMove(2, eng::Vec2(260, 150));  // 100 -> 120 apart
    frames(1);
    EXPECT_NEAR(view->getZoomScale(), 1.2f, 0.02f);
    EXPECT_GT(delegate.zooms, 0);
    eng::Vec2 stillUnder = container->convertToNodeSpace(centre);
    EXPECT_NEAR(stillUnder.x, underCentre.x, 1.0f);
    EXPECT_NEAR(stillUnder.y, underCentre.y, 1.0f);

    backend().touchMove(1, eng::Vec2(50, 150));
    backend().touchMove(2, eng::Vec2(350, 150));
    frames(1);
    EXPECT_FLOAT_EQ(view->getZoomScale(), 1.5f);  // clamped to the maximum
    backend().touchUp(1, eng::Vec2(50, 150));
    backend().touchUp(2, eng::Vec2(350, 150));
    frames(30);
    // Bounds follow the scale: 2000 × 1.5 wide.
    EXPECT_FLOAT_EQ(view->minContainerOffset().x, 400 - 3000);
}

// Twenty rows of 50 points in a 130 × 200 view.
class Rows : public eng::TableViewDataSource, public eng::TableViewDelegate {
public:
    unsigned numberOfCellsInTableView(eng::TableView*) override { return 20; }
    eng::Size tableCellSizeForIndex(eng::TableView*, unsigned) override { return eng::Size(130, 50); }
    eng::TableViewCell* tableCellAtIndex(eng::TableView* table, unsigned idx) override {
        eng::TableViewCell* cell = table->dequeueCell();
        if (cell) {
            ++reused;
        } else {
            cell = eng::TableViewCell::create();
            auto* badge = eng::Node::create();
            badge->setTag(123);
            cell->addChild(badge);
            ++made;
        }
        asked.push_back(idx);
        return cell;
    }
    void tableCellTouched(eng::TableView*, eng::TableViewCell* cell) override { touched.push_back(cell->getIdx()); }
    void scrollViewDidScroll(eng::ScrollView*) override {}
    void scrollViewDidZoom(eng::ScrollView*) override {}

    int made = 0, reused = 0;
    std::vector<unsigned> asked, touched;
};

class Tables : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        table = eng::TableView::create(&rows, eng::Size(130, 200));
        table->setDelegate(&rows);
        table->setVerticalFillOrder(eng::TableViewFillOrder::TopDown);
        table->reloadData();
        scene->addChild(table);
        frames(1);
    }
    Rows rows;
    eng::TableView* table = nullptr;
};

TEST_F(Tables, MakesOnlyTheVisibleRowsWithIndexZeroAtTheTop) {
    EXPECT_EQ(table->getCellsUsed().size(), 4u);
    eng::TableViewCell* first = table->cellAtIndex(0);
    ASSERT_NE(first, nullptr);
    eng::Vec2 top = first->convertToWorldSpace(eng::Vec2(0, 50));
    EXPECT_FLOAT_EQ(top.y, 200);  // the top row's top edge at the view's top
    EXPECT_EQ(table->cellAtIndex(4), nullptr);
}

TEST_F(Tables, ReusesCellsThatScrollOutAndKeepsTheirChildren) {
    int madeAtStart = rows.made, reusedAtStart = rows.reused;
    // Scroll down by three rows: three cells leave at the top, three come in below.
    table->setContentOffset(table->getContentOffset() + eng::Vec2(0, 150));
    EXPECT_EQ(rows.made, madeAtStart);
    EXPECT_EQ(rows.reused - reusedAtStart, 3);
    for (unsigned i = 3; i <= 6; ++i) {
        eng::TableViewCell* cell = table->cellAtIndex(i);
        ASSERT_NE(cell, nullptr) << i;
        EXPECT_EQ(cell->getChildrenCount(), 1u);
        EXPECT_NE(cell->getChildByTag(123), nullptr);
    }
    EXPECT_EQ(table->cellAtIndex(0), nullptr);
    // All the way down: never more cells than fit the view.
    table->setContentOffset(eng::Vec2(0, 0));
    EXPECT_EQ(rows.made, madeAtStart);
    EXPECT_NE(table->cellAtIndex(19), nullptr);
}

TEST_F(Tables, ToldOfATapOnACellButNotOfADrag) {
    backend().tap(eng::Vec2(60, 125));  // the second row from the top
    frames(1);
    ASSERT_EQ(rows.touched, (std::vector<unsigned>{1}));
    backend().touchDown(1, eng::Vec2(60, 125));
    frames(1);
    backend().touchMove(1, eng::Vec2(60, 140));
    frames(1);
    backend().touchUp(1, eng::Vec2(60, 140));
    frames(1);
    EXPECT_EQ(rows.touched.size(), 1u);
}

// A finger is never quite still: within the slop a row keeps its tap, beyond
// it (either way) the touch is a drag; a second finger makes it a pinch.
TEST_F(Tables, ARowKeepsItsTapThroughAWobbleWithinTheSlop) {
    struct Case {
        const char* what;
        eng::Vec2 moveBy;
        bool taps;
    };
    const float slop = eng::ScrollView::kTapSlop;
    const Case cases[] = {
        {"a one-point wobble", {0, 1}, true},
        {"sideways and back within the slop", {-3, 2}, true},
        {"exactly the slop", {0, slop}, true},
        {"just past the slop, up", {0, slop + 1}, false},
        {"just past the slop, sideways", {slop + 1, 0}, false},
    };
    const eng::Vec2 row(60, 125);  // the second row from the top
    for (const Case& c : cases) {
        rows.touched.clear();
        table->setContentOffset(table->minContainerOffset());
        frames(30);
        backend().touchDown(1, row);
        frames(1);
        backend().touchMove(1, row + c.moveBy);
        frames(1);
        backend().touchUp(1, row + c.moveBy);
        frames(1);
        EXPECT_EQ(rows.touched.size(), c.taps ? 1u : 0u) << c.what;
    }
    rows.touched.clear();
    backend().touchDown(1, row);
    backend().touchDown(2, row + eng::Vec2(0, 40));
    frames(1);
    backend().touchUp(2, row + eng::Vec2(0, 40));
    backend().touchUp(1, row);
    frames(1);
    EXPECT_TRUE(rows.touched.empty()) << "two fingers pinch, they do not tap";
}

}  // namespace
