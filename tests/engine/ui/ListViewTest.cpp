#include "engine/ui/ListView.h"
#include "engine/core/GameObject.h"
#include "engine/device/Screen.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace engine;

namespace {

constexpr float ROW = 300;
constexpr float VIEW = 1000;
// The view fits four rows of 300; the list may keep two more.
constexpr int MAX_LIVE = 4 + 2;
constexpr float VIEW_TOP = 1460; // screen y of the view's top edge (1:1 canvas, centred)

// One row: remembers the row it was last filled with and records its clicks.
struct Cell : Component, PointerHandler {
    int row = -1;
    std::vector<int>* clicks = nullptr;
    void OnPointerClick(const PointerEventData&) override { clicks->push_back(row); }
};

struct Rows : Component, ListViewDataSource {
    int count = 200;
    int GetNumberOfCells(ListView&) override { return count; }
    float GetCellViewSize(ListView&, int) override { return ROW; }
    GameObject* GetCellView(ListView& list, int row) override {
        GameObject* cell = list.DequeueCell();
        cell->GetComponent<Cell>()->row = row;
        return cell;
    }
};

class ListViewTest : public ::testing::Test {
protected:
    ListViewTest() {
        Screen::SetSize(1080, 1920);
        auto& root = GameObject::Create("Canvas");
        auto& canvas = root.AddComponent<Canvas>();
        canvas.referenceResolution = {1080, 1920};
        canvas.matchWidthOrHeight = 1;
        auto& view = GameObject::Create("list", &root.transform());
        view.AddComponent<RectTransform>().sizeDelta = {VIEW, VIEW};
        view.AddComponent<Image>().color = {0, 0, 0, 0};
        view.AddComponent<RectMask>();
        list = &view.AddComponent<ListView>();
        rows = &view.AddComponent<Rows>();
        list->cellFactory = [this](Transform& parent) {
            auto& cell = GameObject::Create("cell", &parent);
            cell.AddComponent<RectTransform>();
            cell.AddComponent<Image>();
            cell.AddComponent<Cell>().clicks = &clicks;
            ++made;
            return &cell;
        };
        list->SetDataSource(*rows);
        list->ReloadData();
        app.Step();
    }
    ~ListViewTest() override { Screen::SetSize(540, 960); }

    // Every live cell shows its own row, and every row inside the view has a live cell.
    void ExpectCellsBound() {
        ASSERT_LE(static_cast<int>(list->LiveCells().size()), MAX_LIVE);
        for (const auto& live : list->LiveCells()) {
            ASSERT_TRUE(live.cell);
            EXPECT_EQ(live.cell->GetComponent<Cell>()->row, live.row);
            Rect screen = live.cell->GetComponent<RectTransform>()->ScreenRect();
            EXPECT_NEAR(screen.YMax(), VIEW_TOP - (live.row * ROW - list->ScrollPosition()), 0.01);
        }
        int first = static_cast<int>(list->ScrollPosition() / ROW);
        int last = std::min(rows->count - 1,
                            static_cast<int>((list->ScrollPosition() + VIEW - 0.01f) / ROW));
        for (int row = first; row <= last; ++row) {
            bool found = false;
            for (const auto& live : list->LiveCells()) {
                found = found || live.row == row;
            }
            EXPECT_TRUE(found) << "row " << row << " at " << list->ScrollPosition();
        }
    }
    void Press(Vec2 p) {
        Input::Current().FeedTouch(0, p, TouchPhase::Began);
        app.Step();
    }
    void MoveTo(Vec2 p) {
        Input::Current().FeedTouch(0, p, TouchPhase::Moved);
        app.Step();
    }
    void Release(Vec2 p) {
        Input::Current().FeedTouch(0, p, TouchPhase::Ended);
        app.Step();
    }
    // A finger drags by `dy` screen pixels over `frames` frames and lets go.
    void Drag(Vec2 from, float dy, int frames) {
        Press(from);
        for (int i = 1; i <= frames; ++i) {
            MoveTo({from.x, from.y + dy * static_cast<float>(i) / static_cast<float>(frames)});
        }
        Release({from.x, from.y + dy});
    }

    testsupport::TestApp app;
    ListView* list = nullptr;
    Rows* rows = nullptr;
    std::vector<int> clicks;
    int made = 0;
};

TEST_F(ListViewTest, RecyclesCellsAndRebindsThemWhileScrolling) {
    ExpectCellsBound();
    // Down the whole list in uneven steps and back up again.
    for (float at = 0; at <= list->MaxScroll() + 500; at += 137) {
        list->SetScrollPosition(at);
        app.Step();
        ExpectCellsBound();
    }
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 200 * ROW - VIEW);
    for (float at = list->MaxScroll(); at >= 0; at -= 611) {
        list->SetScrollPosition(at);
        app.Step();
        ExpectCellsBound();
    }
    EXPECT_LE(made, MAX_LIVE) << "cells are reused, not made anew";
}

