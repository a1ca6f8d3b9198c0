#pragma once
// Internals of the tween module: the timeline nodes and the manager that steps them.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/list_snapshots.h"
#include "engine/tween/tween.h"

namespace engine::tween_detail {

// Times within this of a boundary count as on it, so sums of frame times land on the end.
inline constexpr double kEpsilon = 1e-6;

class Node {
 public:
  enum class Status { Waiting, Running, Completed, Killed };
  virtual ~Node() = default;

  // Settings.
  double delay = 0.0;
  int loops = 1;  // < 0: endless
  LoopType loopType = LoopType::Restart;
  Ease ease = kDefaultEase;
  bool unscaled = false;
  std::string id;
  bool hasOwner = false;
  std::weak_ptr<const void> owner;
  const void* ownerAddress = nullptr;
  std::function<void()> onStart, onUpdate, onComplete, onKill;

  // State.
  Status status = Status::Waiting;
  bool nested = false;  // driven by a sequence, not by the manager
  bool begun = false;   // start values taken
  std::int64_t createdFrame = 0;
  double elapsed = 0.0;
  long long loopIndex = -1;

  virtual bool isSequence() const { return false; }
  virtual double loopLength() const = 0;
  double totalLength() const;  // delay included; one loop for an endless node
  bool live() const { return status == Status::Waiting || status == Status::Running; }
  bool ownerGone() const { return hasOwner && owner.expired(); }

  // Plays forward to node time t (delay included), firing callbacks on the way.
  void Advance(double t);
  // Shows the state at node time t without callbacks or status changes (rewinding).
  void Seek(double t);
  // Jumps to the end, firing what lies on the way; endless nodes end their current loop.
  void Finish();
  void Kill();
  // Makes a finished child playable again for the next loop of its sequence.
  virtual void Rearm();

 protected:
  virtual void Begin() {}
  // Shows timeline position `pos` in [0, loopLength] of the current loop.
  virtual void Render(double pos, bool backwards, bool events) = 0;
  // Between loops of a Restart node that holds children.
  virtual void RestartLoop() {}

 private:
  void EnsureBegun();
  void Complete();
  double PositionInLoop(long long loop, double within) const;
};

class Leaf final : public Node {
 public:
  Leaf(double duration, std::function<void()> capture, std::function<void(float)> apply)
      : duration_(duration), capture_(std::move(capture)), apply_(std::move(apply)) {}
  double loopLength() const override { return duration_; }

 protected:
  void Begin() override;
  void Render(double pos, bool backwards, bool events) override;

 private:
  double duration_;
  std::function<void()> capture_;
  std::function<void(float)> apply_;
};

class SequenceNode final : public Node {
 public:
  struct Item {
    double at = 0.0;
    std::shared_ptr<Node> node;  // or a callback
    std::function<void()> callback;
    double span = 0.0;  // an interval: time that belongs to the timeline with nothing in it
    bool fired = false;
  };
  bool isSequence() const override { return true; }
  double loopLength() const override;
  void Rearm() override;

  bool Add(double at, const std::shared_ptr<Node>& node);
  void AddCallback(double at, std::function<void()> fn);
  void AddInterval(double seconds);
  double lastStart() const { return lastStart_; }

 protected:
  void Render(double pos, bool backwards, bool events) override;
  void RestartLoop() override;

 private:
  void Place(Item item);

  std::vector<Item> items_;  // by start time, then insertion order
  double lastStart_ = 0.0;
};

// Every top-level tween, stepped in creation order.
class Manager {
 public:
  static Manager& Get();
  void Register(const std::shared_ptr<Node>& node);
  std::vector<std::shared_ptr<Node>> liveNodes();
  void ClearSilently();

 private:
  void EnsureInstalled();
  void Step();

  std::vector<std::shared_ptr<Node>> nodes_;
  ListSnapshots<std::shared_ptr<Node>> passes_;
  std::weak_ptr<int> hookToken_;
  bool installedOnce_ = false;
};

}  // namespace engine::tween_detail
