/*
 * Plays timed animations by turning a node's absolute time into a loop number and a position in
 * that loop, which Render then shows: a leaf passes an eased fraction to its setter, a sequence
 * passes time on to its children. Advance plays forward and fires callbacks, while Seek only shows
 * a state. The manager advances top-level nodes from a runtime hook in the AfterUpdate phase;
 * nested nodes get their time from their sequence instead. Callbacks may kill a node in the middle
 * of a step, so live() is tested again after calls that can run them.
 */
#include "engine/tween/tween_node.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"

namespace engine::tween_detail {

// ---- Node ----

double Node::totalLength() const {
  const double loop = loopLength();
  // With a delay of 0.5, loops of 2 seconds and a count of 3 this gives 6.5.
  return delay + (loops < 0 ? loop : loop * loops);
}

// The flag is set before Begin and onStart, and Rearm leaves it set, so start values are taken
// once and onStart runs once even when a surrounding sequence loops.
void Node::EnsureBegun() {
  if (begun) return;
  begun = true;
  status = Status::Running;
  Begin();
  if (onStart) onStart();
}

// Odd loops of a Yoyo node are mirrored: with a loop length of 2, 0.5 seconds into loop 1 gives
// position 1.5.
double Node::PositionInLoop(long long loop, double within) const {
  const bool backwards = loopType == LoopType::Yoyo && loop % 2 == 1;
  return backwards ? loopLength() - within : within;
}

void Node::Complete() {
  // The status changes before the callbacks run, so a Kill() made inside onComplete returns at
  // once and onKill still runs a single time.
  status = Status::Completed;
  if (onComplete) onComplete();
  if (onKill) onKill();
}

// Takes an absolute time, not a step. With no delay, a length of 2 and 3 loops, t = 4.5 gives loop
// 2 and 0.5 within it; t = 6 stays in loop 2 at its full length and completes the node.
void Node::Advance(double t) {
  if (!live()) return;
  if (ownerGone()) {
    status = Status::Killed;
    return;
  }
  elapsed = t;
  if (t + kEpsilon < delay) return;
  EnsureBegun();
  if (!live()) return;

  const double length = loopLength();
  const double active = std::max(0.0, t - delay);
  const bool endless = loops < 0;
  long long loop = 0;
  double within = length;
  bool done = false;
  // A loop without length cannot be divided by, so the node ends on this step, even an endless
  // one.
  if (length <= kEpsilon) {
    done = true;
    loop = endless ? 0 : loops - 1;
  } else if (!endless && active + kEpsilon >= length * loops) {
    done = true;
    loop = loops - 1;
  } else {
    loop = static_cast<long long>(std::floor((active + kEpsilon) / length));
    within = std::max(0.0, active - static_cast<double>(loop) * length);
  }

  // Close every loop passed since the last step, so callbacks inside them still run.
  if (loopIndex < 0) loopIndex = 0;
  while (loopIndex < loop) {
    Render(PositionInLoop(loopIndex, length), loopType == LoopType::Yoyo && loopIndex % 2 == 1,
           true);
    if (!live()) return;
    // Children that finished in the closed loop must be rearmed here, or they would ignore Advance
    // in the next one.
    RestartLoop();
    ++loopIndex;
    if (loop - loopIndex > 1000) loopIndex = loop;  // far behind: skip whole loops
  }
  Render(PositionInLoop(loop, within), loopType == LoopType::Yoyo && loop % 2 == 1, true);
  if (!live()) return;
  if (onUpdate) onUpdate();
  if (!live()) return;
  if (done) Complete();
}

void Node::Seek(double t) {
  // Before the node has begun no start values have been taken, so there is nothing to go back to.
  if (!begun || ownerGone()) return;
  const double length = loopLength();
  const double active = t - delay;
  if (active <= 0.0 || length <= kEpsilon) {
    Render(active <= 0.0 ? 0.0 : length, false, false);
    return;
  }
  const long long count = loops < 0 ? 1 : loops;
  long long loop = 0;
  double within = length;
  if (active + kEpsilon >= length * static_cast<double>(count) && loops >= 0) {
    loop = count - 1;
  } else {
    loop = static_cast<long long>(std::floor(active / length));
    within = active - static_cast<double>(loop) * length;
  }
  Render(PositionInLoop(loop, within), loopType == LoopType::Yoyo && loop % 2 == 1, false);
}

void Node::Finish() {
  if (!live()) return;
  if (ownerGone()) {
    status = Status::Killed;
    return;
  }
  if (loops >= 0) {
    // Advancing to the total length also carries a node still in its delay through its start, its
    // loops and its completion.
    Advance(totalLength());
    return;
  }
  EnsureBegun();
  if (!live()) return;
  // loopIndex is -1 until the first step, which counts as loop 0 here.
  const long long loop = std::max(0LL, loopIndex);
  Render(PositionInLoop(loop, loopLength()), loopType == LoopType::Yoyo && loop % 2 == 1, true);
  if (!live()) return;
  if (onUpdate) onUpdate();
  if (live()) Complete();
}

void Node::Kill() {
  if (!live()) return;
  status = Status::Killed;
  if (onKill) onKill();
}

void Node::Rearm() {
  // A killed child stays dead in later loops; a completed one plays again.
  if (status == Status::Killed) return;
  status = begun ? Status::Running : Status::Waiting;
  loopIndex = -1;
  elapsed = 0.0;
}

// ---- Leaf ----

void Leaf::Begin() {
  if (capture_) capture_();
}

void Leaf::Render(double pos, bool /*backwards*/, bool /*events*/) {
  // The position arrives already mirrored for backward loops, so the easing curve is retraced in
  // reverse. A leaf without duration goes straight to its end value.
  const double u = duration_ > kEpsilon ? pos / duration_ : 1.0;
  apply_(Evaluate(ease, static_cast<float>(u)));
}

// ---- SequenceNode ----

bool SequenceNode::Add(double at, const std::shared_ptr<Node>& node) {
  if (!node) return false;
  if (begun) {
    Log::Warning("Tween: a sequence that has begun takes no more tweens");
    return false;
  }
  // A node may have only one driver, so one that is already nested, begun or finished is refused,
  // as is the sequence itself.
  if (node.get() == this || node->nested || node->begun || !node->live()) {
    Log::Warning("Tween: only a fresh tween can join a sequence");
    return false;
  }
  if (node->loops < 0) {
    Log::Warning("Tween: an endless tween inside a sequence plays one loop");
    node->loops = 1;
  }
  // From here on Manager::Step skips the node and drops it from its list.
  node->nested = true;
  at = std::max(0.0, at);
  Item item;
  item.at = at;
  item.node = node;
  Place(std::move(item));
  lastStart_ = at;
  return true;
}

void SequenceNode::Place(Item item) {
  // upper_bound places an item after those with the same start, which keeps insertion order.
  // Render relies on the sorting to stop at the first item not yet reached.
  const auto pos = std::upper_bound(items_.begin(), items_.end(), item.at,
                                    [](double t, const Item& i) { return t < i.at; });
  items_.insert(pos, std::move(item));
}

double SequenceNode::loopLength() const {
  // Children may still change their delay or loops after joining, so measure each time.
  double length = 0.0;
  for (const Item& item : items_) {
    // The length is the furthest end, not a sum: a child at 0 lasting 3 and an interval at 1
    // lasting 1 give 3.
    length = std::max(length, item.at + (item.node ? item.node->totalLength() : item.span));
  }
  return length;
}

void SequenceNode::AddInterval(double seconds) {
  Item item;
  item.at = loopLength();
  item.span = seconds;
  Place(std::move(item));
}

void SequenceNode::AddCallback(double at, std::function<void()> fn) {
  if (begun) {
    Log::Warning("Tween: a sequence that has begun takes no more callbacks");
    return;
  }
  if (!fn) return;
  at = std::max(0.0, at);
  Item item;
  item.at = at;
  item.callback = std::move(fn);
  Place(std::move(item));
}

void SequenceNode::Render(double pos, bool backwards, bool events) {
  if (events && !backwards) {
    for (Item& item : items_) {
      if (pos + kEpsilon < item.at) break;
      if (item.node) {
        // The child gets time relative to its own start: position 2.5 with a start of 1 gives 1.5.
        item.node->Advance(pos - item.at);
      } else if (item.callback && !item.fired) {
        item.fired = true;
        item.callback();
      }
      if (!live()) return;
    }
    return;
  }
  // Showing a position without playing to it: children not reached yet go back to their start
  // (latest first), then the reached ones show their state in timeline order.
  for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
    if (it->node && pos + kEpsilon < it->at) it->node->Seek(0.0);
  }
  for (Item& item : items_) {
    if (pos + kEpsilon < item.at) break;
    if (item.node) item.node->Seek(pos - item.at);
  }
}

