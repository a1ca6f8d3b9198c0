#pragma once

class IMenuManager;

// One screen as the menu manager drives it. The manager calls the lifecycle in a fixed order:
// OnBeforeAppear when shown, OnFocus and OnAfterAppear once its fade-in time has passed,
// OnDefocus when a popup covers it, OnFocus when that popup closes, OnBeforeDisappear when
// hidden, OnDefocus and OnAfterDisappear once its fade-out time has passed.
class IMenu {
 public:
  virtual ~IMenu() = default;
  virtual bool IsPopup() const = 0;
  virtual void SetIsPopup(bool value) = 0;
  virtual void OnInit(IMenuManager* menuManager) = 0;
  virtual void OnBeforeAppear() = 0;
  virtual void OnAfterAppear() = 0;
  virtual void OnBeforeDisappear() = 0;
  virtual void OnAfterDisappear() = 0;
  virtual void OnFocus() = 0;
  virtual void OnDefocus() = 0;
};
