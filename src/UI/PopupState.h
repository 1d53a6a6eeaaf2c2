#pragma once

#include <string>

namespace UI {

// What a popup panel tells the `PopupFit` on its object: whether the popup is open, and the
// placement under which it carries the square banner advert (empty: it never carries one).
class PopupState {
 public:
  virtual ~PopupState() = default;
  virtual bool IsOpen() const = 0;
  virtual const std::string& Placement() const = 0;
};

}  // namespace UI
