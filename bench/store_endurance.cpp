// Checks that the store keeps what it answered under load and under sudden death, on a
// temporary data home: several processes writing at once lose nothing, and a process
// killed with SIGKILL while it stores a large generated view leaves all of the view or
// none of it. Prints one line per check and exits non-zero when one fails.
//
//   store_endurance [--quick]   (--quick: fewer commands, entries and kills)

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "lib/commands/commands.h"

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

[[noreturn]] void die(const std::string& what) {
  std::fprintf(stderr, "store_endurance: %s\n", what.c_str());
  std::exit(1);
}

json call(std::string_view name, const json& args) {
  corvanta::CommandAnswer answer = corvanta::handle_command(name, args.dump());
  if (answer.kind != corvanta::CommandAnswer::Kind::Ok) die(std::string(name) + " failed: " + answer.text.substr(0, 300));
  return json::parse(answer.text);
}

// Each process creates its own projects; afterwards every one of them must be listed.
bool writers_lose_nothing(int processes, int commands) {
  std::vector<pid_t> children;
  for (int p = 0; p < processes; ++p) {
    pid_t child = fork();
    if (child < 0) die("fork");
    if (child == 0) {
      for (int i = 0; i < commands; ++i) {
        const json name = "w" + std::to_string(p) + "-" + std::to_string(i);
        corvanta::CommandAnswer answer = corvanta::handle_command("create_project", json{{"payload", {{"name", name}}}}.dump());
        if (answer.kind != corvanta::CommandAnswer::Kind::Ok) {
          std::fprintf(stderr, "process %d, command %d: %s\n", p, i, answer.text.c_str());
          _exit(1);
        }
      }
      _exit(0);
    }
    children.push_back(child);
  }
  int failed = 0;
  for (pid_t child : children) {
    int status = 0;
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ++failed;
  }
  std::set<std::string> names;
  for (const json& project : call("list_projects", json::object())) names.insert(project["name"].get<std::string>());
  int missing = 0;
  for (int p = 0; p < processes; ++p) {
    for (int i = 0; i < commands; ++i) missing += names.count("w" + std::to_string(p) + "-" + std::to_string(i)) ? 0 : 1;
  }
  const bool held = failed == 0 && missing == 0;
  std::printf("%d processes x %d commands: %d processes failed, %d of %d projects missing%s\n", processes, commands,
              failed, missing, processes * commands, held ? "" : "  FAILED");
  return held;
}

// A folder of `entries` files and folders below it, in folders of 1,000.
void make_tree(const std::string& root, int entries) {
  int made = 0;
  for (int folder = 0; made < entries; ++folder) {
    const std::string dir = root + "/d" + std::to_string(folder);
    std::filesystem::create_directories(dir);
    ++made;
    for (int i = 0; i < 999 && made < entries; ++i, ++made) std::ofstream(dir + "/f" + std::to_string(i));
  }
}

size_t nodes_of(int64_t project) { return call("list_nodes", {{"projectId", project}}).size(); }

bool kills_leave_all_or_nothing(const std::string& root, int entries, int kills) {
  const std::string folder = root + "/tree";
  make_tree(folder, entries);
  const int64_t project = call("create_project", {{"payload", {{"name", "killed"}}}})["id"].get<int64_t>();
  const json added =
      call("add_nodes", {{"payload", {{"projectId", project}, {"nodes", {{{"path", folder}, {"posX", 0}, {"posY", 0}}}}}}});
  const int64_t node = added[0]["id"].get<int64_t>();
  const json generate = {{"payload", {{"projectId", project}, {"rootNodeId", node}, {"direction", "down"}}}};
  const json clear = {{"projectId", project}, {"rootNodeId", node}};

  // One whole run gives the view's size and how long a run takes.
  const auto start = Clock::now();
  call("generate_tree_view", generate);
  const double run_seconds = std::chrono::duration<double>(Clock::now() - start).count();
  const size_t whole = nodes_of(project);
  call("clear_tree_view", clear);
  const size_t bare = nodes_of(project);

  std::mt19937 random(12345);
  std::uniform_real_distribution<double> when(0.0, run_seconds);
  int all = 0, none = 0, partial = 0;
  for (int k = 0; k < kills; ++k) {
    pid_t child = fork();
    if (child < 0) die("fork");
    if (child == 0) {
      corvanta::CommandAnswer answer = corvanta::handle_command("generate_tree_view", generate.dump());
      _exit(answer.kind == corvanta::CommandAnswer::Kind::Ok ? 0 : 1);
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(when(random)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    const size_t found = nodes_of(project);
    if (found == whole) {
      ++all;
    } else if (found == bare) {
      ++none;
    } else {
      ++partial;
      std::fprintf(stderr, "kill %d left %zu nodes (whole %zu, none %zu)\n", k, found, whole, bare);
    }
    call("clear_tree_view", clear);
  }
  const bool held = partial == 0;
  std::printf("%d kills during a %d-entry tree view (%.2f s a run): %d whole, %d none, %d partial%s\n", kills, entries,
              run_seconds, all, none, partial, held ? "" : "  FAILED");
  return held;
}

}  // namespace

int main(int argc, char** argv) {
  const bool quick = argc > 1 && std::string(argv[1]) == "--quick";
  std::string pattern = (std::filesystem::temp_directory_path() / "corvanta-endurance-XXXXXX").string();
  if (!mkdtemp(pattern.data())) die("mkdtemp");
  const std::string root = pattern;
  setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
  call("list_projects", json::object());  // the file exists before the processes race for it

  bool held = writers_lose_nothing(8, quick ? 100 : 1000);
  held = kills_leave_all_or_nothing(root, quick ? 10000 : 100000, quick ? 5 : 40) && held;
  std::filesystem::remove_all(root);
  return held ? 0 : 1;
}
