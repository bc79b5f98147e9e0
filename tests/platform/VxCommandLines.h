// The lines a shell command writes to its standard output, for tests that
// compare what a script lists from the code with their own tables:
//
//   for (const std::string& line : VxCommandLines("/usr/bin/python3 " + script))
//     ...
//
// Each line comes without its line end ("\n" or "\r\n"); a line is whole
// however long it is. A command that cannot be started gives no lines.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

inline std::vector<std::string> VxCommandLines(const std::string& ACommand) {
  std::vector<std::string> lines;
  FILE* p = ::popen(ACommand.c_str(), "r");
  if (!p) return lines;
  std::string line;  // the line being read, until its end comes
  char buf[1024];
  while (std::fgets(buf, sizeof buf, p)) {
    line += buf;
    if (line.back() != '\n') continue;  // a longer line: read on
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    lines.push_back(line);
    line.clear();
  }
  // The last line, where the output does not end with a line end.
  while (!line.empty() && line.back() == '\r') line.pop_back();
  if (!line.empty()) lines.push_back(line);
  ::pclose(p);
  return lines;
}
