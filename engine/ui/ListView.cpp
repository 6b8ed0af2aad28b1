/*
 * Scrolls a column of rows by moving one content object and keeping cells only for the rows near
 * the view. ReloadData turns the source's row sizes into running offsets, and PlaceCells derives
 * the rows to show from those and scrollPosition, recycling and fetching cells. Drag events write
 * scrollPosition themselves; LateUpdate measures the fling speed during a drag, or else lets Move
 * and Settle advance the position, and then places the cells. SetDataSource has to come before
 * ReloadData, and LateUpdate does nothing until a reload has happened.
 */
#include "engine/ui/ListView.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Long frames are integrated in steps no longer than this, so the spring stays stable.
constexpr double MAX_STEP = 1.0 / 120.0;
// An overscroll closer than this (units) to the edge has arrived.
constexpr float EDGE_EPSILON = 0.5f;

// Cells hang from the top of the content, full width.
void PinToTop(RectTransform& rect) {
    rect.anchorMin = {0, 1};
    rect.anchorMax = {1, 1};
    rect.pivot = {0.5f, 1};
}

} // namespace

void ListView::Awake() {
    Content();
}

// A list that stops being shown lets go of its drag and its fling.
void ListView::OnDisable() {
    dragging = false;
    velocity = 0;
}

Transform* ListView::Content() {
    if (!content) {
        auto& made = GameObject::Create("content", &transform());
        PinToTop(made.AddComponent<RectTransform>());
        content = Ref<GameObject>(&made);
    }
    return &content->transform();
}

void ListView::SetDataSource(Component& component) {
    source = Ref<Component>(&component);
}

ListViewDataSource* ListView::Source() const {
    // A cross cast from Component to a separate interface: the result is null when the source is
    // gone or doesn't implement ListViewDataSource, and callers check for that.
    return dynamic_cast<ListViewDataSource*>(source.Get());
}

void ListView::ReloadData(bool keepPosition) {
    while (!live.empty()) {
        // Going from the last row to the first leaves the top row's cell at the back of the pool,
        // where DequeueCell takes from, so a reload tends to give rows their old cells back.
        Recycle(live.size() - 1);
    }
    // Rows of 100, 50 and 80 units give offsets 0, 100, 150, 230. Negative sizes count as 0, which
    // keeps the offsets sorted for the binary searches in PlaceCells.
    offsets.assign(1, 0);
    if (ListViewDataSource* s = Source()) {
        int rows = std::max(0, s->GetNumberOfCells(*this));
        offsets.reserve(static_cast<std::size_t>(rows) + 1);
        for (int row = 0; row < rows; ++row) {
            offsets.push_back(offsets.back() + std::max(0.0f, s->GetCellViewSize(*this, row)));
        }
    }
    loaded = true;
    velocity = 0;
    dragging = false;
    // MaxScroll reads the offsets, so the clamp must follow their rebuild.
    scrollPosition = keepPosition ? std::clamp(scrollPosition, 0.0f, MaxScroll()) : 0;
    PlaceCells();
}

GameObject* ListView::DequeueCell() {
    while (!pool.empty()) {
        Ref<GameObject> cell = pool.back();
        pool.pop_back();
        // A pooled cell whose object is gone is dropped and the next one tried.
        if (cell) {
            cell->SetActive(true);
            return cell.Get();
        }
    }
    GameObject* made =
        cellFactory ? cellFactory(*Content()) : Layout::Instantiate(cellLayout, Content());
    if (!made) {
        Log::Error("ListView '" + gameObject().name() + "' cannot make a cell");
        return nullptr;
    }
    if (!made->GetComponent<RectTransform>()) {
        made->AddComponent<RectTransform>();
    }
    return made;
}

float ListView::ViewHeight() const {
    auto* rect = gameObject().GetComponent<RectTransform>();
    return rect ? rect->rect().height : 0;
}

float ListView::MaxScroll() const {
    float length = offsets.empty() ? 0 : offsets.back();
    return std::max(0.0f, length - ViewHeight());
}

float ListView::PixelsPerUnit() const {
    auto* rect = gameObject().GetComponent<RectTransform>();
    float units = rect ? rect->rect().height : 0;
    // A view 600 units high that covers 1200 pixels gives 2, so a 30-pixel drag moves 15 units.
    return units > 0 ? rect->ScreenRect().height / units : 1;
}

void ListView::SetScrollPosition(float position) {
    velocity = 0;
    scrollPosition = std::clamp(position, 0.0f, MaxScroll());
    PlaceCells();
}

// Past an edge the rows follow the finger less and less, never more than a view's height.
float ListView::Rubber(float raw) const {
    float edge = std::clamp(raw, 0.0f, MaxScroll());
    float over = raw - edge;
    float view = std::max(1.0f, ViewHeight());
    if (over == 0) {
        return raw;
    }
    // In a 600 view, a pull of 600 past the edge shows as (1 - 1 / 1.55) * 600, about 213; as the
    // pull grows the result nears 600.
    float stretched = (1 - 1 / (std::abs(over) * ELASTICITY / view + 1)) * view;
    return edge + std::copysign(stretched, over);
}

void ListView::OnBeginDrag(const PointerEventData&) {
    dragging = true;
    velocity = 0;
    dragFrameMove = 0;
    // Taking hold of an overscrolled list continues the pull from where the rows are.
    float edge = std::clamp(scrollPosition, 0.0f, MaxScroll());
    float view = std::max(1.0f, ViewHeight());
    // Inverts Rubber: 213 shown in a 600 view turns back into a pull of about 600. The 0.99 cap
    // keeps 1 - shown above zero in the division below.
    float shown = std::min(std::abs(scrollPosition - edge) / view, 0.99f);
    float raw = (1 / (1 - shown) - 1) * view / ELASTICITY;
    dragStart = edge + std::copysign(raw, scrollPosition - edge);
    dragTravel = 0;
}

