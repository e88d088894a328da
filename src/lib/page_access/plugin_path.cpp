/*
 * Answers the page's path operations, named by text, from a JSON object of arguments.
 * path_operation dispatches on the operation. resolve_directory maps a folder name to a GLib user
 * directory. join and resolve take a list of texts and fold them through join_paths; resolve first
 * puts the current directory in front. Every other operation reads one "path" text, normalizes it
 * and derives its answer from that normalized text, except is_absolute, which looks at the raw
 * text. Failures come back as fail texts rather than exceptions.
 */
#include "lib/page_access/plugin_path.h"

#include <glib.h>

#include <vector>

#include "lib/page_access/plugin_access.h"

namespace corvanta {
namespace {

// Fails when args is not an object, or when the key is missing or not a string; the message names
// the key.
Result<std::string> text_arg(const nlohmann::json& args, const char* key) {
  if (!args.is_object() || !args.contains(key) || !args[key].is_string()) {
    return fail(std::string("missing required key ") + key);
  }
  return args[key].get<std::string>();
}

// Every item must be a text; the first item that is not fails the whole list.
Result<std::vector<std::string>> list_arg(const nlohmann::json& args, const char* key) {
  if (!args.is_object() || !args.contains(key) || !args[key].is_array()) {
    return fail(std::string("missing required key ") + key);
  }
  std::vector<std::string> out;
  for (const auto& item : args[key]) {
    if (!item.is_string()) return fail(std::string("invalid type for key ") + key + ": expected a list of texts");
    out.push_back(item.get<std::string>());
  }
  return out;
}

// "a/./b/../c" -> "a/c", "/x/../.." -> "/", "" -> "."; relative paths keep leading "..".
std::string normalize_path(std::string_view path) {
  // Decides what a ".." with nothing left to cancel does: it is dropped for an absolute path and
  // kept for a relative one.
  const bool absolute = !path.empty() && path.front() == '/';
  std::vector<std::string> kept;
  size_t start = 0;
  // Using <= lets the segment after the last slash be read; when no slash is left, slash becomes
  // size and start ends at size + 1.
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string_view::npos) slash = path.size();
    const std::string_view segment = path.substr(start, slash - start);
    if (segment.empty() || segment == ".") {
      // nothing to keep
    } else if (segment == "..") {
      // A ".." cancels only a real segment, never a kept "..", so "../../a" stays "../../a".
      if (!kept.empty() && kept.back() != "..") {
        kept.pop_back();
      } else if (!absolute) {
        kept.emplace_back("..");
      }
    } else {
      kept.emplace_back(segment);
    }
    start = slash + 1;
  }
  // For "/x/../.." nothing is kept and the answer is "/"; for a relative path that cancels out,
  // the empty text becomes ".".
  std::string out = absolute ? "/" : "";
  for (size_t i = 0; i < kept.size(); ++i) out += (i ? "/" : "") + kept[i];
  return out.empty() ? "." : out;
}

// Empty parts are skipped, and an absolute part throws away everything before it, so ["a", "/b",
// "c"] gives "/b/c".
std::string join_paths(const std::vector<std::string>& parts) {
  std::string joined;
  for (const std::string& part : parts) {
    if (part.empty()) continue;
    if (part.front() == '/' || joined.empty()) {
      joined = part;
    } else {
      joined += (joined.back() == '/' ? "" : "/") + part;
    }
  }
  return normalize_path(joined);
}

// On "/" rfind finds position 0 and the answer is the empty text, which basename refuses.
std::string last_segment(const std::string& normalized) {
  const size_t slash = normalized.rfind('/');
  return slash == std::string::npos ? normalized : normalized.substr(slash + 1);
}

