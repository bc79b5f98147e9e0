// Expanding a folder-tree node of 10,000 sub-folders: the listing, 10,000
// nodes with their folder picture and the tree's layout. Target: under 1 s
// per expansion. Run under a display: xvfb-run -a bench_foldertree_expand
#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>

#include "DirTreeView.h"
#include "bench_fixture.h"

static void BM_ExpandTenThousandFolders(benchmark::State& state) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, wxSize(400, 600));
  auto* tree = new TDirTreeView(nullptr, frame);
  tree->SetSize(frame->GetClientSize());
  frame->Show();
  tree->SetRoot(ManyFoldersRoot());
  const wxTreeItemId many = tree->FindChild(tree->GetRootItem(), "many");
  for (auto _ : state) {
    tree->Collapse(many);
    tree->Expand(many);
    tree->Update();  // the tree lays out and paints the opened node
    if (tree->GetChildrenCount(many, false) != 10000) state.SkipWithError("wrong count");
  }
  frame->Destroy();
}
BENCHMARK(BM_ExpandTenThousandFolders)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  wxApp::SetInstance(new wxApp);
  if (!wxEntryStart(argc, argv)) return 1;
  wxTheApp->CallOnInit();
  benchmark::RunSpecifiedBenchmarks();
  RemoveManyFoldersRoot();
  wxEntryCleanup();
  benchmark::Shutdown();
  return 0;
}
