// Writes a C++ source file holding every file below a folder, zstd-compressed, as the
// shell's table of embedded assets. Usage: asset_packer <folder> <output.cpp>

#include <zstd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <folder> <output.cpp>\n", argv[0]);
    return 2;
  }
  const fs::path root = argv[1];
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  if (files.empty()) {
    std::fprintf(stderr, "asset_packer: %s holds no files\n", argv[1]);
    return 1;
  }

  std::ostringstream out;
  out << "// Generated from the page's build; do not edit.\n"
         "#include <span>\n#include \"lib/app/app_config.h\"\n\nnamespace {\n";
  std::ostringstream table;
  for (size_t i = 0; i < files.size(); ++i) {
    std::ifstream in(files[i], std::ios::binary);
    const std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string packed(ZSTD_compressBound(raw.size()), '\0');
    const size_t size = ZSTD_compress(packed.data(), packed.size(), raw.data(), raw.size(), 19);
    if (ZSTD_isError(size)) {
      std::fprintf(stderr, "asset_packer: %s: %s\n", files[i].c_str(), ZSTD_getErrorName(size));
      return 1;
    }
    out << "const unsigned char asset_" << i << "[] = {";
    for (size_t b = 0; b < size; ++b) {
      out << (b % 24 == 0 ? "\n" : "") << static_cast<unsigned>(static_cast<unsigned char>(packed[b])) << ",";
    }
    out << "};\n";
    const std::string path = "/" + fs::relative(files[i], root).generic_string();
    table << "    {\"" << path << "\", asset_" << i << ", " << size << ", " << raw.size() << "},\n";
  }
  out << "const corvanta::EmbeddedAsset kAssets[] = {\n" << table.str() << "};\n}  // namespace\n\n"
      << "namespace corvanta::shell {\n"
         "std::span<const EmbeddedAsset> embedded_assets() { return kAssets; }\n"
         "}  // namespace corvanta::shell\n";

  std::ofstream(argv[2], std::ios::binary) << out.str();
  return 0;
}
