/*
 * Builds a throwaway certificate chain by running the openssl program three times. The first run
 * makes a self-signed authority, the second a server key with its signing request, and the third
 * signs that request with the authority's key. Each step reads files left by earlier ones, so the
 * order is fixed, and a failing step throws.
 */
#include "core/testing/test_certificates.h"

#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <initializer_list>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace lumvik::testing {
namespace fs = std::filesystem;

namespace {

void run_openssl(std::initializer_list<std::string> arguments) {
  std::vector<std::string> words{"openssl"};
  // Callers must pass at least one argument, since the failure message names words[1].
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // The pointers lead into words, which must not change from here until the spawn.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  if (::posix_spawnp(&child, "openssl", nullptr, nullptr, argv.data(), environ) != 0) {
    throw std::runtime_error("cannot start openssl");
  }
  int status = 0;
  if (::waitpid(child, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error("openssl " + words[1] + " failed");
  }
}

// The temporary stream closes at the end of the statement, so the text is on disk before openssl
// reads it.
void write_text(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

}  // namespace

TestCertificates make_test_certificates(const fs::path& folder) {
  fs::create_directories(folder);
  const fs::path ca_config = folder / "ca.cnf";
  const fs::path server_extensions = folder / "server.ext";
  write_text(ca_config,
             "[req]\ndistinguished_name = dn\nprompt = no\nx509_extensions = ca_ext\n"
             "[dn]\nCN = lumvik test authority\n"
             "[ca_ext]\nbasicConstraints = critical,CA:TRUE\nkeyUsage = critical,keyCertSign,cRLSign\n"
             "subjectKeyIdentifier = hash\n");
  write_text(server_extensions,
             "basicConstraints = CA:FALSE\nkeyUsage = critical,digitalSignature\nextendedKeyUsage = serverAuth\n"
             "subjectAltName = IP:127.0.0.1,DNS:localhost\n");

  TestCertificates made{folder / "ca.pem", folder / "server.pem", folder / "server.key"};
  const fs::path ca_key = folder / "ca.key";
  const fs::path request = folder / "server.csr";
  // "-nodes" leaves the key unencrypted, so no step stops to ask for a passphrase.
  run_openssl({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-days", "2",
               "-config", ca_config.string(), "-keyout", ca_key.string(), "-out", made.ca_file.string()});
  run_openssl({"req", "-new", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-subj",
               "/CN=127.0.0.1", "-keyout", made.key_file.string(), "-out", request.string()});
  // Setting the lowest bit keeps the serial from being zero.
  const std::string serial = std::to_string(std::random_device{}() | 1u);
  run_openssl({"x509", "-req", "-in", request.string(), "-CA", made.ca_file.string(), "-CAkey", ca_key.string(),
               "-set_serial", serial, "-days", "2", "-extfile", server_extensions.string(), "-out",
               made.cert_file.string()});
  return made;
}

}  // namespace lumvik::testing
