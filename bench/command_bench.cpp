// Times the heavy commands through the command entry point, on folders made under a
// temporary directory that is also the data home. One line per case. The view
// generations and a trivial command are also set against their floors (store_floors.h),
// the same work done by hand; the ratio holds up on a busy machine where seconds do not.
// A trivial command as the app runs it (its kept connection beside it) is set against the
// same with another connection open, and the refusal of a very deep page message against
// reading one at the limit.
//
//   command_bench [--keep] [case...]   (--keep leaves the temporary directory in place;
//   cases: bundle views trivial alone deep list, all when none is named)

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "db/sqlite/database.h"
#include "db/sqlite/log_keeper.h"
#include "db/views/generated_views.h"
#include "lib/commands/commands.h"
#include "lib/page_access/page_message.h"
#include "store_floors.h"

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr int kRounds = 3;
constexpr int kRatioRounds = 5;  // pairs of product and floor runs behind each ratio
constexpr int kFolderEntries = 10000;
constexpr int kListedNodes = 20000;
constexpr int kBundleFiles = 200;
constexpr size_t kBundleFileSize = 50u * 1024 * 1024 / kBundleFiles;
constexpr int kTrivialCalls = 400;
constexpr double kFloorTarget = 1.3;

[[noreturn]] void die(const std::string& what) {
  std::fprintf(stderr, "command_bench: %s\n", what.c_str());
  std::exit(1);
}

struct Timed {
  corvanta::CommandAnswer answer;
  double seconds = 0;
};

Timed timed_call(std::string_view name, const std::string& args) {
  auto start = Clock::now();
  Timed timed{corvanta::handle_command(name, args), 0};
  timed.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  if (timed.answer.kind != corvanta::CommandAnswer::Kind::Ok) {
    die(std::string(name) + " failed: " + timed.answer.text.substr(0, 300));
  }
  return timed;
}

json call(std::string_view name, const json& args) { return json::parse(timed_call(name, args.dump()).answer.text); }

void make_files(const std::string& folder, int count, size_t size) {
  std::filesystem::create_directories(folder);
  std::string content(size, 'x');
  for (size_t i = 0; i < size; ++i) content[i] = static_cast<char>('a' + (i * 31 + i / 7) % 26);
  for (int i = 0; i < count; ++i) {
    std::ofstream(folder + "/file-" + std::to_string(i) + ".txt", std::ios::binary) << content;
  }
}

int64_t new_project(const std::string& name) {
  return call("create_project", {{"payload", {{"name", name}}}})["id"].get<int64_t>();
}

int64_t add_folder_node(int64_t project, const std::string& folder) {
  json args = {{"payload", {{"projectId", project}, {"nodes", {{{"path", folder}, {"posX", 0}, {"posY", 0}}}}}}};
  return call("add_nodes", args)[0]["id"].get<int64_t>();
}

void report(const std::string& label, std::vector<double> seconds, double target) {
  std::sort(seconds.begin(), seconds.end());
  double median = seconds[seconds.size() / 2];
  std::printf("%-52s median %8.4f s  worst %8.4f s  (target < %.2f s)%s\n", label.c_str(), median, seconds.back(),
              target, seconds.back() < target ? "" : "  OVER TARGET");
  std::fflush(stdout);
}

