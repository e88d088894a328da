/*
 * Checks path_operation against a table of lexical path cases and three refusals. path_operation
 * takes an operation name and a JSON object of arguments and answers a Result of JSON. ok()
 * records a test failure carrying the error text and yields null JSON, so the comparison still
 * runs.
 */
#include "lib/page_access/plugin_path.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace corvanta {
namespace {

using Json = nlohmann::json;

Json ok(Result<Json> result) {
  EXPECT_TRUE(result.ok()) << (result.ok() ? "" : result.error());
  return result.ok() ? *result : Json();
}

TEST(PluginPath, LexicalOperations) {
  struct Case {
    const char* operation;
    Json args;
    Json expected;
  };
  // The rows show these rules. A later absolute part restarts join, so {"/a","/b"} gives "/b".
  // ".." drops the part before it and "." vanishes. A trailing slash is dropped before dirname.
  // extname answers without the dot, and gives nothing for a name that only starts with a dot.
  // normalize keeps a leading ".." only on a relative path and turns "" into ".".
  const Case cases[] = {
      {"join", {{"paths", {"/home/u/Downloads", "map.pdf"}}}, "/home/u/Downloads/map.pdf"},
      {"join", {{"paths", {"/a/", "b/../c", "./d"}}}, "/a/c/d"},
      {"join", {{"paths", {"/a", "/b"}}}, "/b"},
      {"dirname", {{"path", "/home/u/a.pdf"}}, "/home/u"},
      {"dirname", {{"path", "/a"}}, "/"},
      {"dirname", {{"path", "/home/u/dir/"}}, "/home/u"},
      {"basename", {{"path", "/home/u/a.tar.gz"}}, "a.tar.gz"},
      {"basename", {{"path", "/home/u/a.tar.gz"}, {"ext", ".gz"}}, "a.tar"},
      {"extname", {{"path", "/home/u/a.tar.gz"}}, "gz"},
      {"extname", {{"path", "/home/u/.bashrc"}}, ""},
      {"is_absolute", {{"path", "/x"}}, true},
      {"is_absolute", {{"path", "x/y"}}, false},
      {"normalize", {{"path", "../a/./b/../c"}}, "../a/c"},
      {"normalize", {{"path", "/../x"}}, "/x"},
      {"normalize", {{"path", ""}}, "."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.operation) + " " + c.args.dump());
    EXPECT_EQ(ok(path_operation(c.operation, c.args)), c.expected);
  }
  // The root has no dirname, and "paths" given as a single string rather than an array is refused.
  EXPECT_FALSE(path_operation("dirname", {{"path", "/"}}).ok());
  EXPECT_FALSE(path_operation("join", {{"paths", "/a"}}).ok());
  EXPECT_EQ(path_operation("resolve_directory", {{"directory", "Nowhere"}}).error(), "unknown directory: Nowhere");
}

}  // namespace
}  // namespace corvanta
