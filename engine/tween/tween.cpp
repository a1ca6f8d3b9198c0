/*
 * Builds tweens and sequences and gives callers handles to configure and stop them. A factory
 * packs two closures into a leaf node, one that records the start value and one that writes the
 * value for a given fraction, and registers the node with the shared Manager. Tween and Sequence
 * are thin handles on such a node: settings write into its fields, and on an empty handle they do
 * nothing. Transform tweens are also bound to their game object as owner. The static kill
 * functions walk the manager's list and pick nodes by id, owner or not at all.
 */
#include "engine/tween/tween.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/tween/tween_node.h"

namespace engine {
namespace {

using tween_detail::Leaf;
using tween_detail::Manager;
using tween_detail::Node;
using tween_detail::SequenceNode;

// Exact at both ends: u = 0 gives a, u = 1 gives b.
template <class T>
T Mix(T a, T b, float u) {
  // Both ends are weighted, since a + (b - a) * u can miss b by a rounding error. Back and elastic
  // curves pass fractions outside 0 to 1, which extrapolate: from 0 to 10 at u = 1.1 gives 11.
  return a * (1.0f - u) + b * u;
}

// Negative, infinite and NaN times all become 0. Delays and positions in a sequence go through
// here as well.
double SafeDuration(float seconds) {
  return std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0;
}

// Leaves are created here and handed to the manager at once, before the caller has chained any
// settings such as the ease or the delay.
std::shared_ptr<Node> MakeLeaf(float duration, std::function<void()> capture,
                               std::function<void(float)> apply) {
  auto node = std::make_shared<Leaf>(SafeDuration(duration), std::move(capture), std::move(apply));
  Manager::Get().Register(node);
  return node;
}

// The life token tells whether the owner still exists. The address serves KillOwner as an identity
// to compare and is not dereferenced in that search.
void BindOwner(Node& node, const Object& owner) {
  node.hasOwner = true;
  node.owner = owner.lifeToken();
  node.ownerAddress = &owner;
}

template <class T>
std::shared_ptr<Node> ValueNode(T from, T to, float duration, std::function<void(T)> onValue) {
  // The start is already known, so there is no capture step. An empty callback is allowed and
  // leaves a tween that only takes time.
  return MakeLeaf(duration, nullptr, [from, to, fn = std::move(onValue)](float u) {
    if (fn) fn(Mix(from, to, u));
  });
}

template <class T>
std::shared_ptr<Node> GetterNode(std::function<T()> get, std::function<void(T)> set, T to,
                                 float duration) {
  // The start value is shared because two separate closures use it, one writing and the other
  // reading; a captured copy in each would never see the other's value.
  auto start = std::make_shared<T>();
  // The getter runs in the capture step and not at creation, so the tween starts from the value
  // current at that moment. Without a getter it starts from T{}.
  return MakeLeaf(
      duration, [start, get] { *start = get ? get() : T{}; },
      [start, to, set = std::move(set)](float u) {
        if (set) set(Mix(*start, to, u));
      });
}

// A tween on a transform, owned by its scene object so it never writes to a destroyed one.
template <class Capture, class Apply>
std::shared_ptr<Node> TransformNode(Transform& t, float duration, Capture capture, Apply apply) {
  // The closures hold a plain Transform pointer, so the binding that follows is essential. A new
  // kind of transform tween should be built through this function and not directly with MakeLeaf.
  auto node = MakeLeaf(duration, std::move(capture), std::move(apply));
  BindOwner(*node, t.gameObject());
  return node;
}

// `axis` indexes the vector: 0 is x, 1 is y, 2 is z.
std::shared_ptr<Node> MoveAxis(Transform& t, int axis, float to, float duration, bool local) {
  Transform* tr = &t;
  auto start = std::make_shared<float>(0.0f);
  return TransformNode(
      t, duration,
      [tr, start, axis, local] { *start = (local ? tr->localPosition() : tr->position())[axis]; },
      [tr, start, axis, to, local](float u) {
        // The position is read afresh on each step and only one component replaced, so tweens on x
        // and y can run side by side. Going from 2 to 6, u = 0.25 writes 2 * 0.75 + 6 * 0.25 = 3.
        Vec3 p = local ? tr->localPosition() : tr->position();
        p[axis] = Mix(*start, to, u);
        if (local) {
          tr->setLocalPosition(p);
        } else {
          tr->setPosition(p);
        }
      });
}

}  // namespace

// ---- factories ----

Tween Tween::Value(float from, float to, float duration, std::function<void(float)> onValue) {
  return Tween(ValueNode(from, to, duration, std::move(onValue)));
}
Tween Tween::Value(Vec2 from, Vec2 to, float duration, std::function<void(Vec2)> onValue) {
  return Tween(ValueNode(from, to, duration, std::move(onValue)));
}
Tween Tween::Value(Vec3 from, Vec3 to, float duration, std::function<void(Vec3)> onValue) {
  return Tween(ValueNode(from, to, duration, std::move(onValue)));
}
Tween Tween::Value(Vec4 from, Vec4 to, float duration, std::function<void(Vec4)> onValue) {
  return Tween(ValueNode(from, to, duration, std::move(onValue)));
}

Tween Tween::To(std::function<float()> get, std::function<void(float)> set, float to,
                float duration) {
  return Tween(GetterNode(std::move(get), std::move(set), to, duration));
}
Tween Tween::To(std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 to, float duration) {
  return Tween(GetterNode(std::move(get), std::move(set), to, duration));
}
Tween Tween::To(std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to, float duration) {
  return Tween(GetterNode(std::move(get), std::move(set), to, duration));
}
Tween Tween::To(std::function<Vec4()> get, std::function<void(Vec4)> set, Vec4 to, float duration) {
  return Tween(GetterNode(std::move(get), std::move(set), to, duration));
}

Tween Tween::Fade(std::function<Vec4()> get, std::function<void(Vec4)> set, float alpha,
                  float duration) {
  auto start = std::make_shared<float>(0.0f);
  return Tween(MakeLeaf(
      duration, [start, get] { *start = get ? get().a : 0.0f; },
      [start, alpha, get, set = std::move(set)](float u) {
        if (!get || !set) return;
        // Reads the current colour each time and replaces only alpha, so a change to red, green or
        // blue made during the fade is kept.
        Vec4 c = get();
        c.a = Mix(*start, alpha, u);
        set(c);
      }));
}

Tween Tween::Move(Transform& t, Vec3 to, float duration) {
  Transform* tr = &t;
  auto start = std::make_shared<Vec3>(0.0f);
  // Writes all three components, so a single-axis tween running on the same transform would be
  // overwritten, or overwrite this one, depending on which is applied later.
  return Tween(TransformNode(
      t, duration, [tr, start] { *start = tr->position(); },
      [tr, start, to](float u) { tr->setPosition(Mix(*start, to, u)); }));
}
Tween Tween::MoveX(Transform& t, float to, float duration) {
  return Tween(MoveAxis(t, 0, to, duration, false));
}
Tween Tween::MoveY(Transform& t, float to, float duration) {
  return Tween(MoveAxis(t, 1, to, duration, false));
}
Tween Tween::MoveZ(Transform& t, float to, float duration) {
  return Tween(MoveAxis(t, 2, to, duration, false));
}

Tween Tween::LocalMove(Transform& t, Vec3 to, float duration) {
  Transform* tr = &t;
  auto start = std::make_shared<Vec3>(0.0f);
  return Tween(TransformNode(
      t, duration, [tr, start] { *start = tr->localPosition(); },
      [tr, start, to](float u) { tr->setLocalPosition(Mix(*start, to, u)); }));
}
Tween Tween::LocalMoveX(Transform& t, float to, float duration) {
  return Tween(MoveAxis(t, 0, to, duration, true));
}
Tween Tween::LocalMoveY(Transform& t, float to, float duration) {
  return Tween(MoveAxis(t, 1, to, duration, true));
}
Tween Tween::LocalMoveZ(Transform& t, float to, float duration) {
  return Tween(MoveAxis(t, 2, to, duration, true));
}

// Follows a cubic Bezier curve from the captured position to `end`, with `c1` and `c2` as control
// points that pull the path without generally lying on it.
Tween Tween::MoveCubic(Transform& t, Vec3 c1, Vec3 c2, Vec3 end, float duration) {
  Transform* tr = &t;
  auto start = std::make_shared<Vec3>(0.0f);
  return Tween(TransformNode(
      t, duration, [tr, start] { *start = tr->position(); },
      [tr, start, c1, c2, end](float u) {
        const float v = 1.0f - u;
        // The four weights add up to 1. At u = 0.5 they are 0.125, 0.375, 0.375 and 0.125; at u =
        // 1 only `end` remains.
        tr->setPosition(*start * (v * v * v) + c1 * (3.0f * v * v * u) + c2 * (3.0f * v * u * u) +
                        end * (u * u * u));
      }));
}

// Turns to an absolute world rotation. slerp takes the shorter way round, so a target 270 degrees
// ahead is reached by turning 90 degrees back; RotateBy is the one for long turns.
Tween Tween::Rotate(Transform& t, Vec3 eulerDegrees, float duration) {
  Transform* tr = &t;
  auto start = std::make_shared<Quat>(Identity());
  const Quat target = FromEuler(eulerDegrees);
  return Tween(TransformNode(
      t, duration, [tr, start] { *start = tr->rotation(); },
      [tr, start, target](float u) {
        // Assigning the target avoids a rounding error at the end. Fractions above 1 from an
        // overshooting curve also stay on the target.
        tr->setRotation(u >= 1.0f ? target : glm::slerp(*start, target, u));
      }));
}

Tween Tween::LocalRotate(Transform& t, Vec3 eulerDegrees, float duration) {
  Transform* tr = &t;
  auto start = std::make_shared<Quat>(Identity());
  const Quat target = FromEuler(eulerDegrees);
  // Same as Rotate, but start and target are relative to the parent.
  return Tween(TransformNode(
      t, duration, [tr, start] { *start = tr->localRotation(); },
      [tr, start, target](float u) {
        tr->setLocalRotation(u >= 1.0f ? target : glm::slerp(*start, target, u));
      }));
}

// The angles are scaled before they become a quaternion, so turns of more than half a circle are
// kept: 720 degrees at u = 0.5 is one full turn.
Tween Tween::RotateBy(Transform& t, Vec3 eulerDegrees, float duration, bool worldAxes) {
  Transform* tr = &t;
  auto start = std::make_shared<Quat>(Identity());
  return Tween(TransformNode(
      t, duration, [tr, start] { *start = tr->rotation(); },
      [tr, start, eulerDegrees, worldAxes](float u) {
        const Quat turn = FromEuler(eulerDegrees * u);
        // The order decides the axes: a turn multiplied on the left acts about the world axes, on
        // the right about the object's own starting axes.
        tr->setRotation(worldAxes ? turn * *start : *start * turn);
      }));
}

Tween Tween::Scale(Transform& t, Vec3 to, float duration) {
  Transform* tr = &t;
  auto start = std::make_shared<Vec3>(1.0f);
  return Tween(TransformNode(
      t, duration, [tr, start] { *start = tr->localScale(); },
      [tr, start, to](float u) { tr->setLocalScale(Mix(*start, to, u)); }));
}
Tween Tween::Scale(Transform& t, float to, float duration) {
  return Scale(t, Vec3(to), duration);
}

Sequence Tween::NewSequence() {
  auto node = std::make_shared<SequenceNode>();
  // The still empty sequence is registered straight away and filled by later calls on the handle.
  Manager::Get().Register(node);
  return Sequence(node);
}

// ---- settings ----

Tween& Tween::SetEase(Ease ease) {
  if (!node_) return *this;
  if (node_->isSequence()) {
    Log::Warning("Tween: a sequence runs linearly; SetEase is ignored");
    return *this;
  }
  node_->ease = ease;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  if (node_) node_->delay = SafeDuration(seconds);
  return *this;
}

// A negative count means endless, which a nested tween may not be, because the sequence around it
// needs a finite length. A count of 0 is taken as 1.
Tween& Tween::SetLoops(int count, LoopType type) {
  if (!node_) return *this;
  if (node_->nested && count < 0) {
    Log::Warning("Tween: an endless tween inside a sequence plays one loop");
    count = 1;
  }
  node_->loops = count == 0 ? 1 : count;
  node_->loopType = type;
  return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
  if (node_) node_->unscaled = unscaled;
  return *this;
}

Tween& Tween::SetId(std::string id) {
  if (node_) node_->id = std::move(id);
  return *this;
}

// A node has one owner. On a transform tween this replaces the game object bound at creation, so
// the new owner should not outlive the transform.
Tween& Tween::SetOwner(const Object& owner) {
  if (node_) BindOwner(*node_, owner);
  return *this;
}

// Each event holds one function: setting it again replaces the earlier one. The same goes for the
// three setters below.
Tween& Tween::OnStart(std::function<void()> fn) {
  if (node_) node_->onStart = std::move(fn);
  return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
  if (node_) node_->onUpdate = std::move(fn);
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
  if (node_) node_->onComplete = std::move(fn);
  return *this;
}
Tween& Tween::OnKill(std::function<void()> fn) {
  if (node_) node_->onKill = std::move(fn);
  return *this;
}

// ---- control ----

void Tween::Kill(bool complete) {
  if (!node_) return;
  if (complete) {
    node_->Finish();
  } else {
    node_->Kill();
  }
}

// Also false as soon as the owner is gone, even while the node itself still counts as live.
bool Tween::active() const {
  return node_ && node_->live() && !node_->ownerGone();
}
bool Tween::completed() const {
  return node_ && node_->status == Node::Status::Completed;
}
float Tween::duration() const {
  return node_ ? static_cast<float>(node_->loopLength()) : 0.0f;
}
float Tween::elapsed() const {
  return node_ ? static_cast<float>(node_->elapsed) : 0.0f;
}
const std::string& Tween::id() const {
  // The function returns a reference, so an empty handle needs a string that outlives the call.
  static const std::string empty;
  return node_ ? node_->id : empty;
}

namespace {
// A node in the list that is no longer live is skipped and left out of the count, so the result is
// the number of tweens this call ended.
template <class Match>
int KillMatching(Match match, bool complete) {
  int count = 0;
  for (const auto& node : Manager::Get().liveNodes()) {
    if (!match(*node) || !node->live()) continue;
    ++count;
    if (complete) {
      node->Finish();
    } else {
      node->Kill();
    }
  }
  return count;
}
}  // namespace

int Tween::Kill(std::string_view id, bool complete) {
  return KillMatching([id](const Node& n) { return n.id == id; }, complete);
}

// Compares with the address stored by BindOwner. Transform tweens are bound to the game object, so
// passing that object finds them while passing another of its components does not.
int Tween::KillOwner(const Object& owner, bool complete) {
  const void* address = &owner;
  return KillMatching([address](const Node& n) { return n.hasOwner && n.ownerAddress == address; },
                      complete);
}

int Tween::KillAll(bool complete) {
  return KillMatching([](const Node&) { return true; }, complete);
}

int Tween::ActiveCount() {
  return static_cast<int>(Manager::Get().liveNodes().size());
}

bool Tween::IsActive(std::string_view id) {
  for (const auto& node : Manager::Get().liveNodes()) {
    if (node->id == id) return true;
  }
  return false;
}

// ---- Sequence ----

namespace {
// The isSequence test is what makes the static_cast valid. An empty handle gives null, and the
// building calls below then do nothing.
SequenceNode* AsSequence(const std::shared_ptr<Node>& node) {
  return node && node->isSequence() ? static_cast<SequenceNode*>(node.get()) : nullptr;
}
}  // namespace

Sequence& Sequence::Append(const Tween& tween) {
  // Starting at the current length places the tween after everything already added; Join uses the
  // latest start instead, so both run together.
  if (SequenceNode* s = AsSequence(node_)) s->Add(s->loopLength(), tween.node_);
  return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
  if (SequenceNode* s = AsSequence(node_)) s->Add(s->lastStart(), tween.node_);
  return *this;
}

Sequence& Sequence::Insert(float atSeconds, const Tween& tween) {
  // A negative or NaN position becomes 0, the beginning of the sequence.
  if (SequenceNode* s = AsSequence(node_)) s->Add(SafeDuration(atSeconds), tween.node_);
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  SequenceNode* s = AsSequence(node_);
  if (!s) return *this;
  // An interval lengthens the timeline, so it is refused with a warning once the sequence has
  // begun playing.
  if (s->begun) {
    Log::Warning("Tween: a sequence that has begun takes no more intervals");
  } else {
    s->AddInterval(SafeDuration(seconds));
  }
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  // The callback is placed at the length reached so far, so tweens appended before it come first.
  if (SequenceNode* s = AsSequence(node_)) s->AddCallback(s->loopLength(), std::move(fn));
  return *this;
}

Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> fn) {
  if (SequenceNode* s = AsSequence(node_)) s->AddCallback(SafeDuration(atSeconds), std::move(fn));
  return *this;
}

