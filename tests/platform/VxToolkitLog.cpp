#include "VxToolkitLog.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <regex>

#include <gtest/gtest.h>

// GLib's structured log interface, declared here as its public
// documentation gives it (the toolkit's development headers are not
// installed; GLib is loaded with the toolkit). gssize and gsize are the
// machine's long and unsigned long.
extern "C" {
struct VxGLogField {
  const char* key;
  const void* value;
  long length;  // -1: value is a string ending in a zero byte
};
using VxGLogWriterFunc = int (*)(int log_level, const VxGLogField* fields, unsigned long n_fields, void* user_data);
void g_log_set_writer_func(VxGLogWriterFunc func, void* user_data, void (*user_data_free)(void*));
int g_log_writer_default(int log_level, const VxGLogField* fields, unsigned long n_fields, void* user_data);
}

namespace {

constexpr int kGLogLevelError = 1 << 2;
constexpr int kGLogLevelCritical = 1 << 3;
constexpr int kGLogLevelWarning = 1 << 4;
constexpr int kGLogWriterHandled = 1;

// The messages a test run may see because of the machine it runs on, not
// because of our code, each with its reason: an entry belongs here only when
// the same message comes from a minimal toolkit program that does nothing of
// ours, run on the same machine. Patterns are ECMAScript regular expressions
// searched in the message text. None is needed today: the accessibility
// bus's warnings are kept away by NO_AT_BRIDGE=1, which every GUI entry sets.
struct TAllowed {
  const char* Domain;
  const char* Pattern;
  const char* Reason;
};
const std::vector<TAllowed> kAllowed = {
};

// Faults of ours that are found and not yet repaired, each known by the one
// test case that shows it, the message and what causes it. Inside that case
// (and nowhere else) the message is printed as an open fault and fails
// nothing; in any other case, or another message in the same case, fails as
// always. An entry goes when its fault is repaired.
struct TOpenFault {
  const char* Case;  // "Suite.Name"
  const char* Domain;
  const char* Pattern;
  const char* Fault;
};
const std::vector<TOpenFault> kOpenFaults = {
    {"WindowSizes.FirstAndLeastClientSizes", "Gtk",
     R"(^(for_size smaller than min-size|Negative content height) .*owner GtkCheckButton)",
     "the action-list editor dragged to its least size: its scrolled area lays out its panels at the least "
     "heights measured at its former width, and a scope check box whose caption wraps to more lines gets 0 px"},
    {"WindowSizes.FirstAndLeastClientSizes", "Gtk", R"(^gtk_box_gadget_distribute: .* in GtkScrollbar$)",
     "a scroll bar of a window at its least size is given less than its least length (which window is not known)"},
    {"WindowRows.TopWindowsWithoutRowsToFillShowNoneOfTheirOwn", "Gtk",
     R"(^gtk_box_gadget_distribute: .* in GtkScrollbar$)",
     "a settings container on a window made at a small size gives a scroll bar less than its least length"},
    {"WindowDensities.SpacingsAndColumnWidthsAreScaledOnce", "Gtk", R"(^gtk_box_gadget_distribute: .* in GtkScrollbar$)",
     "a scroll bar of a window made at a small size is given less than its least length"},
};

// The open fault a message of the running test is, or null.
const TOpenFault* OpenFaultOf(const std::string& ADomain, const std::string& AText) {
  const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
  if (!t) return nullptr;
  const std::string name = std::string(t->test_suite_name()) + "." + t->name();
  for (const TOpenFault& f : kOpenFaults)
    if (name == f.Case && ADomain == f.Domain && std::regex_search(AText, std::regex(f.Pattern))) return &f;
  return nullptr;
}

struct TState {
  std::mutex Lock;
  std::vector<std::string> Seen;         // every failing message, in order
  std::vector<std::string> Unreported;   // those that failed no test yet
};

TState& State() {
  // Never freed: the check at exit runs after static objects are gone.
  static TState* s = new TState;
  return *s;
}

bool OnMainThread() { return static_cast<pid_t>(::syscall(SYS_gettid)) == ::getpid(); }

std::string FieldText(const VxGLogField& F) {
  if (!F.value) return std::string();
  const char* v = static_cast<const char*>(F.value);
  return F.length < 0 ? std::string(v) : std::string(v, static_cast<size_t>(F.length));
}

const char* LevelName(int ALevel) {
  if (ALevel & kGLogLevelError) return "ERROR";
  if (ALevel & kGLogLevelCritical) return "CRITICAL";
  return "WARNING";
}

bool Watched(const std::string& ADomain) {
  for (const std::string& d : VxToolkitLogDomains())
    if (d == ADomain) return true;
  return false;
}

void Record(const std::string& ADomain, const char* ALevel, const std::string& AText) {
  if (!VxToolkitMessageAllowedBecause(ADomain, AText).empty()) return;
  const std::string message = ADomain + "-" + ALevel + " " + AText;
  const bool inTest = OnMainThread() && ::testing::UnitTest::GetInstance()->current_test_info() != nullptr;
  if (inTest) {
    if (const TOpenFault* f = OpenFaultOf(ADomain, AText)) {
      std::fprintf(stderr, "open fault, known to this case: %s (%s)\n", message.c_str(), f->Fault);
      return;
    }
  }
  {
    std::lock_guard<std::mutex> hold(State().Lock);
    State().Seen.push_back(message);
    if (!inTest) State().Unreported.push_back(message);
  }
  if (inTest)
    ADD_FAILURE() << "the toolkit reported: " << message
                  << "\n(G_DEBUG=fatal-criticals or fatal-warnings under gdb stops at it with its stack)";
}

int Writer(int ALevel, const VxGLogField* AFields, unsigned long ACount, void* AData) {
  if (ALevel & (kGLogLevelError | kGLogLevelCritical | kGLogLevelWarning)) {
    std::string domain, text;
    for (unsigned long i = 0; i < ACount; ++i) {
      const std::string key = AFields[i].key ? AFields[i].key : "";
      if (key == "GLIB_DOMAIN") domain = FieldText(AFields[i]);
      else if (key == "MESSAGE") text = FieldText(AFields[i]);
    }
    if (Watched(domain)) Record(domain, LevelName(ALevel), text);
  }
  const int shown = g_log_writer_default(ALevel, AFields, ACount, AData);
  return shown ? shown : kGLogWriterHandled;
}

// A message that failed no test (it came outside a test, or on another
// thread) ends the program with status 1 once the tests are done.
void CheckAtExit() {
  std::vector<std::string> left;
  {
    std::lock_guard<std::mutex> hold(State().Lock);
    left = State().Unreported;
  }
  if (left.empty()) return;
  for (const std::string& m : left)
    std::fprintf(stderr, "FAILED: the toolkit reported outside a test's main-thread run: %s\n", m.c_str());
  std::fflush(stderr);
  std::_Exit(1);
}

// Installed before main, so before the toolkit starts and before anything
// could log (GLib allows one writer per process, set once).
[[maybe_unused]] const bool kInstalled = [] {
  g_log_set_writer_func(Writer, nullptr, nullptr);
  std::atexit(CheckAtExit);
  return true;
}();

}  // namespace

