#include "VxClickLink.h"

#include <utility>

// What the link puts on the control: the linker's handler, and the alive flag
// of the link that put it there.
struct TClickLink::THandler {
  std::shared_ptr<TNotifyEvent> Handler;
  void operator()(TComponent* ASender) const {
    if (Handler && *Handler) (*Handler)(ASender);
  }
};

// Owned by the control: freed with it, it tells the link.
class TClickLink::TGuard : public TComponent {
 public:
  TGuard(TComponent* AControl, TClickLink* ALink, TNotifyEvent* AOnClick, std::shared_ptr<TNotifyEvent> AHandler)
      : TComponent(AControl), Control(AControl), Link(ALink), OnClick(AOnClick), Handler(std::move(AHandler)) {}
  ~TGuard() override {
    if (Link && Link->FGuard == this) Link->FGuard = nullptr;
  }
  TComponent* Control;
  TClickLink* Link;
  TNotifyEvent* OnClick;
  std::shared_ptr<TNotifyEvent> Handler;
};

TClickLink::~TClickLink() { Unlink(); }

void TClickLink::Link(TComponent* AControl, TNotifyEvent* AOnClick, TNotifyEvent AHandler) {
  Unlink();
  if (!AControl || !AOnClick) return;
  auto handler = std::make_shared<TNotifyEvent>(std::move(AHandler));
  FGuard = new TGuard(AControl, this, AOnClick, handler);
  *AOnClick = THandler{handler};
}

void TClickLink::Unlink() {
  TGuard* g = FGuard;
  if (!g) return;
  FGuard = nullptr;
  if (g->OnClick) {
    if (const THandler* h = g->OnClick->target<THandler>(); h && h->Handler == g->Handler) *g->OnClick = nullptr;
  }
  // A handler copied elsewhere before the link went does nothing any more.
  if (g->Handler) *g->Handler = nullptr;
  g->Link = nullptr;
  delete g;
}

TComponent* TClickLink::Control() const { return FGuard ? FGuard->Control : nullptr; }