TEST_F(ListViewTest, ReloadKeepsOrResetsThePosition) {
    list->SetScrollPosition(4000);
    rows->count = 150;
    list->ReloadData(true);
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 4000);
    ExpectCellsBound();
    rows->count = 10; // shorter than the position: clamped to the new end
    list->ReloadData(true);
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 10 * ROW - VIEW);
    ExpectCellsBound();
    list->ReloadData();
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 0);
    ExpectCellsBound();
    rows->count = 0;
    list->ReloadData();
    EXPECT_TRUE(list->LiveCells().empty());
}

TEST_F(ListViewTest, FlingCarriesOnAndSlowsToAStop) {
    Drag({540, 800}, 600, 10);  // 3600 px/s upwards
    const float released = 600; // where the finger let go; the release frame already coasts
    EXPECT_GT(list->ScrollPosition(), released);
    EXPECT_GT(list->Velocity(), 2000);
    float last = list->ScrollPosition();
    float lastStep = 1e9f;
    for (int frame = 0; frame < 240 && list->Velocity() != 0; ++frame) {
        app.Step();
        float step = list->ScrollPosition() - last;
        EXPECT_GE(step, 0);
        EXPECT_LE(step, lastStep + 0.01f) << "a fling only slows down";
        lastStep = step;
        last = list->ScrollPosition();
        ExpectCellsBound();
    }
    EXPECT_EQ(list->Velocity(), 0);
    // Speed v decaying by a factor r per second travels v / ln(1/r): about 1800 here.
    EXPECT_GT(last - released, 1200);
    EXPECT_LT(last - released, 2200);
}

TEST_F(ListViewTest, ElasticEdgesResistAndSpringBack) {
    // Pulled down at the top: the rows follow less than the finger, then return to the edge.
    Press({540, 1200});
    MoveTo({540, 1000});
    MoveTo({540, 600});
    EXPECT_LT(list->ScrollPosition(), -100);
    EXPECT_GT(list->ScrollPosition(), -400);
    Release({540, 600});
    for (int frame = 0; frame < 60; ++frame) {
        app.Step();
        EXPECT_LE(list->ScrollPosition(), 0) << "springs back without bouncing through";
    }
    EXPECT_EQ(list->ScrollPosition(), 0);
    // A fling into the far end overshoots and settles exactly on it.
    list->SetScrollPosition(list->MaxScroll() - 300);
    Drag({540, 700}, 600, 6);
    bool overshot = false;
    for (int frame = 0; frame < 120; ++frame) {
        app.Step();
        overshot = overshot || list->ScrollPosition() > list->MaxScroll();
        EXPECT_LT(list->ScrollPosition(), list->MaxScroll() + VIEW);
    }
    EXPECT_TRUE(overshot);
    EXPECT_EQ(list->ScrollPosition(), list->MaxScroll());
    EXPECT_EQ(list->Velocity(), 0);
}

TEST_F(ListViewTest, ADragThatStartsOnACellNeverTapsIt) {
    const Vec2 row1{540, VIEW_TOP - 1.5f * ROW};
    struct Case {
        const char* what;
        Vec2 moveTo; // where the finger goes (and lifts)
        bool inOneFrame;
        bool clicks;
    };
    for (const Case& c : {Case{"tap", row1, false, true},
                          Case{"jitter under the threshold", row1 + Vec2{5, 6}, false, true},
                          Case{"drag", row1 + Vec2{0, 80}, false, false},
                          Case{"sideways drag", row1 + Vec2{60, 0}, false, false},
                          Case{"drag and lift in one frame", row1 + Vec2{0, 80}, true, false}}) {
        SCOPED_TRACE(c.what);
        list->SetScrollPosition(0);
        app.Step();
        clicks.clear();
        Press(row1);
        if (!c.inOneFrame) {
            MoveTo(c.moveTo);
        } else {
            Input::Current().FeedTouch(0, c.moveTo, TouchPhase::Moved);
        }
        Release(c.moveTo);
        app.StepFrames(120); // the drag's fling and spring settle
        EXPECT_EQ(clicks, c.clicks ? std::vector<int>{1} : std::vector<int>{});
    }
}

TEST_F(ListViewTest, WheelScrollsTheListUnderThePointer) {
    Input::Current().FeedWheelScroll({540, 900}, -2); // towards the user: further down
    app.Step();
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 2 * ListView::WHEEL_STEP);
    Input::Current().FeedWheelScroll({540, 100}, -2); // below the list: not for it
    app.Step();
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 2 * ListView::WHEEL_STEP);
    Input::Current().FeedWheelScroll({540, 900}, 5); // up past the start: stops at it
    app.Step();
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 0);
    // The wheel's zoom fingers land on the cells but press nothing.
    Input::Current().FeedWheelPinch({540, 1000}, 1.1f);
    app.StepFrames(30);
    EXPECT_TRUE(clicks.empty());
}

} // namespace