double median_of(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Wall time, and the process's processor time, which a busy machine inflates far less.
struct Cost {
  std::vector<double> wall;
  std::vector<double> cpu;
};

double cpu_seconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

template <class Work>
void measure(Cost& cost, Work&& work, int repeats = 1) {
  const double cpu_start = cpu_seconds();
  const auto wall_start = Clock::now();
  for (int i = 0; i < repeats; ++i) work();
  cost.wall.push_back(std::chrono::duration<double>(Clock::now() - wall_start).count() / repeats);
  cost.cpu.push_back((cpu_seconds() - cpu_start) / repeats);
}

void report_ratio(const std::string& label, const Cost& product, const Cost& floor, double unit,
                  const char* unit_name) {
  const double wall_ratio = median_of(product.wall) / median_of(floor.wall);
  const double cpu_ratio = median_of(product.cpu) / median_of(floor.cpu);
  std::printf("%-52s wall %8.1f / %8.1f %s = %.2fx, cpu %8.1f / %8.1f %s = %.2fx floor (target <= %.2fx)%s\n",
              label.c_str(), median_of(product.wall) * unit, median_of(floor.wall) * unit, unit_name, wall_ratio,
              median_of(product.cpu) * unit, median_of(floor.cpu) * unit, unit_name, cpu_ratio, kFloorTarget,
              wall_ratio <= kFloorTarget ? "" : "  OVER TARGET");
  std::fflush(stdout);
}

void expect_entries(const std::string& what, size_t count) {
  if (count != static_cast<size_t>(kFolderEntries)) die(what + " stored " + std::to_string(count));
}

void bench_views(const std::string& root) {
  const std::string folder = root + "/views";
  make_files(folder, kFolderEntries, 16);
  const int64_t project = new_project("views");
  const int64_t folder_node = add_folder_node(project, folder);
  const floors::ViewDatabase floor_db = floors::open_view_database(root + "/floor-views.db", folder);
  auto store = corvanta::connect();
  if (!store) die(store.error());
  corvanta::Connection& db = *store;

  for (const std::string kind : {"tree", "timeline"}) {
    const bool tree = kind == "tree";
    json payload = {{"projectId", project}, {"rootNodeId", folder_node}, {"direction", "down"}};
    if (!tree) payload["sortBy"] = "modified";
    const json clear_args = {{"projectId", project}, {"rootNodeId", folder_node}};
    const std::string floor_tag = kind + "://" + std::to_string(floor_db.project_id) + "::" + folder;
    std::vector<double> generate_times, clear_times;
    Cost command, generation, floor;
    // Product and floor take turns, so a change in the machine's load hits both alike.
    for (int round = 0; round < kRatioRounds; ++round) {
      const std::string args = json{{"payload", payload}}.dump();
      Timed generated;
      measure(command, [&] { generated = timed_call("generate_" + kind + "_view", args); });
      generate_times.push_back(generated.seconds);
      expect_entries(kind + " command", json::parse(generated.answer.text)["nodes"].size());
      clear_times.push_back(timed_call("clear_" + kind + "_view", clear_args.dump()).seconds);

      // The generation alone, in one transaction on an open connection, as the floor runs.
      measure(generation, [&] {
        corvanta::WriteBatch batch(db);
        if (auto began = batch.begin(); !began) die(began.error());
        auto view = tree ? corvanta::generate_tree_view(db, project, folder_node, "down")
                         : corvanta::generate_timeline_view(db, project, folder_node, "modified", "down");
        if (!view) die(view.error());
        expect_entries(kind + " generation", view->nodes.size());
      });
      if (auto cleared = corvanta::clear_generated_tag(db, project, kind + "://" + std::to_string(project) + "::" + folder);
          !cleared) {
        die(cleared.error());
      }

      measure(floor, [&] { expect_entries("floor", floors::walk_and_insert(floor_db, folder, floor_tag)); });
      floors::clear_view_rows(floor_db);
    }
    report("generate_" + kind + "_view, " + std::to_string(kFolderEntries) + " entries", generate_times, 0.5);
    report("clear_" + kind + "_view, " + std::to_string(kFolderEntries) + " nodes", clear_times, 0.2);
    report_ratio(kind + " generation against its floor", generation, floor, 1e3, "ms");
    report_ratio("generate_" + kind + "_view command against it", command, floor, 1e3, "ms");
  }
  sqlite3_close_v2(floor_db.db);
}

// A command with one query, against open-schema-query-close by hand on the same file.
void bench_trivial_command(const std::string& root) {
  call("set_app_preference", {{"key", "theme"}, {"value", "dark"}});
  const std::string args = json{{"key", "theme"}}.dump();
  const std::string file = root + "/data/corvanta/corvanta.db";
  Cost command, floor;
  for (int round = 0; round < kRatioRounds; ++round) {
    measure(command, [&] { timed_call("get_app_preference", args); }, kTrivialCalls);
    measure(floor, [&] { floors::open_query_close(file); }, kTrivialCalls);
  }
  report_ratio("get_app_preference (one query) against its floor", command, floor, 1e6, "us");
}

std::string load_average() {
  std::ifstream in("/proc/loadavg");
  std::string one, five, fifteen;
  in >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

// One wall time against another, in microseconds, with the machine's load: for pairs whose
// target is a ratio of their own rather than the floor's.
// Without a target (0), the ratio is only printed.
void report_wall_ratio(const char* label, const Cost& measured, const Cost& reference, double target) {
  const double ratio = median_of(measured.wall) / median_of(reference.wall);
  char verdict[64] = "";
  if (target > 0) std::snprintf(verdict, sizeof verdict, " (target <= %.2fx)%s", target, ratio <= target ? "" : "  OVER TARGET");
  std::printf("%-52s wall %8.1f / %8.1f us = %.2fx%s  load %s\n", label, median_of(measured.wall) * 1e6,
              median_of(reference.wall) * 1e6, ratio, verdict, load_average().c_str());
  std::fflush(stdout);
}

// The same trivial command as the application runs it, with its kept connection open
// beside the command's own, against the same while another connection is held open; and,
// for the record, truly alone on the file, which the application never is. Rounds
// alternate, so the load hits them alike.
void bench_trivial_alone() {
  call("set_app_preference", {{"key", "theme"}, {"value", "dark"}});
  const std::string args = json{{"key", "theme"}}.dump();
  constexpr double kAloneTarget = 1.2;
  Cost alone, kept, accompanied;
  for (int round = 0; round < kRounds; ++round) {
    measure(alone, [&] { timed_call("get_app_preference", args); }, kTrivialCalls);
    {
      corvanta::LogKeeper keeper;
      keeper.hold();
      if (!keeper.holding()) die("the kept connection did not open");
      measure(kept, [&] { timed_call("get_app_preference", args); }, kTrivialCalls);
    }
    auto other = corvanta::connect();
    if (!other) die(other.error());
    measure(accompanied, [&] { timed_call("get_app_preference", args); }, kTrivialCalls);
  }
  report_wall_ratio("get_app_preference as the app runs it, against another connection open", kept, accompanied,
                    kAloneTarget);
  report_wall_ratio("get_app_preference truly alone (never in the app), against the same", alone, accompanied, 0);
}

// A page message nested a million levels deep is refused once the reader passes the
// limit: about what reading a message at the limit costs, not a million levels' worth.
void bench_deep_page_message() {
  const auto nested = [](size_t depth) {
    return R"({"kind":"command","name":"list_projects","args":{"a":)" + std::string(depth, '[') +
           std::string(depth, ']') + "}}";
  };
  const std::string at_limit = nested(corvanta::kMaxPageMessageDepth - 2);
  const std::string deep = nested(1000000);
  constexpr int kCalls = 200;
  constexpr double kDeepTarget = 2.0;
  Cost accepted, refused;
  for (int round = 0; round < kRounds; ++round) {
    measure(accepted, [&] { if (!corvanta::parse_page_message(at_limit)) die("the message at the limit was refused"); }, kCalls);
    measure(refused, [&] { if (corvanta::parse_page_message(deep)) die("the deep message was accepted"); }, kCalls);
  }
  report_wall_ratio("1,000,000-level page message refused against 512 read", refused, accepted, kDeepTarget);
}

void bench_list_nodes(const std::string& root) {
  const std::string folder = root + "/listed";
  make_files(folder, kListedNodes, 0);
  const int64_t project = new_project("listed");
  json nodes = json::array();
  for (int i = 0; i < kListedNodes; ++i) {
    nodes.push_back({{"path", folder + "/file-" + std::to_string(i) + ".txt"}, {"posX", i}, {"posY", 0}});
  }
  Timed added = timed_call("add_nodes", json{{"payload", {{"projectId", project}, {"nodes", nodes}}}}.dump());
  std::printf("%-52s %8.4f s  (setup, no target)\n", ("add_nodes, " + std::to_string(kListedNodes) + " entries").c_str(),
              added.seconds);

  const std::string args = json{{"projectId", project}}.dump();
  std::vector<double> times;
  for (int round = 0; round < kRounds; ++round) {
    Timed listed = timed_call("list_nodes", args);
    if (json::parse(listed.answer.text).size() != static_cast<size_t>(kListedNodes)) die("list_nodes count");
    times.push_back(listed.seconds);
  }
  report("list_nodes, " + std::to_string(kListedNodes) + " nodes", times, 0.1);
}

long max_rss_kib() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

void bench_bundle(const std::string& root) {
  const std::string folder = root + "/bundle";
  make_files(folder, kBundleFiles, kBundleFileSize);
  const int64_t project = new_project("bundle");
  json nodes = json::array();
  for (int i = 0; i < kBundleFiles; ++i) {
    nodes.push_back({{"path", folder + "/file-" + std::to_string(i) + ".txt"}, {"posX", 0}, {"posY", 0}});
  }
  call("add_nodes", {{"payload", {{"projectId", project}, {"nodes", nodes}}}});
  const std::string args =
      json{{"projectId", project}, {"includeLabels", true}, {"includeTags", true}, {"includeNotes", true}}.dump();

  // Each round runs in a fresh child, so its peak resident size is this call's alone
  // on top of what the child started with.
  for (int round = 0; round < kRounds; ++round) {
    int channel[2];
    if (pipe(channel) != 0) die("pipe");
    pid_t child = fork();
    if (child < 0) die("fork");
    if (child == 0) {
      close(channel[0]);
      long before = max_rss_kib();
      Timed exported = timed_call("export_project_bundle", args);
      long after = max_rss_kib();
      char line[256];
      int length = std::snprintf(line, sizeof line, "%.6f %zu %ld %ld", exported.seconds, exported.answer.text.size(),
                                 before, after);
      if (write(channel[1], line, static_cast<size_t>(length)) != length) _exit(1);
      _exit(0);
    }
    close(channel[1]);
    char line[256] = {};
    ssize_t got = read(channel[0], line, sizeof line - 1);
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (got <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) die("bundle child failed");
    double seconds = 0;
    size_t json_bytes = 0;
    long before = 0, after = 0;
    std::sscanf(line, "%lf %zu %ld %ld", &seconds, &json_bytes, &before, &after);
    const double json_mib = static_cast<double>(json_bytes) / (1024.0 * 1024.0);
    const double growth_mib = static_cast<double>(after - before) / 1024.0;
    const double ratio = growth_mib / json_mib;
    std::printf(
        "export_project_bundle, %d files / %zu MiB   %8.4f s (target < 1.00 s)%s  json %.1f MiB, "
        "peak RSS %.1f MiB (+%.1f MiB during the call = %.2fx json, target < 3x)%s\n",
        kBundleFiles, kBundleFiles * kBundleFileSize / (1024 * 1024), seconds, seconds < 1.0 ? "" : " OVER TARGET",
        json_mib, static_cast<double>(after) / 1024.0, growth_mib, ratio, ratio < 3.0 ? "" : " OVER TARGET");
    std::fflush(stdout);
  }
}

}  // namespace

int main(int argc, char** argv) {
  bool keep = false;
  std::vector<std::string> cases;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--keep") keep = true;
    else cases.emplace_back(argv[i]);
  }
  const auto runs = [&](const char* name) {
    return cases.empty() || std::find(cases.begin(), cases.end(), name) != cases.end();
  };
  std::string pattern = (std::filesystem::temp_directory_path() / "corvanta-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) die("mkdtemp");
  const std::string root = pattern;
  setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
  std::printf("working in %s\n", root.c_str());

  if (runs("bundle")) bench_bundle(root);  // first, while this process is still small
  if (runs("views")) bench_views(root);
  if (runs("trivial")) bench_trivial_command(root);
  if (runs("alone")) bench_trivial_alone();
  if (runs("deep")) bench_deep_page_message();
  if (runs("list")) bench_list_nodes(root);

  if (!keep) std::filesystem::remove_all(root);
  return 0;
}
