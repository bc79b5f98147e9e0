// How long the main window takes to show the words of a large Create run,
// and how much memory the result memo takes for them.
//   xvfb-run -a -s "-screen 0 1600x1200x24" build/<dir>/bench/mainwindow/mainwindow_fill_speed
//       [words (1000000)] [picture.png]     (one command line)
//   ... mainwindow_fill_speed count [megabytes (50)] [picture.png]
// The second form loads a text of that size into the Counter's input, counts
// it as the Count button does and prints the seconds of both steps; with a
// picture name the screen is written there afterwards (the input must show
// its text, not a black box).
// The words are made by the engine as the Create button makes them (English
// list, lengths 1-4); then the window does what the button does with them:
// the result memo gets the text (a large one goes to the memo's line view),
// the view goes to its end, and the event loop runs until the toolkit has
// nothing left to do (the memo is drawn and laid out). Prints one line: words, engine seconds, memo seconds, text MB,
// and the growth of resident memory (MB, 10^6 bytes) while the memo was
// filled (the words' text was resident before). Targets: memo seconds <= 2,
// growth <= 300.
// With a picture name, the screen is written there afterwards.
// Build with -DCMAKE_BUILD_TYPE=Release -DVX_BENCH=ON for meaningful numbers.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/utils.h>

#include "QNKRandom.h"
#include "VxApplication.h"
#include "VxLayout.h"
#include "u_prog.h"

namespace {

double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Resident memory in MB (10^6 bytes).
double ResidentMB() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * 4096.0 / 1e6;
}

// Runs the event loop until nothing is pending for AQuietMs in a row.
void RunUntilIdle(int AQuietMs) {
  double quietSince = Now();
  while (Now() - quietSince < AQuietMs / 1000.0) {
    if (wxTheApp->Pending()) {
      while (wxTheApp->Pending()) wxTheApp->Dispatch();
      quietSince = Now();
    }
    wxTheApp->ProcessIdle();
    wxMilliSleep(5);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const bool count = argc > 1 && std::string(argv[1]) == "count";
  if (count) {
    --argc;
    ++argv;
  }
  const long words = argc > 1 ? std::atol(argv[1]) : (count ? 50 : 1000000);
  const char* picture = argc > 2 ? argv[2] : nullptr;
  // A configuration folder of its own, so that no stored settings count.
  const std::filesystem::path config = std::filesystem::temp_directory_path() / "vx-bench-mainwindow";
  std::filesystem::create_directories(config);
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  setenv("LANG", "en_US.UTF-8", 1);

  InstallToolkitAssertHandler();
  wxApp::SetInstance(new TApplication);
  int ac = 1;
  char arg0[] = "mainwindow_fill_speed";
  char* av[] = {arg0, nullptr};
  if (!wxEntryStart(ac, av) || !wxTheApp->CallOnInit()) {
    std::fprintf(stderr, "the toolkit could not start (is DISPLAY set?)\n");
    return 1;
  }
  wxInitAllImageHandlers();
  auto* loop = new wxGUIEventLoop;
  wxEventLoopBase::SetActive(loop);
  UProgRegister();
  SetScreenPPIOverride(96);
  std::string err;
  if (!CreateAndShowMainWindow(err) || !prog) {
    std::fprintf(stderr, "the main window could not be created: %s\n", err.c_str());
    return 1;
  }
  RunUntilIdle(300);

  if (count) {
    std::string text;
    text.reserve(static_cast<size_t>(words) * 1000000 + 100);
    for (long i = 0; text.size() < static_cast<size_t>(words) * 1000000; ++i)
      text += "The quick brown fox jumps over the lazy dog, line " + std::to_string(i) + ".\n";
    prog->pc->SetActivePageIndex(1);
    RunUntilIdle(300);
    const double before = ResidentMB();
    const double s0 = Now();
    prog->m_counter_in->SetText(text);
    RunUntilIdle(500);
    const double s1 = Now() - 0.5;
    prog->bt_countClick(prog->bt_count);
    RunUntilIdle(500);
    const double c1 = Now() - 0.5;
    std::printf("input %.1f MB  shown in %.2f s  counted and shown in %.2f s  memory growth %.0f MB\n",
                static_cast<double>(text.size()) / 1e6, s1 - s0, c1 - s1, ResidentMB() - before);
  } else {
    RandSeed(1);
    const double e0 = Now();
    const TCreateResult res = prog->Engine().RunCreate("1-4", std::to_string(words), prog->m_silben->Text(),
                                                       prog->m_creator_out->Text(), prog->Settings());
    const double e1 = Now();
    if (!res.Success) {
      std::fprintf(stderr, "the engine made no words\n");
      return 1;
    }
    const double textMB = static_cast<double>(res.OutputText.size()) / 1e6;
    const double before = ResidentMB();
    const double m0 = Now();
    // What the Create button does with the words.
    prog->m_creator_out->SetText(res.OutputText);
    prog->m_creator_out->SetSelStart(static_cast<int>(std::min<int64_t>(res.CaretPos, INT32_MAX)));
    prog->m_creator_out->ScrollToEnd();
    const double mSet = Now();
    std::printf("text set in %.2f s; laying out and drawing...\n", mSet - m0);
    std::fflush(stdout);
    RunUntilIdle(500);
    const double m1 = Now() - 0.5;
    const double after = ResidentMB();
    std::printf("words %ld  engine %.2f s  memo %.2f s  text %.1f MB  memory growth %.0f MB\n", words, e1 - e0,
                m1 - m0, textMB, after - before);
  }
  if (picture) {
    prog->Raise();
    RunUntilIdle(500);
    const std::string cmd = std::string("import -window root '") + picture + "'";
    if (std::system(cmd.c_str()) != 0) std::fprintf(stderr, "no picture written\n");
  }
  prog->Destroy();
  RunUntilIdle(100);
  wxEventLoopBase::SetActive(nullptr);
  delete loop;
  wxTheApp->OnExit();
  wxEntryCleanup();
  std::filesystem::remove_all(config);
  return 0;
}
