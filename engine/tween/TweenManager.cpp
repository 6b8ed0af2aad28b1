/*
 * Keeps tween states in a pool and moves them forward once per Update. Advance uses up the delay,
 * Startup captures the start value, Render turns time into a loop and a fraction, and
 * ApplyFraction eases that and writes a property or drives a sequence's children. Children are not
 * advanced by Update: their sequence renders them at its own local time. Callbacks can kill the
 * tween being worked on, so the code compares state and generation again after running them.
 * Killing only marks a tween; Compact releases its slot when the outermost pass ends.
 */
#include "engine/tween/TweenManager.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace engine {
namespace {

// Sums of frame times carry rounding; this keeps a delay of 0.5 s from slipping a frame.
constexpr double TIME_EPSILON = 1e-9;

// Brings an angle into (-180, 180]. fmod keeps the sign of its input, so both sides need
// correcting: 350 gives -10, -270 gives 90 and -180 gives 180.
double WrapDegrees(double d) {
    d = std::fmod(d, 360.0);
    if (d > 180) {
        d -= 360;
    } else if (d <= -180) {
        d += 360;
    }
    return d;
}

// A hash of (seed, n) to [0, 1): shakes are a pure function of time, so they need no storage.
double Random01(std::uint32_t seed, std::uint32_t n) {
    std::uint64_t z = (static_cast<std::uint64_t>(seed) << 32) + n + 0x9e3779b97f4a7c15ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    z ^= z >> 31;
    // The shift leaves 53 bits, as many as a double holds exactly, so the quotient stays below 1.
    return static_cast<double>(z >> 11) / static_cast<double>(1ull << 53);
}

// The path is a chain of straight moves: out from zero to point 0, on from point to point, and
// back to zero in the last move. With vibrato 10 and duration 0.5 there are 5 moves; f = 0.5 gives
// 2.5, so segment 2 is half done, between point 1 (amplitude 0.8 when fading) and point 2 (0.6).
// Only the first two components move.
TweenValue ShakeOffset(const TweenCore& c, double f) {
    TweenValue out{};
    if (f >= 1) {
        return out;
    }
    // Two moves are the minimum: one out and one back.
    int moves = std::max(2, static_cast<int>(std::lround(c.vibrato * c.duration)));
    int segment = std::min(moves - 1, static_cast<int>(f * moves));
    double within = f * moves - segment;
    // Point k of the path: each direction turns about half a circle from the previous one.
    auto point = [&](int k, double& x, double& y) {
        double angle = Random01(c.seed, 0) * 360.0;
        // The angle is summed again from the first draw on each call, so point k is the same
        // whichever segment asks for it and neighbouring segments meet. A randomness of 90 makes
        // each turn 90 to 270 degrees.
        for (int j = 1; j <= k; ++j) {
            angle +=
                180.0 + (Random01(c.seed, static_cast<std::uint32_t>(j)) * 2 - 1) * c.randomness;
        }
        double amp = c.fadeOut ? static_cast<double>(moves - k) / moves : 1.0;
        double rad = angle * std::numbers::pi / 180.0;
        x = std::cos(rad) * amp;
        y = std::sin(rad) * amp;
    };
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (segment > 0) {
        point(segment - 1, x0, y0);
    }
    if (segment < moves - 1) {
        point(segment, x1, y1);
    }
    out[0] = static_cast<float>((x0 + (x1 - x0) * within) * c.strength[0]);
    out[1] = static_cast<float>((y0 + (y1 - y0) * within) * c.strength[1]);
    return out;
}

} // namespace

TweenManager& Tweens() {
    return Engine::Current().System<TweenManager>();
}

TweenManager::TweenManager() {
    cores.reserve(512);
    freeCores.reserve(512);
    active.reserve(512);
    killed.reserve(512);
}

TweenManager::~TweenManager() = default;

TweenCore& TweenManager::Allocate(TweenCore::Kind kind) {
    std::uint32_t idx;
    if (!freeCores.empty()) {
        idx = freeCores.back();
        freeCores.pop_back();
    } else {
        idx = static_cast<std::uint32_t>(cores.size());
        cores.push_back(std::make_unique<TweenCore>());
    }
    TweenCore& c = *cores[idx];
    // The generation must survive the reset below; back at its default, it could match an old
    // handle to this slot again.
    std::uint32_t generation = c.generation;
    std::vector<std::uint32_t> children = std::move(c.children); // keeps its capacity
    c = TweenCore{};
    c.children = std::move(children);
    c.children.clear();
    c.index = idx;
    c.generation = generation;
    c.state = TweenCore::State::Live;
    c.kind = kind;
    c.createdFrame = Engine::Current().Clock().frameCount;
    active.push_back(idx);
    return c;
}

