// The harness that fails a GUI test program on a warning or critical of the
// toolkit (VxToolkitLog.h), tested on itself: this program runs itself again
// as a child with one provoked message and looks at the child's status and
// output.
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <wx/frame.h>

#include "VxGuiTestMain.h"
#include "VxToolkitLog.h"

extern "C" {
struct _GtkWidget;
void gtk_widget_show(_GtkWidget* widget);
void g_log(const char* log_domain, int log_level, const char* format, ...);
}

namespace {

constexpr int kCritical = 1 << 3;
constexpr int kWarning = 1 << 4;
constexpr int kMessage = 1 << 5;

struct TChildRun {
  int Status = -1;  // the exit status; -1 when it did not exit by itself
  std::string Output;
};

// Runs this program again with VX_TOOLKIT_LOG_CASE=ACase and only the child
// case; standard error and output are read together.
TChildRun RunChild(const std::string& ACase) {
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  const std::string cmd = "VX_TOOLKIT_LOG_CASE=" + ACase + " '" + self +
                          "' --gtest_also_run_disabled_tests --gtest_filter=ToolkitLogChild.DISABLED_Provoke 2>&1";
  TChildRun run;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return run;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) run.Output.append(buf, n);
  const int status = ::pclose(p);
  if (WIFEXITED(status)) run.Status = WEXITSTATUS(status);
  return run;
}

}  // namespace

// What the child does, by its case: provoke one message of the toolkit or of
// GLib at a time and place a program of ours could.
TEST(ToolkitLogChild, DISABLED_Provoke) {
  const char* c = std::getenv("VX_TOOLKIT_LOG_CASE");
  ASSERT_NE(c, nullptr);
  const std::string which = c;
  if (which == "gtk-critical-in-test") {
    // The toolkit refuses a call on no widget (as it refuses a negative
    // size) with a critical and goes on.
    gtk_widget_show(nullptr);
  } else if (which == "glib-warning-on-thread") {
    std::thread([] { g_log("GLib", kWarning, "a warning from a worker thread"); }).join();
  } else if (which == "pango-critical-at-exit") {
    // After the tests, while the program ends (as the toolkit's clean-up
    // would), where no test can fail any more.
    std::atexit([] { g_log("Pango", kCritical, "a critical while the program ends"); });
  } else if (which == "other-domain-and-lower-levels") {
    g_log("VxNotWatched", kCritical, "a critical of a library that is not watched");
    g_log("Gtk", kMessage, "a plain message of the toolkit");
  } else {
    FAIL() << "unknown case " << which;
  }
}

// Each case: the child's status and a text its output must hold (the
// message, and where it failed).
TEST(ToolkitLog, AProgramThatProvokesAToolkitMessageFailsAndNamesIt) {
  struct TCase {
    const char* Name;
    int Status;
    std::vector<const char*> Output;
  };
  const TCase cases[] = {
      {"gtk-critical-in-test", 1,
       {"the toolkit reported: Gtk-CRITICAL gtk_widget_show: assertion", "[  FAILED  ] ToolkitLogChild.DISABLED_Provoke"}},
      {"glib-warning-on-thread", 1,
       {"the toolkit reported outside a test's main-thread run: GLib-WARNING a warning from a worker thread"}},
      {"pango-critical-at-exit", 1,
       {"the toolkit reported outside a test's main-thread run: Pango-CRITICAL a critical while the program ends"}},
      {"other-domain-and-lower-levels", 0, {"[  PASSED  ] 1 test"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const TChildRun run = RunChild(c.Name);
    EXPECT_EQ(run.Status, c.Status) << run.Output;
    for (const char* want : c.Output) EXPECT_NE(run.Output.find(want), std::string::npos) << want << "\n" << run.Output;
  }
}

// A program of ours started by a test writes its toolkit messages to its
// standard error, in GLib's format; the harness picks the failing ones.
TEST(ToolkitLog, MessagesInAnotherProgramsOutputAreFound) {
  const std::string output =
      "starting\n"
      "(vorlix:4242): Gtk-CRITICAL **: 09:41:07.123: gtk_box_gadget_distribute: assertion 'size >= 0' failed in "
      "GtkCheckButton\n"
      "(vorlix:4242): GLib-GObject-WARNING **: 09:41:07.200: invalid cast from 'GtkLabel' to 'GtkEntry'\n"
      "Gdk-CRITICAL **: gdk_window_get_origin: assertion 'GDK_IS_WINDOW (window)' failed\n"
      "(vorlix:4242): VxOther-CRITICAL **: 09:41:07.300: not a watched domain\n"
      "(vorlix:4242): Gtk-DEBUG **: 09:41:07.300: not a warning\n";
  const std::vector<std::string> want = {
      "Gtk-CRITICAL gtk_box_gadget_distribute: assertion 'size >= 0' failed in GtkCheckButton",
      "GLib-GObject-WARNING invalid cast from 'GtkLabel' to 'GtkEntry'",
      "Gdk-CRITICAL gdk_window_get_origin: assertion 'GDK_IS_WINDOW (window)' failed",
  };
  EXPECT_EQ(VxToolkitMessagesIn(output), want);
}
