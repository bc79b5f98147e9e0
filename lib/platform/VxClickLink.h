// A click handler that an object puts on a control it does not own (a menu
// item or a button of its host), for as long as both exist.
//
// The link is held by the linking object; a guard component owned by the
// control tells the link when the control is freed, so the linker never
// touches a freed control. The handler put on the control is of a type of its
// own, so that unlinking (or freeing the linker) takes back only this link's
// handler: one the host set on the control since, or the handler of another
// object linked to the same control later, stays where it is.
#pragma once

#include <memory>

#include "VxComponent.h"

class TClickLink {
 public:
  TClickLink() = default;
  // Unlinks (see Unlink).
  ~TClickLink();
  TClickLink(const TClickLink&) = delete;
  TClickLink& operator=(const TClickLink&) = delete;

  // Puts AHandler on AOnClick, the click event of AControl, and links the
  // control; a control linked before is unlinked first. nullptr unlinks.
  void Link(TComponent* AControl, TNotifyEvent* AOnClick, TNotifyEvent AHandler);
  // Forgets the control and takes this link's handler back from it, unless
  // the control's click event holds another handler by now.
  void Unlink();
  // The linked control; nullptr when none is linked or it was freed.
  TComponent* Control() const;

 private:
  class TGuard;
  struct THandler;
  TGuard* FGuard = nullptr;
};