void ListView::OnDrag(const PointerEventData& data) {
    if (!dragging) {
        return;
    }
    // Screen y points up: a finger moving up brings later rows into view.
    dragTravel += data.delta.y / PixelsPerUnit();
    // Computed from the whole travel since the drag began, because Rubber isn't linear and must
    // not be applied to a position it has already stretched.
    float next = Rubber(dragStart + dragTravel);
    dragFrameMove += next - scrollPosition;
    scrollPosition = next;
}

void ListView::OnEndDrag(const PointerEventData& data) {
    OnDrag(data);
    dragging = false;
    dragFrameMove = 0;
}

void ListView::OnScroll(const PointerEventData& data) {
    if (dragging) {
        return;
    }
    SetScrollPosition(scrollPosition + data.scrollDelta * -WHEEL_STEP);
}

void ListView::LateUpdate() {
    if (!loaded) {
        return;
    }
    double dt = Time::unscaledDeltaTime();
    if (dragging) {
        // The fling speed is the drag's speed over the last frames.
        if (dt > 0) {
            // The weight depends on the frame time, so the smoothing is alike at different frame
            // rates: a 1/60 s frame takes in about 28% of the new speed.
            float blend = static_cast<float>(1 - std::exp(-20 * dt));
            velocity += (dragFrameMove / static_cast<float>(dt) - velocity) * blend;
        }
        dragFrameMove = 0;
    } else {
        for (double left = dt; left > 0; left -= MAX_STEP) {
            Move(std::min(left, MAX_STEP));
        }
    }
    PlaceCells();
}

void ListView::Move(double dt) {
    float edge = std::clamp(scrollPosition, 0.0f, MaxScroll());
    if (scrollPosition != edge) {
        Settle(dt);
        return;
    }
    if (velocity == 0) {
        return;
    }
    scrollPosition += velocity * static_cast<float>(dt);
    // Raising the rate to dt makes the loss per second independent of the step length.
    velocity *= static_cast<float>(std::pow(DECELERATION_RATE, dt));
    if (std::abs(velocity) < MIN_SPEED) {
        velocity = 0;
    }
}

// A critically damped spring towards the edge: back without bouncing through it.
void ListView::Settle(double dt) {
    float edge = std::clamp(scrollPosition, 0.0f, MaxScroll());
    float over = scrollPosition - edge;
    float step = static_cast<float>(dt);
    velocity += (-SPRING_RATE * SPRING_RATE * over - 2 * SPRING_RATE * velocity) * step;
    scrollPosition += velocity * step;
    float after = scrollPosition - edge;
    // A change of sign means the step crossed the edge, so the position is put on it rather than
    // left to swing to the other side.
    if (std::abs(after) < EDGE_EPSILON || (after > 0) != (over > 0)) {
        scrollPosition = edge;
        velocity = 0;
    }
}

void ListView::Recycle(std::size_t index) {
    if (GameObject* cell = live[index].cell.Get()) {
        cell->SetActive(false);
        pool.push_back(live[index].cell);
    }
    live.erase(live.begin() + static_cast<std::ptrdiff_t>(index));
}

void ListView::PlaceCells() {
    if (auto* rect = content ? content->GetComponent<RectTransform>() : nullptr) {
        rect->anchoredPosition = {0, scrollPosition};
        rect->sizeDelta = {0, offsets.empty() ? 0 : offsets.back()};
    }
    // This is -1 before the first reload, when offsets is empty, and 0 for a source without rows.
    int rows = static_cast<int>(offsets.size()) - 1;
    ListViewDataSource* s = Source();
    if (rows <= 0 || !s) {
        return;
    }
    // With 20 rows of 100, a 600 view, a margin of 200 and position 500, the window is 300 to
    // 1300: first is 3, as row 2 ends exactly at 300, and last is 12.
    float top = scrollPosition - margin;
    float bottom = scrollPosition + ViewHeight() + margin;
    // First row whose bottom lies below the top of the window, last whose top lies above its end.
    int first = static_cast<int>(std::upper_bound(offsets.begin() + 1, offsets.end(), top) -
                                 (offsets.begin() + 1));
    int last = static_cast<int>(std::lower_bound(offsets.begin(), offsets.end() - 1, bottom) -
                                offsets.begin()) -
               1;
    // Backwards, because Recycle erases the entry and shifts those after it.
    for (std::size_t i = live.size(); i-- > 0;) {
        if (live[i].row < first || live[i].row > last || !live[i].cell) {
            Recycle(i);
        }
    }
    for (int row = first; row <= last; ++row) {
        // The live cells stay sorted by row, so this finds either the row's cell or the place to
        // insert it.
        auto at = std::lower_bound(live.begin(), live.end(), row,
                                   [](const LiveCell& c, int r) { return c.row < r; });
        if (at != live.end() && at->row == row) {
            continue;
        }
        GameObject* cell = s->GetCellView(*this, row);
        if (!cell) {
            continue;
        }
        auto* rect = cell->GetComponent<RectTransform>();
        if (rect) {
            PinToTop(*rect);
            // The pinned anchors share one y, so sizeDelta.y is the row's height; y points up, so
            // lower rows get negative positions.
            rect->sizeDelta = {0, offsets[row + 1] - offsets[row]};
            rect->anchoredPosition = {0, -offsets[row]};
        }
        live.insert(at, {row, Ref<GameObject>(cell)});
    }
}

} // namespace engine