Tween TweenManager::MakeProperty(int components, std::function<void(TweenValue&)> get,
                                 std::function<void(const TweenValue&)> set, TweenValue end,
                                 double duration) {
    TweenCore& c = Allocate(TweenCore::Kind::Property);
    c.components = std::clamp(components, 1, 4);
    c.get = std::move(get);
    c.set = std::move(set);
    c.end = end;
    // A duration of 0 is allowed: Render then goes straight to the end value.
    c.duration = std::max(0.0, duration);
    return Tween(*this, c.index, c.generation);
}

Sequence TweenManager::MakeSequence() {
    TweenCore& c = Allocate(TweenCore::Kind::Sequence);
    // Linear keeps the children on the times they were placed at; the default ease would warp the
    // whole timeline.
    c.ease = Ease::Linear;
    return Sequence(*this, c.index, c.generation);
}

TweenCore* TweenManager::Find(std::uint32_t idx, std::uint32_t generation) {
    if (idx >= cores.size()) {
        return nullptr;
    }
    TweenCore* c = cores[idx].get();
    // A killed tween is refused even before its slot is recycled, so its handles read as inactive
    // from the moment of the kill.
    return Alive(*c, generation) ? c : nullptr;
}

void TweenManager::Update() {
    const TimeState& clock = Engine::Current().Clock();
    ++passDepth;
    // Callbacks may append to `active` during the pass but nothing is removed until Compact, so
    // these positions stay valid.
    std::size_t count = active.size();
    for (std::size_t i = 0; i < count; ++i) {
        TweenCore& c = *cores[active[i]];
        if (c.state != TweenCore::State::Live || c.inSequence || c.paused ||
            c.createdFrame == clock.frameCount) {
            continue;
        }
        if (c.TargetDead()) {
            c.silentKill = true;
            MarkKilled(c);
            continue;
        }
        Advance(c, c.unscaled ? clock.unscaledDeltaTime : clock.deltaTime);
    }
    if (--passDepth == 0) {
        Compact();
    }
}

void TweenManager::Advance(TweenCore& c, double dt) {
    std::uint32_t gen = c.generation;
    if (!c.started) {
        c.delayElapsed += dt;
        if (c.delayElapsed + TIME_EPSILON < c.delay) {
            return;
        }
        // Time beyond the delay goes into the tween: with a delay of 0.5, 0.49 elapsed and a frame
        // of 0.02, it starts 0.01 in.
        dt = std::max(0.0, c.delayElapsed - c.delay);
        Startup(c);
        if (!Alive(c, gen)) {
            return;
        }
    }
    Render(c, c.position + dt);
    // Render sets the position to the exact total once it is within TIME_EPSILON, so this plain
    // comparison does not miss the end.
    if (!Alive(c, gen) || c.loops < 0 || c.position < c.duration * c.loops || c.completed) {
        return;
    }
    c.completed = true;
    Fire(c.onComplete);
    if (Alive(c, gen)) {
        MarkKilled(c);
    }
}

void TweenManager::Startup(TweenCore& c) {
    c.started = true;
    if (c.kind == TweenCore::Kind::Property) {
        if (c.TargetDead()) {
            c.silentKill = true;
            MarkKilled(c);
            return;
        }
        c.get(c.start);
        // The offset becomes an absolute end here, once; setting `relative` after the start
        // changes nothing.
        if (c.relative) {
            for (int i = 0; i < c.components; ++i) {
                c.end[i] += c.start[i];
            }
        }
        // From 350 to 10 the difference of -340 wraps to 20, so the end becomes 370 and the value
        // climbs through 360. rotationGoal keeps the 10, which RenderProperty writes when the
        // eased fraction reaches 1.
        if (c.isRotation && c.rotateMode == RotateMode::Shortest) {
            c.rotationGoal = c.end[0];
            c.end[0] = static_cast<float>(c.start[0] + WrapDegrees(c.end[0] - c.start[0]));
        }
    } else if (c.kind == TweenCore::Kind::Sequence) {
        // Insertion sort by start time: stable and allocation-free for these short lists.
        auto& kids = c.children;
        // RenderSequence walks the children in this order, so of two that drive the same value the
        // later one writes last.
        for (std::size_t i = 1; i < kids.size(); ++i) {
            std::uint32_t k = kids[i];
            std::size_t j = i;
            while (j > 0 && cores[kids[j - 1]]->startInParent > cores[k]->startInParent) {
                kids[j] = kids[j - 1];
                --j;
            }
            kids[j] = k;
        }
    }
    Fire(c.onStart);
}

