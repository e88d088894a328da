#pragma once
// Test fixtures for the updater: runs the release-signing tool and openssl the way a
// release is made, and serves files from a loopback HTTPS server run by node.

#include <fcntl.h>
#include <signal.h>
#include <sodium.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace corvanta::testing {

// Runs a program to its end with no input; answers its exit status and, when asked, what
// it printed.
inline int run_program(const std::vector<std::string>& argv, std::string* output = nullptr) {
  int out[2];
  if (pipe(out) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    close(out[0]);
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  close(out[1]);
  std::string printed;
  char buffer[4096];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) printed.append(buffer, static_cast<size_t>(n));
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (output) *output = printed;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::string read_whole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline std::string base64(const std::string& bytes) {
  std::string text(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(text.data(), text.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  text.resize(text.size() - 1);  // the terminating NUL
  return text;
}

// A key pair made by the release-signing tool, without a password.
struct SigningKey {
  std::string secret_path;
  std::string public_key;  // base64 of the public key file, as a build carries it

  static SigningKey make(const TempDir& dir, const std::string& name) {
    SigningKey key;
    key.secret_path = dir / (name + ".key");
    const std::string public_path = dir / (name + ".pub");
    if (run_program({"minisign", "-G", "-W", "-p", public_path, "-s", key.secret_path}) != 0) std::abort();
    key.public_key = base64(read_whole(public_path));
    return key;
  }

  // Signs the file as a release is signed; answers base64 of the signature file.
  std::string sign(const std::string& file, bool legacy = false, const std::string& comment = "") const {
    const std::string signature_path = file + ".minisig";
    std::vector<std::string> argv{"minisign", "-S", "-s", secret_path, "-m", file, "-x", signature_path};
    if (legacy) argv.push_back("-l");
    if (!comment.empty()) argv.insert(argv.end(), {"-t", comment});
    if (run_program(argv) != 0) std::abort();
    return base64(read_whole(signature_path));
  }
};

// A loopback HTTPS server with a certificate made for 127.0.0.1 only. It answers each path
// from routes.json in its folder, read afresh for every request (see release_server.mjs).
class ReleaseServer {
 public:
  ReleaseServer() {
    cert_ = dir_ / "cert.pem";
    const std::string key = dir_ / "key.pem";
    if (run_program({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                     "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1",
                     "-keyout", key, "-out", cert_}) != 0) {
      std::abort();
    }
    routes({});
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) std::abort();
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], STDIN_FILENO);
      dup2(out[1], STDOUT_FILENO);
      close(in[1]);
      close(out[0]);
      const std::string script = std::string(CORVANTA_TESTS_DIR) + "/lib/updater/release_server.mjs";
      execl(CORVANTA_TEST_NODE, CORVANTA_TEST_NODE, script.c_str(), cert_.c_str(), key.c_str(), dir_.path().c_str(),
            static_cast<char*>(nullptr));
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    stdin_ = in[1];  // the server ends when this closes
    std::string line;
    char c;
    while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
    close(out[0]);
    port_ = std::atoi(line.c_str());
    if (port_ <= 0) std::abort();
  }
  ~ReleaseServer() {
    close(stdin_);
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  ReleaseServer(const ReleaseServer&) = delete;
  ReleaseServer& operator=(const ReleaseServer&) = delete;

  std::string url(const std::string& path) const { return "https://127.0.0.1:" + std::to_string(port_) + path; }
  int port() const { return port_; }
  const std::string& certificate() const { return cert_; }
  const TempDir& folder() const { return dir_; }
  // Replaces the whole table of answers: a JSON object from path to answer.
  void routes(const std::string& json) const { write_file(dir_ / "routes.json", json.empty() ? "{}" : json); }

 private:
  TempDir dir_;
  std::string cert_;
  pid_t pid_ = -1;
  int stdin_ = -1;
  int port_ = 0;
};

}  // namespace corvanta::testing
