#pragma once

// A long-lived service: constructed and registered at start-up, initialized once by
// ServiceLocator::Initialize in registration order, destroyed by ServiceLocator::Destroy.
class IService {
 public:
  virtual ~IService() = default;
  virtual void OnInit() = 0;
  virtual void OnDestroy() = 0;
};
