// Fuzz target for the command table. An input is a short script of calls, one per line:
// the command name, one space, the argument text. The calls run in order through
// handle_command against a database that is new for every input, so that a crash
// replays from its input alone.
//
// It must never let a call touch the machine outside its own temporary folders, and never
// end the process on purpose:
// - the database lives in a private data home (XDG_DATA_HOME);
// - "quit_app" is skipped: it exits the process by design;
// - the file system is reached only through node paths, which only "add_nodes" stores
//   (generated views add only what they find inside a node's folder). Its call is skipped
//   unless every string in its arguments stays inside the fixture folder. That folder is
//   the working directory while an input runs, so relative paths resolve there too;
//   libFuzzer gets its own back for its corpus and crash files. The fixture is small and
//   its links point inside it. Without this a node at "/" would make "generate_tree_view"
//   walk, and "export_project_bundle" read, the whole machine.

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "lib/commands/commands.h"
#include "lib/json/json_reader.h"

namespace {

namespace fs = std::filesystem;

// Enough calls to build a project, nodes, links and a view in one input; more would only
// slow every execution down.
constexpr size_t kMaxCallsPerInput = 8;

std::string scratch;       // holds the two folders below; removed at exit
std::string data_home;     // XDG_DATA_HOME
std::string fixture;       // working directory and the only files a node may name
int launch_dir = -1;       // libFuzzer's working directory
size_t commands_run = 0;

void write(const fs::path& path, std::string_view content) { std::ofstream(path, std::ios::binary) << content; }

void make_fixture() {
  const fs::path root = fixture;
  fs::create_directories(root / "docs" / "sub");
  write(root / "notes.txt", "first line\nsecond line\n");
  write(root / "README", "no extension");
  write(root / "empty.dat", "");
  write(root / "docs" / "plan.md", "# plan\n");
  write(root / "docs" / "sub" / "deep.json", "{\"a\":1}");
  write(root / "docs" / ".hidden", "skipped by the walks");
  fs::create_symlink("notes.txt", root / "link-to-notes");
  fs::create_symlink("no-such-file", root / "dangling");
  fs::create_symlink("..", root / "docs" / "up");  // a loop, for walks that followed links
}

void remove_scratch() {
  std::error_code ignored;
  fs::remove_all(scratch, ignored);
  std::printf("[fuzz] commands run: %zu\n", commands_run);
}

bool has_parent_step(std::string_view path) {
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    if (path.substr(start, end - start) == "..") return true;
    start = end + 1;
  }
  return false;
}

bool inside_fixture(std::string_view path) {
  if (has_parent_step(path)) return false;
  if (path.empty() || path.front() != '/') return true;  // relative: under the working directory
  return path == fixture || (path.size() > fixture.size() && path.substr(0, fixture.size()) == fixture &&
                             path[fixture.size()] == '/');
}

// The file system sees a path only up to its first NUL, so both forms must stay inside.
bool confined(std::string_view text) {
  return inside_fixture(text) && inside_fixture(text.substr(0, text.find('\0')));
}

bool all_strings_confined(const corvanta::Json& value) {
  if (value.is_string()) return confined(value.get_ref<const std::string&>());
  if (value.is_structured()) {
    for (const auto& element : value) {
      if (!all_strings_confined(element)) return false;
    }
  }
  return true;
}

// Judged on the command's own reader: arguments it refuses never reach the store.
bool may_run(std::string_view name, std::string_view args) {
  if (name == "quit_app") return false;
  if (name != "add_nodes") return true;
  corvanta::ParsedJson parsed = corvanta::parse_json_strict(args);
  return !parsed.ok() || all_strings_confined(parsed.value);
}

void run_call(std::string_view name, std::string_view args) {
  if (!may_run(name, args)) return;
  ++commands_run;
  corvanta::CommandAnswer answer = corvanta::handle_command(name, args);
  // The page parses every successful answer; one it cannot read is a wrong result.
  if (answer.kind == corvanta::CommandAnswer::Kind::Ok &&
      !nlohmann::json::accept(answer.text.begin(), answer.text.end())) {
    std::fprintf(stderr, "%.*s answered text that is not JSON: %s\n", static_cast<int>(name.size()), name.data(),
                 answer.text.c_str());
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::string pattern = (fs::temp_directory_path() / "corvanta-fuzz-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    std::perror("mkdtemp");
    std::abort();
  }
  scratch = fs::canonical(pattern).string();
  data_home = scratch + "/data";
  fixture = scratch + "/files";
  fs::create_directories(data_home);
  make_fixture();
  launch_dir = open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (setenv("XDG_DATA_HOME", data_home.c_str(), 1) != 0 || launch_dir < 0) {
    std::perror("fuzz set-up");
    std::abort();
  }
  std::atexit(remove_scratch);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::error_code ignored;
  fs::remove_all(data_home + "/corvanta", ignored);
  if (chdir(fixture.c_str()) != 0) std::abort();

  std::string_view script(reinterpret_cast<const char*>(data), size);
  size_t calls = 0;
  while (!script.empty() && calls < kMaxCallsPerInput) {
    size_t line_end = script.find('\n');
    std::string_view line = script.substr(0, line_end);
    script = line_end == std::string_view::npos ? std::string_view() : script.substr(line_end + 1);

    size_t space = line.find(' ');
    std::string_view name = line.substr(0, space);
    std::string_view args = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
    run_call(name, args);
    ++calls;
  }
  if (fchdir(launch_dir) != 0) std::abort();
  return 0;
}