void SequenceNode::RestartLoop() {
  // A Yoyo loop continues from where the previous one ended, so only Restart rewinds the children.
  if (loopType == LoopType::Restart) {
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
      if (it->node) it->node->Seek(0.0);
    }
  }
  for (Item& item : items_) {
    item.fired = false;
    if (item.node) item.node->Rearm();
  }
}

void SequenceNode::Rearm() {
  Node::Rearm();
  for (Item& item : items_) {
    item.fired = false;
    if (item.node) item.node->Rearm();
  }
}

// ---- Manager ----

Manager& Manager::Get() {
  static Manager manager;
  return manager;
}

void Manager::EnsureInstalled() {
  if (!hookToken_.expired()) return;
  // Our hook vanished with a Runtime::Reset(): the tweens belong to the scene that went with it.
  if (installedOnce_) ClearSilently();
  installedOnce_ = true;
  // The hook holds the only lasting reference to the token, so hookToken_ expires when the runtime
  // drops the hook.
  auto token = std::make_shared<int>(0);
  hookToken_ = token;
  Runtime::Get().AddHook(Phase::AfterUpdate, [token] { Manager::Get().Step(); });
}

void Manager::Register(const std::shared_ptr<Node>& node) {
  EnsureInstalled();
  node->createdFrame = Time::frameCount();
  nodes_.push_back(node);
}

std::vector<std::shared_ptr<Node>> Manager::liveNodes() {
  EnsureInstalled();
  std::vector<std::shared_ptr<Node>> out;
  for (const auto& n : nodes_) {
    if (!n->nested && n->live() && !n->ownerGone()) out.push_back(n);
  }
  return out;
}

void Manager::ClearSilently() {
  for (const auto& n : nodes_) {
    if (n->live()) n->status = Node::Status::Killed;
  }
  nodes_.clear();
}

void Manager::Step() {
  const std::int64_t frame = Time::frameCount();
  // Callbacks may register new tweens while nodes advance, so the loop walks a snapshot and nodes_
  // is pruned only afterwards.
  const auto snapshot = passes_.Take(nodes_);
  for (const auto& n : snapshot.items()) {
    // Made during this frame: it starts on the next one.
    if (n->nested || !n->live() || n->createdFrame == frame) continue;
    const double dt = n->unscaled ? Time::unscaledDeltaTime() : Time::deltaTime();
    n->Advance(n->elapsed + dt);
  }
  std::erase_if(nodes_, [](const std::shared_ptr<Node>& n) { return n->nested || !n->live(); });
}

}  // namespace engine::tween_detail
