#pragma once
// The folder the walk tests read. root: keep (file), sub/inner (file), .hidden/secret,
// .dotfile, link-file -> keep, link-dir -> an outside folder with a file.

#include <filesystem>
#include <string>

#include "support/test_support.h"

namespace corvanta::testing {

struct WalkFixture {
  TempDir dir;
  std::string root = dir / "root";
  std::string outside = dir / "outside";

  WalkFixture() {
    make_dir(root + "/sub");
    make_dir(root + "/.hidden");
    make_dir(outside);
    write_file(root + "/keep", "k");
    write_file(root + "/sub/inner", "i");
    write_file(root + "/.hidden/secret");
    write_file(root + "/.dotfile");
    write_file(outside + "/far");
    std::filesystem::create_symlink(root + "/keep", root + "/link-file");
    std::filesystem::create_symlink(outside, root + "/link-dir");
  }
};

}  // namespace corvanta::testing
