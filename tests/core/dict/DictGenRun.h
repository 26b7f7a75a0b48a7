// Running the dictionary generator (FVS_DICTGEN, the build's own) on small
// sources in a test's folder: its exit status, what it wrote to stderr and
// the file it made. Each test's folder is made afresh under the test home.
#pragma once
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace dictgenrun {

namespace fs = std::filesystem;

struct GenRun {
  int status;
  std::string err;
  std::string out;
};

// The folder `name` under the test home ($FVS_HOME, else /tmp), emptied.
inline fs::path FreshRoot(const char* name) {
  const char* home = std::getenv("FVS_HOME");
  const fs::path root = fs::path(home ? home : "/tmp") / name;
  fs::remove_all(root);
  return root;
}

// The generator run with `args` (stderr to root/err.txt); `out` is removed
// first and read after, empty if the run made none.
inline GenRun Run(const fs::path& root, const std::string& args, const fs::path& out) {
  const fs::path err = root / "err.txt";
  fs::remove(out);
  const std::string cmd = std::string("\"") + FVS_DICTGEN + "\" " + args + " 2> \"" + err.string() + "\"";
  const int rc = std::system(cmd.c_str());
  GenRun r{WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, "", ""};
  std::stringstream e, o;
  e << std::ifstream(err).rdbuf();
  r.err = e.str();
  if (fs::exists(out)) {
    o << std::ifstream(out).rdbuf();
    r.out = o.str();
  }
  return r;
}

}  // namespace dictgenrun