const std::vector<std::string>& VxToolkitLogDomains() {
  static const std::vector<std::string> domains = {"Gtk", "Gdk", "GLib", "GLib-GObject", "Pango"};
  return domains;
}

std::string VxToolkitMessageAllowedBecause(const std::string& ADomain, const std::string& AText) {
  for (const TAllowed& a : kAllowed) {
    if (ADomain != a.Domain) continue;
    if (std::regex_search(AText, std::regex(a.Pattern))) return a.Reason;
  }
  return std::string();
}

std::vector<std::string> VxToolkitMessagesIn(const std::string& AOutput) {
  // GLib's default writer: "(program:pid): Domain-LEVEL **: hh:mm:ss.mmm: text"
  // (the program part and the time are left out in some set-ups).
  static const std::regex line(
      R"((?:^|\n)(?:\([^)\n]*\): )?([A-Za-z][A-Za-z0-9]*(?:-[A-Za-z][A-Za-z0-9]*)*?)-(WARNING|CRITICAL|ERROR) \*\*: (?:\d\d:\d\d:\d\d\.\d+: )?([^\n]*))");
  std::vector<std::string> found;
  for (auto m = std::sregex_iterator(AOutput.begin(), AOutput.end(), line); m != std::sregex_iterator(); ++m) {
    const std::string domain = (*m)[1], level = (*m)[2], text = (*m)[3];
    if (!Watched(domain) || !VxToolkitMessageAllowedBecause(domain, text).empty()) continue;
    found.push_back(domain + "-" + level + " " + text);
  }
  return found;
}

std::vector<std::string> VxToolkitMessagesSeen() {
  std::lock_guard<std::mutex> hold(State().Lock);
  return State().Seen;
}