// With duration 2 and 3 loops, position 5 is loop 2 at fraction 0.5. Position 6 is the total and
// counts as loop 2 at fraction 1, not as the start of a fourth loop.
void TweenManager::Render(TweenCore& c, double pos) {
    double total = c.loops < 0 ? std::numeric_limits<double>::infinity() : c.duration * c.loops;
    if (pos + TIME_EPSILON >= total) {
        pos = total;
    }
    pos = std::clamp(pos, 0.0, total);
    c.position = pos;
    int loop;
    double frac;
    if (c.duration <= 0) {
        loop = std::max(0, c.loops - 1);
        frac = 1;
    } else if (pos >= total) {
        loop = c.loops - 1;
        frac = 1;
    } else {
        double loops = pos / c.duration;
        double nearest = std::round(loops);
        if (std::abs(loops - nearest) * c.duration < TIME_EPSILON) {
            loops = nearest; // a sum of frame times that meant a whole number of loops
        }
        loop = static_cast<int>(std::floor(loops));
        frac = std::clamp(loops - loop, 0.0, 1.0);
    }
    std::uint32_t gen = c.generation;
    // A long frame can cross several loops: each one is brought to its end and reported before the
    // next. The last loop is not reported here, so 3 loops fire onStepComplete twice.
    while (c.currentLoop < loop) {
        ApplyFraction(c, c.currentLoop, 1.0);
        if (!Alive(c, gen)) {
            return;
        }
        ++c.currentLoop;
        Fire(c.onStepComplete);
        if (!Alive(c, gen)) {
            return;
        }
        // Restart puts the children back at their start. Yoyo leaves their values alone, since the
        // next loop plays on from there.
        if (c.kind == TweenCore::Kind::Sequence) {
            if (c.loopType == LoopType::Restart) {
                Rewind(c);
            } else {
                ResetFlags(c);
            }
        }
    }
    // Time can also run backwards, when a parent sequence plays in reverse or rewinds.
    c.currentLoop = std::min(c.currentLoop, loop);
    ApplyFraction(c, loop, frac);
    if (Alive(c, gen)) {
        Fire(c.onUpdate);
    }
}

void TweenManager::ApplyFraction(TweenCore& c, int loop, double frac) {
    // Odd yoyo loops mirror the time before easing, so the way back retraces the same curve: 0.25
    // into loop 1 is evaluated at 0.75.
    double f = (c.loopType == LoopType::Yoyo && loop % 2 == 1) ? 1 - frac : frac;
    double eased = Evaluate(c.ease, f, c.overshoot);
    if (c.kind == TweenCore::Kind::Property) {
        RenderProperty(c, eased, f);
    } else if (c.kind == TweenCore::Kind::Sequence) {
        RenderSequence(c, eased >= 1 ? c.duration : eased * c.duration);
    }
}

void TweenManager::RenderProperty(TweenCore& c, double e, double f) {
    // Update does not look at the targets of children, so they are checked here, before the setter
    // runs.
    if (c.TargetDead()) {
        c.silentKill = true;
        MarkKilled(c);
        return;
    }
    TweenValue v = c.start;
    if (c.shape == TweenCore::Shape::Shake) {
        TweenValue offset = ShakeOffset(c, e);
        for (int i = 0; i < c.components; ++i) {
            v[i] = c.start[i] + offset[i];
        }
    } else {
        for (int i = 0; i < c.components; ++i) {
            v[i] = e >= 1   ? c.end[i]
                   : e <= 0 ? c.start[i]
                            : static_cast<float>(c.start[i] + (c.end[i] - c.start[i]) * e);
        }
        if (c.shape == TweenCore::Shape::Jump && f > 0 && f < 1) {
            // Each hop is a parabola that peaks at jumpPower halfway. With power 2 and 3 hops, f =
            // 0.5 gives 1.5 hops, so hop = 0.5 and y gains the full 2. Using f rather than e gives
            // the hops equal time whatever the ease.
            double hop = f * c.jumpCount - std::floor(f * c.jumpCount);
            v[1] += static_cast<float>(c.jumpPower * 4 * hop * (1 - hop));
        }
    }
    if (c.snapping) {
        for (int i = 0; i < c.components; ++i) {
            v[i] = std::round(v[i]);
        }
    }
    if (c.isRotation && c.rotateMode == RotateMode::Shortest && e >= 1) {
        v[0] = c.rotationGoal;
    }
    c.set(v);
}

