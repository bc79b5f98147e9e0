// Every GUI test program fails when its toolkit reports a warning or a
// critical: GTK, GDK, GLib and Pango report a refused call ("assertion
// 'size >= 0' failed") or a misuse through GLib's log and go on, so a fault
// of ours would otherwise only scroll past in the output.
//
// VxToolkitLog.cpp is linked into every GUI test program (see vx_test in
// cmake/vx.cmake). Before main it installs GLib's log writer, which sees every
// message of the process. A message of level WARNING or CRITICAL from one of
// the watched domains that the allow list does not name
//   - fails the running test with its text when it comes on the main thread
//     while a test runs,
//   - else (while the toolkit starts or ends, between tests, on another
//     thread) ends the program with status 1 at its exit, naming it.
// Messages still go to standard error as before, and G_DEBUG=fatal-criticals
// still stops at the first one (under gdb, its stack shows who caused it).
//
// A program of ours started by a test (the built program) writes its
// messages to its standard error: VxToolkitMessagesIn picks the ones that
// fail out of such an output.
#pragma once
#include <string>
#include <vector>

// The domains watched, e.g. "Gtk", "GLib-GObject".
const std::vector<std::string>& VxToolkitLogDomains();

// The reason a message may pass, from the allow list; "" when it fails.
// ADomain is the log domain, AText the message without its prefix.
std::string VxToolkitMessageAllowedBecause(const std::string& ADomain, const std::string& AText);

// The failing toolkit messages in the standard error output AOutput of
// another program, each as "Domain-LEVEL text".
std::vector<std::string> VxToolkitMessagesIn(const std::string& AOutput);

// The failing messages this program's log writer has seen so far, each as
// "Domain-LEVEL text" (for the harness's own test).
std::vector<std::string> VxToolkitMessagesSeen();
