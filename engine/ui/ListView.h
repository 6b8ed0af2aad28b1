#pragma once

#include "engine/core/Component.h"
#include "engine/core/Tracked.h"
#include "engine/ui/EventSystem.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class ListView;
class RectTransform;
class Transform;

// What a list view shows: the number of rows, each row's size along the scroll axis, and the
// view of a row, which the source takes from ListView::DequeueCell and fills.
class ListViewDataSource {
public:
    virtual ~ListViewDataSource() = default;
    virtual int GetNumberOfCells(ListView& list) = 0;
    virtual float GetCellViewSize(ListView& list, int row) = 0;
    virtual GameObject* GetCellView(ListView& list, int row) = 0;
};

// A vertical scrolling list on its object's rectangle (clip it with a RectMask). Only the rows
// within the view and a margin above and below it have live cells; a row that scrolls out
// gives its cell back for the next row that scrolls in. The player drags it (a drag that starts
// on a cell scrolls and never taps the cell), flings it, pulls it past an edge against a rubber
// band that springs back, and turns the mouse wheel over it. Units are canvas units; the scroll
// position is the distance from the top of the first row to the top of the view.
class ListView : public Component, public DragHandler, public ScrollHandler {
public:
    // Each second of a fling keeps this share of its speed.
    static constexpr float DECELERATION_RATE = 0.135f;
    // A fling slower than this (units per second) stops.
    static constexpr float MIN_SPEED = 5;
    // The spring that pulls an overscrolled list back (per second).
    static constexpr float SPRING_RATE = 18;
    // How stiff the rubber band past an edge is; the rows never go more than a view past it.
    static constexpr float ELASTICITY = 0.55f;
    static constexpr float WHEEL_STEP = 160;

    // Rows this far (units) outside the view keep live cells.
    float margin = 200;
    // Layout of a cell, used when no cell factory is set.
    std::string cellLayout;
    // Makes a new cell under the given parent; by default instantiates `cellLayout`.
    std::function<GameObject*(Transform& parent)> cellFactory;

    // The source is a component implementing ListViewDataSource; it is held weakly.
    void SetDataSource(Component& source);
    // Asks the source again for everything. With `keepPosition` the scroll position stays
    // (clamped to the new length); otherwise the list goes back to its start.
    void ReloadData(bool keepPosition = false);
    // A recycled cell, active, or a new one; null (logged) when no cell can be made.
    GameObject* DequeueCell();

    float ScrollPosition() const { return scrollPosition; }
    void SetScrollPosition(float position);
    float Velocity() const { return velocity; }
    // The furthest the list scrolls within its edges.
    float MaxScroll() const;
    float ViewHeight() const;
    bool IsDragging() const { return dragging; }
    // The rows that have cells now and their cells, top first.
    struct LiveCell {
        int row;
        Ref<GameObject> cell;
    };
    const std::vector<LiveCell>& LiveCells() const { return live; }
    // The content object that holds the cells (made with the list).
    Transform* Content();

    void OnBeginDrag(const PointerEventData& data) override;
    void OnDrag(const PointerEventData& data) override;
    void OnEndDrag(const PointerEventData& data) override;
    void OnScroll(const PointerEventData& data) override;

protected:
    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    ListViewDataSource* Source() const;
    // Screen pixels per canvas unit at the list.
    float PixelsPerUnit() const;
    void Move(double dt);
    void Settle(double dt);
    void PlaceCells();
    void Recycle(std::size_t index);
    float Rubber(float raw) const;

    Ref<Component> source;
    Ref<GameObject> content;
    std::vector<float> offsets; // top of each row, plus the total length at the end
    std::vector<LiveCell> live;
    std::vector<Ref<GameObject>> pool;
    float scrollPosition = 0;
    float velocity = 0;
    bool dragging = false;
    float dragStart = 0;
    float dragTravel = 0;
    float dragFrameMove = 0;
    bool loaded = false;
};

} // namespace engine