// Going backwards visits the children in reverse. If A and then B move the same value, going back
// past B's start first puts B at its start and then lets A write; the other order would leave B's
// start value standing.
void TweenManager::RenderSequence(TweenCore& seq, double local) {
    std::uint32_t gen = seq.generation;
    bool forward = local >= seq.lastLocal;
    std::size_t n = seq.children.size();
    for (std::size_t k = 0; k < n; ++k) {
        std::size_t i = forward ? k : n - 1 - k;
        RenderChild(seq, *cores[seq.children[i]], local, forward);
        if (!Alive(seq, gen)) {
            return;
        }
    }
    seq.lastLocal = local;
}

void TweenManager::RenderChild(TweenCore& seq, TweenCore& child, double local, bool forward) {
    (void)seq;
    // A child whose target died is skipped while the rest of the sequence plays on.
    if (child.state != TweenCore::State::Live) {
        return;
    }
    if (child.kind == TweenCore::Kind::Callback) {
        if (forward && !child.fired && local + TIME_EPSILON >= child.startInParent) {
            child.fired = true;
            Fire(child.onStart);
        }
        return;
    }
    // Time since the child's own delay ended: start 1, delay 0.5 and local 2 give 0.5.
    double cl = local - child.startInParent - child.delay;
    std::uint32_t gen = child.generation;
    // A child starts only while time runs forward, and Rewind leaves `started` set, so later loops
    // replay between the values captured the first time.
    if (!child.started) {
        if (!forward || cl + TIME_EPSILON < 0) {
            return;
        }
        Startup(child);
        if (!Alive(child, gen)) {
            return;
        }
    }
    double span = child.duration * child.loops;
    // The clamp holds a finished child at its end, and one played back past its beginning at its
    // start.
    Render(child, std::clamp(cl, 0.0, span));
    if (Alive(child, gen) && forward && cl + TIME_EPSILON >= span && !child.completed) {
        // A completed child is not killed, because a later loop or a backward pass needs it again.
        child.completed = true;
        Fire(child.onComplete);
    }
}

// Runs from the last child to the first, so a value shared by several children ends up where the
// earliest one found it.
void TweenManager::Rewind(TweenCore& seq) {
    for (std::size_t k = seq.children.size(); k-- > 0;) {
        TweenCore& child = *cores[seq.children[k]];
        child.fired = false;
        child.completed = false;
        if (child.state != TweenCore::State::Live || !child.started) {
            continue;
        }
        if (child.kind == TweenCore::Kind::Sequence) {
            Rewind(child);
            child.position = 0;
            child.currentLoop = 0;
        } else if (child.kind == TweenCore::Kind::Property) {
            Render(child, 0);
        }
    }
    // Without this the next loop's small local time would look like a step backwards, and its
    // callbacks would not fire.
    seq.lastLocal = 0;
}

void TweenManager::ResetFlags(TweenCore& seq) {
    for (std::uint32_t idx : seq.children) {
        TweenCore& child = *cores[idx];
        child.fired = false;
        child.completed = false;
        if (child.kind == TweenCore::Kind::Sequence) {
            ResetFlags(child);
        }
    }
}

void TweenManager::Kill(TweenCore& c, bool complete) {
    if (c.state != TweenCore::State::Live || c.inSequence) {
        return;
    }
    std::uint32_t gen = c.generation;
    if (complete && !c.completed) {
        // Completing a tween that has not started still captures its start value and fires onStart
        // first.
        if (!c.started) {
            Startup(c);
            if (!Alive(c, gen)) {
                return;
            }
        }
        if (c.loops < 0) {
            // An endless tween has no total to jump to, so it finishes the loop it is in; on an
            // odd yoyo loop that is the start value.
            ApplyFraction(c, c.currentLoop, 1.0);
        } else {
            Render(c, c.duration * c.loops);
        }
        if (!Alive(c, gen)) {
            return;
        }
        c.completed = true;
        Fire(c.onComplete);
        if (!Alive(c, gen)) {
            return;
        }
    }
    MarkKilled(c);
}

void TweenManager::MarkKilled(TweenCore& c) {
    if (c.state != TweenCore::State::Live) {
        return;
    }
    // Set before any callback runs, so a kill from inside onKill returns at the check above.
    c.state = TweenCore::State::Killed;
    if (!c.inSequence) {
        killed.push_back(c.index); // children are recycled with their sequence
    }
    for (std::uint32_t idx : c.children) {
        TweenCore& child = *cores[idx];
        // Children end with their sequence without running their own onKill.
        child.silentKill = true;
        MarkKilled(child);
    }
    // Recycling waits for the end of the next pass: a callback of this tween may be running.
    if (!c.silentKill) {
        Fire(c.onKill);
    }
}

