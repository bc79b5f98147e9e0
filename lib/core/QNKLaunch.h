// Starting outside programs without waiting for them, and the slot through
// which the windowing toolkit offers its service that opens a document with
// the desktop's program for it.
#pragma once
#include <functional>
#include <string>
#include <vector>

// Starts AArgv[0] (looked up on PATH when it holds no "/") with the
// arguments AArgv[1..] and returns as soon as the program runs: it is never
// waited for, and it is no child of this process (a short-lived helper
// process starts it and is reaped at once), so nothing is left behind as a
// zombie. True when the program was started; false when it cannot be found
// or executed.
bool StartProgramDetached(const std::vector<std::string>& AArgv);

// The toolkit's "open this document with the desktop's program" service:
// returns true when it handed the document on. Installed by the windowing
// layer when the toolkit starts and removed when it ends (an empty function);
// headless programs have none.
using TOpenDocumentService = std::function<bool(const std::string& APath)>;
void SetOpenDocumentService(TOpenDocumentService AService);
// Calls the installed service; false when none is installed or it failed.
bool CallOpenDocumentService(const std::string& APath);