float Sequence::length() const {
  return node_ ? static_cast<float>(node_->loopLength()) : 0.0f;
}

// This and the setters below repeat the Tween versions only to return Sequence&. With the base
// versions a chain such as SetDelay(1).Append(...) would not compile, since Tween& has no Append.
Sequence& Sequence::SetDelay(float seconds) {
  Tween::SetDelay(seconds);
  return *this;
}
Sequence& Sequence::SetLoops(int count, LoopType type) {
  Tween::SetLoops(count, type);
  return *this;
}
Sequence& Sequence::SetUnscaled(bool unscaled) {
  Tween::SetUnscaled(unscaled);
  return *this;
}
Sequence& Sequence::SetId(std::string id) {
  Tween::SetId(std::move(id));
  return *this;
}
Sequence& Sequence::SetOwner(const Object& owner) {
  Tween::SetOwner(owner);
  return *this;
}
Sequence& Sequence::OnStart(std::function<void()> fn) {
  Tween::OnStart(std::move(fn));
  return *this;
}
Sequence& Sequence::OnUpdate(std::function<void()> fn) {
  Tween::OnUpdate(std::move(fn));
  return *this;
}
Sequence& Sequence::OnComplete(std::function<void()> fn) {
  Tween::OnComplete(std::move(fn));
  return *this;
}
Sequence& Sequence::OnKill(std::function<void()> fn) {
  Tween::OnKill(std::move(fn));
  return *this;
}

}  // namespace engine
