// Seeded sequences of what users and hosts do to a control, for the check
// that runs them over every control that shows rows or holds another object
// (gui_sequences.cpp).
//
// A sequence is a fixed seed and a number of steps. Each step is picked by
// the seed: a user's step on the control with real input (a click on a row
// or a check box, keys, the wheel, a drag, typed text), a host's call (add,
// remove or sort rows, choose one), or the end of the control's owner, of
// the control or of its top window. Before each step the host's handlers
// are armed with what they do the next time the control reports something:
// nothing, add rows, add a row at the top, remove a row, sort, or let the
// top window, the owner or the control go (the way a host lets them go from
// inside a handler: the top window's Destroy, which the toolkit defers, and
// a release posted for afterwards). After each step the driver's check
// tells whether the item acted on is the item the control points at and
// reports; a fault names the class, the seed and the step. A sanitizer that
// ends the program prints the same through the death callback, so a run is
// replayed with VX_SEQ_CLASS and VX_SEQ_SEED.
#pragma once
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>

#include "VxComponent.h"

namespace vxseq {

// What the sequence is doing now: printed on a fault and by the death
// callback when a sanitizer ends the program.
struct TNow {
  std::string Class;
  unsigned Seed = 0;
  int Step = -1;
  std::string Action;
  std::string Describe() const {
    char b[64];
    std::snprintf(b, sizeof b, ", seed %u, step %d: ", Seed, Step);
    return Class + b + Action;
  }
};
inline TNow& Now() {
  static TNow now;
  return now;
}

// The seed's choices (the same for a seed on every machine).
class TRandom {
 public:
  explicit TRandom(unsigned ASeed) : FGen(ASeed) {}
  int Below(int N) { return N <= 0 ? 0 : static_cast<int>(FGen() % static_cast<unsigned>(N)); }
  bool Percent(int P) { return Below(100) < P; }

 private:
  std::mt19937 FGen;
};

// What the host's handlers do the next time the control reports something.
enum class THandlerDoes { Nothing, Add, AddTop, Remove, RemoveActed, Sort, CloseTop, ReleaseOwner, ReleaseControl };

inline const char* Name(THandlerDoes A) {
  switch (A) {
    case THandlerDoes::Nothing: return "nothing";
    case THandlerDoes::Add: return "adds a row";
    case THandlerDoes::AddTop: return "adds a row at the top";
    case THandlerDoes::Remove: return "removes another row";
    case THandlerDoes::RemoveActed: return "removes the row acted on";
    case THandlerDoes::Sort: return "sorts";
    case THandlerDoes::CloseTop: return "closes the top window";
    case THandlerDoes::ReleaseOwner: return "releases the owner";
    case THandlerDoes::ReleaseControl: return "releases the control";
  }
  return "?";
}

// The top window, the panel the control lies on and the control's owner (a
// component of its own, not the parent window, as forms own their controls).
struct TStage {
  wxWeakRef<wxTopLevelWindow> Top;
  wxPanel* Panel = nullptr;
  TComponent* Owner = nullptr;
  wxWeakRef<wxWindow> Control;
  ~TStage() { delete Owner; }
};

// Frees a window as its host does: a top window through the toolkit (once
// the events now running are over), another at once.
inline void Free(wxWindow* AWindow) {
  if (!AWindow) return;
  if (AWindow->IsTopLevel())
    AWindow->Destroy();
  else
    delete AWindow;
}

// One step a driver offers: its name, how often it is picked, what it does.
struct TStep {
  std::string Name;
  int Weight = 1;
  std::function<void()> Run;
};

// A control made for a sequence, as the sequence works it.
struct TSubject {
  wxWindow* Control = nullptr;
  std::vector<TStep> Steps;
  // The host's changes of the rows, called from the handlers and as steps.
  std::function<void(bool AAtTop)> Add;
  std::function<void(bool AActed)> Remove;
  std::function<void()> Sort;
  // After each step: an empty text, or what is wrong.
  std::function<std::string()> Check;
};

// The handlers' side of a sequence: the armed action and the stage.
class THost {
 public:
  THost(TRandom& ARandom, std::shared_ptr<TStage> AStage) : R(ARandom), Stage(std::move(AStage)) {}
  TRandom& R;
  std::shared_ptr<TStage> Stage;
  TSubject* Subject = nullptr;
  THandlerDoes Armed = THandlerDoes::Nothing;
  int HandlerRuns = 0;
  // The host changed the rows during the step (a handler or a host's call).
  bool Changed = false;

  // Called by the driver's handlers whenever the control reports something:
  // does the armed action once.
  void Reported() {
    ++HandlerRuns;
    const THandlerDoes what = Armed;
    Armed = THandlerDoes::Nothing;
    Do(what);
  }

  void Do(THandlerDoes AWhat) {
    if (AWhat == THandlerDoes::Add || AWhat == THandlerDoes::AddTop || AWhat == THandlerDoes::Remove ||
        AWhat == THandlerDoes::RemoveActed || AWhat == THandlerDoes::Sort)
      Changed = true;
    switch (AWhat) {
      case THandlerDoes::Nothing: break;
      case THandlerDoes::Add:
      case THandlerDoes::AddTop:
        if (Subject && Subject->Add) Subject->Add(AWhat == THandlerDoes::AddTop);
        break;
      case THandlerDoes::Remove:
      case THandlerDoes::RemoveActed:
        if (Subject && Subject->Remove) Subject->Remove(AWhat == THandlerDoes::RemoveActed);
        break;
      case THandlerDoes::Sort:
        if (Subject && Subject->Sort) Subject->Sort();
        break;
      case THandlerDoes::CloseTop:
        // The toolkit destroys a top window once the events now running
        // are over.
        if (Stage && Stage->Top) Stage->Top->Destroy();
        break;
      case THandlerDoes::ReleaseOwner: {
        std::weak_ptr<TStage> stage = Stage;
        wxTheApp->CallAfter([stage] {
          if (auto s = stage.lock()) {
            delete s->Owner;
            s->Owner = nullptr;
          }
        });
        break;
      }
      case THandlerDoes::ReleaseControl: {
        if (!Stage) break;
        wxWeakRef<wxWindow> c = Stage->Control;
        wxTheApp->CallAfter([c] { Free(c.get()); });
        break;
      }
    }
  }
};

}  // namespace vxseq