void TweenManager::Fire(const std::function<void()>& fn) {
    if (fn) {
        // A copy: the callback may kill its own tween, and a later tween may reuse the slot.
        std::function<void()> call = fn;
        call();
    }
}

void TweenManager::Release(TweenCore& c) {
    for (std::uint32_t idx : c.children) {
        Release(*cores[idx]);
    }
    c.children.clear();
    c.get = nullptr;
    c.set = nullptr;
    c.onStart = c.onUpdate = c.onComplete = c.onKill = c.onStepComplete = nullptr;
    c.targetLife.reset();
    c.state = TweenCore::State::Free;
    ++c.generation;
    // Listed as free last: the destructors run above may create tweens, and those must not be
    // given a slot that is still being cleared.
    freeCores.push_back(c.index);
}

void TweenManager::Compact() {
    // Children leave this list as well; their sequence still holds their indices.
    std::erase_if(active, [this](std::uint32_t idx) {
        const TweenCore& c = *cores[idx];
        return c.state != TweenCore::State::Live || c.inSequence;
    });
    // Releasing runs the destructors of captured state, which may kill more tweens.
    while (!killed.empty()) {
        std::uint32_t idx = killed.back();
        killed.pop_back();
        if (cores[idx]->state == TweenCore::State::Killed) {
            Release(*cores[idx]);
        }
    }
}

void TweenManager::AddToSequence(TweenCore& seq, TweenCore& child, double at, bool join) {
    // A refused child stays a top-level tween and plays on its own.
    if (seq.started || child.inSequence || child.started || &seq == &child ||
        child.kind == TweenCore::Kind::Callback) {
        Log::Warning("Tween sequence: a tween can join one sequence, before either starts");
        return;
    }
    child.inSequence = true;
    if (child.loops < 0) {
        child.loops = 1; // a never-ending tween cannot sit on a finite timeline
    }
    double start = join ? seq.lastAppendStart : at;
    child.startInParent = start;
    // A child at 1 with delay 0.5 and two loops of 2 seconds spans 4.5, so the sequence lasts at
    // least 5.5.
    seq.duration = std::max(seq.duration, start + child.Span());
    seq.children.push_back(child.index);
}

void TweenManager::AddCallback(TweenCore& seq, double at, std::function<void()> fn) {
    if (seq.started) {
        Log::Warning("Tween sequence: callbacks are added before the sequence starts");
        return;
    }
    // A callback is a child of no length whose function sits in onStart. Extending the duration
    // lets the sequence reach one placed after its last tween.
    TweenCore& c = Allocate(TweenCore::Kind::Callback);
    c.inSequence = true;
    c.startInParent = std::max(0.0, at);
    c.onStart = std::move(fn);
    seq.duration = std::max(seq.duration, c.startInParent);
    seq.children.push_back(c.index);
}

int TweenManager::KillTweensOf(const void* targetId, bool complete) {
    int n = 0;
    // Tweens made by callbacks during the kills lie beyond this count and survive.
    std::size_t count = active.size();
    for (std::size_t i = 0; i < count; ++i) {
        TweenCore& c = *cores[active[i]];
        if (c.state == TweenCore::State::Live && !c.inSequence && c.hasTarget &&
            c.targetId == targetId) {
            Kill(c, complete);
            ++n;
        }
    }
    return n;
}

int TweenManager::KillAll(bool complete) {
    int n = 0;
    std::size_t count = active.size();
    for (std::size_t i = 0; i < count; ++i) {
        TweenCore& c = *cores[active[i]];
        if (c.state == TweenCore::State::Live && !c.inSequence) {
            Kill(c, complete);
            ++n;
        }
    }
    return n;
}

int TweenManager::ActiveCount() const {
    return static_cast<int>(std::count_if(active.begin(), active.end(), [this](std::uint32_t idx) {
        // Killed tweens and new children stay in `active` until the next Compact, so they are
        // filtered out here; paused tweens count.
        return cores[idx]->state == TweenCore::State::Live && !cores[idx]->inSequence;
    }));
}

int KillTweensOf(const Transform& t, bool complete) {
    auto* m = Engine::Current().FindSystem<TweenManager>();
    // With no manager found there is nothing to kill, and the answer is 0.
    return m ? m->KillTweensOf(&t, complete) : 0;
}
int KillTweensOf(const Component& c, bool complete) {
    auto* m = Engine::Current().FindSystem<TweenManager>();
    return m ? m->KillTweensOf(&c, complete) : 0;
}
int KillTweensOf(const GameObject& o, bool complete) {
    auto* m = Engine::Current().FindSystem<TweenManager>();
    return m ? m->KillTweensOf(&o, complete) : 0;
}

} // namespace engine
