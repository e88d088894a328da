// Times the heavy commands through the command entry point, on folders made under a
// temporary directory that is also the data home. One line per case. The view
// generations and a trivial command are also set against their floors (store_floors.h),
// the same work done by hand; the ratio holds up on a busy machine where seconds do not.
//
//   command_bench [--keep]    (--keep leaves the temporary directory in place)

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "lib/commands.h"
#include "store_floors.h"

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

constexpr int kRounds = 3;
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

void report_ratio(const std::string& label, const std::vector<double>& product, const std::vector<double>& floor,
                  double unit, const char* unit_name) {
  const double ratio = median_of(product) / median_of(floor);
  std::printf("%-52s median %9.1f %s vs floor %9.1f %s = %.2fx floor (target <= %.2fx)%s\n", label.c_str(),
              median_of(product) * unit, unit_name, median_of(floor) * unit, unit_name, ratio, kFloorTarget,
              ratio <= kFloorTarget ? "" : "  OVER TARGET");
  std::fflush(stdout);
}

template <class Work>
double seconds_of(Work&& work) {
  auto start = Clock::now();
  work();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void bench_views(const std::string& root) {
  const std::string folder = root + "/views";
  make_files(folder, kFolderEntries, 16);
  const int64_t project = new_project("views");
  const int64_t folder_node = add_folder_node(project, folder);
  const floors::ViewDatabase floor_db = floors::open_view_database(root + "/floor-views.db", folder);

  for (const std::string kind : {"tree", "timeline"}) {
    json payload = {{"projectId", project}, {"rootNodeId", folder_node}, {"direction", "down"}};
    if (kind == "timeline") payload["sortBy"] = "modified";
    const json clear_args = {{"projectId", project}, {"rootNodeId", folder_node}};
    const std::string floor_tag = kind + "://" + std::to_string(floor_db.project_id) + "::" + folder;
    std::vector<double> generate_times, clear_times, floor_times;
    // Product and floor take turns, so a change in the machine's load hits both alike.
    for (int round = 0; round < kRounds; ++round) {
      Timed generated = timed_call("generate_" + kind + "_view", json{{"payload", payload}}.dump());
      size_t created = json::parse(generated.answer.text)["nodes"].size();
      if (created != static_cast<size_t>(kFolderEntries)) die(kind + " view made " + std::to_string(created));
      generate_times.push_back(generated.seconds);
      clear_times.push_back(timed_call("clear_" + kind + "_view", clear_args.dump()).seconds);

      size_t stored = 0;
      floor_times.push_back(seconds_of([&] { stored = floors::walk_and_insert(floor_db, folder, floor_tag); }));
      if (stored != static_cast<size_t>(kFolderEntries)) die("floor stored " + std::to_string(stored));
      floors::clear_view_rows(floor_db);
    }
    report("generate_" + kind + "_view, " + std::to_string(kFolderEntries) + " entries", generate_times, 0.5);
    report("clear_" + kind + "_view, " + std::to_string(kFolderEntries) + " nodes", clear_times, 0.2);
    report_ratio("generate_" + kind + "_view against its floor", generate_times, floor_times, 1e3, "ms");
  }
  sqlite3_close_v2(floor_db.db);
}

// A command with one query, against open-schema-query-close by hand on the same file.
void bench_trivial_command(const std::string& root) {
  call("set_app_preference", {{"key", "theme"}, {"value", "dark"}});
  const std::string args = json{{"key", "theme"}}.dump();
  const std::string file = root + "/data/corvanta/corvanta.db";
  std::vector<double> command_times, floor_times;
  for (int round = 0; round < kRounds; ++round) {
    command_times.push_back(seconds_of([&] {
                              for (int i = 0; i < kTrivialCalls; ++i) timed_call("get_app_preference", args);
                            }) /
                            kTrivialCalls);
    floor_times.push_back(seconds_of([&] {
                            for (int i = 0; i < kTrivialCalls; ++i) floors::open_query_close(file);
                          }) /
                          kTrivialCalls);
  }
  report_ratio("get_app_preference (one query) against its floor", command_times, floor_times, 1e6, "us");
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
  const bool keep = argc > 1 && std::string(argv[1]) == "--keep";
  std::string pattern = (std::filesystem::temp_directory_path() / "corvanta-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) die("mkdtemp");
  const std::string root = pattern;
  setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
  std::printf("working in %s\n", root.c_str());

  bench_bundle(root);  // first, while this process is still small
  bench_views(root);
  bench_trivial_command(root);
  bench_list_nodes(root);

  if (!keep) std::filesystem::remove_all(root);
  return 0;
}
