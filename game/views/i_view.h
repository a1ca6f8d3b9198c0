#pragma once

// The contract of everything the session places in the scene: Link when drawn from the pool,
// Show once placed and configured, Reset to go back to the pool.
class IView {
 public:
  virtual ~IView() = default;
  virtual void Link() = 0;
  virtual void Show() = 0;
  virtual void Reset() = 0;
};
