// A temporary folder holding 10,000 empty sub-folders, made once per run.
#pragma once
#include <unistd.h>

#include <filesystem>
#include <string>

// The first call builds the folders on disk; later calls only return the stored path.
inline const std::string& ManyFoldersRoot() {
  static const std::string root = [] {
    namespace fs = std::filesystem;
    const fs::path p = fs::temp_directory_path() / ("vx_bench_foldertree_" + std::to_string(::getpid()));
    // An earlier process with the same id may have left its folders here.
    fs::remove_all(p);
    fs::create_directories(p / "many");
    for (int i = 0; i < 10000; ++i) fs::create_directory(p / "many" / ("folder" + std::to_string(i)));
    return p.string();
  }();
  return root;
}

// Call this last: the stored path outlives the folders, which are not made again.
inline void RemoveManyFoldersRoot() { std::filesystem::remove_all(ManyFoldersRoot()); }