// Desktop through Template come from g_get_user_special_dir, which can answer null; that case
// fails as "unknown path".
Result<std::string> user_directory(std::string_view name) {
  const auto special = [](GUserDirectory which) -> Result<std::string> {
    const char* dir = g_get_user_special_dir(which);
    if (!dir) return fail("unknown path");
    return std::string(dir);
  };
  if (name == "Home") return std::string(g_get_home_dir());
  if (name == "Download") return user_path_variables().download;
  if (name == "Desktop") return special(G_USER_DIRECTORY_DESKTOP);
  if (name == "Document") return special(G_USER_DIRECTORY_DOCUMENTS);
  if (name == "Picture") return special(G_USER_DIRECTORY_PICTURES);
  if (name == "Audio") return special(G_USER_DIRECTORY_MUSIC);
  if (name == "Video") return special(G_USER_DIRECTORY_VIDEOS);
  if (name == "Public") return special(G_USER_DIRECTORY_PUBLIC_SHARE);
  if (name == "Template") return special(G_USER_DIRECTORY_TEMPLATES);
  if (name == "Cache") return std::string(g_get_user_cache_dir());
  if (name == "Config") return std::string(g_get_user_config_dir());
  if (name == "Data") return std::string(g_get_user_data_dir());
  if (name == "Temp") return std::string(g_get_tmp_dir());
  return fail("unknown directory: " + std::string(name));
}

}  // namespace

Result<nlohmann::json> path_operation(std::string_view operation, const nlohmann::json& args) {
  if (operation == "resolve_directory") {
    Result<std::string> name = text_arg(args, "directory");
    if (!name) return std::move(name).take_error();
    Result<std::string> dir = user_directory(*name);
    if (!dir) return std::move(dir).take_error();
    return nlohmann::json(*dir);
  }
  if (operation == "join" || operation == "resolve") {
    Result<std::vector<std::string>> parts = list_arg(args, "paths");
    if (!parts) return std::move(parts).take_error();
    if (operation == "resolve") {
      // g_get_current_dir returns a newly allocated string. It is copied into the vector before
      // g_free. Because it goes first, relative parts resolve against it, while an absolute part
      // replaces it.
      char* cwd = g_get_current_dir();
      parts->insert(parts->begin(), cwd);
      g_free(cwd);
    }
    return nlohmann::json(join_paths(*parts));
  }
  Result<std::string> path = text_arg(args, "path");
  if (!path) return std::move(path).take_error();
  const std::string normalized = normalize_path(*path);
  if (operation == "normalize") return nlohmann::json(normalized);
  if (operation == "is_absolute") return nlohmann::json(!path->empty() && path->front() == '/');
  if (operation == "dirname") {
    // For "a/b" the answer is "a", for "/a" it is "/", and for "a" it is ".". Any other text
    // reduced to "/", "." or ".." has no parent.
    if (normalized == "/" || normalized == "." || normalized == "..") return fail("path has no parent: " + *path);
    const size_t slash = normalized.rfind('/');
    if (slash == std::string::npos) return nlohmann::json(".");
    return nlohmann::json(slash == 0 ? "/" : normalized.substr(0, slash));
  }
  if (operation == "basename") {
    std::string name = last_segment(normalized);
    if (name == "/" || name.empty()) return fail("path has no file name: " + *path);
    if (args.contains("ext") && args["ext"].is_string()) {
      const std::string ext = args["ext"].get<std::string>();
      // The suffix is cut only from a strictly longer name: "a.txt" with ".txt" gives "a", but
      // ".txt" stays ".txt".
      if (!ext.empty() && name.size() > ext.size() && name.compare(name.size() - ext.size(), ext.size(), ext) == 0) {
        name.resize(name.size() - ext.size());
      }
    }
    return nlohmann::json(name);
  }
  if (operation == "extname") {
    const std::string name = last_segment(normalized);
    const size_t dot = name.rfind('.');
    // The extension is returned without its dot: "a.tar.gz" gives "gz". No dot, or only a leading
    // dot as in ".bashrc", gives "".
    if (dot == std::string::npos || dot == 0) return nlohmann::json("");
    return nlohmann::json(name.substr(dot + 1));
  }
  return fail("path." + std::string(operation) + " is not available");
}

}  // namespace corvanta
